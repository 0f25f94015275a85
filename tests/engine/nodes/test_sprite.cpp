/*
 * Draws sprites into the shared headless frame and checks position, orientation, colour and
 * batching from the pixels and the renderer's counts. Most tests show a picture with a different
 * colour in each quadrant, so a turn, flip or wrong texture rect shows up as colours in the wrong
 * corners. The usual path is to configure a sprite, draw it as the scene's only child, then sample
 * the frame. The counts in stats() are read after the draw they describe.
 */
#include <functional>

#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace engine;
using qztest::kBlue;
using qztest::kClear;
using qztest::kGreen;
using qztest::kRed;
using qztest::kWhite;
using qztest::pixelAt;

class SpriteTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    // Nearest filtering keeps the quadrants from bleeding into each other, also when scaled, so
    // the samples can be compared with no tolerance.
    quadrants_ = Texture2D::createWithImage(qztest::quadrantImage(32, 32), {TextureFilter::Nearest, TextureWrap::Clamp});
  }

  // The colours at the centres of the four quadrants of a square box (top left, top right,
  // bottom left, bottom right), with its bottom left at `origin`.
  static void expectQuadrants(const Image* frame, Vec2 origin, float side, const Color4B (&expected)[4]) {
    // Samples lie a quarter of the side in from each edge, far from the seams. For an origin of 84
    // and a side of 32 they are at 92 and 108.
    int x0 = static_cast<int>(origin.x + side / 4), x1 = static_cast<int>(origin.x + side * 3 / 4);
    int y0 = static_cast<int>(origin.y + side / 4), y1 = static_cast<int>(origin.y + side * 3 / 4);
    // y counts upwards, so y1 is the upper row and comes first in the expected order.
    EXPECT_PIXEL_NEAR(pixelAt(frame, x0, y1), expected[0], 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, x1, y1), expected[1], 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, x0, y0), expected[2], 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, x1, y0), expected[3], 0);
  }

  // Emptying the scene drops its hold on the node drawn before, so a sprite drawn this way more
  // than once must be held by the test.
  Image* drawAlone(Node* node) {
    scene()->removeAllChildren();
    scene()->addChild(node);
    return drawFrame();
  }

  RefPtr<Texture2D> quadrants_;
};

// The picture as stored, in the order expectQuadrants takes: top left, top right, bottom left,
// bottom right.
constexpr Color4B kUpright[4] = {kRed, kGreen, kBlue, kWhite};

TEST_F(SpriteTest, AnchorPointSitsAtThePosition) {
  struct Case {
    Vec2 anchor;
    Vec2 bottomLeft;
  };
  // The bottom left corner is the position less anchor times size: 100 - 0.5 × 32 = 84, and 100 -
  // 1 × 32 = 68.
  for (const Case& c : {Case{{0, 0}, {100, 100}}, Case{{0.5f, 0.5f}, {84, 84}}, Case{{1, 1}, {68, 68}},
                        Case{{0, 1}, {100, 68}}}) {
    Sprite* sprite = Sprite::createWithTexture(quadrants_);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(100, 100);
    Image* frame = drawAlone(sprite);
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
    expectQuadrants(frame, c.bottomLeft, 32, kUpright);
    // The pixels just outside the left and right edges must be bare. The box covers 32 columns
    // from its left edge, so + 32 is the first one past it.
    EXPECT_PIXEL_NEAR(pixelAt(frame, int(c.bottomLeft.x) - 1, int(c.bottomLeft.y) + 16), kClear, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, int(c.bottomLeft.x) + 32, int(c.bottomLeft.y) + 16), kClear, 0);
  }
}

