// What a skeleton node puts on screen: where, how many batches, mirrored, tinted, blended.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SkeletonNodeTestSupport.h"
#include "engine/skeleton/SkeletonData.h"

namespace qztest {
namespace {

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using engine::SkeletonNode;
using engine::Vec2;

// Renders a skeleton node through the fixture and judges it by the pixels of the frame and, for
// batching, by the counters in stats(). The tests share one path: add a node, check it for null,
// change it if the case needs it, call drawFrame, then read pixels or counters, which describe a
// frame only once it has been drawn. Parameterised fixtures run one body over a table of cases
// with expected colours or pixel counts. Tests that compare two frames hold both in a RefPtr,
// since the first is still read after the second is drawn.
TEST_F(SkeletonNodeTest, DrawsWithinItsBoundingBoxInOneBatch) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  Image* frame = drawFrame();
  Rect box = node->getSkeletonBoundingBox();
  ASSERT_GT(box.size.width, 100);
  ASSERT_GT(box.size.height, 300);
  EXPECT_EQ(node->getContentSize(), node->getSkeletonBounds().size);

  // Tests the pixel's centre, so pixel 400 counts as 400.5; the box is used directly in frame
  // pixels.
  auto inside = [&](int x, int y) { return box.containsPoint({x + 0.5f, y + 0.5f}); };
  int within = countDrawn(frame, inside);
  int outside = countDrawn(frame, [&](int x, int y) { return !inside(x, y); });
  // A box just over 100 × 300 would need more than 4500 drawn pixels, so a few stray triangles
  // cannot pass for the figure.
  EXPECT_GT(within, box.size.width * box.size.height * 0.15f);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(stats().drawCalls, 1u) << "one page, one blend mode";
  // The node stands where it was put: its origin (between the feet) is on the ground line.
  EXPECT_NEAR(box.getMidX(), 400, box.size.width * 0.3f);
  EXPECT_NEAR(box.getMinY(), 60, 10);
}

TEST_F(SkeletonNodeTest, MeshesAndRegionsOfOnePageShareOneBatch) {
  SkeletonNode* node = addOnWhitePage(meshAndClip(false, false), {300, 300});
  ASSERT_NE(node, nullptr);
  Image* frame = drawFrame();
  EXPECT_EQ(stats().drawCalls, 1u);
  EXPECT_EQ(stats().triangles, 4u);
  // Two shapes of 100 × 100 give 20000 pixels; the 400 allowed either way is 2%, for rounding
  // along their edges.
  EXPECT_NEAR(countDrawn(frame), 2 * 100 * 100, 400);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 450, 300), kWhite, 2);  // the mesh's middle
}

// Two-colour tint on a grey page (0x80): half the light colour and half the dark, both faded by
// the slot's alpha; next to a plain square, which the tint leaves alone.
struct TwoColourCase {
  const char* name;
  const char* light;
  // Premultiplied, so red and blue shrink with the slot's alpha.
  Color4B expected;
};

class SkeletonTwoColour : public SkeletonNodeTest, public ::testing::WithParamInterface<TwoColourCase> {};

TEST_P(SkeletonTwoColour, MixesLightAndDarkByThePicture) {
  // The raw string is closed and reopened around the light colour of the case. The plain slot's
  // attachment has its own name but the path "square", so both slots show the same picture, the
  // second moved 150 to the right.
  const std::string json = R"({"bones": [{"name": "root"}], "slots": [
      {"name": "tinted", "bone": "root", "color": ")" + std::string(GetParam().light) + R"(", "dark": "0000ff",
       "attachment": "square"},
      {"name": "plain", "bone": "root", "attachment": "other"}],
    "skins": [{"name": "default", "attachments": {"tinted": {"square": {"width": 100, "height": 100}},
               "plain": {"other": {"path": "square", "x": 150, "width": 100, "height": 100}}}}]})";
  SkeletonNode* node = addOnWhitePage(json, {300, 300}, {128, 128, 128, 255});
  ASSERT_NE(node, nullptr);
  Image* frame = drawFrame();
  EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 300), GetParam().expected, 2);
  // Without a dark colour the page's grey comes through unchanged; (450, 300) is the plain
  // square's centre, 300 + 150.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 450, 300), Color4B(128, 128, 128, 255), 2);
}

