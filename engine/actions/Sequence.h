#pragma once
#include <concepts>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs actions one after another. Each part starts when the one before it ends, so a relative
// part continues from where the previous one left the node. Instant parts run exactly once, on
// the frame they are reached, however many parts one frame passes over.
class Sequence final : public ActionInterval {
 public:
  // Null when the list is empty or holds a null action.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Actions>
    requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, FiniteTimeAction*> && ...))
  static Sequence* create(Actions... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Sequence* clone() const override;
  // The reversed parts in reverse order; null when a part has no reverse.
  Sequence* reverse() const override;
  const Action* runningPart() const override { return span_.action; }

 private:
  struct Part {
    RefPtr<FiniteTimeAction> action;
    float start = 0, end = 0;  // seconds from the start of the sequence
  };
  int partAt(float time) const;
  float localTime(int index, float time, float t) const;
  bool apply(int index, float t);

  // The running part with a duration; empty (nothing fits) until one runs. First: most frames
  // read only this, and it then shares the cache line of the interval's clock.
  struct Span {
    FiniteTimeAction* action = nullptr;
    float start = 1, end = 0;
  } span_;
  std::vector<Part> parts_;
  // Parts up to lastStarted_ have been started in this run; they are stopped with the sequence, so
  // an easing that swings t back and forth moves between them without restarting any.
  int current_ = -1;
  int lastStarted_ = -1;
  int lastFired_ = -1;  // instant parts up to here have run
};

}  // namespace engine
