// The title scene built from the resource tree: what the screen shows stays clear of itself on
// the screens a child plays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/Image.h"
#include "game/app/GameApplication.h"
#include "game/app/Welcome.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

// The name becomes both the suffix of the generated test and part of the screenshot's file name,
// so it must be unique and made of letters, digits or underscores, as GoogleTest requires.
struct Screen {
  const char* name;
  int width, height;
};

// Each test runs once per Screen. The frame size, the pinned clock and the global height scale are
// all set before a scene is built, because the layout takes its positions from them.
class ShippedWelcomeTest : public qztest::GLTest, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    setFrameSize(GetParam().width, GetParam().height);
    // Read only after setFrameSize, since the visible size depends on the frame. A visible height
    // of 768 gives a scale of 1, and 1024 would give about 1.33.
    TO_SCALE_HEIGHT = engine::Director::getInstance()->getVisibleSize().height / 768;
  }
  void TearDown() override {
    qztest::GLTest::TearDown();
    // The scale is a global that outlives the fixture, so it goes back to 1 or the next test in
    // this program would inherit this screen's value.
    TO_SCALE_HEIGHT = 1;
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  // Enters the title and lets its intro finish.
  Welcome* enterAndSettle() {
    harness_->director()->replaceScene(Welcome::scene());
    // The division is in integers, so each pass moves the clock by 16 and the 240 passes move it
    // by 3840 in all.
    for (int i = 0; i < 4 * 60; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
    engine::Scene* running = harness_->director()->getRunningScene();
    // The title is looked for as the scene's first child. An empty scene or a first child of
    // another type gives null, which the caller must check.
    return running->getChildren().empty() ? nullptr : dynamic_cast<Welcome*>(running->getChildren().front());
  }
  // The node's content on the screen, in design points (none of these nodes is turned).
  static engine::Rect onScreen(engine::Node* node) {
    engine::Size size = node->getContentSize();
    // Two opposite corners go through the node's whole chain of parents, so scaling anywhere above
    // it is counted in the size.
    engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
    return {a, {b.x - a.x, b.y - a.y}};
  }

  ScratchFolder folder;
};

// Set QZ_WELCOME_SCREENSHOT to a folder to keep the frames.
TEST_P(ShippedWelcomeTest, ParentsButtonIsClearOfTheTitleAndTheDialogFitsTheScreen) {
  Welcome* welcome = enterAndSettle();
  ASSERT_NE(welcome, nullptr);
  QXSprite* title = welcome->getLayout()->getSubSpriteByKey("title");
  QXSprite* parents = welcome->getParentsButton();
  ASSERT_TRUE(title && parents);
  EXPECT_FALSE(onScreen(title).intersectsRect(onScreen(parents)));

  ZQModalDialog* dialog = welcome->getInfoDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->show(ZQModalDialogAnimationPop);
  // The pop animation gets sixty frames to run out, so that the box is measured at rest and not
  // partway through its growth.
  for (int i = 0; i < 60; ++i) harness_->step();
  engine::Rect box = onScreen(dialog->getContent()->nodeInstance());
  engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // Both rectangles are upright, so two opposite corners inside the visible area mean that the
  // whole box is inside.
  EXPECT_TRUE(engine::Rect(origin, visible).containsPoint(box.origin)) << GetParam().name;
  EXPECT_TRUE(engine::Rect(origin, visible).containsPoint({box.getMaxX(), box.getMaxY()})) << GetParam().name;
  if (const char* dir = std::getenv("QZ_WELCOME_SCREENSHOT"))
    drawFrame()->saveToFile(std::string(dir) + "/welcome-" + GetParam().name + ".png");
}

// The width to height ratios are about 1.33, 1.25, 1.78 and 0.63, so both the narrow and the wide
// side of the layout are tried.
INSTANTIATE_TEST_SUITE_P(Screens, ShippedWelcomeTest,
                         testing::Values(Screen{"FourByThree", 1024, 768}, Screen{"FiveByFour", 1280, 1024},
                                         Screen{"Wide", 1280, 720}, Screen{"Portrait", 800, 1280}),
                         [](const testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
