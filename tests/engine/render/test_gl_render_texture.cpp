/*
 * Draws into off-screen targets and reads them back, checking orientation, blending, scissor and
 * stencil, and captures single nodes as images. A target takes drawing between begin or
 * beginWithClear and end, and its pixels are read after end. Four-coloured quadrants give away a
 * flip or a turn, which a plain colour would hide.
 */
#include <cstring>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NodeCapture.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace engine;
using qztest::kBlue;
using qztest::kClear;
using qztest::kGreen;
using qztest::kRed;
using qztest::kWhite;
using qztest::pixelAt;

class RenderTextureTest : public qztest::GLTest {
 protected:
  // A 32 × 32 quadrant sprite with its bottom left at `origin`.
  static Sprite* quadrantSprite(Vec2 origin) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(qztest::quadrantImage(32, 32)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(origin);
    return sprite;
  }
  // Quadrant colours of a 32 × 32 picture whose bottom left is at (x, y) in `image`.
  static void expectUprightQuadrants(const Image* image, int x, int y) {
    // The probes lie 4 pixels in from the corners, well away from the quadrant borders at 16, so
    // the colours must match exactly.
    EXPECT_PIXEL_NEAR(pixelAt(image, x + 4, y + 28), kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(image, x + 28, y + 28), kGreen, 0);
    EXPECT_PIXEL_NEAR(pixelAt(image, x + 4, y + 4), kBlue, 0);
    EXPECT_PIXEL_NEAR(pixelAt(image, x + 28, y + 4), kWhite, 0);
  }
};

TEST_F(RenderTextureTest, DrawnNodesReadBackUprightAndShowUpright) {
  RenderTexture* target = RenderTexture::create(64, 64);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(target->beginWithClear(0, 0, 0, 0));
  target->drawNode(quadrantSprite({16, 16}));
  target->end();

  Image* pixels = target->readPixels();
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->width(), 64);
  EXPECT_TRUE(pixels->isPremultiplied());
  {
    SCOPED_TRACE("read back");
    expectUprightQuadrants(pixels, 16, 16);
    EXPECT_PIXEL_NEAR(pixelAt(pixels, 4, 4), kClear, 0);
  }

  // Centred on (512, 384), its bottom left is at (480, 352).
  target->setPosition(512, 384);
  scene()->addChild(target);
  SCOPED_TRACE("on screen");
  // The sprite sits 16 pixels inside the target, so on screen it starts at 480 + 16 = 496 and 352
  // + 16 = 368.
  expectUprightQuadrants(drawFrame(), 496, 368);
}

