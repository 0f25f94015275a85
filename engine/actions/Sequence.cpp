#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    QZ_LOGE("Sequence", "empty list or null action");
    return false;
  }
  parts_.clear();
  parts_.reserve(actions.size());
  float time = 0;
  for (FiniteTimeAction* action : actions) {
    float start = time;
    time += action->getDuration();
    parts_.push_back(Part{action, start, time});
  }
  return initWithDuration(time);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = lastStarted_ = lastFired_ = -1;
  span_ = {};
}

void Sequence::stop() {
  for (int i = 0; i <= lastStarted_; ++i) parts_[i].action->stop();
  current_ = lastStarted_ = lastFired_ = -1;
  span_ = {};
  ActionInterval::stop();
}

int Sequence::partAt(float time) const {
  float reached = time + duration_ * kTimeSlack;
  int last = static_cast<int>(parts_.size()) - 1;
  for (int i = 0; i < last; ++i)
    if (parts_[i].end > reached) return i;
  return last;
}

float Sequence::localTime(int index, float time, float t) const {
  const Part& part = parts_[index];
  float duration = part.end - part.start;
  if (duration <= 0 || t == 1) return 1;
  float local = (time - part.start) / duration;
  // Within the normal range a part never leaves its own; past either end an easing overshoots.
  return t >= 0 && t <= 1 ? std::clamp(local, 0.0f, 1.0f) : local;
}

bool Sequence::apply(int index, float t) {
  FiniteTimeAction* part = parts_[index].action;
  if (part->getDuration() > 0) {
    part->update(t);
  } else if (index > lastFired_) {
    lastFired_ = index;
    part->update(1);
  }
  return getTarget() != nullptr;  // a callback may have stopped the sequence
}

void Sequence::update(float t) {
  float time = t * duration_;
  // Most frames fall inside the running part: its span is kept here, so the list stays untouched.
  if (t > 0 && t < 1 && time >= span_.start && time + duration_ * kTimeSlack < span_.end) {
    span_.action->update((time - span_.start) / (span_.end - span_.start));
    return;
  }
  int reached = partAt(time);
  // Forwards: complete each part passed over and start the next.
  while (current_ < reached) {
    if (current_ >= 0 && !apply(current_, 1)) return;
    ++current_;
    if (current_ > lastStarted_) {
      lastStarted_ = current_;
      parts_[current_].action->startWithTarget(target_);
    }
  }
  // Backwards, only under an easing that swings back: return each part passed over to its start.
  while (current_ > reached) {
    if (!apply(current_, 0)) return;
    --current_;
  }
  if (!apply(current_, localTime(current_, time, t))) return;
  const Part& part = parts_[current_];
  span_ = {part.action, part.start, part.end};
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const Part& part : parts_) copies.push_back(part.action->clone());
  return create(copies);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    FiniteTimeAction* back = it->action->reverse();
    if (!back) return nullptr;
    reversed.push_back(back);
  }
  return create(reversed);
}

}  // namespace engine
