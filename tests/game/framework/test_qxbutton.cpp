// QXButton: the click sound and bounce with its guard against quick second taps, the defaults
// taken at construction, the idle effects and the lazily made title, driven by real touches.
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXUtils.h"
#include "tests/game/framework/QXPictureTestSupport.h"
#include "tests/testkit/RecordingAudio.h"

using engine::Vec2;

namespace {

// Counts the listener calls, so a test can tell a tap that got through from one the button
// dropped.
struct ClickCounter : engine::Ref {
  int clicks = 0;
  void onClick(engine::Node*, engine::Touch*) { ++clicks; }
};

class QXButtonTest : public qxtest::QXPictureTest {
 protected:
  static constexpr Vec2 kCentre{200, 200};

  void SetUp() override {
    QXPictureTest::SetUp();
    engine::AudioEngine::setInstance(&audio);
    QXUtils::addEffect("button", "sound/button.mp3");
    QXUtils::addEffect("pop", "sound/pop.mp3");
  }
  // The click effect and sound name are static on QXButton and would leak into the next test, so
  // both go back to the values these tests start from. The audio instance is cleared because the
  // recorder is a member of the fixture and dies with it.
  void TearDown() override {
    QXButton::setClickEffectDefault(0);
    QXButton::setClickButtonSoundName("button");
    QXPictureTest::TearDown();
    QXUtils::resetForTesting();
    engine::AudioEngine::setInstance(nullptr);
  }

  // A clickable picture-less button of 100 × 100 at kCentre, on stage.
  QXButton* stageButton() {
    // The button copies the static defaults here, so a test must set them before calling this.
    // With no picture to give it a size, the size is set by hand so that a tap at kCentre lands on
    // it.
    QXButton* button = QXButton::create();
    button->setContentSize({100, 100});
    button->setPosition(kCentre);
    button->setOnClick(&counter, &ClickCounter::onClick);
    scene()->addChild(button);
    return button;
  }

