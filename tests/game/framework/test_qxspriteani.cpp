// QXSpriteAni: frames from numbered files, their timing over loops, for ever and reversed, and
// the still picture coming back. Frames are told apart by their sizes.
#include <climits>

#include "engine/actions/Actions.h"
#include "engine/nodes/FrameAnimation.h"
#include "game/framework/QXSpriteAni.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Size;

namespace {

// Plays numbered frames on one sprite and reads the current frame from its width: 10, 20 or 30 for
// the frames and 5 for the still picture. A test first builds the animation with initAni, then
// calls play, which starts it and sets the clock to zero. After that advanceTo moves to times
// counted from that start, using the shared elapsed value, so the times given must rise until the
// next play.
class QXSpriteAniTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("still.png", 5, 5, qztest::kWhite);
    for (int i = 1; i <= 3; ++i) picture("f00" + std::to_string(i) + ".png", 10 * i, 10 * i, qztest::kWhite);
    sprite = QXSpriteAni::create("still.png");
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
  }
  // Steps the frames on to `seconds` after the play started; the first step passes no time.
  void advanceTo(float seconds) {
    // Only the difference is passed on: going from 0.25 to 0.75 advances the harness by 0.5 s.
    harness_->advance(seconds - elapsed);
    elapsed = seconds;
  }
  float width() const { return sprite->getContentSize().width; }
  void play(bool forever, bool reverse) {
    sprite->playAni(forever, false, reverse);
    harness_->step();
    elapsed = 0;
  }

  QXSpriteAni* sprite = nullptr;
  float elapsed = 0;
};

TEST_F(QXSpriteAniTest, FramesShowInTurnForTheirDelayOverEveryLoop) {
  struct Case {
    unsigned loops;
    bool forever, reverse, restoreOriginal;
    std::vector<std::pair<float, float>> widthAt;  // (seconds, frame width)
  };
  // The frame shown is floor(t / 0.5) mod 3, and the times lie mid-frame so that rounding cannot
  // tip them over. At 2.75 s that is 5 mod 3 = 2, width 30. Two loops end at 2 × 3 × 0.5 = 3 s, so
  // 3.2 s shows the still picture; without restoring, the last frame stays. Playing for ever
  // overrides the loop count, and with UINT_MAX loops 20.25 s gives 40 mod 3 = 1, width 20.
  const Case cases[] = {
      {2, false, false, true, {{0.25f, 10}, {0.75f, 20}, {1.25f, 30}, {1.75f, 10}, {2.75f, 30}, {3.2f, 5}}},
      {1, false, false, false, {{0.25f, 10}, {1.25f, 30}, {2.0f, 30}}},
      {1, true, false, true, {{1.25f, 30}, {1.75f, 10}, {3.25f, 10}, {3.75f, 20}}},
      {1, false, true, false, {{0.25f, 30}, {0.75f, 20}, {1.25f, 10}, {2.0f, 10}}},
      {UINT_MAX, false, false, true, {{0.25f, 10}, {0.75f, 20}, {1.25f, 30}, {20.25f, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loops " << c.loops << (c.forever ? " forever" : "")
                                    << (c.reverse ? " reversed" : ""));
    sprite->initAni("f", 3, 0.5f, c.loops, c.restoreOriginal, 1, 3);
    ASSERT_EQ(sprite->getAnimation()->getFrames().size(), 3u);
    play(c.forever, c.reverse);
    for (auto [seconds, expected] : c.widthAt) {
      advanceTo(seconds);
      EXPECT_EQ(width(), expected) << "at " << seconds << " s";
    }
    // Ends the endless case too, so that the next one starts from the still picture.
    sprite->stopAni(true);
  }
}

TEST_F(QXSpriteAniTest, StoppingWithRestoreBringsBackTheStillPicture) {
  sprite->initAni("f", 3, 0.5f, 1, false, 1, 3);
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    play(true, false);
    advanceTo(0.75f);
    sprite->stopAni(restore);
    EXPECT_EQ(sprite->getActionByTag(QXSpriteAni::kAnimationTag), nullptr);
    // 0.75 s falls in the second frame, so stopping without a restore leaves width 20 on show.
    EXPECT_EQ(width(), restore ? 5 : 20);
    EXPECT_EQ(sprite->getSpriteFileName(), "still.png");
  }
}

TEST_F(QXSpriteAniTest, InitAgainReplacesTheAnimationAndStopsWhatRuns) {
  sprite->initAni("f", 3, 0.5f, 1, false, 1, 3);
  engine::FrameAnimation* first = sprite->getAnimation();
  play(true, false);
  // An unrelated action, there to show that initAni stops everything running on the sprite and not
  // just its frames.
  sprite->runAction(engine::MoveBy::create(1, {10, 0}));
  {
    qztest::LogCapture log;
    sprite->initAni("f", 3, 0.2f, 1, false, 2, 3);  // f002, f003 and a missing f004
    EXPECT_FALSE(log.lines.empty());
  }
  EXPECT_NE(sprite->getAnimation(), first);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  // The missing picture is skipped and the two that exist still make an animation.
  EXPECT_EQ(sprite->getAnimation()->getFrames().size(), 2u);
  EXPECT_FLOAT_EQ(sprite->getAnimation()->getDelayPerUnit(), 0.2f);
}

TEST_F(QXSpriteAniTest, PlayingAnActionReplacesTheAnimation) {
  sprite->initAni("f", 3, 0.5f, 1, false, 1, 3);
  play(true, false);
  sprite->playAni(engine::MoveBy::create(1, {10, 0}), true);
  EXPECT_EQ(width(), 5);
  ASSERT_NE(sprite->getActionByTag(QXSpriteAni::kAnimationTag), nullptr);
  // Past the 1 s move. Had the frames gone on, 1.1 s would show the third one, 30 wide.
  harness_->advance(1.1f);
  EXPECT_EQ(width(), 5) << "the animation did not go on";
}

TEST_F(QXSpriteAniTest, WithoutFramesNothingPlays) {
  qztest::LogCapture log;
  sprite->playAni(false, false, false);  // before initAni
  // No picture has this name, so the animation has no frames and playing it must start no action.
  sprite->initAni("none", 2, 0.5f, 1, false, 1, 3);
  sprite->playAni(true, false, false);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(width(), 5);
}

}  // namespace
