/*
 * Moves the target to a fresh random offset from its starting position on each update.
 * startWithTarget has to run first, as it records that position. stop returns the node there
 * before ending the action.
 */
#include "game/framework/Shake.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Node.h"
#include "game/framework/QXUtils.h"

Shake* Shake::create(float duration, float strength, int mode) {
  return engine::createAutoreleased<Shake>(duration, strength, mode);
}

bool Shake::init(float duration, float strength, int mode) {
  strength_ = strength;
  mode_ = mode;
  return initWithDuration(duration);
}

void Shake::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  // Reseeds the sequence that randomInt also draws from.
  QXUtils::randomize();
}

void Shake::update(float) {
  // A strength under 0.5 leaves a single offset, −strength (none at all for 0).
  long span = std::max(1L, static_cast<long>(strength_ + strength_));
  // Strength 5 gives a span of 10 and offsets from −5 to 4.
  float x = start_.x + (static_cast<float>(lrand48() % span) - strength_);
  float y = start_.y + (static_cast<float>(lrand48() % span) - strength_);
  if (mode_ == shakeHorizontal) y = start_.y;
  else if (mode_ == shakeVertical) x = start_.x;
  target_->setPosition(x, y);
}

void Shake::stop() {
  if (target_) target_->setPosition(start_);
  ActionInterval::stop();
}
