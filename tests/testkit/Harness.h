#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Geometry.h"

namespace qztest {

// Drives the process-wide director like a device would: a fixed time step, touches in design
// points, the back and menu keys. Construction starts from a clean director with a fresh empty
// scene running; destruction ends the scene and drains the autorelease pool.
class Harness {
 public:
  explicit Harness(float frameSeconds = 1.0f / 60);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::Director* director() const { return engine::Director::getInstance(); }
  engine::Scene* scene() const { return director()->getRunningScene(); }
  float frameSeconds() const { return frameSeconds_; }

  void step(int frames = 1);
  // Steps whole frames until at least `seconds` have passed.
  void advance(float seconds);

  void touchDown(int id, engine::Vec2 point);
  void touchMove(int id, engine::Vec2 point);
  void touchUp(int id, engine::Vec2 point);
  void touchCancel(int id, engine::Vec2 point);
  // Down and up at one point, with `framesBetween` frames stepped in between.
  void tap(engine::Vec2 point, int framesBetween = 1, int id = 0);
  // Down at the first point, one move per further point (a frame each), up at the last.
  void drag(const std::vector<engine::Vec2>& path, int id = 0);
  void backKey();
  void menuKey();

 private:
  float frameSeconds_;
};

}  // namespace qztest
