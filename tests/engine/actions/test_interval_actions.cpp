/*
 * Runs interval actions on a staged node, one harness step per frame, and checks where the node
 * stands. Parameterised cases pin the end value and the finishing frame; the tests after them
 * sample paths midway, overlay relative moves, and try reverse, clone and bad arguments. The first
 * step shows an action at time 0, so n steps at 60 fps mean (n - 1) / 60 s have run: 16, 31 and 61
 * steps are a quarter, half and whole of a one-second action. The node's start values must be set
 * before the first step, because relative actions build on what they find there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/actions/ActionTesting.h"

using namespace engine;
using qztest::StagedNode;

namespace {

// Frames an action of `seconds` needs at 60 fps: the first shows the start, then one per 1/60 s.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * 60)) + 1; }

// The values give the cases something to cross: rotation 350 puts a full turn between it and 10.3,
// opacity 0 leaves FadeIn its whole range, and the colour lets one TintBy hit both limits.
void setStartState(Node* node) {
  node->setPosition(10, 20);
  node->setScale(0.3f);
  node->setRotation(350);
  node->setOpacity(0);
  node->setColor({50, 100, 200});
}

// One row of the end value table. The action comes from a function, so it is created inside the
// running test and not when the table is registered.
struct EndCase {
  const char* name;
  std::function<ActionInterval*()> make;
  std::function<void(Node*)> check;
};

class EndValueTest : public ::testing::TestWithParam<EndCase> {};

// Every action of half a second is still short of its end one frame early and exactly on it
// when it finishes.
TEST_P(EndValueTest, LandsExactlyOnTheEndValueOnTheLastFrame) {
  StagedNode s;
  setStartState(s.node);
  ActionInterval* action = GetParam().make();
  ASSERT_NE(action, nullptr);
  s.run(action);
  // framesFor(0.5f) is 31, so these 30 steps bring the action to 29/60 s; the single step after
  // them reaches 30/60 s.
  s.harness.step(framesFor(0.5f) - 1);
  EXPECT_EQ(s.running(), 1u) << "finished a frame early";
  s.harness.step();
  EXPECT_EQ(s.running(), 0u);
  GetParam().check(s.node);
}

// EXPECT_EQ compares the floats exactly, so interpolation that merely comes close fails. Relative
// cases spell the expectation as start plus delta in float, because the rounded sum may differ
// from a decimal literal. RotateBy keeps whole turns, 350 - 725.5 = -375.5. The last Bezier point
// is an offset for BezierBy and a position for BezierTo. TintBy on {50, 100, 200} would reach -50,
// 150 and 400, which is held to 0, 150 and 255.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndValueTest,
    ::testing::Values(
        EndCase{"MoveBy", [] { return MoveBy::create(0.5f, {30.1f, -40.7f}); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10 + 30.1f, 20 - 40.7f)); }},
        EndCase{"MoveTo", [] { return MoveTo::create(0.5f, {300.3f, 7.7f}); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300.3f, 7.7f)); }},
        EndCase{"JumpBy", [] { return JumpBy::create(0.5f, {100.3f, 0}, 50, 3); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10 + 100.3f, 20)); }},
        EndCase{"JumpTo", [] { return JumpTo::create(0.5f, {-5.5f, 33.3f}, 40, 2); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-5.5f, 33.3f)); }},
        EndCase{"BezierBy", [] { return BezierBy::create(0.5f, {{0, 100}, {100, 100}, {100.9f, 0.1f}}); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10 + 100.9f, 20 + 0.1f)); }},
        EndCase{"BezierTo", [] { return BezierTo::create(0.5f, {{0, 100}, {100, 100}, {123.4f, 5.6f}}); },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(123.4f, 5.6f)); }},
        EndCase{"ScaleTo", [] { return ScaleTo::create(0.5f, 0.7f); },
                [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.7f); EXPECT_EQ(n->getScaleY(), 0.7f); }},
        EndCase{"ScaleToXY", [] { return ScaleTo::create(0.5f, 2.1f, -3.3f); },
                [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.1f); EXPECT_EQ(n->getScaleY(), -3.3f); }},
        EndCase{"ScaleBy", [] { return ScaleBy::create(0.5f, 1.7f); },
                [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f * 1.7f); EXPECT_EQ(n->getScaleY(), 0.3f * 1.7f); }},
        EndCase{"ScaleByXY", [] { return ScaleBy::create(0.5f, 2, 0.5f); },
                [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.6f); EXPECT_EQ(n->getScaleY(), 0.15f); }},
        EndCase{"RotateToTheShortWay", [] { return RotateTo::create(0.5f, 10.3f); },
                [](Node* n) { EXPECT_EQ(n->getRotation(), 10.3f); }},
        EndCase{"RotateBy", [] { return RotateBy::create(0.5f, -725.5f); },
                [](Node* n) { EXPECT_EQ(n->getRotation(), 350 - 725.5f); }},
        EndCase{"FadeIn", [] { return FadeIn::create(0.5f); },
                [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        EndCase{"FadeTo", [] { return FadeTo::create(0.5f, 77); },
                [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        EndCase{"TintTo", [] { return TintTo::create(0.5f, {10, 20, 30}); },
                [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30})); }},
        EndCase{"TintByClampsEachChannel", [] { return TintBy::create(0.5f, -100, 50, 200); },
                [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{0, 150, 255})); }},
        EndCase{"DelayTimeChangesNothing", [] { return DelayTime::create(0.5f); },
                [](Node* n) {
                  EXPECT_EQ(n->getPosition(), Vec2(10, 20));
                  EXPECT_EQ(n->getOpacity(), 0);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept apart from EndValueTest, whose start opacity of 0 would let a fade out pass without
// changing anything.
TEST(FadeOut, EndsFullyTransparent) {
  StagedNode s;
  s.run(FadeOut::create(0.25f));
  s.harness.step(framesFor(0.25f));
  EXPECT_EQ(s.node->getOpacity(), 0);
}

// --- timing

struct TimingCase {
  float frameSeconds;
  float duration;
  // Equals duration / frameSeconds + 1: 0.7 s at 30 fps takes 21 + 1 = 22.
  int frames;  // frames until done, the first included
};

class FrameCountTest : public ::testing::TestWithParam<TimingCase> {};

// Summed float frame times must not push the end a frame late, even over long actions.
TEST_P(FrameCountTest, FinishesOnTheFrameItIsDue) {
  const TimingCase& c = GetParam();
  StagedNode s(c.frameSeconds);
  s.run(MoveBy::create(c.duration, {1000, 0}));
  // Stops one frame short of the end. In the 30 s case that is 1799/1800 of the way, about 999.4,
  // so an end that comes a frame early fails both checks below.
  s.harness.step(c.frames - 1);
  EXPECT_EQ(s.running(), 1u);
  EXPECT_LT(s.node->getPositionX(), 1000.0f);
  s.harness.step();
  EXPECT_EQ(s.running(), 0u);
  EXPECT_EQ(s.node->getPositionX(), 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameCountTest,
                         ::testing::Values(TimingCase{1.0f / 60, 0.1f, 7}, TimingCase{1.0f / 60, 1, 61},
                                           TimingCase{1.0f / 60, 2.5f, 151}, TimingCase{1.0f / 60, 30, 1801},
                                           TimingCase{1.0f / 30, 0.7f, 22}, TimingCase{1.0f / 144, 3, 433}),
                         [](const auto& info) {
                           // GoogleTest names take only letters, digits and underscores, so a
                           // duration like 0.1 can't appear as it is. Rate and frame count
                           // together keep the names distinct, as in every60thFor7frames.
                           return "every" + std::to_string(std::lround(1 / info.param.frameSeconds)) + "thFor" +
                                  std::to_string(info.param.frames) + "frames";
                         });

TEST(ZeroDuration, AppliesTheEndValueOnTheFirstFrame) {
  StagedNode s;
  s.run(MoveBy::create(0, {5, 6}));
  s.run(DelayTime::create(0));
  // The first frame is also the last here: elapsed time over duration would be 0 / 0, yet the
  // whole move must show and both actions must be gone.
  s.harness.step();
  EXPECT_EQ(s.node->getPosition(), Vec2(5, 6));
  EXPECT_EQ(s.running(), 0u);
}

// --- shapes of the paths

TEST(MoveTo, IsHalfWayAtHalfTime) {
  StagedNode s;
  s.run(MoveTo::create(0.5f, {100, -50}));
  s.harness.step(16);  // t = 15 / 30
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 50);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), -25);
}

TEST(JumpBy, PeaksAtItsHeightInTheMiddleOfEachHop) {
  StagedNode s;
  s.node->setPosition(0, 100);
  // Two hops share the second, so their tops fall at 0.25 s and 0.75 s with y = 100 + 50, while x
  // moves evenly: 60 * 0.25 = 15.
  s.run(JumpBy::create(1, {60, 0}, 50, 2));
  s.harness.step(16);  // t = 0.25: top of the first hop
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 150);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 15);
  s.harness.step(15);  // t = 0.5: landed between the hops
  EXPECT_NEAR(s.node->getPositionY(), 100, 1e-3);
  s.harness.step(15);  // t = 0.75
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 150);
}

TEST(BezierBy, FollowsTheCubicCurve) {
  StagedNode s;
  s.node->setPosition(10, 10);
  BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
  s.run(BezierBy::create(1, curve));
  s.harness.step(31);  // t = 0.5: (P0 + 3 P1 + 3 P2 + P3) / 8
  // P0 is the node's own start, offset (0, 0), and the other points are offsets from it. That
  // gives x = 10 + 50 = 60 and y = 10 + 75 = 85.
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 10 + (0 + 0 + 300 + 100) / 8.0f);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 10 + (0 + 300 + 300 + 0) / 8.0f);
}

TEST(BezierBy, ReverseRetracesTheSameCurve) {
  StagedNode s;
  BezierBy* forward = BezierBy::create(1, {{20, 100}, {80, 130}, {100, 10}});
  RefPtr<ActionInterval> back = forward->reverse();  // kept past the frames' pool drains
  ASSERT_NE(back, nullptr);
  s.run(forward);
  s.harness.step(16);  // t = 0.25
  Vec2 quarter = s.node->getPosition();
  // 16 + 45 = 61 steps complete the forward run. The way back must start from that end point, so
  // it may not be run earlier.
  s.harness.step(45);
  ASSERT_EQ(s.running(), 0u);
  s.run(back);
  s.harness.step(46);  // reversed t = 0.75 is forward t = 0.25
  EXPECT_NEAR(s.node->getPositionX(), quarter.x, 1e-3);
  EXPECT_NEAR(s.node->getPositionY(), quarter.y, 1e-3);
  s.harness.step(15);
  EXPECT_NEAR(s.node->getPositionX(), 0, 1e-4);
  EXPECT_NEAR(s.node->getPositionY(), 0, 1e-4);
}

// Half way is measured along the shorter arc: from 0 to 270 that is -90 degrees, half of it -45,
// written as 315. From 720 to 90 it is +90, half way 765, which is 45 plus two turns.
struct TurnCase {
  float from, to, halfWay;  // halfWay up to whole turns
};

class RotateToTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotateToTest, TurnsTheShortWayRound) {
  const TurnCase& c = GetParam();
  StagedNode s;
  s.node->setRotation(c.from);
  s.run(RotateTo::create(1, c.to));
  s.harness.step(31);
  // remainder gives the signed distance to the nearest whole turn, so 765 against 45 counts as 0,
  // and a value just below a full turn comes out slightly negative instead of near 360.
  EXPECT_NEAR(std::remainder(s.node->getRotation() - c.halfWay, 360.0f), 0, 1e-3) << s.node->getRotation();
  s.harness.step(30);
  // The end must be the requested number and not an equivalent angle: going from 10 to 350 the
  // short way passes through 0 towards -10, yet must read 350.
  EXPECT_EQ(s.node->getRotation(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(TurnCase{350, 10, 0}, TurnCase{10, 350, 0}, TurnCase{0, 270, 315},
                                           TurnCase{720, 90, 45}, TurnCase{-30, 30, 0}, TurnCase{0, 90, 45}));

TEST(FadeTo, RoundsToTheNearestLevel) {
  StagedNode s;
  s.node->setOpacity(0);
  s.run(FadeTo::create(1, 255));
  s.harness.step(31);
  // Truncation would give 127, so this tells rounding from a plain cast.
  EXPECT_EQ(s.node->getOpacity(), 128);  // 127.5
}

// --- relative moves add up

TEST(MoveBy, TwoAtOnceAddUp) {
  StagedNode s;
  s.node->setPosition(10, 20);
  s.run(MoveBy::create(1, {100, 0}));
  // Both actions write the same position. If each set start plus its share, the later write would
  // wipe out the other's progress; they have to add to what is there.
  s.run(MoveBy::create(0.5f, {0, 50}));
  s.harness.step(61);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 110);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 70);
}

TEST(MoveBy, KeepsAnOffsetGivenMeanwhile) {
  StagedNode s;
  s.run(MoveBy::create(1, {100, 0}));
  s.harness.step(31);
  // A push from outside at half time. The action still owes 50 in x and must add it to the new
  // place, leaving the 1000 in y alone.
  s.node->setPosition(s.node->getPosition() + Vec2(0, 1000));
  s.harness.step(30);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 100);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 1000);
}

TEST(MoveTo, EndsOnItsPointWhateverHappensMeanwhile) {
  StagedNode s;
  s.run(MoveTo::create(1, {100, 0}));
  s.harness.step(31);
  // In contrast to MoveBy, an absolute move ignores the displacement: the last frame must put the
  // node exactly on the target.
  s.node->setPosition(-500, 700);
  s.harness.step(30);
  EXPECT_EQ(s.node->getPosition(), Vec2(100, 0));
}

// --- reverse and clone

TEST(Reverse, UndoesTheRelativeActions) {
  struct Case {
    const char* name;
    std::function<ActionInterval*()> make;
  };
  Case cases[] = {
      {"MoveBy", [] { return MoveBy::create(0.5f, {40, -30}); }},
      {"JumpBy", [] { return JumpBy::create(0.5f, {40, -30}, 20, 2); }},
      {"BezierBy", [] { return BezierBy::create(0.5f, {{10, 50}, {30, 50}, {40, -30}}); }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 2, 4); }},
      {"RotateBy", [] { return RotateBy::create(0.5f, 123); }},
      {"TintBy", [] { return TintBy::create(0.5f, -20, 30, -40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StagedNode s;
    s.node->setPosition(5, 6);
    // At 100 per channel TintBy goes to 80, 130 and 60, so no clamping gets in the way of the
    // return.
    s.node->setColor({100, 100, 100});
    ActionInterval* action = c.make();
    // Taken before the forward action has run, so the reverse has to follow from the parameters
    // alone and not from a node's state.
    ActionInterval* back = action->reverse();
    ASSERT_NE(back, nullptr);
    s.run(Sequence::create(action, back));
    // Two halves of 0.5 s need 61 steps, not 2 * 31: the second action must take over in the very
    // frame in which the first ends.
    s.harness.step(61);
    EXPECT_EQ(s.running(), 0u);
    EXPECT_NEAR(s.node->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(s.node->getPositionY(), 6, 1e-4);
    EXPECT_FLOAT_EQ(s.node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(s.node->getScaleY(), 1);
    EXPECT_NEAR(s.node->getRotation(), 0, 1e-4);
    EXPECT_EQ(s.node->getColor(), (Color3B{100, 100, 100}));
  }
}

TEST(Reverse, FadeInAndFadeOutSwap) {
  // The cast also yields null when reverse() itself returns null, so one check covers both a
  // missing reverse and one of the wrong type.
  EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
}

// An absolute action knows its target but not the place it will start from, so there is no way
// back to build and reverse() gives null. Callers have to check for it.
TEST(Reverse, IsUndefinedForAbsoluteActions) {
  EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
  EXPECT_EQ(JumpTo::create(1, {1, 1}, 5, 1)->reverse(), nullptr);
  EXPECT_EQ(BezierTo::create(1, {})->reverse(), nullptr);
  EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
  EXPECT_EQ(RotateTo::create(1, 2)->reverse(), nullptr);
  EXPECT_EQ(FadeTo::create(1, 2)->reverse(), nullptr);
  EXPECT_EQ(TintTo::create(1, {})->reverse(), nullptr);
  // Relative, but the inverse factor would be 1 / 0.
  EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
}

TEST(Clone, RunsIndependentlyOfItsOriginal) {
  qztest::Harness h;
  Node* a = Node::create();
  Node* b = Node::create();
  h.scene()->addChild(a);
  h.scene()->addChild(b);
  b->setPosition(1000, 0);
  MoveBy* original = MoveBy::create(1, {100, 0});
  a->runAction(original);
  h.step(31);
  // Copied while the original is half way, so any elapsed time or start position carried over
  // would show in the numbers below.
  MoveBy* copy = original->clone();
  b->runAction(copy);
  h.step(30);
  EXPECT_EQ(a->getPositionX(), 100);
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
  // 30 steps show the copy at 29/60 s, about 1048.3 and still running, while the original ends
  // after its 31 + 30 = 61 steps.
  EXPECT_FLOAT_EQ(b->getPositionX(), 1000 + 100 * 29 / 60.0f);  // started from its own place
  EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
}

// --- bad arguments

TEST(Create, RefusesBadArguments) {
  // A refused argument gives nullptr instead of an action. NaN needs care because every ordered
  // comparison with it is false, so a bare "less than zero" test would let it pass.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(MoveBy::create(-1, {1, 1}), nullptr);
  EXPECT_EQ(MoveBy::create(nan, {1, 1}), nullptr);
  EXPECT_EQ(MoveTo::create(inf, {1, 1}), nullptr);
  EXPECT_EQ(MoveTo::create(1, {nan, 1}), nullptr);
  EXPECT_EQ(JumpBy::create(1, {1, 1}, 10, 0), nullptr);
  EXPECT_EQ(JumpTo::create(1, {1, 1}, nan, 1), nullptr);
  EXPECT_EQ(BezierBy::create(1, {{nan, 0}, {}, {}}), nullptr);
  EXPECT_EQ(ScaleTo::create(1, nan), nullptr);
  EXPECT_EQ(ScaleBy::create(1, 1, inf), nullptr);
  EXPECT_EQ(RotateTo::create(1, inf), nullptr);
  EXPECT_EQ(RotateBy::create(-0.5f, 10), nullptr);
  EXPECT_EQ(FadeIn::create(-1), nullptr);
  // A delta of 200 is accepted in the end value cases; 256 is refused, since a channel can't
  // change by more than 255.
  EXPECT_EQ(TintBy::create(1, 256, 0, 0), nullptr);
  EXPECT_EQ(DelayTime::create(-0.1f), nullptr);
}

}  // namespace
