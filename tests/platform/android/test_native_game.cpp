/*
 * Drives the Android game object without a device. The fixture builds a new 320 x 240 NativeGame
 * on a temporary data folder for each test, then the tests feed it frames, touches, pauses and key
 * codes. Effects are read back through the Director singleton and its dispatchers, so observers
 * and delegates that a test registers there must be removed before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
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
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char pattern[] = "/tmp/qz-native-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir_ = pattern;
    game_ = NativeGame::create({320, 240, QZ_RES_DIR, dataDir_, true});
    ASSERT_NE(game_, nullptr);
  }
  void TearDown() override {
    // The game goes first, so that its data folder is not deleted while it is still in use.
    game_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  engine::Director* director() { return engine::Director::getInstance(); }
  size_t touchesDown() { return director()->getTouchDispatcher()->activeTouches().size(); }

  std::string dataDir_;
  std::unique_ptr<NativeGame> game_;
};

TEST_F(NativeGameTest, TheTitleIsDrawnIntoTheHeadlessFrame) {
  // To pass 3 s, each of the 200 frames has to stand for more than 15 ms of game time.
  for (int frame = 0; frame < 200; ++frame) game_->drawFrame();  // past the splash's 3 s
  ASSERT_STREQ(director()->getRunningScene()->getName().c_str(), "Welcome");
  engine::Image* shot = engine::GLContext::current()->readPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 320);
  size_t lit = 0;
  // Adds 1 for a pixel whose red, green and blue sum to more than 60; the additions bind tighter
  // than the comparison. The step of 4 skips over alpha.
  for (size_t i = 0; i < shot->byteSize(); i += 4) lit += shot->data()[i] + shot->data()[i + 1] + shot->data()[i + 2] > 60;
  // At 320 x 240 that is more than 69120 of the 76800 pixels.
  EXPECT_GT(lit, shot->byteSize() / 4 * 9 / 10) << "the title's sky and house fill the frame";
}

TEST_F(NativeGameTest, TouchesArriveInDesignPointsWithYUp) {
  // Each touch is an id followed by x and y in frame pixels, with y counted downwards.
  game_->touches(TouchPhase::Began, {{7, 0, 0}, {8, 320, 240}});
  auto down = director()->getTouchDispatcher()->activeTouches();
  ASSERT_EQ(down.size(), 2u);
  // 320 x 240 fills a 1024 x 768 design exactly: the top left pixel is the design's top left.
  EXPECT_EQ(down[0]->getLocation(), (engine::Vec2{0, 768}));
  // The scale is 1024 / 320 = 3.2, so pixel (320, 240) becomes x = 1024 and y = 768 - 240 * 3.2 =
  // 0.
  EXPECT_EQ(down[1]->getLocation(), (engine::Vec2{1024, 0}));
  game_->touches(TouchPhase::Ended, {{7, 0, 0}, {8, 320, 240}});
  EXPECT_EQ(touchesDown(), 0u);
}

TEST_F(NativeGameTest, BackgroundPausesOnceAndCancelsHeldFingers) {
  int posted = 0;
  engine::NotificationCenter::instance().addObserver(this, [&](engine::Ref*) { ++posted; }, "pausegame");
  game_->touches(TouchPhase::Began, {{1, 10, 10}});
  game_->pause();
  // The second pause must not post "pausegame" again, so the count stays at 1.
  game_->pause();
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(director()->isPaused());
  EXPECT_FALSE(director()->isAnimating());
  EXPECT_EQ(touchesDown(), 0u);
  game_->resume();
  EXPECT_FALSE(director()->isPaused());
  EXPECT_TRUE(director()->isAnimating());
  // The observer captures the local counter by reference and must not outlive this test.
  engine::NotificationCenter::instance().removeAllObservers(this);
}

TEST_F(NativeGameTest, BackAndMenuReachTheKeypadAndOtherKeysDoNot) {
  Keys keys;
  director()->getKeypadDispatcher()->addDelegate(&keys);
  EXPECT_TRUE(game_->key(NativeGame::kKeyBack));
  EXPECT_TRUE(game_->key(NativeGame::kKeyMenu));
  // Any code other than back and menu serves here: key() returns false and the delegate hears
  // nothing.
  EXPECT_FALSE(game_->key(24));
  EXPECT_EQ(keys.seen, "back menu ");
  // The delegate lives on the stack, so it has to leave the dispatcher before the test returns.
  director()->getKeypadDispatcher()->removeDelegate(&keys);
}

}  // namespace