// Positive rotation is clockwise: at 90 the blue bottom left quadrant moves to the top left and
// red moves to the top right. Flips and a negative scale must mirror the picture without moving
// its box.
TEST_F(SpriteTest, RotationFlipsAndScalesMoveTheQuadrants) {
  struct Case {
    const char* name;
    std::function<void(Sprite*)> change;
    float side;
    Color4B expected[4];  // top left, top right, bottom left, bottom right
  };
  const Case cases[] = {
      {"none", [](Sprite*) {}, 32, {kRed, kGreen, kBlue, kWhite}},
      {"rotated 90 clockwise", [](Sprite* s) { s->setRotation(90); }, 32, {kBlue, kRed, kWhite, kGreen}},
      {"rotated 180", [](Sprite* s) { s->setRotation(180); }, 32, {kWhite, kBlue, kGreen, kRed}},
      {"flipped x", [](Sprite* s) { s->setFlipX(true); }, 32, {kGreen, kRed, kWhite, kBlue}},
      {"flipped y", [](Sprite* s) { s->setFlipY(true); }, 32, {kBlue, kWhite, kRed, kGreen}},
      {"flipped both", [](Sprite* s) { s->setFlipX(true); s->setFlipY(true); }, 32, {kWhite, kBlue, kGreen, kRed}},
      {"scaled 2", [](Sprite* s) { s->setScale(2); }, 64, {kRed, kGreen, kBlue, kWhite}},
      {"scaled -1 in x", [](Sprite* s) { s->setScaleX(-1); }, 32, {kGreen, kRed, kWhite, kBlue}},
  };
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::createWithTexture(quadrants_);
    sprite->setPosition(200, 200);  // centred there
    c.change(sprite);
    SCOPED_TRACE(c.name);
    // The box grows about its middle, so its corner is half a side from 200: 184 for a side of 32,
    // 168 for 64.
    expectQuadrants(drawAlone(sprite), {200 - c.side / 2, 200 - c.side / 2}, c.side, c.expected);
  }
}

// A backdrop's picture carries on mirrored past the edges it is asked to, and past the corner
// between two of them; the other sides stay bare.
TEST_F(SpriteTest, MirroredEdgesContinueThePicturePastThem) {
  Sprite* sprite = Sprite::createWithTexture(quadrants_);
  sprite->setPosition(200, 200);  // 184..216 both ways
  sprite->setMirroredEdges(Sprite::kEdgeLeft | Sprite::kEdgeTop);
  Image* frame = drawAlone(sprite);
  EXPECT_EQ(stats().quads, 4u) << "the picture, two edges and their corner";
  expectQuadrants(frame, {184, 184}, 32, kUpright);
  expectQuadrants(frame, {152, 184}, 32, {kGreen, kRed, kWhite, kBlue});  // left: mirrored across
  expectQuadrants(frame, {184, 216}, 32, {kBlue, kWhite, kRed, kGreen});  // top: mirrored up
  expectQuadrants(frame, {152, 216}, 32, {kWhite, kBlue, kGreen, kRed});  // the corner: both
  // The picture ends at 216 on the right and 184 at the bottom; these two pixels lie past the
  // sides that were not asked for.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 220, 200), kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 200, 180), kClear, 0);

  // With every edge on there are the picture, four edges and four corners, the 9 quads expected
  // below.
  sprite->setMirroredEdges(Sprite::kEveryEdge);
  sprite->setScale(2);  // the tiles follow the sprite's transform: 168..232 now
  frame = drawFrame();
  EXPECT_EQ(stats().quads, 9u);
  expectQuadrants(frame, {232, 168}, 64, {kGreen, kRed, kWhite, kBlue});  // right
  // The tile diagonally below starts at the picture's right edge, 232, and one side beneath its
  // bottom, 168 - 64 = 104. It is mirrored both ways.
  expectQuadrants(frame, {232, 104}, 64, {kWhite, kBlue, kGreen, kRed});  // bottom right
}

TEST_F(SpriteTest, TextureRectsShowTheirPartOfAnAtlasRotatedOrNot) {
  // A 32 × 16 quadrant picture stored twice in a 64 × 64 atlas: as it is at (8, 4), and turned
  // 90° clockwise (16 wide, 32 tall) at (40, 20).
  RefPtr<Image> picture = qztest::quadrantImage(32, 16);
  // The filler grey is none of the quadrant colours, so a sample taken outside the stored picture
  // cannot pass.
  RefPtr<Image> atlas = qztest::solidImage(64, 64, Color4B(9, 9, 9, 255));
  auto put = [&](int col, int row, const uint8_t* rgba) { std::memcpy(atlas->data() + (row * 64 + col) * 4, rgba, 4); };
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 32; ++c) {
      const uint8_t* p = picture->data() + (r * 32 + c) * 4;
      put(8 + c, 4 + r, p);
      // A clockwise quarter turn: the picture's row becomes a column counted from the right, and
      // its column becomes a row. The top left pixel (0, 0) lands at (55, 20), the top right of
      // the turned area; the bottom left one, r = 15, lands at (40, 20).
      put(40 + (16 - 1 - r), 20 + c, p);
    }
  }
  // Every pixel is opaque, so straight and premultiplied values are the same and the bytes can be
  // marked as they are.
  atlas->setPremultiplied(true);
  Texture2D* texture = Texture2D::createWithImage(atlas, {TextureFilter::Nearest, TextureWrap::Clamp});
  struct Case {
    const char* name;
    Rect rect;
    bool rotated;
  };
  // The rotated case gives the same 32 × 16 as the plain one, although its pixels take up 16 × 32
  // in the atlas: the rect's size is that of the upright picture.
  for (const Case& c : {Case{"plain", {8, 4, 32, 16}, false}, Case{"rotated", {40, 20, 32, 16}, true}}) {
    Sprite* sprite = Sprite::createWithTexture(texture, c.rect, c.rotated);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setScale(2);  // 64 × 32 on screen
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    Image* frame = drawAlone(sprite);
    SCOPED_TRACE(c.name);
    // The sprite covers 100..164 across and 100..132 up, so the quadrant centres are at 116 and
    // 148, and at 108 and 124. Both ways of storing the picture must give the same four colours.
    EXPECT_PIXEL_NEAR(pixelAt(frame, 116, 124), kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 148, 124), kGreen, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 116, 108), kBlue, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 148, 108), kWhite, 0);
    // Just past the right edge, where the atlas's grey would show if the rect were taken too wide.
    EXPECT_PIXEL_NEAR(pixelAt(frame, 165, 108), kClear, 0);
  }
}

