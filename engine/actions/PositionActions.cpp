/*
 * Moves a node along a straight, hopping or Bézier path. startWithTarget() fixes the path's ends
 * from the node's current position, then update() asks the virtual pathAt() for a point and places
 * the node there, so a new path shape mainly needs its own pathAt(). Relative paths also carry
 * along movement made by other code between updates, while absolute ones overwrite it.
 */
#include "engine/actions/PositionActions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Exact at both ends: lerp(a, b, 1) is b.
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)}; }

bool isFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool PathAction::initPath(float duration, Vec2 point, bool relative) {
  if (!isFinite(point)) {
    QZ_LOGE("Action", "invalid path point");
    return false;
  }
  point_ = point;
  relative_ = relative;
  return initWithDuration(duration);
}

void PathAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getPosition();
  to_ = relative_ ? from_ + point_ : point_;
  // Starts at the node's real position, or the first update() would mistake the difference for
  // outside movement.
  last_ = from_;
  shift_ = {};
}

void PathAction::update(float t) {
  if (relative_) {
    Vec2 now = target_->getPosition();
    // If the last update left x at 10 and the node is now at 13, the extra 3 joins shift_ and
    // stays in all later positions of this run.
    if (now != last_) shift_ += now - last_;
  }
  last_ = pathAt(t) + shift_;
  target_->setPosition(last_);
}

Vec2 PathAction::pathAt(float t) const { return lerp(from_, to_, t); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createAutoreleased<MoveBy>(duration, delta); }
MoveTo* MoveTo::create(float duration, Vec2 position) { return createAutoreleased<MoveTo>(duration, position); }

// --- jumps

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpBy::init(float duration, Vec2 point, float height, int jumps, bool relative) {
  if (jumps < 1 || !std::isfinite(height)) {
    QZ_LOGE("Action", "invalid jump: height %f, %d jumps", static_cast<double>(height), jumps);
    return false;
  }
  height_ = height;
  jumps_ = jumps;
  return initPath(duration, point, relative);
}

Vec2 JumpBy::pathAt(float t) const {
  // Each hop is a parabola over its share of the time; at t = 1 the last one has just landed.
  float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
  Vec2 p = PathAction::pathAt(t);
  // The factor 4 * phase * (1 - phase) peaks at 1 in mid-hop, so height_ is the rise above the
  // straight path. With two jumps, t = 0.25 gives phase 0.5 and the full height, and t = 0.5 is
  // back on the path.
  p.y += height_ * 4 * phase * (1 - phase);
  return p;
}

// --- Bézier

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierBy>(duration, config);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierTo>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config, bool relative) {
  // The end point is checked by initPath().
  if (!isFinite(config.control1) || !isFinite(config.control2)) {
    QZ_LOGE("Action", "invalid Bezier control point");
    return false;
  }
  config_ = config;
  return initPath(duration, config.end, relative);
}

void BezierBy::startWithTarget(Node* target) {
  PathAction::startWithTarget(target);
  // Needs from_, so the base class has to start first.
  Vec2 base = relative_ ? from_ : Vec2{};
  control1_ = base + config_.control1;
  control2_ = base + config_.control2;
}

ActionInterval* BezierBy::reverse() const {
  Vec2 end = config_.end;
  // The way back starts at the old end, so the offsets are measured from there and the control
  // points swap. Controls (0, 10) and (20, 10) with end (20, 0) become (0, 10) and (-20, 10) with
  // end (-20, 0).
  return create(duration_, {config_.control2 - end, config_.control1 - end, -end});
}

Vec2 BezierBy::pathAt(float t) const {
  float u = 1 - t;
  // The four weights add up to 1. At t = 0 only a is left and at t = 1 only d, so the path starts
  // on from_ and ends on to_.
  float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return from_ * a + control1_ * b + control2_ * c + to_ * d;
}

}  // namespace engine
