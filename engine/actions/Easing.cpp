/*
 * Computes eased progress as pure functions of t, with no state between calls. Many families
 * define just their "in" curve and derive the others through mirrored() and halves(); bounce is
 * built from its "out" curve instead, while sine and the rate curves are written out directly. A
 * change to a base curve therefore also changes the curves derived from it.
 */
#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Geometry.h"

namespace engine {
namespace easing {
namespace {

constexpr float kBack = 1.70158f;           // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f;

// Mirror images: out(t) = 1 - in(1 - t); inOut runs in over the first half and out over the second.
template <typename F>
float mirrored(F in, float t) { return 1 - in(1 - t); }
// With in(t) = t * t, 0.25 gives in(0.5) / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The halves
// join at 0.5 only if in(1) is 1.
template <typename F>
float halves(F in, float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

}  // namespace

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return (1 - std::cos(t * kPi)) / 2; }

float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return mirrored(quadraticIn, t); }
float quadraticInOut(float t) { return halves(quadraticIn, t); }
float cubicIn(float t) { return power(t, 3); }
float cubicOut(float t) { return mirrored(cubicIn, t); }
float cubicInOut(float t) { return halves(cubicIn, t); }
float quarticIn(float t) { return power(t, 4); }
float quarticOut(float t) { return mirrored(quarticIn, t); }
float quarticInOut(float t) { return halves(quarticIn, t); }
float quinticIn(float t) { return power(t, 5); }
float quinticOut(float t) { return mirrored(quinticIn, t); }
float quinticInOut(float t) { return halves(quinticIn, t); }

// 2^(10 (t - 1)) does not quite reach 0 at t = 0; the ends are pinned.
float exponentialIn(float t) { return t <= 0 ? 0 : std::exp2(10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }
float exponentialInOut(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return halves(exponentialIn, t);
}

// The max keeps the square root's argument from going negative, and the result from being NaN,
// when t is slightly above 1.
float circleIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float circleOut(float t) { return mirrored(circleIn, t); }
float circleInOut(float t) { return halves(circleIn, t); }

float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) { return mirrored(backIn, t); }
float backInOut(float t) {
  // halves() also halves the dip below 0, so the larger constant makes up for it: the raw curve
  // dips by about 0.2, which leaves the same tenth as in backIn().
  auto in = [](float u) { return u * u * ((kBackInOut + 1) * u - kBackInOut); };
  return halves(in, t);
}

float bounceOut(float t) {
  // Four parabolic arcs, each landing on 1, the later ones lower.
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  // Subtracting 1.5 / d centres the arc on its interval. At both edges t is then 0.5 / d from the
  // centre, which gives 0.25 + 0.75 = 1, so the arc meets its neighbours.
  if (t < 2 / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}
float bounceIn(float t) { return mirrored(bounceOut, t); }
float bounceInOut(float t) { return halves(bounceIn, t); }

float elasticIn(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  float u = t - 1;
  // The quarter period shift makes the sine -1 at u = 0, so the curve arrives at 1 when t is 1.
  // Going back from there, the swing halves with each 0.1 of t.
  return -std::exp2(10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
  return mirrored([period](float u) { return elasticIn(u, period); }, t);
}
float elasticInOut(float t, float period) {
  return halves([period](float u) { return elasticIn(u, period); }, t);
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// This is the inverse function of rateIn(): at rate 2, 0.25 gives 0.5. Using mirrored() here would
// change the curve, giving 0.4375 at that point.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
float rateInOut(float t, float rate) {
  return t < 0.5f ? std::pow(2 * t, rate) / 2 : 1 - std::pow(2 - 2 * t, rate) / 2;
}

float cubicBezier(float t, float x1, float y1, float x2, float y2) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // Polynomial coefficients of x(s) and y(s), each 0 at s = 0 and 1 at s = 1.
  float cx = 3 * x1, bx = 3 * (x2 - x1) - cx, ax = 1 - cx - bx;
  float cy = 3 * y1, by = 3 * (y2 - y1) - cy, ay = 1 - cy - by;
  auto x = [&](float s) { return ((ax * s + bx) * s + cx) * s; };
  auto slope = [&](float s) { return (3 * ax * s + 2 * bx) * s + cx; };
  // Newton from s = t converges in a few steps where the slope is healthy; bisection otherwise.
  float s = t;
  bool solved = false;
  for (int i = 0; i < 8 && !solved; ++i) {
    float error = x(s) - t;
    if (std::fabs(error) < 1e-6f) solved = true;
    else if (float d = slope(s); std::fabs(d) > 1e-6f) s -= error / d;
    else break;
  }
  // Newton may run out of steps, stop on a flat slope or settle on a root outside [0, 1], which is
  // not on the curve. Each of these cases falls back to bisection.
  if (!solved || s < 0 || s > 1) {
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
      // x(s) never falls on [0, 1] while x1 and x2 lie there, so comparing it with t tells which
      // half holds the root. About 24 halvings bring the interval below 1e-7, well within the
      // limit of 40.
      s = (lo + hi) / 2;
      (x(s) < t ? lo : hi) = s;
    }
  }
  return ((ay * s + by) * s + cy) * s;
}

}  // namespace easing

float applyEase(EaseKind kind, float t) {
  int k = static_cast<int>(kind);
  return k >= 0 && k < kEaseKindCount ? kEaseCurves[k](t) : t;
}

}  // namespace engine