TEST_F(RenderTextureTest, ReplacedPixelsRoundTripAndTakeFurtherDrawing) {
  RefPtr<RenderTexture> target = RenderTexture::create(64, 64);
  ASSERT_TRUE(target->setPixels(qztest::quadrantImage(64, 64)));
  Image* back = target->readPixels();
  // A byte-for-byte match also rules out a vertical flip, since that would swap the rows.
  EXPECT_EQ(std::memcmp(back->data(), qztest::quadrantImage(64, 64)->data(), back->byteSize()), 0);

  // An eraser over the bottom-left 16 × 16 pixels.
  Sprite* eraser = Sprite::createWithTexture(Texture2D::createWithImage(qztest::solidImage(16, 16, kWhite)));
  eraser->setAnchorPoint({0, 0});
  eraser->setBlendFunc(BlendFunc::erase());
  // begin, unlike beginWithClear, must keep the pixels set above, or there would be nothing to
  // erase.
  ASSERT_TRUE(target->begin());
  target->drawNode(eraser);
  target->end();
  Image* erased = target->readPixels();
  EXPECT_PIXEL_NEAR(pixelAt(erased, 8, 8), kClear, 0);
  // Column 20 is past the 16-pixel eraser but still in the bottom-left quadrant, which ends at 32.
  EXPECT_PIXEL_NEAR(pixelAt(erased, 20, 8), kBlue, 0);
  EXPECT_PIXEL_NEAR(pixelAt(erased, 8, 60), kRed, 0);

  qztest::LogCapture log;
  // An 8 × 8 image does not match the 64 × 64 target, so it is refused with one log line.
  EXPECT_FALSE(target->setPixels(qztest::solidImage(8, 8, kRed)));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(RenderTextureTest, DrawingIntoItMidFrameKeepsTheFramesScissor) {
  RefPtr<RenderTexture> target = RenderTexture::create(32, 32);
  Image* frame = nullptr;
  {
    HeadlessContext* context = qztest::sharedGLContext();
    Renderer* r = renderer();
    r->beginFrame(harness_->director()->getView(), context->frameFramebuffer(), 1024, 768);
    r->clear({0, 0, 0, 0});
    r->pushScissor({0, 0, 100, 100});
    // Opens and closes the target while the frame is being drawn with a scissor set. Afterwards,
    // drawing has to go to the frame again, still clipped to 100 × 100.
    ASSERT_TRUE(target->beginWithClear(0, 1, 0, 1));
    target->end();
    LayerColor* red = LayerColor::create(kRed);
    red->visit(r, AffineTransform::identity());
    r->popScissor();
    r->endFrame();
    frame = context->readPixels();
  }
  // Green in the target shows that the clear went there; red at 50 and nothing at 150 show that
  // the frame and its scissor came back.
  EXPECT_PIXEL_NEAR(pixelAt(target->readPixels(), 16, 16), kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 50, 50), kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 150, 150), kClear, 0);
}

TEST_F(RenderTextureTest, StencilClipsInsideATargetWithAStencilBuffer) {
  RenderTexture* target = RenderTexture::create(64, 64, RenderTexture::DepthStencil::Depth24Stencil8);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(target->beginWithClear(0, 0, 0, 0));
  // Fetched after beginWithClear, so the stencil calls go to the renderer that is drawing into the
  // target.
  Renderer* r = Renderer::current();
  ASSERT_TRUE(r->beginStencilMask(false));
  // The mask covers the left half, columns 0 to 31. The red content fills the whole target, but
  // only the masked half may keep it: column 10 does, column 50 does not.
  target->drawNode(LayerColor::create(kWhite, 32, 64));
  r->beginStencilContent();
  target->drawNode(LayerColor::create(kRed, 64, 64));
  r->endStencilClip();
  target->end();
  Image* pixels = target->readPixels();
  EXPECT_PIXEL_NEAR(pixelAt(pixels, 10, 10), kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(pixels, 50, 10), kClear, 0);
}

TEST_F(RenderTextureTest, CaptureShowsANodeInItsOwnSpace) {
  // Moved, turned and inside a scaled parent: none of it shows in the capture.
  Node* parent = Node::create();
  parent->setScale(3);
  Sprite* sprite = quadrantSprite({200, 100});
  sprite->setRotation(90);
  parent->addChild(sprite);
  scene()->addChild(parent);

  struct Case {
    float scale;
    int size;
  };
  // The second number is the expected side: 32 points at scale 1 give 32 pixels, at scale 2 they
  // give 64. The parent's scale of 3 must not count.
  for (const Case& c : {Case{1, 32}, Case{2, 64}}) {
    Image* captured = captureNode(sprite, c.scale);
    ASSERT_NE(captured, nullptr);
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(captured->width(), c.size);
    EXPECT_EQ(captured->height(), c.size);
    // For a 32-pixel capture this is (2, 29), two pixels in from the top-left corner. Red there
    // shows that the sprite's quarter turn was left out.
    EXPECT_PIXEL_NEAR(pixelAt(captured, 2, c.size - 3), kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(captured, c.size - 3, 2), kWhite, 0);
  }
  qztest::LogCapture log;
  // A bare node has no area to capture, so the result is null with one log line.
  EXPECT_EQ(captureNode(Node::create()), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
