#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "platform/android/NativeGame.h"

namespace {

using android::FrameTouch;
using android::NativeGame;
using android::TouchPhase;

struct Keys : engine::KeypadDelegate {
  std::string seen;
  void keyBackClicked() override { seen += "back "; }
  void keyMenuClicked() override { seen += "menu "; }
};

class NativeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qz-native-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir_ = pattern;
    // No resources: nothing here looks at what the scenes show.
    game_ = NativeGame::create({320, 240, dataDir_ + "/res", dataDir_, true});
    ASSERT_NE(game_, nullptr);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  engine::Director* director() { return engine::Director::getInstance(); }
  size_t touchesDown() { return director()->getTouchDispatcher()->activeTouches().size(); }

  std::string dataDir_;
  std::unique_ptr<NativeGame> game_;
};

TEST_F(NativeGameTest, TouchesArriveInDesignPointsWithYUp) {
  game_->touches(TouchPhase::Began, {{7, 0, 0}, {8, 320, 240}});
  auto down = director()->getTouchDispatcher()->activeTouches();
  ASSERT_EQ(down.size(), 2u);
  // 320 x 240 fills a 1024 x 768 design exactly: the top left pixel is the design's top left.
  EXPECT_EQ(down[0]->getLocation(), (engine::Vec2{0, 768}));
  EXPECT_EQ(down[1]->getLocation(), (engine::Vec2{1024, 0}));
  game_->touches(TouchPhase::Ended, {{7, 0, 0}, {8, 320, 240}});
  EXPECT_EQ(touchesDown(), 0u);
}

TEST_F(NativeGameTest, BackgroundPausesOnceAndCancelsHeldFingers) {
  int posted = 0;
  engine::NotificationCenter::instance().addObserver(this, [&](engine::Ref*) { ++posted; }, "pausegame");
  game_->touches(TouchPhase::Began, {{1, 10, 10}});
  game_->pause();
  game_->pause();
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(director()->isPaused());
  EXPECT_FALSE(director()->isAnimating());
  EXPECT_EQ(touchesDown(), 0u);
  game_->resume();
  EXPECT_FALSE(director()->isPaused());
  EXPECT_TRUE(director()->isAnimating());
  engine::NotificationCenter::instance().removeAllObservers(this);
}

TEST_F(NativeGameTest, BackAndMenuReachTheKeypadAndOtherKeysDoNot) {
  Keys keys;
  director()->getKeypadDispatcher()->addDelegate(&keys);
  EXPECT_TRUE(game_->key(NativeGame::kKeyBack));
  EXPECT_TRUE(game_->key(NativeGame::kKeyMenu));
  EXPECT_FALSE(game_->key(24));
  EXPECT_EQ(keys.seen, "back menu ");
  director()->getKeypadDispatcher()->removeDelegate(&keys);
}

}  // namespace
