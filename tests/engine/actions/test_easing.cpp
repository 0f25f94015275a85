/*
 * Compares the engine's easing curves with closed forms computed here in double precision. The
 * kCurves table pairs a kind with its formula and feeds the parameterised tests, the steadiness
 * check, the end position check and the tween number check. easedThrough puts a probe inside an
 * easing action, updates the outer action and reads the progress the probe received, so the action
 * classes are tested along with the bare functions. Curves with a parameter, the Bézier timing
 * curve and the tween numbers follow, with the input they refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/actions/ActionTesting.h"

using namespace engine;
using qztest::ProgressProbe;

namespace {

// The textbook closed forms, in double precision, written independently of the engine's curves.
constexpr double kPiD = 3.14159265358979323846;
// kS is the overshoot factor of the back curves. The in-out form uses the larger kS2, about 2.595,
// in its two half-length pieces.
constexpr double kS = 1.70158, kS2 = 1.70158 * 1.525;

// Four parabolas of the same steepness. Since n is d squared, the first reaches exactly 1 at t =
// 1/d; the others start and end at 1 and dip to 0.75, 0.9375 and 0.984375 between.
double bounceOutD(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
// p is the length of one full swing as a share of the whole time. The shift by p / 4 puts the sine
// at an extreme at t = 1, so that the curve arrives at 1 there.
double elasticInD(double t, double p) {
  // At t = 0 the power term is still 2^-10, about 0.001, so the ends are returned as they are and
  // not computed.
  if (t == 0 || t == 1) return t;
  return -std::pow(2, 10 * t - 10) * std::sin((t - 1 - p / 4) * 2 * kPiD / p);
}
// The same as 1 - elasticInD(1 - t, p): the swing in, played backwards.
double elasticOutD(double t, double p) {
  if (t == 0 || t == 1) return t;
  return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPiD / p) + 1;
}
double elasticInOutD(double t, double p) {
  if (t == 0 || t == 1) return t;
  // Both halves share this sine. At t = 0.5 it is -1 and both formulas give 0.5, so the halves
  // meet without a jump.
  double w = std::sin((2 * t - 1 - p / 4) * 2 * kPiD / p);
  return t < 0.5 ? -0.5 * std::pow(2, 20 * t - 10) * w : 0.5 * std::pow(2, -20 * t + 10) * w + 1;
}

struct Curve {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores and
  // must be unique. The tween test also finds curves by it, so a renamed entry has to be renamed
  // there too.
  const char* name;
  EaseKind kind;
  std::function<double(double)> closedForm;
  // False takes the curve out of the check that values do not fall from one step to the next.
  bool monotonic;
};

// The elastic curves have no entry because their form also needs a period; they are compared in a
// test of their own further down.
const Curve kCurves[] = {
    {"SineIn", EaseKind::SineIn, [](double t) { return 1 - std::cos(t * kPiD / 2); }, true},
    {"SineOut", EaseKind::SineOut, [](double t) { return std::sin(t * kPiD / 2); }, true},
    {"SineInOut", EaseKind::SineInOut, [](double t) { return -0.5 * (std::cos(kPiD * t) - 1); }, true},
    {"QuadraticIn", EaseKind::QuadraticIn, [](double t) { return t * t; }, true},
    {"QuadraticOut", EaseKind::QuadraticOut, [](double t) { return -t * (t - 2); }, true},
    {"QuadraticInOut", EaseKind::QuadraticInOut,
     [](double t) { return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1; }, true},
    {"CubicIn", EaseKind::CubicIn, [](double t) { return t * t * t; }, true},
    {"CubicOut", EaseKind::CubicOut, [](double t) { return std::pow(t - 1, 3) + 1; }, true},
    {"CubicInOut", EaseKind::CubicInOut,
     [](double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }, true},
    {"QuarticIn", EaseKind::QuarticIn, [](double t) { return std::pow(t, 4); }, true},
    {"QuarticOut", EaseKind::QuarticOut, [](double t) { return 1 - std::pow(t - 1, 4); }, true},
    {"QuarticInOut", EaseKind::QuarticInOut,
     [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }, true},
    {"QuinticIn", EaseKind::QuinticIn, [](double t) { return std::pow(t, 5); }, true},
    {"QuinticOut", EaseKind::QuinticOut, [](double t) { return 1 + std::pow(t - 1, 5); }, true},
    {"QuinticInOut", EaseKind::QuinticInOut,
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }, true},
    {"ExponentialIn", EaseKind::ExponentialIn, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }, true},
    {"ExponentialOut", EaseKind::ExponentialOut, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }, true},
    {"ExponentialInOut", EaseKind::ExponentialInOut,
     [](double t) {
       // Without this the ends would be off by 2^-11, since both power terms are still 2^-10
       // before they are halved.
       if (t == 0 || t == 1) return t;
       return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     },
     true},
    {"CircleIn", EaseKind::CircleIn, [](double t) { return 1 - std::sqrt(1 - t * t); }, true},
    {"CircleOut", EaseKind::CircleOut, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }, true},
    {"CircleInOut", EaseKind::CircleInOut,
     [](double t) {
       // Two quarter circles that meet at (0.5, 0.5), where both square roots become 0.
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     },
     true},
    {"BackIn", EaseKind::BackIn, [](double t) { return t * t * ((kS + 1) * t - kS); }, false},
    {"BackOut", EaseKind::BackOut,
     [](double t) { return 1 + (kS + 1) * std::pow(t - 1, 3) + kS * std::pow(t - 1, 2); }, false},
    {"BackInOut", EaseKind::BackInOut,
     [](double t) {
       // u runs from 0 to 2. The first half is the back-in shape over u from 0 to 1; the second
       // uses u - 2, which runs from -1 to 0.
       double u = 2 * t;
       return t < 0.5 ? u * u * ((kS2 + 1) * u - kS2) / 2 : ((u - 2) * (u - 2) * ((kS2 + 1) * (u - 2) + kS2) + 2) / 2;
     },
     false},
    {"BounceIn", EaseKind::BounceIn, [](double t) { return 1 - bounceOutD(1 - t); }, false},
    {"BounceOut", EaseKind::BounceOut, bounceOutD, false},
    {"BounceInOut", EaseKind::BounceInOut,
     [](double t) { return t < 0.5 ? (1 - bounceOutD(1 - 2 * t)) / 2 : (1 + bounceOutD(2 * t - 1)) / 2; }, false},
};

// What an easing action hands its inner action at progress t.
float easedThrough(ActionInterval* (*wrap)(ActionInterval*, const void*), const void* arg, float t) {
  // wrap is a plain function pointer, so the lambdas passed for it cannot capture anything. Their
  // settings travel through arg, which has to point to the very type the lambda casts it back to.
  qztest::Harness h;
  Node* node = Node::create();
  ProgressProbe* probe = ProgressProbe::create(1);
  // The action is driven by hand and not run by the node, so this reference is what holds it
  // through start, update and stop.
  RefPtr<ActionInterval> eased = wrap(probe, arg);
  eased->startWithTarget(node);
  eased->update(t);
  eased->stop();
  // NaN fails both near and exact comparisons, so an inner action that was not updated cannot pass
  // for one that received 0.
  return probe->seen.empty() ? std::numeric_limits<float>::quiet_NaN() : probe->seen.back();
}

float easedByKind(EaseKind kind, float t) {
  return easedThrough([](ActionInterval* inner, const void* k) { return createEase(*static_cast<const EaseKind*>(k), inner); },
                      &kind, t);
}

class CurveTest : public ::testing::TestWithParam<Curve> {};

TEST_P(CurveTest, MatchesTheClosedFormAtQuarterPoints) {
  const Curve& c = GetParam();
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    SCOPED_TRACE(t);
    // The same curve by two routes, through the action and through the function: a wrapper that
    // picks the wrong kind shows up even when the function is right.
    EXPECT_NEAR(easedByKind(c.kind, t), c.closedForm(t), 2e-5);
    EXPECT_NEAR(applyEase(c.kind, t), c.closedForm(t), 2e-5);
  }
  // The ends are compared exactly, because an inner action left at 0.99999 would stop short of its
  // target.
  EXPECT_EQ(easedByKind(c.kind, 0), 0.0f);
  EXPECT_EQ(easedByKind(c.kind, 1), 1.0f);
}


// The reverse of an eased action uses the mirrored curve: the motion runs backwards in time.
TEST_P(CurveTest, MirrorIsTheSameMotionBackwards) {
  // For QuadraticIn at t = 0.3 the mirrored curve must give 0.51, which is 1 - 0.7 * 0.7.
  const Curve& c = GetParam();
  for (float t : {0.1f, 0.3f, 0.6f, 0.85f})
    EXPECT_NEAR(applyEase(mirrorOf(c.kind), t), 1 - applyEase(c.kind, 1 - t), 2e-5) << t;
}

INSTANTIATE_TEST_SUITE_P(Easing, CurveTest, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

// All but the back and bounce curves (which overshoot or bounce by design).
TEST(Easing, SteadyCurvesNeverGoBack) {
  for (const Curve& c : kCurves) {
    if (!c.monotonic) continue;
    SCOPED_TRACE(c.name);
    float previous = applyEase(c.kind, 0);
    // Equal neighbours are accepted, since rounding can give the same float twice where a curve is
    // flat.
    for (int i = 1; i <= 1000; ++i) {
      float value = applyEase(c.kind, i / 1000.0f);
      ASSERT_GE(value, previous) << "at t = " << i / 1000.0f;
      previous = value;
    }
  }
}

TEST(EasedAction, EveryCurveEndsExactlyWhereThePlainActionDoes) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    qztest::StagedNode s;
    // Start and target have no exact float form, so a target reached as start plus distance could
    // be off in the last bit; the comparison below allows no such difference.
    s.node->setPosition(1.1f, 2.2f);
    s.run(createEase(c.kind, MoveTo::create(0.5f, {300.3f, 7.7f})));
    s.harness.step(31);
    EXPECT_EQ(s.running(), 0u);
    EXPECT_EQ(s.node->getPosition(), Vec2(300.3f, 7.7f));
  }
}

TEST(EasedAction, ReverseOfAnEasedMoveComesBack) {
  qztest::StagedNode s;
  auto* out = EaseBackOut::create(MoveBy::create(0.5f, {100, 0}));
  ActionInterval* back = out->reverse();
  // Reversing changes the type from back-out to back-in and reverses the move inside. Run one
  // after the other, the two take 61 frames to go out by 100 and return.
  ASSERT_NE(dynamic_cast<EaseBackIn*>(back), nullptr);
  s.run(Sequence::create(out, back));
  s.harness.step(61);
  EXPECT_NEAR(s.node->getPositionX(), 0, 1e-4);
}

TEST(EasedAction, RefusesAMissingInnerAction) {
  EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
  EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
  EXPECT_EQ(EaseCubicBezier::create(nullptr, 0, 0, 1, 1), nullptr);
}

// --- with a parameter

template <typename E>
float easedWith(float param, float t) {
  return easedThrough([](ActionInterval* inner, const void* p) -> ActionInterval* {
    return E::create(inner, *static_cast<const float*>(p));
  }, &param, t);
}

TEST(RateEasing, RaisesTimeToThePower) {
  for (float t : {0.25f, 0.5f, 0.75f}) {
    EXPECT_NEAR(easedWith<EaseIn>(2, t), t * t, 1e-6);
    // The rate is applied as a root here: with 2, a time of 0.25 becomes 0.5.
    EXPECT_NEAR(easedWith<EaseOut>(2, t), std::sqrt(t), 1e-6);
    // With rate 3, t = 0.25 gives 0.5^3 / 2 = 0.0625 and t = 0.75 gives 0.9375. At t = 0.5 the
    // second form applies and gives 0.5.
    double inOut = t < 0.5 ? std::pow(2 * t, 3) / 2 : 1 - std::pow(2 - 2 * t, 3) / 2;
    EXPECT_NEAR(easedWith<EaseInOut>(3, t), inOut, 1e-6);
  }
}

TEST(ElasticEasing, MatchesTheClosedFormForAnyPeriod) {
  // 0.3 is also the default period, so the second value is needed to show that the parameter is
  // really used.
  for (float period : {0.3f, 0.45f}) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "period " << period << " t " << t);
      EXPECT_NEAR(easedWith<EaseElasticIn>(period, t), elasticInD(t, period), 2e-5);
      EXPECT_NEAR(easedWith<EaseElasticOut>(period, t), elasticOutD(t, period), 2e-5);
      EXPECT_NEAR(easedWith<EaseElasticInOut>(period, t), elasticInOutD(t, period), 2e-5);
    }
  }
}

TEST(ElasticEasing, DefaultsToAPeriodOfPointThree) {
  EXPECT_FLOAT_EQ(EaseElasticOut::create(DelayTime::create(1))->getParam(), 0.3f);
}

TEST(ParamEasing, RefusesANonPositiveParameter) {
  // NaN needs a case of its own because a comparison such as param <= 0 is false for it and would
  // let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {0.0f, -1.0f, nan}) {
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), bad), nullptr);
    EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1), bad), nullptr);
  }
}

TEST(ParamEasing, ReverseKeepsTheParameterAndMirrorsTheCurve) {
  // The rate is carried over as 2.5 and not turned into 1 / 2.5; the change of type alone selects
  // the other curve.
  auto* back = dynamic_cast<EaseOut*>(EaseIn::create(MoveBy::create(1, {1, 0}), 2.5f)->reverse());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getParam(), 2.5f);
  EXPECT_NE(dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(MoveBy::create(1, {1, 0}))->reverse()), nullptr);
}

// --- cubic Bézier timing curve

// y at the x = t of the curve, by plain bisection in double precision.
double bezierReference(double t, double x1, double y1, double x2, double y2) {
  // One coordinate of a cubic Bézier curve whose end points are 0 and 1. The term for the start
  // point drops out because it is multiplied by 0, and the one for the end point is s * s * s.
  auto coord = [](double s, double p1, double p2) {
    return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
  };
  double lo = 0, hi = 1;
  // Halving works because x does not fall as s grows while x1 and x2 lie between 0 and 1. A
  // hundred halvings go beyond what a double can resolve.
  for (int i = 0; i < 100; ++i) {
    double mid = (lo + hi) / 2;
    (coord(mid, x1, x2) < t ? lo : hi) = mid;
  }
  return coord((lo + hi) / 2, y1, y2);
}

struct BezierCase {
  const char* name;
  float x1, y1, x2, y2;
};

float bezierEased(const BezierCase& c, float t) {
  return easedThrough([](ActionInterval* inner, const void* p) -> ActionInterval* {
    auto* b = static_cast<const BezierCase*>(p);
    return EaseCubicBezier::create(inner, b->x1, b->y1, b->x2, b->y2);
  }, &c, t);
}

class CubicBezierTest : public ::testing::TestWithParam<BezierCase> {};

TEST_P(CubicBezierTest, SolvesXAndReturnsY) {
  const BezierCase& c = GetParam();
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
    EXPECT_NEAR(bezierEased(c, t), bezierReference(t, c.x1, c.y1, c.x2, c.y2), 1e-4) << "t = " << t;
}

// The last two cases are hard for a solver that divides by the slope of x: FlatInTheMiddle has
// slope 0 at s = 0.5, and VerticalAtTheStart has x = s^3, with slope 0 at s = 0. Overshoot has y
// values outside 0 to 1, which must not be clamped.
INSTANTIATE_TEST_SUITE_P(Curves, CubicBezierTest,
                         ::testing::Values(BezierCase{"Linear", 0, 0, 1, 1}, BezierCase{"Ease", 0.25f, 0.1f, 0.25f, 1},
                                           BezierCase{"EaseInOut", 0.42f, 0, 0.58f, 1},
                                           BezierCase{"Overshoot", 0.68f, -0.55f, 0.27f, 1.55f},
                                           BezierCase{"FlatInTheMiddle", 1, 0, 0, 1},
                                           BezierCase{"VerticalAtTheStart", 0, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CubicBezier, ClampsXIntoTheUnitRange) {
  // -1 and 2 become 0 and 1, which leaves the control points (0, 0) and (1, 1). x and y then
  // follow the same formula, so the result is t itself.
  for (float t : {0.2f, 0.5f, 0.8f}) EXPECT_NEAR(bezierEased({"Wide", -1, 0, 2, 1}, t), t, 1e-5);
  // Infinity is refused, although it could have been clamped to 1 like any large value.
  EXPECT_EQ(EaseCubicBezier::create(DelayTime::create(1), std::numeric_limits<float>::infinity(), 0, 1, 1), nullptr);
}

TEST(CubicBezier, ReverseIsTheCurveTurnedHalfRound) {
  auto* forward = EaseCubicBezier::create(MoveBy::create(1, {1, 0}), 0.1f, 0.7f, 0.4f, 0.95f);
  ASSERT_NE(forward->reverse(), nullptr);
  // The half turn swaps the control points and replaces each coordinate by 1 minus itself: (0.4,
  // 0.95) becomes the first point (0.6, 0.05), and (0.1, 0.7) becomes the second, (0.9, 0.3).
  for (float t : {0.2f, 0.5f, 0.8f})
    EXPECT_NEAR(easing::cubicBezier(t, 1 - 0.4f, 1 - 0.95f, 1 - 0.1f, 1 - 0.7f),
                1 - easing::cubicBezier(1 - t, 0.1f, 0.7f, 0.4f, 0.95f), 1e-4);
}

// --- the layout files' tween numbers

TEST(TweenType, EachNumberGivesItsCurve) {
  // Expected closed form for each number of the table, by the curve names above.
  const char* expected[28] = {nullptr,        "SineIn",       "SineOut",       "SineInOut",      "QuadraticIn",
                              "QuadraticOut", "QuadraticInOut", "CubicIn",     "CubicOut",       "CubicInOut",
                              "QuarticIn",    "QuarticOut",   "QuarticInOut",  "QuinticIn",      "QuinticOut",
                              "QuinticInOut", "ExponentialIn", "ExponentialOut", "ExponentialInOut", "CircleIn",
                              "CircleOut",    "CircleInOut",  "ElasticIn",     "BackOut",        "BackInOut",
                              "BounceIn",     "BounceOut",    "BounceInOut"};
  // Starts at 1 because entry 0 is null, and comparing a std::string with a null pointer is
  // undefined.
  for (int type = 1; type <= 27; ++type) {
    SCOPED_TRACE(type);
    // ElasticIn is not in kCurves, so the search below finds no match for it and this form stays
    // in place.
    std::function<double(double)> form = [](double t) { return elasticInD(t, 0.3); };
    for (const Curve& c : kCurves)
      if (std::string(c.name) == expected[type]) form = c.closedForm;
    // 0.5 would be a poor choice, as the table's in-out curves all give 0.5 there and could not be
    // told apart.
    for (float t : {0.3f, 0.7f}) {
      float eased = easedThrough([](ActionInterval* inner, const void* p) {
        return easingForTweenType(*static_cast<const int*>(p), inner, nullptr);
      }, &type, t);
      EXPECT_NEAR(eased, form(t), 2e-5) << expected[type];
    }
  }
}

TEST(TweenType, ZeroUnknownAndBezierWithoutParametersGiveTheInnerAction) {
  ActionInterval* inner = MoveBy::create(1, {1, 0});
  // The very same object comes back, not a copy or a wrapper, so the action still runs, just
  // without easing.
  for (int type : {0, 28, 100, -2, -1}) EXPECT_EQ(easingForTweenType(type, inner, nullptr), inner) << type;
  // 3 is a valid number, but without an inner action there is nothing to ease or to fall back on.
  EXPECT_EQ(easingForTweenType(3, nullptr, nullptr), nullptr);
}

TEST(TweenType, MinusOneIsTheBezierCurveOfTheFourParameters) {
  const float params[4] = {0.42f, 0, 0.58f, 1};
  ActionInterval* inner = MoveBy::create(1, {1, 0});
  auto* eased = dynamic_cast<EaseCubicBezier*>(easingForTweenType(-1, inner, params));
  ASSERT_NE(eased, nullptr);
  EXPECT_EQ(eased->getInnerAction(), inner);
  // One unusable parameter rules out the Bézier curve, and the call then falls back to the plain
  // action instead of returning null.
  const float broken[4] = {std::numeric_limits<float>::quiet_NaN(), 0, 1, 1};
  EXPECT_EQ(easingForTweenType(-1, inner, broken), inner);
}

}  // namespace
