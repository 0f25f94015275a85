#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the node along a path from its start position (t = 0) to an end point (t = 1); the end is
// reached exactly. The relative (By) forms keep any offset that something else gave the node
// while they ran, so two relative moves at once add up; the absolute (To) forms end on their point.
class PathAction : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool initPath(float duration, Vec2 point, bool relative);
  // The point of the path at t, between from_ and to_.
  virtual Vec2 pathAt(float t) const;

  Vec2 point_;  // the offset (relative) or the destination (absolute)
  bool relative_ = true;
  Vec2 from_, to_;

 private:
  Vec2 last_, shift_;
};

class MoveBy final : public PathAction {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  bool init(float duration, Vec2 delta) { return initPath(duration, delta, true); }
  MoveBy* clone() const override { return create(duration_, point_); }
  ActionInterval* reverse() const override { return create(duration_, -point_); }
};

class MoveTo final : public PathAction {
 public:
  static MoveTo* create(float duration, Vec2 position);
  bool init(float duration, Vec2 position) { return initPath(duration, position, false); }
  MoveTo* clone() const override { return create(duration_, point_); }
};

// Hops `jumps` times (at least one) of `height` while moving; the node lands exactly on the end.
class JumpBy : public PathAction {
 public:
  static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
  bool init(float duration, Vec2 point, float height, int jumps, bool relative = true);
  JumpBy* clone() const override { return create(duration_, point_, height_, jumps_); }
  ActionInterval* reverse() const override { return create(duration_, -point_, height_, jumps_); }

 protected:
  Vec2 pathAt(float t) const override;

  float height_ = 0;
  int jumps_ = 1;
};

class JumpTo final : public JumpBy {
 public:
  static JumpTo* create(float duration, Vec2 position, float height, int jumps);
  bool init(float duration, Vec2 position, float height, int jumps) {
    return JumpBy::init(duration, position, height, jumps, false);
  }
  JumpTo* clone() const override { return create(duration_, point_, height_, jumps_); }
  ActionInterval* reverse() const override { return nullptr; }
};

// A cubic Bézier curve from the start through two control points to the end.
struct BezierConfig {
  Vec2 control1, control2, end;
};

// Control points and end are offsets from the start position.
class BezierBy : public PathAction {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config, bool relative = true);
  void startWithTarget(Node* target) override;
  BezierBy* clone() const override { return create(duration_, config_); }
  // The same curve walked from its end back to its start.
  ActionInterval* reverse() const override;

 protected:
  Vec2 pathAt(float t) const override;

  BezierConfig config_;
  Vec2 control1_, control2_;
};

// Control points and end are positions in the parent.
class BezierTo final : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config) { return BezierBy::init(duration, config, false); }
  BezierTo* clone() const override { return create(duration_, config_); }
  ActionInterval* reverse() const override { return nullptr; }
};

}  // namespace engine
