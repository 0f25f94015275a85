#pragma once
#include "engine/actions/Action.h"

namespace engine {

// Does nothing for a while; the gap in a sequence.
class DelayTime final : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  DelayTime* clone() const override { return create(duration_); }
  DelayTime* reverse() const override { return create(duration_); }
};

}  // namespace engine
