#pragma once

namespace engine {

// The easing curves: each maps progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1 (some
// overshoot in between). "In" starts slowly, "out" ends slowly, "in-out" does both.
namespace easing {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);
float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Springs past the end and settles; `period` is the length of one swing in units of t.
constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// t raised to `rate` (in), mirrored (out), or both halves (in-out).
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

// The timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1): the curve's x is solved for t and
// its y returned. x1 and x2 must lie in [0, 1] so that x only grows.
float cubicBezier(float t, float x1, float y1, float x2, float y2);

}  // namespace easing

// Names for the parameterless curves, so an easing action can be chosen as a value.
enum class EaseKind {
  SineIn, SineOut, SineInOut,
  QuadraticIn, QuadraticOut, QuadraticInOut,
  CubicIn, CubicOut, CubicInOut,
  QuarticIn, QuarticOut, QuarticInOut,
  QuinticIn, QuinticOut, QuinticInOut,
  ExponentialIn, ExponentialOut, ExponentialInOut,
  CircleIn, CircleOut, CircleInOut,
  BackIn, BackOut, BackInOut,
  BounceIn, BounceOut, BounceInOut,
};
constexpr int kEaseKindCount = static_cast<int>(EaseKind::BounceInOut) + 1;

// The curve of each kind, in EaseKind's order: indexed by a constant it is a direct call.
inline constexpr float (*kEaseCurves[kEaseKindCount])(float) = {
    easing::sineIn,        easing::sineOut,        easing::sineInOut,
    easing::quadraticIn,   easing::quadraticOut,   easing::quadraticInOut,
    easing::cubicIn,       easing::cubicOut,       easing::cubicInOut,
    easing::quarticIn,     easing::quarticOut,     easing::quarticInOut,
    easing::quinticIn,     easing::quinticOut,     easing::quinticInOut,
    easing::exponentialIn, easing::exponentialOut, easing::exponentialInOut,
    easing::circleIn,      easing::circleOut,      easing::circleInOut,
    easing::backIn,        easing::backOut,        easing::backInOut,
    easing::bounceIn,      easing::bounceOut,      easing::bounceInOut,
};

// The curve of `kind` at t; t itself for a value outside the kinds.
float applyEase(EaseKind kind, float t);

// The curve that runs this one backwards in time: in and out swap, in-out stays.
constexpr EaseKind mirrorOf(EaseKind kind) {
  int k = static_cast<int>(kind);
  switch (k % 3) {
    case 0: return static_cast<EaseKind>(k + 1);
    case 1: return static_cast<EaseKind>(k - 1);
    default: return kind;
  }
}

}  // namespace engine
