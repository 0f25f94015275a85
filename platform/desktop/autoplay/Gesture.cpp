/*
 * Turns strokes, rubs, circles and pinches into lists of touch frames, one for each game frame,
 * and plays a single frame into the dispatcher. Rubs and circles are first laid out as point
 * paths, which stroke() samples at even distances through alongPath(). Every non-empty gesture
 * starts with Began and finishes with Ended, so playing it whole lifts the fingers it put down.
 */
#include "platform/desktop/autoplay/Gesture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace autoplay {
namespace {

using engine::Vec2;
constexpr int kCircleSegmentsPerTurn = 72;

Vec2 direction(float degrees) {
  float radians = degrees * std::numbers::pi_v<float> / 180;
  return {std::cos(radians), std::sin(radians)};
}

TouchFrame frame(TouchFrame::Phase phase, std::vector<Vec2> fingers) {
  TouchFrame f{phase, {}};
  // A finger's id is its place in the list, so callers must keep the order the same from frame to
  // frame.
  for (size_t id = 0; id < fingers.size(); ++id) f.points.push_back({static_cast<int>(id), fingers[id]});
  return f;
}

}  // namespace

int framesIn(float seconds, float frameSeconds, int least) {
  return std::max(least, static_cast<int>(std::lround(seconds / frameSeconds)));
}

// Measures by distance, not by point count, so speed is even over unequal legs. Halfway along
// (0,0), (10,0), (10,30) is 20 of 40: the first leg uses 10, and 10 of the next 30 gives (10,10).
Vec2 alongPath(const std::vector<Vec2>& path, float fraction) {
  if (path.empty()) return {};
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += path[i].distance(path[i - 1]);
  float remaining = std::clamp(fraction, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    float length = path[i].distance(path[i - 1]);
    // The length test skips repeated points, which would divide by zero. Whatever rounding leaves
    // over falls through to the last point.
    if (remaining <= length && length > 0) return path[i - 1] + (path[i] - path[i - 1]) * (remaining / length);
    remaining -= length;
  }
  return path.back();
}

Gesture stroke(const std::vector<Vec2>& path, int moveFrames, int holdFrames) {
  if (path.empty()) return {};
  Gesture g{frame(TouchFrame::Phase::Began, {path.front()})};
  if (path.size() > 1)
    for (int i = 1; i <= moveFrames; ++i)
      g.push_back(frame(TouchFrame::Phase::Moved, {alongPath(path, static_cast<float>(i) / moveFrames)}));
  // The hold comes between the last move and the lift, so the finger rests at the end of the path.
  g.insert(g.end(), std::max(0, holdFrames), TouchFrame{});
  g.push_back(frame(TouchFrame::Phase::Ended, {path.size() > 1 ? path.back() : path.front()}));
  return g;
}

Gesture pinch(Vec2 centre, float from, float to, float angleDegrees, int moveFrames) {
  Vec2 axis = direction(angleDegrees);
  // The distance is split evenly about the centre: 100 at angle 0 around (200,200) puts the
  // fingers at x 150 and 250.
  auto fingersAt = [&](float distance) {
    return std::vector<Vec2>{centre - axis * (distance / 2), centre + axis * (distance / 2)};
  };
  Gesture g{frame(TouchFrame::Phase::Began, fingersAt(from))};
  for (int i = 1; i <= moveFrames; ++i)
    g.push_back(frame(TouchFrame::Phase::Moved, fingersAt(from + (to - from) * static_cast<float>(i) / moveFrames)));
  g.push_back(frame(TouchFrame::Phase::Ended, fingersAt(to)));
  return g;
}

std::vector<Vec2> rubPath(Vec2 start, Vec2 over, int strokes, float width) {
  std::vector<Vec2> path{start, over};
  // One more point than strokes: 3 strokes of width 40 visit +20, -20, +20 and -20, which makes
  // three full crossings.
  for (int i = 0; i <= strokes; ++i) path.push_back(over + Vec2{i % 2 == 0 ? width / 2 : -width / 2, 0});
  return path;
}

std::vector<Vec2> circlePath(Vec2 centre, float radius, float turns) {
  // 1.5 turns give 108 segments of 5 degrees. Negative turns use the same count, but the signed
  // angle below runs the other way round.
  int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(turns) * kCircleSegmentsPerTurn)));
  std::vector<Vec2> path;
  for (int i = 0; i <= segments; ++i) {
    float angle = 2 * std::numbers::pi_v<float> * turns * static_cast<float>(i) / segments;
    path.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * radius);
  }
  return path;
}

void play(const TouchFrame& frame, engine::TouchDispatcher& touches) {
  switch (frame.phase) {
    case TouchFrame::Phase::Began:
      touches.touchesBegan(frame.points);
      break;
    case TouchFrame::Phase::Moved:
      touches.touchesMoved(frame.points);
      break;
    case TouchFrame::Phase::Ended:
      touches.touchesEnded(frame.points);
      break;
    case TouchFrame::Phase::Still:
      break;
  }
}

}  // namespace autoplay
