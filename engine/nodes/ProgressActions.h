#pragma once
#include "engine/actions/Action.h"

namespace engine {

// Runs a progress timer's percentage from one value to another; on other nodes it does nothing.
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  bool init(float duration, float fromPercentage, float toPercentage);
  void update(float t) override;
  ProgressFromTo* clone() const override { return create(duration_, from_, to_); }
  ProgressFromTo* reverse() const override { return create(duration_, to_, from_); }

 protected:
  float from_ = 0, to_ = 100;
};

// The same from wherever the percentage is when it starts.
class ProgressTo final : public ProgressFromTo {
 public:
  static ProgressTo* create(float duration, float toPercentage);
  bool init(float duration, float toPercentage) { return ProgressFromTo::init(duration, 0, toPercentage); }
  void startWithTarget(Node* target) override;
  ProgressTo* clone() const override { return create(duration_, to_); }
  ProgressFromTo* reverse() const override { return nullptr; }
};

}  // namespace engine