// The page's 128 weighs the light colour by 128 / 255 and the dark by the remaining 127 / 255: red
// 128, blue 127. With slot alpha 0x80 both are multiplied by 128 / 255 again, giving 64 and 64 at
// alpha 128.
INSTANTIATE_TEST_SUITE_P(Tints, SkeletonTwoColour,
                         ::testing::Values(TwoColourCase{"Opaque", "ff0000ff", {128, 0, 127, 255}},
                                           TwoColourCase{"HalfAlpha", "ff000080", {64, 0, 64, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClipCase {
  const char* name;
  // False ends the clip at the square, so the mesh stays whole; true carries it on to the mesh as
  // well.
  bool clipBoth;
  int drawn;  // pixels: half the square, and the mesh unless it is clipped away too
};

class SkeletonClip : public SkeletonNodeTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(SkeletonClip, CutsTheSlotsUpToItsEndSlot) {
  SkeletonNode* node = addOnWhitePage(meshAndClip(true, GetParam().clipBoth), {300, 300});
  ASSERT_NE(node, nullptr);
  Image* frame = drawFrame();
  EXPECT_NEAR(countDrawn(frame), GetParam().drawn, 400);
  // The square spans 250 to 350 and is cut at 300. Starting at 302 leaves the columns at the cut
  // free to round either way.
  EXPECT_EQ(countDrawn(frame, [](int x, int y) { return x > 301 && x < 350 && y > 250 && y < 350; }), 0)
      << "the square's right half is cut off";
}

// Half the square is 5000 pixels; the whole mesh adds 10000 when the clip ends before it, 15000 in
// all.
INSTANTIATE_TEST_SUITE_P(EndSlots, SkeletonClip,
                         ::testing::Values(ClipCase{"EndsAtTheSquare", false, 50 * 100 + 100 * 100},
                                           ClipCase{"EndsAtTheMesh", true, 50 * 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame drawn with the mirror applied must be the plain frame mirrored about the node's origin.
struct MirrorCase {
  const char* name;
  void (*mirror)(SkeletonNode*);
  // Picks the axis for the comparison: true pairs columns, false pairs rows.
  bool horizontal;
};

class SkeletonMirror : public SkeletonNodeTest, public ::testing::WithParamInterface<MirrorCase> {};

// The pixels are paired about the middle of the frame, which matches a mirror about the node only
// while the node stands exactly there. With the origin at x 512 in a frame 1024 wide, column 500
// pairs with 1023 − 500 = 523. Moving the node or resizing the frame breaks the pairing.
TEST_P(SkeletonMirror, MirrorsThePictureAboutTheNodeOrigin) {
  SkeletonNode* node = addSpineboy({512, 384}, 0.4f);
  ASSERT_NE(node, nullptr);
  RefPtr<Image> plain = drawFrame();
  GetParam().mirror(node);
  RefPtr<Image> mirrored = drawFrame();

  int w = plain->width(), h = plain->height(), drawn = 0, mismatched = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color4B a = pixelAt(plain, x, y);
      Color4B b = GetParam().horizontal ? pixelAt(mirrored, w - 1 - x, y) : pixelAt(mirrored, x, h - 1 - y);
      if (a.a > 0) ++drawn;
      // The four channel differences are summed, so 24 is the allowance for the whole pixel.
      // Pixels drawn in the mirrored frame alone count here too, though not in drawn.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 24) ++mismatched;
    }
  // Keeps two empty frames from passing as a perfect mirror, and gives the limit below a
  // meaningful size: 10000 drawn pixels allow fewer than 200 mismatches.
  ASSERT_GT(drawn, 5000);
  EXPECT_LT(mismatched, drawn / 50) << "edge pixels may round differently, nothing more";
}

// The scale cases negate the current scale instead of setting −1, so the size stays as it was and
// the pictures remain comparable.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, SkeletonMirror,
    ::testing::Values(MirrorCase{"FlipX", [](SkeletonNode* n) { n->setFlipX(true); }, true},
                      MirrorCase{"NegativeScaleX", [](SkeletonNode* n) { n->setScaleX(-n->getScaleX()); }, true},
                      MirrorCase{"FlipY", [](SkeletonNode* n) { n->setFlipY(true); }, false},
                      MirrorCase{"NegativeScaleY", [](SkeletonNode* n) { n->setScaleY(-n->getScaleY()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonNodeTest, FlipTwiceIsThePlainPicture) {
  SkeletonNode* node = addSpineboy({512, 100});
  ASSERT_NE(node, nullptr);
  RefPtr<Image> plain = drawFrame();
  node->setFlipX(true);
  node->setFlipX(false);
  RefPtr<Image> again = drawFrame();
  // Must stop the test on a difference, because memcmp below reads plain's byte count from both
  // buffers.
  ASSERT_EQ(plain->byteSize(), again->byteSize());
  EXPECT_EQ(0, std::memcmp(plain->data(), again->data(), plain->byteSize()));
}

TEST_F(SkeletonNodeTest, ZeroOpacityDrawsNothing) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  node->setOpacity(0);
  EXPECT_EQ(countDrawn(drawFrame()), 0);
  // Clear pixels alone could come from drawing transparent quads; zero draw calls shows that
  // nothing was submitted.
  EXPECT_EQ(stats().drawCalls, 0u);
}

// Slot colour × node colour and opacity, premultiplied, on one square.
struct TintCase {
  const char* name;
  const char* slotColour;
  engine::Color3B nodeColour;
  uint8_t opacity;
  Color4B expected;
};

class SkeletonTint : public SkeletonNodeTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(SkeletonTint, SquareShowsTheProductPremultiplied) {
  const TintCase& c = GetParam();
  SkeletonNode* node = addSquares({{c.slotColour}}, {300, 300});
  ASSERT_NE(node, nullptr);
  node->setColor(c.nodeColour);
  node->setOpacity(c.opacity);
  Image* frame = drawFrame();
  // Sampling 5 pixels inside two opposite corners as well as the centre shows the tint is even
  // across the square, which spans 250 to 350.
  for (Vec2 p : {Vec2{300, 300}, Vec2{255, 345}, Vec2{345, 255}})  // centre and two far corners
    EXPECT_PIXEL_NEAR(pixelAt(frame, p.x, p.y), c.expected, 2);
}

// In ColourAndOpacity red is 255 × 128 / 255 = 128 from the two colours, then × 128 / 255 = 64
// from the opacity. Green, 128 in the slot and 255 in the node, also ends at 64, and blue at 32.
INSTANTIATE_TEST_SUITE_P(
    Tints, SkeletonTint,
    ::testing::Values(TintCase{"Plain", "ff8040ff", {255, 255, 255}, 255, {255, 128, 64, 255}},
                      TintCase{"HalfOpacity", "ff8040ff", {255, 255, 255}, 128, {128, 64, 32, 128}},
                      TintCase{"HalfSlotAlpha", "ff804080", {255, 255, 255}, 255, {128, 64, 32, 128}},
                      TintCase{"NodeColour", "ffffffff", {255, 0, 128}, 255, {255, 0, 128, 255}},
                      TintCase{"ColourAndOpacity", "ff8040ff", {128, 255, 255}, 128, {64, 64, 32, 128}},
                      TintCase{"ZeroOpacity", "ffffffff", {255, 255, 255}, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonNodeTest, NodeColourTints) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  RefPtr<Image> plain = drawFrame();
  // Pure red multiplies red by one and green and blue by zero, so each drawn pixel must keep its
  // red and alpha and lose the rest.
  node->setColor({255, 0, 0});
  RefPtr<Image> tinted = drawFrame();
  int drawn = 0;
  for (int y = 0; y < plain->height(); ++y)
    for (int x = 0; x < plain->width(); ++x) {
      Color4B p = pixelAt(plain, x, y), t = pixelAt(tinted, x, y);
      if (p.a == 0) continue;
      ++drawn;
      // Asserting inside the loop ends the test at the first bad pixel, whose position is printed,
      // instead of reporting thousands.
      ASSERT_LE(t.g + t.b, 2) << x << "," << y;
      ASSERT_NEAR(t.r, p.r, 2) << x << "," << y;
      ASSERT_EQ(t.a, p.a) << x << "," << y;
    }
  EXPECT_GT(drawn, 5000);
}

// Two squares over one another on a white page: the lower slot grey 0x40, the upper 0x30 drawn in
// the blend mode under test. Premultiplied results per channel (alpha stays opaque).
struct BlendCase {
  const char* mode;
  int expected;
};

class SkeletonBlend : public SkeletonNodeTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SkeletonBlend, UpperSlotBlendsInItsMode) {
  SkeletonNode* node = addSquares({{"404040ff"}, {"303030ff", GetParam().mode}}, {300, 300});
  ASSERT_NE(node, nullptr);
  Image* frame = drawFrame();
  int e = GetParam().expected;
  EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 300), Color4B(e, e, e, 255), 2);
  // 10 pixels above the square's top edge at 350: the blend mode must leave the background
  // untouched.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 360), kClear, 0);
}

// With both squares opaque, normal replaces 0x40 by 0x30 and additive sums them to 0x70. Multiply
// gives 64 × 48 / 255 = 12, and screen 48 + 64 × 207 / 255 = 99. The integer divisions round down,
// which the tolerance of 2 absorbs.
INSTANTIATE_TEST_SUITE_P(Modes, SkeletonBlend,
                         ::testing::Values(BlendCase{"normal", 0x30}, BlendCase{"additive", 0x70},
                                           BlendCase{"multiply", 0x40 * 0x30 / 255},
                                           BlendCase{"screen", 0x30 + 0x40 * (255 - 0x30) / 255}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(SkeletonNodeTest, AdditiveSlotOfARealSkeletonBrightensWhatIsBehind) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->setAttachment("muzzle", "muzzle01"));
  engine::Slot* muzzle = node->findSlot("muzzle");
  ASSERT_NE(muzzle, nullptr);
  RefPtr<Image> with = drawFrame();
  EXPECT_EQ(stats().drawCalls, 2u) << "the additive slot is a batch of its own";
  // Worked out before the attachment is removed below, since the corners are read through the
  // slot's attachment. They come out in the skeleton's space, and the node's transform takes them
  // to its parent's, used here as frame pixels. The cast relies on "muzzle01" being a region
  // attachment.
  Rect flash = node->nodeToParentTransform().applyToRect([&] {
    engine::Vec2 corners[4];
    static_cast<const engine::RegionAttachment*>(muzzle->attachment)->computeWorldVertices(*muzzle->bone, corners);
    // Starting from a corner, not from a default rectangle, keeps points outside the flash from
    // widening the union.
    Rect r(corners[0], {0, 0});
    for (const Vec2& c : corners) r = r.unionWith(Rect(c, {0, 0}));
    return r;
  }());
  node->setAttachment("muzzle", "");
  RefPtr<Image> without = drawFrame();

  int brighter = 0, darker = 0;
  // Clamped to the frame so that pixelAt is not asked for pixels beyond it; x1 and y1 are
  // exclusive.
  int x0 = std::max(0, static_cast<int>(flash.getMinX())), x1 = std::min(with->width(), static_cast<int>(flash.getMaxX()));
  int y0 = std::max(0, static_cast<int>(flash.getMinY())), y1 = std::min(with->height(), static_cast<int>(flash.getMaxY()));
  ASSERT_GT((x1 - x0) * (y1 - y0), 400) << "the flash is on screen";
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color4B a = pixelAt(with, x, y), b = pixelAt(without, x, y);
      int sumA = a.r + a.g + a.b, sumB = b.r + b.g + b.b;
      // The margin of 3 over the three channels ignores rounding. Pixels already at full
      // brightness stay equal and count as neither.
      if (sumA > sumB + 3) ++brighter;
      if (sumA + 3 < sumB) ++darker;
    }
  EXPECT_GT(brighter, 100);
  EXPECT_EQ(darker, 0) << "adding light never darkens";
}

}  // namespace
}  // namespace qztest
