#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

// Which coordinates a Shake jitters.
enum shakeMode { shakeHorizontal = 0, shakeVertical = 1, shakeBoth = 2 };

// Jitters the node's position every frame for its duration by a random whole offset in
// [−strength, strength) on the chosen axes, then puts the node back where it began (also when
// stopped early).
class Shake final : public engine::ActionInterval {
 public:
  // Null, with a log line, for a duration the engine refuses. Any mode other than 0 or 1 shakes
  // both axes.
  static Shake* create(float duration, float strength, int mode);
  bool init(float duration, float strength, int mode);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  void stop() override;
  Shake* clone() const override { return create(duration_, strength_, mode_); }

 private:
  engine::Vec2 start_;
  float strength_ = 0;
  int mode_ = shakeBoth;
};
