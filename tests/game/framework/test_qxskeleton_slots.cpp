// Slot pictures on screen (headless GL): a replacement of any size takes the setup picture's
// place, replacements are let go of, textures come through the named registry; and the slot
// anchor of a real export checked against its drawn corners.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXNamedTextures.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "tests/game/framework/QXPictureTestSupport.h"
#include "tests/game/framework/test_qxskeleton_support.h"

namespace qxtest {
namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Vec2;

// The tiny skeleton's atlas: "box" and "dot" on one red page.
constexpr const char* kTinyAtlas =
    "tiny.png\nsize: 64,32\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "box\n  rotate: false\n  xy: 0, 0\n  size: 40, 20\n  orig: 40, 20\n  offset: 0, 0\n  index: -1\n"
    "dot\n  rotate: false\n  xy: 40, 0\n  size: 10, 10\n  orig: 10, 10\n  offset: 0, 0\n  index: -1\n";

// Writes a complete skeleton to disk for each test (JSON, atlas and page picture), so nodes load
// it from files as the game does. Most tests then change a slot's picture and check the drawn
// pixels or the reference counts.
class QXSkeletonSlotTest : public QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    write("tiny.json", kTinySkeletonJson);
    write("tiny.atlas", kTinyAtlas);
    picture("tiny.png", 64, 32, qztest::kRed);
  }
  void TearDown() override {
    // The registry is shared by the whole process, so names left in it would reach the next test.
    // It is emptied while the picture fixture is still up.
    _clearSlotAttachmentTexture();
    QXPictureTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder / name) << text;
  }
  // The tiny skeleton with only its "pic" slot drawn, in the middle of the frame.
  QXSkeletonAnimation* addTiny() {
    QXSkeletonAnimation* node = QXSkeletonAnimation::createWithFile("tiny.json", "tiny.atlas");
    // A failed load gives null here, which is why callers assert on the result before using it.
    if (!node) return nullptr;
    // The tip's dot would add pixels of its own and spoil the counts for "pic".
    node->clearSlotTexture("tip");
    node->setPosition({400, 300});
    scene()->addChild(node);
    return node;
  }
  // Pixels drawn (mostly opaque) in `frame`, and those of them near `colour`.
  static int covered(const Image* frame, Color4B colour, int* matching) {
    // Pixels with alpha below 128 are left out, so a soft edge counts only where it is at least
    // half covered. Colours match when each channel is off by less than 8. The matching count is
    // reset here, whatever the caller's variable held.
    int count = 0;
    *matching = 0;
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x) {
        Color4B p = qztest::pixelAt(frame, x, y);
        if (p.a < 128) continue;
        ++count;
        if (std::abs(p.r - colour.r) < 8 && std::abs(p.g - colour.g) < 8 && std::abs(p.b - colour.b) < 8) ++*matching;
      }
    return count;
  }
  // Compares only which pixels are covered and ignores colour, so a red and a blue picture of the
  // same shape give 0. The loops use the size of `a`; `b` must be at least as large.
  static int coverageMismatch(const Image* a, const Image* b) {
    int mismatched = 0;
    for (int y = 0; y < a->height(); ++y)
      for (int x = 0; x < a->width(); ++x)
        if ((qztest::pixelAt(a, x, y).a >= 128) != (qztest::pixelAt(b, x, y).a >= 128)) ++mismatched;
    return mismatched;
  }
};

// One replacement picture to try; `name` becomes the suffix of the test's name.
struct ReplacementCase {
  const char* name;
  int width, height;
  Color4B colour;
  bool asTexture;  // handed over as a texture object rather than a file name
};

class QXSkeletonReplacement : public QXSkeletonSlotTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(QXSkeletonReplacement, IsDrawnAtTheSetupPicturesPlaceAndSize) {
  const ReplacementCase& c = GetParam();
  QXSkeletonAnimation* node = addTiny();
  ASSERT_NE(node, nullptr);
  // Drawn before anything is replaced and held until the end, as the reference for place and
  // shape.
  RefPtr<Image> setup = drawFrame();
  int red = 0;
  // box: 40 × 20 scaled 2 × 1 = 1600 pixels.
  ASSERT_NEAR(covered(setup, qztest::kRed, &red), 1600, 120);
  // The page is plain red, so nearly all covered pixels must match. This shows that a later change
  // of colour comes from the replacement.
  ASSERT_GT(red, 1500);

