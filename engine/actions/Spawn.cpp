/*
 * Runs several actions over one shared clock: init keeps the parts and takes the longest duration
 * as its own, startWithTarget starts them all, and update rescales the spawn's t to the length of
 * each part. An instant part has no length to rescale, so its fired flag, cleared at each start,
 * limits it to one run.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    QZ_LOGE("Spawn", "empty list or null action");
    return false;
  }
  parts_.clear();
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    parts_.push_back(Part{action});
    longest = std::max(longest, action->getDuration());
  }
  return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (Part& part : parts_) {
    part.fired = false;
    part.action->startWithTarget(target);
  }
}

void Spawn::stop() {
  for (Part& part : parts_) part.action->stop();
  ActionInterval::stop();
}

// With parts of 4 and 1 seconds, t = 0.125 gives the short part 0.5, and from t = 0.25 on it is
// held at 1.
void Spawn::update(float t) {
  for (Part& part : parts_) {
    float duration = part.action->getDuration();
    if (duration <= 0) {
      if (part.fired) continue;
      part.fired = true;
      part.action->update(1);
    } else {
      // The longest parts see t itself (overshoot included); shorter ones stop at their end.
      part.action->update(duration == duration_ ? t : std::min(t * (duration_ / duration), 1.0f));
    }
    if (!target_) return;  // a callback stopped the spawn
  }
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const Part& part : parts_) copies.push_back(part.action->clone());
  return create(copies);
}

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (const Part& part : parts_) {
    FiniteTimeAction* back = part.action->reverse();
    if (!back) return nullptr;
    // With parts of 3 and 1 seconds, the short one waits 2 and then runs backwards for 1. An
    // instant part waits the whole duration.
    float gap = duration_ - part.action->getDuration();
    reversed.push_back(gap > 0 ? Sequence::create(DelayTime::create(gap), back) : back);
  }
  return create(reversed);
}

}  // namespace engine