TEST_F(SpriteTest, TrimmedFramesSitAtTheirOffsetWithinTheOriginalSize) {
  // The offset runs from the middle of the original size to the middle of the trimmed picture. The
  // bottom left is (64 - 32) / 2 + 10 = 26 across and 16 - 6 = 10 up, and the top right is 32
  // further each way.
  SpriteFrame* frame = SpriteFrame::create(quadrants_, {0, 0, 32, 32}, false, {10, -6}, {64, 64});
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
  EXPECT_EQ(sprite->getQuad().bl.position, Vec2(26, 10));
  EXPECT_EQ(sprite->getQuad().tr.position, Vec2(58, 42));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  sprite->setFlipX(true);
  // A flip mirrors the offset as well as the picture: 16 - 10 = 6.
  EXPECT_EQ(sprite->getQuad().bl.position, Vec2(6, 10));
}

TEST_F(SpriteTest, ColourAndOpacityTintPremultiplied) {
  Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(qztest::solidImage(8, 8, kWhite)));
  sprite->setColor({255, 0, 0});
  sprite->setOpacity(128);
  sprite->setPosition(50, 50);
  // Over a clear frame the pixel is the sprite's own premultiplied colour: red scaled by 128 / 255
  // gives 128, with alpha 128.
  EXPECT_PIXEL_NEAR(pixelAt(drawAlone(sprite), 50, 50), Color4B(128, 0, 0, 128), 1);
}

// Opaque pictures skip blending at full opacity; what shows must not change for that.
TEST_F(SpriteTest, OnlyOpaquePicturesAtFullOpacityReplaceWhatLiesBeneath) {
  RefPtr<Texture2D> opaque = Texture2D::createWithImage(qztest::solidImage(8, 8, kWhite));
  RefPtr<Texture2D> translucent = Texture2D::createWithImage(qztest::solidImage(8, 8, Color4B(255, 255, 255, 128)));
  EXPECT_TRUE(opaque->isOpaque());
  EXPECT_FALSE(translucent->isOpaque());
  struct Case {
    const char* name;
    Texture2D* texture;
    uint8_t opacity;
    Color4B expected;
  };
  // White at half strength over red gives 128 + 127 = 255 in red and 128 in green and blue, with
  // alpha back at 255. Replacing without blending would leave about 128 in every channel.
  for (const Case& c : {Case{"opaque", opaque.get(), 255, kWhite},
                        Case{"opaque at half opacity", opaque.get(), 128, Color4B(255, 128, 128, 255)},
                        Case{"translucent", translucent.get(), 255, Color4B(255, 128, 128, 255)}}) {
    scene()->removeAllChildren();
    Sprite* below = Sprite::createWithTexture(opaque.get());
    below->setColor({255, 0, 0});
    Sprite* above = Sprite::createWithTexture(c.texture);
    above->setOpacity(c.opacity);
    // The red sprite is added first and so lies beneath the other.
    for (Sprite* sprite : {below, above}) {
      sprite->setPosition(50, 50);
      scene()->addChild(sprite);
    }
    SCOPED_TRACE(c.name);
    EXPECT_PIXEL_NEAR(pixelAt(drawFrame(), 50, 50), c.expected, 1);
  }
}

