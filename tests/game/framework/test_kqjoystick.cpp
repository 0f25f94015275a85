// KQJoyStick: which touches it takes, where the knob goes, what direction it reports while
// dragged and when let go, only-X steering and the disabled switch, with real touches.
#include <vector>

#include "engine/core/Director.h"
#include "game/framework/KQJoyStick.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Vec2;

namespace {

struct SteeringRecorder : engine::Ref {
  std::vector<Vec2> moves, ends;
  void onMoving(Vec2 direction) { moves.push_back(direction); }
  void onEnd(Vec2 direction) { ends.push_back(direction); }
};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class KQJoyStickTest : public qxtest::QXPictureTest {
 protected:
  // The base spans (250, 250) to (350, 350); its own centre is (50, 50), the radius 50.
  static constexpr Vec2 kCentre{300, 300};

  void SetUp() override {
    QXPictureTest::SetUp();
    picture("base.png", 100, 100, qztest::kWhite);
    picture("knob.png", 20, 20, qztest::kRed);
    stick = KQJoyStick::createWithFile("base.png", "knob.png");
    ASSERT_NE(stick, nullptr);
    stick->setPosition(kCentre);
    stick->bindingControl(&steering, &SteeringRecorder::onMoving, &SteeringRecorder::onEnd);
    scene()->addChild(stick);
  }
  Vec2 knob() const { return stick->getKnob()->getPosition(); }

  SteeringRecorder steering;
  KQJoyStick* stick = nullptr;
};

TEST_F(KQJoyStickTest, StartsCentredWithHalfTheBaseAsRadius) {
  EXPECT_EQ(knob(), Vec2(50, 50));
  EXPECT_EQ(stick->getRaduis(), 50);
  EXPECT_FALSE(stick->getOnlyAllowX());
  EXPECT_FALSE(stick->getDisableJoyStick());
  EXPECT_TRUE(harness_->director()->getTouchDispatcher()->isRegistered(stick));
  stick->removeFromParent();
  EXPECT_FALSE(harness_->director()->getTouchDispatcher()->isRegistered(stick));
}

TEST_F(KQJoyStickTest, TheKnobFollowsTheFingerUpToTheRimWhileTheDirectionFollowsTheFinger) {
  struct Case {
    Vec2 finger;  // in the scene, after a touch down at the centre
    Vec2 knob, direction;
  };
  const float r = 0.70710678f;
  const Case cases[] = {
      {{330, 300}, {80, 50}, {1, 0}},             // inside the radius
      {{300, 280}, {50, 30}, {0, -1}},
      {{420, 300}, {100, 50}, {1, 0}},            // beyond: on the rim
      {{400, 400}, {50 + 50 * r, 50 + 50 * r}, {r, r}},
      {{150, 300}, {0, 50}, {-1, 0}},
  };
  harness_->touchDown(0, kCentre);
  EXPECT_TRUE(stick->isTouching());
  expectNear(steering.moves.back(), {0, 0});  // right on the centre: no direction
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
    harness_->touchMove(0, c.finger);
    expectNear(knob(), c.knob);
    expectNear(steering.moves.back(), c.direction);
  }
  EXPECT_TRUE(steering.ends.empty());
  harness_->touchUp(0, kCentre);  // the dispatcher outlives the test
}

TEST_F(KQJoyStickTest, LettingGoReportsTheEndDirectionAndTheKnobGlidesBack) {
  harness_->touchDown(0, {320, 300});
  harness_->touchMove(0, {300, 380});
  harness_->touchUp(0, {300, 380});
  EXPECT_FALSE(stick->isTouching());
  ASSERT_EQ(steering.ends.size(), 1u);
  expectNear(steering.ends[0], {0, 1});
  harness_->advance(0.15f);
  expectNear(knob(), {50, 50});
}

