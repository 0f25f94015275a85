/*
 * Recognises a finger drawing a full clockwise circle over a ring of points. Each point is linked
 * to its neighbours, and a move marks a point only if the one before it is already marked, so
 * direction and completeness follow from the links. A touch clears the old marks, moves add new
 * ones, and the release reports the result through callbacks on one target.
 */
#include "game/home/toys/GestureCircle.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace {
constexpr int kTouchPriority = -1000;
constexpr float kDegreesToRadians = 3.14159265f / 180;
}  // namespace

GestureCircle* GestureCircle::create(engine::Vec2 centre, engine::Ref* target, Callback done) {
  return engine::createAutoreleasedWith<GestureCircle>(&GestureCircle::initWithPoint, centre, target, done);
}

bool GestureCircle::initWithPoint(engine::Vec2 centre, engine::Ref* target, Callback done) {
  if (!engine::Layer::init()) return false;
  // From 360° down to 45°: each point's next one lies clockwise of it.
  for (int i = 0; i < kPointCount; ++i) {
    const float angle = (360.0f - 45.0f * static_cast<float>(i)) * kDegreesToRadians;
    CirclePoint& point = points_[static_cast<size_t>(i)];
    point.position = centre + engine::Vec2{std::cos(angle), std::sin(angle)} * kRadius;
    // Adding kPointCount before the modulo keeps the index from going negative at i = 0, which
    // links to the last point and closes the ring.
    point.previous = &points_[static_cast<size_t>((i + kPointCount - 1) % kPointCount)];
    point.next = &points_[static_cast<size_t>((i + 1) % kPointCount)];
  }
  target_ = target;
  done_ = done;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

bool GestureCircle::hits(const CirclePoint& point, engine::Vec2 location) const {
  // The hit area is a square of side kHitSize around the point, edges included.
  return std::abs(location.x - point.position.x) <= kHitSize / 2 && std::abs(location.y - point.position.y) <= kHitSize / 2;
}

void GestureCircle::call(Callback callback) const {
  // A callback that is not set is simply skipped.
  if (target_ && callback) (target_->*callback)();
}

bool GestureCircle::isTwoPointCross() const {
  return std::any_of(points_.begin(), points_.end(),
                     [](const CirclePoint& p) { return p.visited && (p.previous->visited || p.next->visited); });
}

bool GestureCircle::circleDone() const {
  return std::all_of(points_.begin(), points_.end(), [](const CirclePoint& p) { return p.visited; });
}

bool GestureCircle::hasStartPoint() const {
  return std::any_of(points_.begin(), points_.end(), [](const CirclePoint& p) { return p.start; });
}

void GestureCircle::resetCircle() {
  for (CirclePoint& point : points_) point.start = point.visited = false;
}

bool GestureCircle::onTouchBegan(engine::Touch* touch) {
  if (disabled_ || !isVisible()) return false;
  // Marks are cleared here and not on release, so they can still be read after a touch ends.
  resetCircle();
  const engine::Vec2 location = convertTouchToNodeSpace(touch);
  return std::any_of(points_.begin(), points_.end(), [&](const CirclePoint& p) { return hits(p, location); });
}

void GestureCircle::onTouchMoved(engine::Touch* touch) {
  if (disabled_) return;
  const engine::Vec2 location = convertTouchToNodeSpace(touch);
  for (CirclePoint& point : points_) {
    if (!hits(point, location)) continue;
    // The first point a move touches becomes the start, wherever it is. From point 6 the order is
    // 7, 0, 1 and on to 5; going to 5 first marks nothing, as 4 is unmarked, and a skipped point
    // holds up those after it.
    if (!hasStartPoint())
      point.start = point.visited = true;
    else if (point.previous->visited)
      point.visited = true;
  }
  call(moving_);
}

void GestureCircle::onTouchEnded(engine::Touch*) {
  if (disabled_) return;
  call(touched_);
  // Judged on release, after touched_ has been called; a tap without a move marks no point and
  // cannot complete the circle.
  if (circleDone()) call(done_);
}
