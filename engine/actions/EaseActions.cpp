/*
 * Runs an interval action on a reshaped clock. The wrapper copies the inner action's duration,
 * passes start and stop on to it, and feeds it eased progress through update(). The easing types
 * are fixed at compile time, so the functions at the end turn a kind or a table number known only
 * at run time into the matching wrapper.
 */
#include "engine/actions/EaseActions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* inner) {
  if (!inner) {
    QZ_LOGE("ActionEase", "no action to ease");
    return false;
  }
  inner_ = inner;
  return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

bool ActionEase::rejectParam(float param) {
  QZ_LOGE("ActionEase", "invalid easing parameter %f", static_cast<double>(param));
  return false;
}

// --- cubic Bézier

EaseCubicBezier* EaseCubicBezier::create(ActionInterval* inner, float x1, float y1, float x2, float y2) {
  return createAutoreleased<EaseCubicBezier>(inner, x1, y1, x2, y2);
}

bool EaseCubicBezier::init(ActionInterval* inner, float x1, float y1, float x2, float y2) {
  // Tested before clamping, because std::clamp() gives no dependable result for NaN.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    QZ_LOGE("ActionEase", "invalid Bezier easing parameters");
    return false;
  }
  x1_ = std::clamp(x1, 0.0f, 1.0f);
  y1_ = y1;
  x2_ = std::clamp(x2, 0.0f, 1.0f);
  y2_ = y2;
  return initWithAction(inner);
}

EaseCubicBezier* EaseCubicBezier::clone() const { return create(inner_->clone(), x1_, y1_, x2_, y2_); }

ActionInterval* EaseCubicBezier::reverse() const {
  ActionInterval* back = inner_->reverse();
  // A half turn maps each point (x, y) to (1 - x, 1 - y) and swaps the two control points: (0.25,
  // 0.1, 0.25, 1) becomes (0.75, 0, 0.75, 0.9).
  return back ? create(back, 1 - x2_, 1 - y2_, 1 - x1_, 1 - y1_) : nullptr;
}

// --- by value

namespace {

template <size_t... I>
constexpr auto makeEaseFactories(std::index_sequence<I...>) {
  return std::array<ActionInterval* (*)(ActionInterval*), sizeof...(I)>{
      [](ActionInterval* inner) -> ActionInterval* { return Ease<static_cast<EaseKind>(I)>::create(inner); }...};
}

constexpr auto kEaseFactories = makeEaseFactories(std::make_index_sequence<kEaseKindCount>());

}  // namespace

ActionInterval* createEase(EaseKind kind, ActionInterval* inner) {
  // A negative kind turns into a huge index, so the single upper bound check rejects it too.
  auto index = static_cast<size_t>(kind);
  return index < kEaseFactories.size() ? kEaseFactories[index](inner) : nullptr;
}

ActionInterval* easingForTweenType(int type, ActionInterval* inner, const float* bezierParams) {
  if (!inner) return nullptr;
  if (type == -1) {
    if (!bezierParams) return inner;
    ActionInterval* eased = EaseCubicBezier::create(inner, bezierParams[0], bezierParams[1], bezierParams[2],
                                                    bezierParams[3]);
    // Parameters the curve refuses leave the action running without easing.
    return eased ? eased : inner;
  }
  // The table follows EaseKind's order, except that elastic in stands where back in would be.
  if (type == 22) return EaseElasticIn::create(inner);
  // Table numbers start at 1 and kinds at 0: 1 gives SineIn and 27 gives BounceInOut. 22 would
  // give BackIn here, so its test has to come first.
  if (type >= 1 && type <= kEaseKindCount) return createEase(static_cast<EaseKind>(type - 1), inner);
  return inner;
}

}  // namespace engine
