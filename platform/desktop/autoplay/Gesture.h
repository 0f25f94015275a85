#pragma once
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/TouchDispatcher.h"

namespace autoplay {

// What the fingers do in one frame of a gesture.
struct TouchFrame {
  enum class Phase { Began, Moved, Still, Ended };
  Phase phase = Phase::Still;
  std::vector<engine::TouchPoint> points;  // empty when Still
};

// A gesture is played one frame at a time, from fingers down to fingers up.
using Gesture = std::vector<TouchFrame>;

// Whole frames in `seconds` (at least `least`).
int framesIn(float seconds, float frameSeconds, int least = 0);

// The point `fraction` (0..1) of the way along the path, at a steady speed.
engine::Vec2 alongPath(const std::vector<engine::Vec2>& path, float fraction);

// Finger 0 goes down on the path's first point, moves along it in `moveFrames` moves (one per
// frame; a path of one point does not move), stays down `holdFrames` frames, then lifts.
Gesture stroke(const std::vector<engine::Vec2>& path, int moveFrames, int holdFrames);

// Fingers 0 and 1 go down either side of `centre`, `from` apart along `angleDegrees`
// (counter-clockwise from +x), move until they are `to` apart, and lift together.
Gesture pinch(engine::Vec2 centre, float from, float to, float angleDegrees, int moveFrames);

// From `start` to `over`, then `strokes` passes between over ± width / 2, beginning on the right.
std::vector<engine::Vec2> rubPath(engine::Vec2 start, engine::Vec2 over, int strokes, float width);

// Round `centre` from centre + (radius, 0), counter-clockwise (negative turns go clockwise).
std::vector<engine::Vec2> circlePath(engine::Vec2 centre, float radius, float turns);

// Hands one frame's touches to the dispatcher.
void play(const TouchFrame& frame, engine::TouchDispatcher& touches);

}  // namespace autoplay
