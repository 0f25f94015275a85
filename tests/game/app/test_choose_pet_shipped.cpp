// The selection scene built from the resource tree and drawn: six puppies on their panels, and
// the grey that falls on the others once one is chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/Image.h"
#include "game/app/ChoosePet.h"
#include "game/app/GameManager.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

class ShippedChoosePetTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    // The cache is keyed by file name: puppies of the same name from earlier tests are read afresh.
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
  }
  void TearDown() override {
    qztest::GLTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  ChoosePet* enter() {
    harness_->director()->replaceScene(ChoosePet::scene());
    harness_->step();
    engine::Scene* running = harness_->director()->getRunningScene();
    return running->getChildren().empty() ? nullptr : dynamic_cast<ChoosePet*>(running->getChildren().front());
  }
  // Where the frame shows the middle of a node.
  static engine::Vec2 centreOnScreen(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  static int brightness(engine::Color4B c) { return c.r + c.g + c.b; }

  ScratchFolder folder;
};

// Set QZ_CHOOSE_SCREENSHOT to a .png path to keep the frame.
TEST_F(ShippedChoosePetTest, DrawsSixPuppiesAndGreysAllButTheChosenOne) {
  GameManager::sharedGameManager()->cureThisDogDone("Kuby");
  GameManager::sharedGameManager()->cureThisDogDone("Rorer");
  ChoosePet* chooser = enter();
  ASSERT_NE(chooser, nullptr);
  for (int n = 1; n <= ChoosePet::kDogCount; ++n) ASSERT_NE(chooser->getDog(n), nullptr) << n;

  engine::RefPtr<engine::Image> frame = drawFrame();
  if (const char* path = std::getenv("QZ_CHOOSE_SCREENSHOT")) frame->saveToFile(path);
  QXSprite* untouched = chooser->getLayout()->getSubSpriteByKey("background4");
  ASSERT_NE(untouched, nullptr);
  const engine::Vec2 spot = centreOnScreen(untouched) + engine::Vec2(0, 120);  // panel, above the puppy
  const engine::Color4B before = qztest::pixelAt(frame, int(spot.x), int(spot.y));
  EXPECT_EQ(before.a, 255);

  QXSprite* chosen = chooser->getLayout()->getSubSpriteByKey("background1");
  ASSERT_NE(chosen, nullptr);
  chooser->onDogClick(chosen);
  frame = drawFrame();
  const engine::Color4B after = qztest::pixelAt(frame, int(spot.x), int(spot.y));
  EXPECT_NEAR(brightness(after), brightness(before) * 127 / 255, 12);
}

}  // namespace
