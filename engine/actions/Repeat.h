#pragma once
#include "engine/actions/Action.h"

namespace engine {

// Runs an action `times` times (at least once), restarting it at the start of each round, so a
// relative action goes on from where the previous round ended.
class Repeat final : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Repeat* clone() const override { return create(inner_->clone(), times_); }
  Repeat* reverse() const override;
  const Action* runningPart() const override { return inner_; }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned completed_ = 0;
};

// Runs an action with a duration over and over until it is stopped. The time a round overruns by
// is carried into the next, so rounds stay on the beat of the clock however the frames fall.
class RepeatForever final : public Action {
 public:
  // Null for a missing action or one of zero duration.
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  RepeatForever* clone() const override { return create(inner_->clone()); }
  RepeatForever* reverse() const;
  ActionInterval* getInnerAction() const { return inner_; }
  const Action* runningPart() const override { return inner_; }

 private:
  RefPtr<ActionInterval> inner_;
};

}  // namespace engine
