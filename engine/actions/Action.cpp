/*
 * Keeps an interval's clock: starting an action rewinds it, and each step adds frame time and
 * turns the total into the progress that update() receives.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
  if (!(duration >= 0) || !std::isfinite(duration)) {
    QZ_LOGE("Action", "invalid duration %f", static_cast<double>(duration));
    return false;
  }
  duration_ = duration;
  elapsed_ = 0;
  firstTick_ = true;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  // Testing isDone() first also keeps a zero duration from dividing 0 by 0, since 0 <= 0 already
  // counts as done.
  update(isDone() ? 1.0f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f));
}

}  // namespace engine
