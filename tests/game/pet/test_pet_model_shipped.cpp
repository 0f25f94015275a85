// The six shipped puppies, built from the resource tree: every model number gives a complete
// model, and a dressed puppy is drawn with its clothes on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/game/pet/PetModelTestSupport.h"

namespace pettest {
namespace {

using engine::Vec2;

class ShippedPetModelTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    // The test's own folder is searched as well, since the hat picture drawn by a test is saved
    // there and then loaded by its bare name.
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR, folder.path()});
    // A settings file in the test's folder means that no clothes remembered from elsewhere are
    // worn, so the slots start out empty.
    engine::Settings::instance().open(folder / "settings.xml");
  }
  void TearDown() override {
    QXPictureTest::TearDown();
    // Done after the base class has torn down the scene, because data still in use by a model does
    // not count as unused.
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  }

  // Null when the number gives no model, so callers assert on it. The scene holds the model
  // afterwards and the pointer is only borrowed.
  PetModel* addModel(int number) {
    PetModel* model = PetModel::create(number);
    if (!model) return nullptr;
    model->setPosition({512, 384});
    scene()->addChild(model);
    return model;
  }
  // Opaque pixels of the frame inside the model's box.
  static int coveredInBox(const engine::Image* frame, PetModel* model) {
    engine::Rect box = model->boundingBox();
    int count = 0;
    // Box and frame are intersected first, so a puppy reaching past the screen's edge never leads
    // to a read outside the image.
    for (int y = std::max(0, int(box.getMinY())); y < std::min(frame->height(), int(box.getMaxY())); ++y)
      for (int x = std::max(0, int(box.getMinX())); x < std::min(frame->width(), int(box.getMaxX())); ++x)
        if (qztest::pixelAt(frame, x, y).a > 200) ++count;
    return count;
  }
};

struct ShippedCase {
  int number;
  const char* name;
};
void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.name; }