  qztest::RecordingAudio audio;
  ClickCounter counter;
};

// Effect 0 is silent and passes both taps, effect 2 sounds on both without a bounce. With effect 1
// the second tap comes 0.2 s into a bounce of 0.6 s and loses both its sound and its click.
TEST_F(QXButtonTest, ASecondTapDuringTheBounceIsDroppedWholeOnlyWithEffectOne) {
  struct Case {
    int effect;
    int clicks, sounds;  // after two taps 0.2 s apart
    bool bounces;
  };
  for (Case c : {Case{0, 2, 0, false}, Case{1, 1, 1, true}, Case{2, 2, 2, false}}) {
    SCOPED_TRACE(c.effect);
    // The cases share one scene and one point, so the former button has to go before the next one
    // is tapped.
    scene()->removeAllChildren();
    counter.clicks = 0;
    audio.effects.clear();
    QXButton::setClickEffectDefault(c.effect);
    QXButton* button = stageButton();
    EXPECT_EQ(button->clickEffectType, c.effect);

    harness_->tap(kCentre);
    EXPECT_EQ(button->getActionByTag(QXButton::kBounceTag) != nullptr, c.bounces);
    harness_->advance(0.2f);
    harness_->tap(kCentre);
    EXPECT_EQ(counter.clicks, c.clicks);
    EXPECT_EQ(audio.effects.size(), static_cast<size_t>(c.sounds));
    if (c.sounds > 0) {
      EXPECT_EQ(audio.effects.front(), "sound/button.mp3");
    }

    harness_->advance(0.5f);  // the bounce is over
    // The bounce began at the first tap, and 0.2 s plus 0.5 s is past its 0.6 s. The action must
    // be gone and the scale back at rest, or the next tap would be dropped too.
    EXPECT_EQ(button->getActionByTag(QXButton::kBounceTag), nullptr);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    harness_->tap(kCentre);
    EXPECT_EQ(counter.clicks, c.clicks + 1);
  }
}

// The expected scales are factors of the scale at rest: at 0.42 the first peak is 1.2 × 0.42 =
// 0.504. A bounce to fixed scales would pass at 1.0 and fail here.
TEST_F(QXButtonTest, TheBounceStepsThroughItsScalesInSixTenthsAboutTheButtonsOwnScale) {
  for (float rest : {1.0f, 0.42f}) {  // a button scaled with a wide screen comes back to its scale
    SCOPED_TRACE(rest);
    scene()->removeAllChildren();
    QXButton* button = stageButton();
    button->setScale(rest);
    button->playEffectScale();
    harness_->step();  // actions take their first step with no time passed
    const float peaks[] = {1.2f, 1.0f, 1.15f, 1.0f, 1.1f, 1.0f};
    for (float peak : peaks) {
      harness_->advance(0.1f);
      EXPECT_NEAR(button->getScale(), peak * rest, 0.001f);
    }
    harness_->step();
    EXPECT_EQ(button->getActionByTag(QXButton::kBounceTag), nullptr);
  }
}

// Effect 2 is used because it sounds without bouncing, so the second tap is not held back. The
// button made second is not put on stage and only shows which name it copied.
TEST_F(QXButtonTest, SoundDefaultsApplyToButtonsMadeLater) {
  QXButton::setClickEffectDefault(2);
  QXButton* before = stageButton();
  QXButton::setClickButtonSoundName("pop");
  QXButton* after = QXButton::create();
  EXPECT_EQ(before->clickSoundName, "button");
  EXPECT_EQ(after->clickSoundName, "pop");

  harness_->tap(kCentre);
  before->clickSoundName = "";  // plays nothing, the listener still hears the click
  harness_->tap(kCentre);
  EXPECT_EQ(audio.effects, std::vector<std::string>{"sound/button.mp3"});
  EXPECT_EQ(counter.clicks, 2);
}

TEST_F(QXButtonTest, IdleEffectsPulseFromEachEntering) {
  struct Case {
    int idle;
    float at;  // seconds after entering
    float scale;
  };
  for (Case c : {Case{1, 4.9f, 1.0f}, Case{1, 5.1f, 1.2f}, Case{1, 5.65f, 1.0f}, Case{1, 10.7f, 1.2f},
                 Case{2, 1.0f, 0.8f}, Case{2, 2.0f, 1.0f}, Case{2, 2.5f, 0.9f}, Case{3, 5.1f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "idle " << c.idle << " at " << c.at);
    scene()->removeAllChildren();
    QXButton* button = stageButton();
    // Owners set the effect before the button enters; entering again must not double it.
    button->removeFromParentAndCleanup(false);
    button->idleEffectType = c.idle;
    scene()->addChild(button);
    button->removeFromParentAndCleanup(false);
    scene()->addChild(button);
    EXPECT_EQ(button->getNumberOfRunningActions(), c.idle == 3 ? 0u : 1u);
    harness_->advance(c.at);
    // The bounce moves by up to 0.2 in 0.1 s, about 0.033 in a sixtieth of a second, hence the
    // tolerance.
    EXPECT_NEAR(button->getScale(), c.scale, 0.04f);  // within a frame
  }
}

// Setting a font, size or colour is enough to make the label, but it stays hidden until there is
// text. Its place is the middle of the 80 × 40 picture, (40, 20).
TEST_F(QXButtonTest, TheTitleLabelIsMadeHiddenAndShownOnlyWithText) {
  picture("btn.png", 80, 40, qztest::kWhite);
  QXButton* button = QXButton::create("btn.png");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTitleControl(), nullptr);

  button->setTitleFont("Arial");
  button->setTitleFontSize(30);
  button->setTitleColor({255, 0, 0});
  engine::Label* label = button->getTitleControl();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->getParent(), button);
  EXPECT_EQ(label->getPosition(), Vec2(40, 20));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(label->getFontSize(), 30);
  EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));

  button->setTitle("Play");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->getString(), "Play");
  button->setTitle("");
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(button->getTitleControl(), label) << "one label for the button's life";
}

TEST_F(QXButtonTest, AMissingPictureMakesNoButton) {
  qztest::LogCapture log;
  EXPECT_EQ(QXButton::create("missing.png"), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