TEST_F(SpriteTest, ShowsAnotherTextureOrFrameOnRequest) {
  ScratchFolder folder;
  Image* green = qztest::solidImage(16, 8, kGreen);
  ASSERT_TRUE(green->saveToFile(folder / "green.png"));
  // Held by the test because drawAlone takes it out of the scene between draws. It starts with
  // just the 16 × 16 red quadrant, so the later changes of size and colour show.
  RefPtr<Sprite> sprite = Sprite::createWithTexture(quadrants_, {0, 0, 16, 16});
  sprite->setPosition(100, 100);

  ASSERT_TRUE(sprite->setTexture(folder / "green.png"));
  // A new texture is shown whole: the old 16 × 16 rect gives way to the file's 16 × 8.
  EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
  EXPECT_PIXEL_NEAR(pixelAt(drawAlone(sprite), 100, 100), kGreen, 0);

  {
    qztest::LogCapture log;
    EXPECT_FALSE(sprite->setTexture(folder / "missing.png"));
    EXPECT_EQ(log.lines.size(), 1u);
    // A file that cannot be loaded leaves the sprite showing what it had.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
  }

  // The white quadrant, as a frame.
  SpriteFrame* frame = SpriteFrame::create(quadrants_, {16, 16, 16, 16});
  // Texture rects count y down from the top, so {16, 16} is the bottom right quadrant, the white
  // one.
  sprite->setDisplayFrame(frame);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  EXPECT_EQ(sprite->getTexture(), quadrants_.get());
  EXPECT_PIXEL_NEAR(pixelAt(drawAlone(sprite), 100, 100), kWhite, 0);
  SpriteFrame* shown = sprite->displayFrame();
  // Compared by rect, since the frame handed back need not be the same object as the one set.
  EXPECT_EQ(shown->getRect(), Rect(16, 16, 16, 16));
}

TEST_F(SpriteTest, SpritesOfOneTextureDrawInOneCall) {
  RefPtr<Texture2D> other = Texture2D::createWithImage(qztest::solidImage(8, 8, kWhite));
  struct Case {
    const char* name;
    bool alternate;
    uint32_t drawCalls;
  };
  // Neighbours with different textures cannot share a call, so strict alternation costs one for
  // each of the 500 sprites.
  for (const Case& c : {Case{"one texture", false, 1}, Case{"alternating textures", true, 500}}) {
    scene()->removeAllChildren();
    for (int i = 0; i < 500; ++i) {
      Sprite* sprite = Sprite::createWithTexture(c.alternate && i % 2 ? other.get() : quadrants_.get());
      // Forty to a row, 25 apart: the last sprite, i = 499, is in column 19 of row 12, at (475,
      // 300), so the whole grid has its centres within the frame.
      sprite->setPosition(static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 25);
      scene()->addChild(sprite);
    }
    drawFrame();
    EXPECT_EQ(stats().drawCalls, c.drawCalls) << c.name;
    EXPECT_EQ(stats().quads, 500u) << c.name;
  }
}

TEST_F(SpriteTest, BatchNodeDrawsItsSpritesInOneCallAndRefusesOthers) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(quadrants_, 100);
  ASSERT_NE(batch, nullptr);
  // Set before any sprite is added; the children must still report it below, so the batch passes
  // its blend function on as they arrive.
  batch->setBlendFunc(BlendFunc::additive());
  for (int i = 0; i < 100; ++i) {
    Sprite* sprite = Sprite::createWithTexture(quadrants_);
    sprite->setPosition(static_cast<float>(i) * 10, 300);
    // Three different z orders are mixed, which must not split the batch into more calls.
    batch->addChild(sprite, i % 3);
  }
  {
    qztest::LogCapture log;
    // Refused for its texture, and the plain node after it for not being a sprite. Each refusal
    // logs one line and leaves the 100 children as they were.
    batch->addChild(Sprite::createWithTexture(Texture2D::createWithImage(qztest::solidImage(2, 2, kRed))));
    batch->addChild(Node::create());
    EXPECT_EQ(log.lines.size(), 2u);
  }
  EXPECT_EQ(batch->getChildrenCount(), 100u);
  EXPECT_EQ(static_cast<Sprite*>(batch->getChildren()[0])->getBlendFunc(), BlendFunc::additive());
  drawAlone(batch);
  EXPECT_EQ(stats().drawCalls, 1u);
  EXPECT_EQ(stats().quads, 100u);
}

}  // namespace
