/*
 * Checks when Scheduler callbacks fire and what they are handed, first on a bare Scheduler driven
 * by update(), then through nodes stepped by the Harness. The tests also change the schedule from
 * inside callbacks and check that removals count at once while additions wait for the next update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::Scheduler;

// Frames (1-based) on which a timer fired, and the dt it was handed.
struct Firings {
  std::vector<int> frames;
  std::vector<float> dts;
};

// Runs one timer for the given number of updates. The callback reads frame by reference, so it
// records the loop's current value, and counting starts at 1 because the loop sets it before the
// first update.
Firings run(float interval, unsigned repeat, float delay, int frames, float frameSeconds = 1.0f / 60) {
  Scheduler s;
  Firings f;
  int frame = 0;
  int target = 0;
  s.schedule([&](float dt) { f.frames.push_back(frame); f.dts.push_back(dt); }, &target, "t", interval, repeat, delay);
  for (frame = 1; frame <= frames; ++frame) s.update(frameSeconds);
  return f;
}

TEST(Scheduler, IntervalRepeatAndDelayTable) {
  struct Case {
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
  } cases[] = {
      {0, engine::kRepeatForever, 0, 3, {1, 2, 3}},        // every frame
      {0.01f, engine::kRepeatForever, 0, 3, {1, 2, 3}},    // faster than the frame rate: once a frame
      {0.1f, engine::kRepeatForever, 0, 13, {6, 12}},      // 0.1 s at 60 fps: every 6 frames, no catch-up
      {0.1f, 2, 0, 40, {6, 12, 18}},                       // repeat 2 = 3 firings
      {0.1f, 1, 0.5f, 60, {30, 36}},                       // first after the delay, then every interval
      {0, 0, 0.25f, 60, {15}},                             // once after a delay
  };
  for (const Case& c : cases) {
    Firings f = run(c.interval, c.repeat, c.delay, c.frames);
    EXPECT_EQ(f.frames, c.expected) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
  }
}

TEST(Scheduler, HandsOverTimeSinceLastFiring) {
  // Two frames of 0.05 s fill one interval, so twelve frames give six firings.
  Firings f = run(0.1f, engine::kRepeatForever, 0, 12, 0.05f);
  ASSERT_EQ(f.frames, (std::vector<int>{2, 4, 6, 8, 10, 12}));
  for (float dt : f.dts) EXPECT_NEAR(dt, 0.1f, 1e-5f);
  // A long frame is handed over whole, once.
  Firings slow = run(0.1f, engine::kRepeatForever, 0, 2, 0.35f);
  EXPECT_EQ(slow.frames, (std::vector<int>{1, 2}));
  EXPECT_NEAR(slow.dts[0], 0.35f, 1e-5f);
}

TEST(Scheduler, UpdatesRunByPriorityAndSurviveChangesWhileRunning) {
  Scheduler s;
  std::vector<int> order;
  int a = 0, b = 0, c = 0;
  // Lower numbers run first, so b at -1 removes a before its turn at 5. In the second update c at
  // -9 comes ahead of b, which gives {3, 1}.
  s.scheduleUpdate([&](float) { order.push_back(2); }, &a, 5);
  s.scheduleUpdate([&](float) {
    order.push_back(1);
    s.unscheduleUpdate(&a);                                       // removed before its turn: not called
    s.scheduleUpdate([&](float) { order.push_back(3); }, &c, -9); // added while running: next frame
  }, &b, -1);
  s.update(0.016f);
  EXPECT_EQ(order, (std::vector<int>{1}));
  order.clear();
  s.update(0.016f);
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
}

TEST(Scheduler, TimerUnschedulingItselfAndRescheduling) {
  Scheduler s;
  int target = 0, count = 0;
  s.schedule([&](float) {
    ++count;
    s.unschedule(&target, "t");
    // Takes the same target and key while the old callback is still running. It does not run in
    // this update: the first adds 1, the second adds 10, hence 11.
    s.schedule([&](float) { count += 10; }, &target, "t", 0);
  }, &target, "t", 0);
  s.update(0.016f);
  s.update(0.016f);
  EXPECT_EQ(count, 11);
  EXPECT_TRUE(s.isScheduled(&target, "t"));
  s.unscheduleAllForTarget(&target);
  EXPECT_FALSE(s.isScheduled(&target, "t"));
}

TEST(Scheduler, NodeTimersPauseWhileOffStage) {
  qztest::Harness h;
  int fired = 0;
  engine::Node* node = engine::Node::create();
  // Keeps the node alive during the stretches when it has no parent; matched by the release at the
  // end.
  node->retain();
  node->schedule([&](float) { ++fired; }, "tick", 0);
  h.step(3);
  EXPECT_EQ(fired, 0);  // scheduled before entering: waits
  h.scene()->addChild(node);
  h.step(3);
  EXPECT_EQ(fired, 3);
  // Passing false leaves the timer in place, so adding the node again resumes it without a new
  // schedule call.
  node->removeFromParentAndCleanup(false);
  h.step(3);
  EXPECT_EQ(fired, 3);  // off stage: paused, not lost
  h.scene()->addChild(node);
  h.step();
  EXPECT_EQ(fired, 4);
  node->removeFromParent();
  node->release();
}

struct Ticker : engine::Node {
  int ticks = 0;
  void onTick(float) { ++ticks; }
};

TEST(Scheduler, MemberFunctionTimersAndDirectorPause) {
  qztest::Harness h;
  Ticker* t = engine::createAutoreleased<Ticker>();
  h.scene()->addChild(t);
  t->schedule(&Ticker::onTick, 0);
  EXPECT_TRUE(t->isScheduled(&Ticker::onTick));
  h.step(2);
  // Steps taken while the director is paused add no ticks: 2 before, 0 during and 1 after make 3.
  h.director()->pause();
  h.step(2);
  h.director()->resume();
  h.step();
  EXPECT_EQ(t->ticks, 3);
  t->unschedule(&Ticker::onTick);
  h.step();
  EXPECT_EQ(t->ticks, 3);
}

}  // namespace