  if (c.asTexture) {
    RefPtr<Image> image = qztest::solidImage(c.width, c.height, c.colour);
    // Puts the picture in the texture cache under a name that is no file, as for a texture made
    // while the game runs.
    engine::Texture2D* texture = engine::TextureCache::instance().addImage(image, "made-at-run-time");
    ASSERT_NE(texture, nullptr);
    node->setSlotTexture("pic", texture);
    EXPECT_EQ(_getSlotAttachmentTexture("_slotTextureKey_"), nullptr) << "the key is gone again";
  } else {
    picture("replacement.png", c.width, c.height, c.colour);
    node->setSlotTexture("pic", "replacement.png", "RGBA8888");
  }
  RefPtr<Image> replaced = drawFrame();
  int matching = 0;
  int drawn = covered(replaced, c.colour, &matching);
  // The area must stay that of the setup picture whatever the new one measures: a 3 × 50 texture
  // is stretched over the same 80 × 20.
  EXPECT_NEAR(drawn, 1600, 120);
  EXPECT_GT(matching, drawn - 20) << "the whole picture is the replacement";
  EXPECT_LT(coverageMismatch(setup, replaced), 40) << "only edge pixels may differ";
  EXPECT_EQ(node->getReplacedSlotCount(), 1u);
}

// The setup picture is 40 × 20. The cases are smaller, larger and of a different shape, and only
// the last goes through the texture branch.
INSTANTIATE_TEST_SUITE_P(
    Sizes, QXSkeletonReplacement,
    ::testing::Values(ReplacementCase{"Small", 8, 8, qztest::kBlue, false},
                      ReplacementCase{"LargeAndWide", 100, 30, qztest::kGreen, false},
                      ReplacementCase{"TallTexture", 3, 50, qztest::kWhite, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QXSkeletonSlotTest, ReplacingTwiceLeavesOnePairAndLetsTheFirstGo) {
  QXSkeletonAnimation* node = addTiny();
  ASSERT_NE(node, nullptr);
  picture("blue.png", 8, 8, qztest::kBlue);
  picture("green.png", 16, 8, qztest::kGreen);
  engine::Texture2D* blue = engine::TextureCache::instance().addImage("blue.png");
  ASSERT_NE(blue, nullptr);
  // The count is taken before the node uses the texture, so the later checks compare against it
  // and do not depend on how many references the cache holds.
  const uint32_t cacheOnly = blue->getReferenceCount();

  node->setSlotTexture("pic", "blue.png");
  EXPECT_EQ(blue->getReferenceCount(), cacheOnly + 1) << "its atlas page holds it";
  node->setSlotTexture("pic", "green.png");
  EXPECT_EQ(node->getReplacedSlotCount(), 1u);
  // The second replacement must release the first one's atlas, or each change of picture would
  // keep another texture alive.
  EXPECT_EQ(blue->getReferenceCount(), cacheOnly) << "the first atlas is gone";
  int green = 0;
  covered(drawFrame(), qztest::kGreen, &green);
  EXPECT_GT(green, 1500);
}

TEST_F(QXSkeletonSlotTest, ClearingEmptiesTheSlotAndLeavesOtherReplacements) {
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithFile("tiny.json", "tiny.atlas");
  ASSERT_NE(node, nullptr);
  picture("blue.png", 8, 8, qztest::kBlue);
  node->setSlotTexture("tip", "blue.png");
  // Clearing works on a slot that was never replaced: its setup picture goes, while the count
  // stays at 1 for "tip".
  node->clearSlotTexture("pic");  // no replacement there
  EXPECT_EQ(node->findSlot("pic")->attachment, nullptr);
  EXPECT_EQ(node->getReplacedSlotCount(), 1u);
  EXPECT_NE(node->findSlot("tip")->attachment, nullptr);
  node->clearSlotTexture("tip");
  EXPECT_EQ(node->getReplacedSlotCount(), 0u);
  // Clearing a replaced slot leaves it empty; the setup picture does not come back.
  EXPECT_EQ(node->findSlot("tip")->attachment, nullptr);
  node->setPosition({400, 300});
  scene()->addChild(node);
  int any = 0;
  // Both slots are empty, so no pixel may be covered at all. The colour count is not used.
  EXPECT_EQ(covered(drawFrame(), qztest::kRed, &any), 0);
}

TEST_F(QXSkeletonSlotTest, AResetToTheSetupPoseKeepsTheSlotPictures) {
  QXSkeletonAnimation* node = addTiny();
  ASSERT_NE(node, nullptr);
  picture("green.png", 16, 8, qztest::kGreen);
  node->setSlotTexture("pic", "green.png");
  // The pointer is kept to check that the same attachment stays in place, not merely one that
  // looks alike.
  const engine::Attachment* replacement = node->findSlot("pic")->attachment;
  node->setToSetupPose();
  EXPECT_EQ(node->findSlot("pic")->attachment, replacement);
  node->setSlotsToSetupPose();
  EXPECT_EQ(node->findSlot("pic")->attachment, replacement);
  // addTiny cleared this slot but did not replace it, so the reset brings its picture back. Only
  // replacements survive a reset.
  EXPECT_NE(node->findSlot("tip")->attachment, nullptr) << "other slots go back to their setup picture";
  int green = 0;
  covered(drawFrame(), qztest::kGreen, &green);
  EXPECT_GT(green, 1000);  // the tip's dot now covers a corner of it
}

TEST_F(QXSkeletonSlotTest, MissingSlotOrImageChangesNothing) {
  QXSkeletonAnimation* node = addTiny();
  ASSERT_NE(node, nullptr);
  const engine::Attachment* setup = node->findSlot("pic")->attachment;
  qztest::LogCapture log;
  node->setSlotTexture("missing", "blue.png");
  node->setSlotTexture("pic", "no-such-picture.png");
  // The cast selects the overload that takes a texture, so a null texture is tested as well as a
  // missing file.
  node->setSlotTexture("pic", static_cast<engine::Texture2D*>(nullptr));
  node->clearSlotTexture("missing");
  EXPECT_EQ(node->findSlot("pic")->attachment, setup);
  EXPECT_EQ(node->getReplacedSlotCount(), 0u);
  // The calls report failure only through the log, as they return nothing that is checked here.
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(QXSkeletonSlotTest, AReplacementThatAnAnimationHidSinceIsStillLetGo) {
  QXSkeletonAnimation* node = addTiny();
  ASSERT_NE(node, nullptr);
  picture("blue.png", 8, 8, qztest::kBlue);
  node->setSlotTexture("pic", "blue.png");
  // This calls the engine skeleton directly and so bypasses the node's own reset, which would keep
  // the replacement. The slot now shows the setup picture while the node still counts one
  // replacement.
  node->getSkeleton().setSlotsToSetupPose();  // as an animation keying the setup picture would
  node->disposeSlotAttachment(node->findSlot("pic"));
  // The replacement has to be found by its slot, since the slot's current attachment no longer
  // leads to it.
  EXPECT_EQ(node->getReplacedSlotCount(), 0u);
  EXPECT_NE(node->findSlot("pic")->attachment, nullptr) << "what the slot shows now stays";
}

TEST_F(QXSkeletonSlotTest, RegistryKeepsTheFirstEntryOfAName) {
  RefPtr<Image> image = qztest::solidImage(4, 4, qztest::kBlue);
  engine::Texture2D* a = engine::TextureCache::instance().addImage(image, "a");
  engine::Texture2D* b = engine::TextureCache::instance().addImage(image, "b");
  _addSlotAttachmentTexture("name", a);
  _addSlotAttachmentTexture("name", b);
  // The second add under the same name is ignored. To change an entry, remove the name first.
  EXPECT_EQ(_getSlotAttachmentTexture("name"), a);
  _removeSlotAttachmentTexture("name");
  EXPECT_EQ(_getSlotAttachmentTexture("name"), nullptr);
  _addSlotAttachmentTexture("x", a);
  _addSlotAttachmentTexture("y", b);
  // Two entries are added first, so a clear that removed just one would be noticed.
  _clearSlotAttachmentTexture();
  EXPECT_EQ(_getSlotAttachmentTexture("x"), nullptr);
  EXPECT_EQ(_getSlotAttachmentTexture("y"), nullptr);
}

TEST_F(QXSkeletonSlotTest, AtlasPagesNamedInTheRegistryTakeThatTexture) {
  RefPtr<Image> image = qztest::solidImage(64, 32, qztest::kGreen);
  engine::Texture2D* made = engine::TextureCache::instance().addImage(image, "made");
  // Unlike the atlas at the top, this one has no size line, so the page size has to come from
  // elsewhere.
  write("named.atlas", "runtime-page\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                       "box\n  rotate: false\n  xy: 0, 0\n  size: 32, 16\n  orig: 32, 16\n"
                       "  offset: 0, 0\n  index: -1\n");
  // The registry key is the page's full path, the atlas's folder plus the page name; the bare name
  // would not be found.
  _addSlotAttachmentTexture(folder.path() + "/runtime-page", made);
  RefPtr<engine::Atlas> atlas = loadAtlasWithNamedTextures("named.atlas");
  ASSERT_TRUE(atlas);
  const engine::AtlasPage& page = atlas->getPages().front();
  EXPECT_EQ(page.texture.get(), made);
  EXPECT_EQ(page.width, 64) << "the size comes from the texture when the atlas has none";
  // The region is 32 wide at x = 0 on a page of 64, so its right edge is at 32 / 64 = 0.5. A float
  // holds that exactly, so no tolerance is needed.
  EXPECT_EQ(atlas->findRegion("box")->u2, 0.5f);
  EXPECT_EQ(loadAtlasWithNamedTextures("no-such.atlas"), nullptr);
}

// Spineboy's setup pose: the anchor must name the bone origin's place on the picture as drawn,
// worked out here from the picture's corners in the bone's space.
TEST_F(QXSkeletonSlotTest, SlotAnchorMatchesThePicturesCornersOnARealExport) {
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithFile(
      std::string(QZ_FIXTURES_DIR) + "/spine/spineboy-ess.json", std::string(QZ_FIXTURES_DIR) + "/spine/spineboy.atlas");
  ASSERT_NE(node, nullptr);
  // A node made from files owns its data, unlike one made with createWithData.
  EXPECT_TRUE(node->isOwnsSkeletonData());
  for (const char* name : {"head", "torso", "gun", "front-foot", "goggles", "rear-thigh"}) {
    SCOPED_TRACE(name);
    const engine::Slot* slot = node->findSlot(name);
    ASSERT_NE(slot, nullptr);
    // The cast is unchecked: each slot named above must hold a plain region picture in the setup
    // pose.
    auto* region = static_cast<const engine::RegionAttachment*>(slot->attachment);
    const Vec2* corners = region->getOffsets();  // bottom left, bottom right, top right, top left
    // The corners are in the bone's space, where the bone origin is (0, 0), so `toOrigin` runs
    // from the bottom left corner to the bone.
    Vec2 across = corners[1] - corners[0], up = corners[3] - corners[0], toOrigin = Vec2() - corners[0];
    // Projects the origin onto the bottom edge and divides by the squared length, giving 0 at the
    // left end and 1 at the right. With the corner at (-10, -5) and an edge of (40, 0), that is
    // 400 / 1600 = 0.25. This holds for a turned picture too, as its sides stay perpendicular.
    float u = (toOrigin.x * across.x + toOrigin.y * across.y) / (across.x * across.x + across.y * across.y);
    float v = (toOrigin.x * up.x + toOrigin.y * up.y) / (up.x * up.x + up.y * up.y);
    Vec2 anchor = node->getSlotAnchorPoint(name);
    EXPECT_NEAR(anchor.x, u, 1e-4);
    EXPECT_NEAR(anchor.y, v, 1e-4);
  }
}

}  // namespace
}  // namespace qxtest
