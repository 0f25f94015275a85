/*
 * Gives each test a known start on the shared director, then feeds it frames, touches and keys.
 * Input goes straight to the dispatchers, while time passes only through step, which runs the main
 * loop with the fixed frame length; tap and drag combine the two.
 */
#include "tests/testkit/Harness.h"

#include "engine/core/Log.h"

#include <cmath>

namespace qztest {

using engine::Director;
using engine::Vec2;

Harness::Harness(float frameSeconds) : frameSeconds_(frameSeconds) {
  // A file an earlier test reported broken is reported again in this one.
  engine::forgetReportedDataFiles();
  Director* d = director();
  // Fingers an earlier test left down would make the same ids refuse to go down again.
  std::vector<engine::TouchPoint> leftDown;
  // The points are copied out first, so the walk over the active touches is over before the cancel
  // changes them.
  for (engine::Touch* t : d->getTouchDispatcher()->activeTouches()) leftDown.push_back({t->getID(), t->getLocation()});
  if (!leftDown.empty()) d->getTouchDispatcher()->touchesCancelled(leftDown);
  d->end();
  d->getTouchDispatcher()->removeAllDelegates();
  d->getView().setDesignResolution({1024, 768});
  d->getView().setFrameSize({1024, 768});
  d->resume();
  d->startAnimation();
  d->runWithScene(engine::Scene::create());
}

Harness::~Harness() {
  director()->end();
  director()->getActionManager()->removeAllActions();
  director()->getTouchDispatcher()->removeAllDelegates();
  // Drained last, so that objects the calls above leave to the pool are released too.
  engine::AutoreleasePool::instance().drain();
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) director()->mainLoop(frameSeconds_);
}

void Harness::advance(float seconds) {
  // Rounds up: 0.11 s at 60 frames a second is 6.6, so 7 frames. The small subtraction keeps a
  // float error just above a whole number from adding a frame.
  step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
}

void Harness::touchDown(int id, Vec2 p) { director()->getTouchDispatcher()->touchesBegan({{id, p}}); }
void Harness::touchMove(int id, Vec2 p) { director()->getTouchDispatcher()->touchesMoved({{id, p}}); }
void Harness::touchUp(int id, Vec2 p) { director()->getTouchDispatcher()->touchesEnded({{id, p}}); }
void Harness::touchCancel(int id, Vec2 p) { director()->getTouchDispatcher()->touchesCancelled({{id, p}}); }

void Harness::tap(Vec2 point, int framesBetween, int id) {
  touchDown(id, point);
  step(framesBetween);
  touchUp(id, point);
  step();
}

// Three points take four frames: one after the down, one per move, one after the up. A single
// point acts as a tap.
void Harness::drag(const std::vector<Vec2>& path, int id) {
  if (path.empty()) return;
  touchDown(id, path.front());
  step();
  for (size_t i = 1; i < path.size(); ++i) {
    touchMove(id, path[i]);
    step();
  }
  touchUp(id, path.back());
  step();
}

void Harness::backKey() { director()->getKeypadDispatcher()->dispatch(engine::KeypadDispatcher::Key::Back); }
void Harness::menuKey() { director()->getKeypadDispatcher()->dispatch(engine::KeypadDispatcher::Key::Menu); }

}  // namespace qztest
