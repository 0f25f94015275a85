#pragma once
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// Runs an interval action on an eased clock: the inner action sees curve(t) instead of t. The
// ends are pinned, so an eased action still starts and ends exactly where the plain one does.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override { easedUpdate(t); }
  ActionInterval* getInnerAction() const { return inner_; }
  const Action* runningPart() const override { return inner_; }

 protected:
  // False, with a log line, when there is no inner action.
  bool initWithAction(ActionInterval* inner);
  // Logs a parameter out of range; returns false for init to pass on.
  static bool rejectParam(float param);
  virtual float curve(float t) const = 0;
  // Inlined into the final easings' update(), where curve() is then a direct call.
  void easedUpdate(float t) { inner_->update(t == 0 || t == 1 ? t : curve(t)); }

  RefPtr<ActionInterval> inner_;
};

// An easing without parameters; the names below are its instances (EaseSineOut::create(move)).
template <EaseKind Kind>
class Ease final : public ActionEase {
 public:
  static Ease* create(ActionInterval* inner) { return createAutoreleasedWith<Ease>(&Ease::initWithAction, inner); }
  void update(float t) override { easedUpdate(t); }
  Ease* clone() const override { return create(inner_->clone()); }
  // The reversed inner action on the mirrored curve: the same motion played backwards.
  ActionInterval* reverse() const override {
    ActionInterval* back = inner_->reverse();
    return back ? Ease<mirrorOf(Kind)>::create(back) : nullptr;
  }

 protected:
  float curve(float t) const override { return kEaseCurves[static_cast<int>(Kind)](t); }
};

using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseQuadraticIn = Ease<EaseKind::QuadraticIn>;
using EaseQuadraticOut = Ease<EaseKind::QuadraticOut>;
using EaseQuadraticInOut = Ease<EaseKind::QuadraticInOut>;
using EaseCubicIn = Ease<EaseKind::CubicIn>;
using EaseCubicOut = Ease<EaseKind::CubicOut>;
using EaseCubicInOut = Ease<EaseKind::CubicInOut>;
using EaseQuarticIn = Ease<EaseKind::QuarticIn>;
using EaseQuarticOut = Ease<EaseKind::QuarticOut>;
using EaseQuarticInOut = Ease<EaseKind::QuarticInOut>;
using EaseQuinticIn = Ease<EaseKind::QuinticIn>;
using EaseQuinticOut = Ease<EaseKind::QuinticOut>;
using EaseQuinticInOut = Ease<EaseKind::QuinticInOut>;
using EaseExponentialIn = Ease<EaseKind::ExponentialIn>;
using EaseExponentialOut = Ease<EaseKind::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseKind::ExponentialInOut>;
using EaseCircleIn = Ease<EaseKind::CircleIn>;
using EaseCircleOut = Ease<EaseKind::CircleOut>;
using EaseCircleInOut = Ease<EaseKind::CircleInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseBounceInOut = Ease<EaseKind::BounceInOut>;

// The easings with one parameter: the power of the rate easings (EaseIn, EaseOut, EaseInOut;
// must be positive) and the swing period of the elastic ones (positive, 0.3 by default).
enum class ParamEaseKind { RateIn, RateOut, RateInOut, ElasticIn, ElasticOut, ElasticInOut };

template <ParamEaseKind Kind>
class ParamEase final : public ActionEase {
 public:
  static constexpr bool kElastic = Kind >= ParamEaseKind::ElasticIn;

  static ParamEase* create(ActionInterval* inner, float param) {
    return createAutoreleasedWith<ParamEase>(&ParamEase::init, inner, param);
  }
  static ParamEase* create(ActionInterval* inner)
    requires kElastic
  {
    return create(inner, easing::kDefaultElasticPeriod);
  }
  bool init(ActionInterval* inner, float param) {
    if (!(param > 0) || !std::isfinite(param)) return rejectParam(param);
    param_ = param;
    return initWithAction(inner);
  }
  void update(float t) override { easedUpdate(t); }
  ParamEase* clone() const override { return create(inner_->clone(), param_); }
  ActionInterval* reverse() const override {
    ActionInterval* back = inner_->reverse();
    return back ? ParamEase<mirror()>::create(back, param_) : nullptr;
  }
  float getParam() const { return param_; }

 protected:
  float curve(float t) const override {
    switch (Kind) {
      case ParamEaseKind::RateIn: return easing::rateIn(t, param_);
      case ParamEaseKind::RateOut: return easing::rateOut(t, param_);
      case ParamEaseKind::RateInOut: return easing::rateInOut(t, param_);
      case ParamEaseKind::ElasticIn: return easing::elasticIn(t, param_);
      case ParamEaseKind::ElasticOut: return easing::elasticOut(t, param_);
      case ParamEaseKind::ElasticInOut: return easing::elasticInOut(t, param_);
    }
    return t;
  }

 private:
  static constexpr ParamEaseKind mirror() {
    int k = static_cast<int>(Kind);
    return static_cast<ParamEaseKind>(k % 3 == 0 ? k + 1 : k % 3 == 1 ? k - 1 : k);
  }

  float param_ = 1;
};

using EaseIn = ParamEase<ParamEaseKind::RateIn>;
using EaseOut = ParamEase<ParamEaseKind::RateOut>;
using EaseInOut = ParamEase<ParamEaseKind::RateInOut>;
using EaseElasticIn = ParamEase<ParamEaseKind::ElasticIn>;
using EaseElasticOut = ParamEase<ParamEaseKind::ElasticOut>;
using EaseElasticInOut = ParamEase<ParamEaseKind::ElasticInOut>;

// The CSS-style timing curve cubic-bezier(x1, y1, x2, y2). Null for non-finite values; x1 and x2
// are clamped into [0, 1] so the curve stays a function of time. y may leave [0, 1] (overshoot).
class EaseCubicBezier final : public ActionEase {
 public:
  static EaseCubicBezier* create(ActionInterval* inner, float x1, float y1, float x2, float y2);
  bool init(ActionInterval* inner, float x1, float y1, float x2, float y2);
  void update(float t) override { easedUpdate(t); }
  EaseCubicBezier* clone() const override;
  // The curve turned half round, so the reversed motion retraces the same path.
  ActionInterval* reverse() const override;

 protected:
  float curve(float t) const override { return easing::cubicBezier(t, x1_, y1_, x2_, y2_); }

 private:
  float x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};

// The parameterless easing of that kind round `inner` (null when `inner` is null).
ActionInterval* createEase(EaseKind kind, ActionInterval* inner);

// The easing for a number of the layout files' tween table wrapped round `inner`: 1–27 the
// standard curves (sine, quadratic, cubic, quartic, quintic, exponential, circle in/out/in-out,
// then elastic in, back out, back in-out, bounce in/out/in-out), −1 the cubic Bézier curve of
// `bezierParams` (x1, y1, x2, y2; without them the inner action itself), 0 and anything else the
// inner action itself. Null only when `inner` is null.
ActionInterval* easingForTweenType(int type, ActionInterval* inner, const float* bezierParams);

}  // namespace engine
