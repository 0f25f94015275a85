/*
 * Writes a ProgressTimer's percentage on each step of a timed action, blending in a straight line
 * between two stored ends.
 */
#include "engine/nodes/ProgressActions.h"

#include "engine/nodes/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  if (!initWithDuration(duration)) return false;
  from_ = fromPercentage;
  to_ = toPercentage;
  return true;
}

void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
  return createAutoreleased<ProgressTo>(duration, toPercentage);
}

void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  // Replaces the 0 that init stored, so the run continues from the current value: starting at 30
  // and heading for 80, t = 0.5 gives 55.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

}  // namespace engine