class ShippedPuppies : public ShippedPetModelTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedPuppies, BuildCompleteFromTheResourceTree) {
  const ShippedCase& c = GetParam();
  // Opened before the model is built, so complaints from loading, building and the first drawn
  // frame are all caught and checked at the end.
  qztest::LogCapture log;
  PetModel* model = addModel(c.number);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getModelName(), c.name);
  QXSkeletonAnimation* skeleton = model->getSkeleton();

  QXSprite* placeholder = model->getModelSprite();
  ASSERT_NE(placeholder, nullptr);
  EXPECT_FALSE(placeholder->isVisible());
  // The placeholder's position is its middle, so half its height below that is the bottom edge.
  EXPECT_NEAR(skeleton->getPositionY(), placeholder->getPositionY() - placeholder->getContentSize().height / 2, 1e-3)
      << "the puppy stands on the placeholder's bottom edge";
  EXPECT_NE(model->getModelRectLayer("rect_mouth"), nullptr);
  for (const char* spot : {"hat", "glass", "neck"}) EXPECT_NE(model->getSubSpriteByKey(spot), nullptr) << spot;

  for (const char* slot : {"hat", "glass", "neck"})
    EXPECT_EQ(shownPicture(skeleton, slot), "base/none.png") << "the slot takes pictures: " << slot;
  EXPECT_GT(model->getModelTopLayerHead()->getContentSize().width, 0);
  EXPECT_GT(model->getModelTopLayerBody()->getContentSize().width, 0);

  // Both eyes look: a point far to the right moves each 7 points.
  const float restZ = skeleton->findBone("eyez")->x, restY = skeleton->findBone("eyey")->x;
  // The point lies 400 right of the right eye and further still from the left one, both beyond the
  // reach of 150, so each eye makes its full move.
  model->eyeMoveByPos(model->convertToWorldSpace(skeleton->getBoneWorldPosition("eyey") + Vec2{400, 0}));
  EXPECT_NEAR(skeleton->findBone("eyez")->x - restZ, 7, 0.01);
  EXPECT_NEAR(skeleton->findBone("eyey")->x - restY, 7, 0.01);

  // Every dirt picture has its bone to follow.
  char sprite[16], boneName[16];
  for (const char* part : {"head", "body"})
    for (int i = 1; i <= 4; ++i) {
      // Pictures carry three digits and bones two: dirthead001 belongs to head01. The longest name
      // has 11 characters and fits the buffer of 16 with its terminator.
      std::snprintf(sprite, sizeof sprite, "dirt%s%03d", part, i);
      std::snprintf(boneName, sizeof boneName, "%s%02d", part, i);
      QXSprite* dirt = model->getSubSpriteByKey(sprite);
      ASSERT_NE(dirt, nullptr) << sprite;
      EXPECT_FALSE(dirt->isVisible()) << sprite;
      const engine::Bone* bone = skeleton->findBone(boneName);
      ASSERT_NE(bone, nullptr) << boneName;
      // The dirt is placed in the model's space, so the skeleton's position within the model is
      // added to the bone's place within the skeleton.
      EXPECT_NEAR(dirt->getPositionX(), skeleton->getPositionX() + bone->worldX, 1e-2) << sprite;
      EXPECT_NEAR(dirt->getPositionY(), skeleton->getPositionY() + bone->worldY, 1e-2) << sprite;
    }

  EXPECT_TRUE(skeleton->playAnimation("aniIdle", true));
  engine::RefPtr<engine::Image> frame = drawFrame();
  // About as many opaque pixels as a square of 141 by 141, enough to tell a drawn puppy from an
  // empty or nearly empty frame.
  EXPECT_GT(coveredInBox(frame, model), 20000) << "the puppy is drawn";
  // GoogleTest evaluates the streamed part only on failure, so front() is reached only when there
  // is a line to show.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedPuppies,
                         ::testing::Values(ShippedCase{1, "Vodod"}, ShippedCase{2, "Kuby"}, ShippedCase{3, "Buck"},
                                           ShippedCase{4, "Cara"}, ShippedCase{5, "Yomi"}, ShippedCase{6, "Rorer"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A party hat: a magenta cone on a brim, transparent around it.
engine::Image* partyHat(int width, int height) {
  engine::Image* image = engine::Image::create(width, height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      // Both values are fractions: fromTop runs from 0 at the top row to just under 1, and
      // fromMiddle from 0 at the centre column to 1 at the edge.
      const float fromTop = float(row) / height, fromMiddle = std::fabs(col - width / 2.0f) / (width / 2.0f);
      // The cone widens evenly, covering half the width halfway down. In a hat 64 rows high the
      // brim starts at row 53, since 0.82 * 64 = 52.48.
      const bool brim = fromTop > 0.82f, cone = fromMiddle < fromTop;
      // Four bytes to a pixel, row by row. The cast comes before the multiplication, so the offset
      // is worked out in size_t.
      uint8_t* p = image->data() + (static_cast<size_t>(row) * width + col) * 4;
      const bool inside = brim || cone;
      // The brim's colour wins where brim and cone overlap. Pixels outside get a colour too, but
      // their alpha of 0 hides it.
      p[0] = brim ? 120 : 210;
      p[1] = brim ? 30 : 40;
      p[2] = brim ? 140 : 170;
      p[3] = inside ? 255 : 0;
    }
  return image;
}

// Set QZ_PET_SCREENSHOT to a .png path to keep the frame.
TEST_F(ShippedPetModelTest, ADressedPuppyIsDrawnWithItsHatOn) {
  engine::RefPtr<engine::Image> hat = partyHat(96, 64);
  // The picture must be on disk before the sprite below is created from its file name.
  ASSERT_TRUE(hat->saveToFile(folder / "party_hat.png"));
  PetModel* model = addModel(1);
  ASSERT_NE(model, nullptr);
  engine::RefPtr<QXSprite> item(QXSprite::create("party_hat.png"));
  model->wearHat(item.get());
  model->setModelLayerDirtVisible(true);
  model->eyeMoveByPos({900, 600});

  engine::RefPtr<engine::Image> frame = drawFrame();
  if (const char* path = std::getenv("QZ_PET_SCREENSHOT")) frame->saveToFile(path);

  // The hat picture's centre: 43.2 above the hat bone in Vodod's skeleton.
  const Vec2 centre = model->convertToWorldSpace(model->getSkeleton()->getBoneWorldPosition("hat") + Vec2{0, 43.2f});
  // The picture's middle is row 32, column 48: fromTop is 0.5 and fromMiddle 0, so it lies in the
  // cone and not in the brim. The tolerance of 8 leaves room for blending.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, int(centre.x), int(centre.y)), engine::Color4B(210, 40, 170, 255), 8);
}

}  // namespace
}  // namespace pettest