TEST_F(KQJoyStickTest, OnlyXReportsTheHorizontalPartAndKeepsTheKnobInTheCentreRow) {
  stick->setOnlyAllowX(true);
  harness_->touchDown(0, kCentre);
  harness_->touchMove(0, {300, 340});  // straight up
  expectNear(steering.moves.back(), {0, 0});
  expectNear(knob(), {50, 50});
  harness_->touchMove(0, {340, 340});
  const float r = 0.70710678f;
  expectNear(steering.moves.back(), {r, 0});  // not normalised again
  expectNear(knob(), {50 + 50 * r, 50});  // the rim's radius along the unit direction
  harness_->touchUp(0, {300, 340});
  expectNear(steering.ends.back(), {0, 1});  // the end keeps the vertical part
}

TEST_F(KQJoyStickTest, ATouchOutsideTheBaseIsLeftToTheControlsBelow) {
  QXSprite* below = QXSprite::create();
  below->setContentSize({600, 600});
  below->setPosition({300, 300});
  below->setOnClick(&recorder, &qxtest::Recorder::onClick);
  scene()->addChild(below);

  harness_->tap({360, 300});  // beside the base
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
  EXPECT_TRUE(steering.moves.empty());
  harness_->tap({340, 300});  // on it: taken and swallowed
  EXPECT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(steering.moves.size(), 1u);
  EXPECT_EQ(steering.ends.size(), 1u);
}

TEST_F(KQJoyStickTest, DisabledRefusesNewTouchesAndFreezesOneUnderWay) {
  stick->setDisableJoyStick(true);
  harness_->touchDown(0, kCentre);
  EXPECT_FALSE(stick->isTouching());
  harness_->touchUp(0, kCentre);

  stick->setDisableJoyStick(false);
  harness_->touchDown(1, {330, 300});
  stick->setDisableJoyStick(true);
  harness_->touchMove(1, {300, 330});
  harness_->touchUp(1, {300, 330});
  harness_->advance(0.2f);
  EXPECT_EQ(steering.moves.size(), 1u);
  EXPECT_TRUE(steering.ends.empty());
  expectNear(knob(), {80, 50});  // stays until rebackJoyStick
  EXPECT_TRUE(stick->isTouching());
  stick->rebackJoyStick();
  harness_->advance(0.15f);
  expectNear(knob(), {50, 50});
}

TEST_F(KQJoyStickTest, ACancelledTouchRecentresWithoutReporting) {
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    harness_->touchDown(0, {330, 300});
    stick->setDisableJoyStick(disabled);
    harness_->touchCancel(0, {330, 300});
    EXPECT_FALSE(stick->isTouching());
    harness_->advance(0.15f);
    expectNear(knob(), {50, 50});
    stick->setDisableJoyStick(false);
  }
  EXPECT_TRUE(steering.ends.empty());
}

TEST_F(KQJoyStickTest, WithoutATargetOnlyTheKnobMoves) {
  stick->unBindingControl();
  harness_->touchDown(0, {330, 300});
  harness_->touchUp(0, {330, 300});
  expectNear(knob(), {80, 50});
  EXPECT_TRUE(steering.moves.empty());
  EXPECT_TRUE(steering.ends.empty());
}

TEST_F(KQJoyStickTest, LeavingMidDragDropsTheTouchAndComingBackSteersAfresh) {
  engine::RefPtr<KQJoyStick> kept = stick;  // the scene lets go of it while it is away
  harness_->touchDown(0, kCentre);
  harness_->touchMove(0, {330, 300});
  stick->removeFromParent();
  EXPECT_FALSE(stick->isTouching());
  harness_->touchMove(0, {300, 330});
  harness_->touchUp(0, {300, 330});
  EXPECT_EQ(steering.moves.size(), 2u);
  EXPECT_TRUE(steering.ends.empty());

  scene()->addChild(stick);
  expectNear(knob(), {50, 50});  // no finger on it: centred, not where the last drag left it
  harness_->touchDown(1, {300, 280});
  harness_->touchUp(1, {300, 280});
  EXPECT_EQ(steering.moves.size(), 3u);  // registered once again, not twice
  expectNear(steering.moves.back(), {0, -1});
  ASSERT_EQ(steering.ends.size(), 1u);
  expectNear(steering.ends[0], {0, -1});
}

TEST_F(KQJoyStickTest, AMissingBasePictureMakesNoJoystick) {
  qztest::LogCapture log;
  EXPECT_EQ(KQJoyStick::createWithFile("missing.png", "knob.png"), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
