#pragma once
#include "engine/core/Ref.h"

namespace engine {

class Node;

constexpr int kInvalidActionTag = -1;

// Summed frame times carry rounding: a time this close (relative to the span it ends) counts as
// reached, so an action or a part of a sequence ends on the frame it is due and not one later.
constexpr float kTimeSlack = 1e-6f;

// Something that changes a node over time. The action manager calls `startWithTarget` once, then
// `step(dt)` every frame until `isDone`, then `stop`; removing a running action also stops it.
// A stopped action has no target: composites check theirs after every part they run, because a
// callback inside may have stopped the whole action or destroyed the node.
class Action : public Ref {
 public:
  virtual void startWithTarget(Node* target) { target_ = target; originalTarget_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const { return true; }
  virtual void step(float dt) = 0;
  // t is the normalised progress, 0 at the start and 1 at the end (easings may go beyond).
  virtual void update(float t) { (void)t; }
  // A fresh, unstarted action with the same parameters (autoreleased).
  virtual Action* clone() const = 0;
  // The inner action that this one's next step goes on to, if any. Only a hint: the action
  // manager fetches it into the cache a few targets ahead, so it must stay alive while this does.
  virtual const Action* runningPart() const { return nullptr; }

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  void setTarget(Node* target) { target_ = target; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  int tag_ = kInvalidActionTag;  // first, so it fills the gap after the reference count
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
};

// An action with a duration; instant actions have duration 0.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  FiniteTimeAction* clone() const override = 0;
  // The action that undoes this one, where that is defined (null otherwise; autoreleased).
  virtual FiniteTimeAction* reverse() const { return nullptr; }

 protected:
  float duration_ = 0;
};

// Runs over `duration` seconds. The first step shows the start (t = 0); each later step adds its
// dt. Progress is elapsed / duration, clamped, and the step that reaches the duration lands on
// exactly 1, so every action ends on its end value. A zero duration finishes on the first step.
class ActionInterval : public FiniteTimeAction {
 public:
  // False, with a log line, for a negative or non-finite duration.
  bool initWithDuration(float duration);
  void startWithTarget(Node* target) override;
  // Final, so composites call them directly: only update() differs between intervals.
  void step(float dt) final;
  bool isDone() const final { return duration_ - elapsed_ <= duration_ * kTimeSlack; }
  // Seconds since the first step; off the duration by the overshoot of the last frame.
  double getElapsed() const { return elapsed_; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  bool firstTick_ = true;  // before elapsed_, in the gap after duration_
  double elapsed_ = 0;     // double: thousands of float frame times add up without losing frames
};

}  // namespace engine
