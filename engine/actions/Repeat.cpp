#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action || times == 0) {
    QZ_LOGE("Repeat", "no action or no repetitions");
    return false;
  }
  inner_ = action;
  times_ = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (completed_ < times_) inner_->stop();  // the last round stops it when it ends
  ActionInterval::stop();
}

void Repeat::update(float t) {
  float rounds = t * static_cast<float>(times_);
  float slack = static_cast<float>(times_) * kTimeSlack;
  while (completed_ < times_ && rounds + slack >= static_cast<float>(completed_ + 1)) {
    inner_->update(1);
    if (!target_) return;  // a callback stopped the repeat
    inner_->stop();
    if (++completed_ < times_) inner_->startWithTarget(target_);
  }
  if (completed_ == times_ || inner_->getDuration() <= 0) return;
  float local = rounds - static_cast<float>(completed_);
  inner_->update(t >= 0 ? std::max(local, 0.0f) : local);
}

Repeat* Repeat::reverse() const {
  FiniteTimeAction* back = inner_->reverse();
  return back ? create(back, times_) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action || action->getDuration() <= 0) {
    QZ_LOGE("RepeatForever", "needs an action with a duration");
    return false;
  }
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  if (!target_ || !inner_->isDone()) return;
  // A long frame can span whole rounds; only the phase of the last one matters. The overrun is
  // slightly negative when the round ended within the slack before its time.
  double length = inner_->getDuration();
  double overrun = std::fmod(inner_->getElapsed() - length, length);
  inner_->stop();
  inner_->startWithTarget(target_);
  inner_->step(0);  // the first step of a round shows its start
  if (target_ && overrun != 0) inner_->step(static_cast<float>(overrun));
}

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* back = inner_->reverse();
  return back ? create(back) : nullptr;
}

}  // namespace engine
