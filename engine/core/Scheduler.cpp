/*
 * Runs per-frame callbacks first and interval timers second, each kept in a flat vector. While
 * update walks those vectors nothing is inserted or erased: additions wait in the pending vectors
 * and removals only set a flag, so a callback may schedule or unschedule entries, its own
 * included. After the loops the pending entries are merged and sweep erases the flagged ones.
 * Lookups ignore flagged entries, so a key can be taken again at once. Entries flagged outside
 * update stay until the next update ends.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

// Searches the pending timers too, so one added by a callback can be found and unscheduled in the
// same frame. The pointer holds only until its vector grows or is swept.
Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) {
  for (auto* list : {&timers_, &pendingTimers_})
    for (Timer& t : *list)
      if (!t.removed && t.target == target && t.key == key) return &t;
  return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
  return const_cast<Scheduler*>(this)->findTimer(target, key);
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
  if (paused) pausedTargets_.insert(target);
  if (Timer* existing = findTimer(target, key)) {
    if (!updating_) {
      existing->callback = std::move(callback);
      existing->interval = std::max(0.0f, interval);
      existing->repeat = repeat;
      return;
    }
    // Its callback may be the one running now: retire it and queue the new timer instead.
    existing->removed = true;
    needsSweep_ = true;
  }
  Timer timer{target, key, std::move(callback), std::max(0.0f, interval), std::max(0.0f, delay), repeat};
  // With delay 2 and interval 0.5 the firings are due at 2, 2.5 and 3 seconds; without a delay the
  // first waits one interval.
  timer.waitingForDelay = delay > 0;
  // Flagged entries count until sweep drops them, so a timer replaced during update counts twice
  // for a while.
  ++entriesPerTarget_[target];
  (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (Timer* t = findTimer(target, key)) {
    t->removed = true;
    needsSweep_ = true;
  }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
  if (paused) pausedTargets_.insert(target);
  auto same = [target](const UpdateEntry& e) { return !e.removed && e.target == target; };
  if (std::any_of(updates_.begin(), updates_.end(), same) ||
      std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), same))
    return;
  ++entriesPerTarget_[target];
  UpdateEntry entry{target, std::move(callback), priority};
  if (updating_) {
    pendingUpdates_.push_back(std::move(entry));
    return;
  }
  // upper_bound keeps equal priorities in arrival order: a new 0 among 0, 0, 5 lands just before
  // the 5.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const UpdateEntry& e) { return p < e.priority; });
  updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto* list : {&updates_, &pendingUpdates_})
    for (UpdateEntry& e : *list)
      if (e.target == target && !e.removed) {
        e.removed = true;
        needsSweep_ = true;
      }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  auto count = entriesPerTarget_.find(target);
  if (count != entriesPerTarget_.end() && count->second > 0) {
    for (auto* list : {&timers_, &pendingTimers_})
      for (Timer& t : *list)
        if (t.target == target) t.removed = true;
    unscheduleUpdate(target);
    needsSweep_ = true;
  }
  // Done even with nothing scheduled, since a target can be paused without entries; a new object
  // at the same address would otherwise start paused.
  pausedTargets_.erase(target);
}

void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }
void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) > 0; }

void Scheduler::update(float dt) {
  dt *= timeScale_;
  updating_ = true;
  for (size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry& e = updates_[i];
    if (e.removed || isTargetPaused(e.target)) continue;
    e.callback(dt);  // entries are only flagged, never erased, while this loop runs
  }
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = &timers_[i];
    // A paused timer gathers no elapsed time, so it resumes where it stopped.
    if (t->removed || isTargetPaused(t->target)) continue;
    t->elapsed += dt;
    float due = t->waitingForDelay ? t->delay : t->interval;
    // A little slack so float sums of frame times (15 × 1/60) do not miss their frame.
    if (t->elapsed + 1e-5f < due) continue;
    float elapsed = t->elapsed;
    t->elapsed = 0;
    t->waitingForDelay = false;
    ++t->fired;
    // With repeat 2 the third firing raises fired to 3, above 2, and is the last.
    bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
    if (last) {
      // Flagged before the call, so the callback can schedule the same key again and get a fresh
      // timer.
      t->removed = true;
      needsSweep_ = true;
    }
    t->callback(elapsed);
  }
  updating_ = false;
  // Merged before the sweep, which looks only at the main vectors; entries cancelled while pending
  // are dropped there.
  for (Timer& t : pendingTimers_) timers_.push_back(std::move(t));
  pendingTimers_.clear();
  for (UpdateEntry& e : pendingUpdates_) {
    auto at = std::upper_bound(updates_.begin(), updates_.end(), e.priority,
                               [](int p, const UpdateEntry& u) { return p < u.priority; });
    updates_.insert(at, std::move(e));
  }
  pendingUpdates_.clear();
  if (needsSweep_) sweep();
}

void Scheduler::sweep() {
  if (updating_) return;
  auto drop = [this](const void* target) {
    auto it = entriesPerTarget_.find(target);
    if (it != entriesPerTarget_.end() && --it->second <= 0) entriesPerTarget_.erase(it);
  };
  std::erase_if(timers_, [&](const Timer& t) { if (t.removed) drop(t.target); return t.removed; });
  std::erase_if(updates_, [&](const UpdateEntry& e) { if (e.removed) drop(e.target); return e.removed; });
  needsSweep_ = false;
}

}  // namespace engine
