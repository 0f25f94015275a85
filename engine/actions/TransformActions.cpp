/*
 * Animates a node's scale and rotation by noting its state in startWithTarget and computing each
 * frame's value from that and t alone. Nothing accumulates between frames, so rounding errors
 * don't build up, but a change made to the same property by other code while the action runs is
 * overwritten.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

// --- scale

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) {
    QZ_LOGE("Action", "invalid scale");
    return false;
  }
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
  // The end is kept apart from the argument because ScaleBy derives its own end from it; clone
  // needs the argument unchanged.
  toX_ = scaleX_;
  toY_ = scaleY_;
}

// std::lerp gives exactly the end scale at t = 1 and extrapolates when an easing takes t outside 0
// to 1.
void ScaleTo::update(float t) {
  target_->setScaleX(std::lerp(fromX_, toX_, t));
  target_->setScaleY(std::lerp(fromY_, toY_, t));
}

// The base call has to come first, since it reads the start scale. From a scale of 2, a factor of
// 1.5 ends at 3.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  toX_ = fromX_ * scaleX_;
  toY_ = fromY_ * scaleY_;
}

ActionInterval* ScaleBy::reverse() const {
  // A scale multiplied by zero can't be recovered by any factor, and the division below would give
  // infinity.
  if (scaleX_ == 0 || scaleY_ == 0) return nullptr;
  return create(duration_, 1 / scaleX_, 1 / scaleY_);
}

// --- rotation

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  if (!std::isfinite(degrees)) {
    QZ_LOGE("Action", "invalid angle");
    return false;
  }
  degrees_ = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // From 350 to 10 degrees the difference is -340, which the remainder turns into +20, so update
  // runs from -10 to 10.
  turn_ = std::remainder(degrees_ - target->getRotation(), 360.0f);
}

// Counted back from the end, so t = 1 gives the angle itself.
void RotateTo::update(float t) { target_->setRotation(degrees_ - turn_ * (1 - t)); }

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
  if (!std::isfinite(degrees)) {
    QZ_LOGE("Action", "invalid angle");
    return false;
  }
  degrees_ = degrees;
  return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getRotation();
}

// The angle isn't reduced to one turn, so 720 degrees spins the node twice.
void RotateBy::update(float t) { target_->setRotation(from_ + degrees_ * t); }

}  // namespace engine
