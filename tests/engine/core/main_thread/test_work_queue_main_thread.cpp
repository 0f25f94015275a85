// The work queue of platforms without threads (the browser's), built here against the engine so
// that the desktop's test run covers it too.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/WorkQueue.h"

namespace engine {
namespace {

void frame() { Director::getInstance()->getScheduler()->update(1.0f / 60); }

TEST(WorkQueueMainThread, RunsJobsInOrderOnThisThreadBetweenFrames) {
  std::vector<int> order;
  const std::thread::id self = std::this_thread::get_id();
  WorkQueue queue;
  for (int i = 0; i < 5; ++i)
    queue.post([&, i] {
      EXPECT_EQ(std::this_thread::get_id(), self);
      order.push_back(i);
    });
  EXPECT_TRUE(order.empty()) << "a post runs nothing by itself";
  frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  queue.post([&] { order.push_back(5); });
  frame();
  EXPECT_EQ(order.back(), 5);
}

TEST(WorkQueueMainThread, LongJobsSpreadOverFramesOneAtLeastEach) {
  int done = 0;
  WorkQueue queue;
  for (int i = 0; i < 3; ++i)
    queue.post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(12));  // beyond a frame's budget
      ++done;
    });
  for (int expected = 1; expected <= 3; ++expected) {
    frame();
    EXPECT_EQ(done, expected);
  }
}

TEST(WorkQueueMainThread, GoingAwayDropsWhatHasNotRun) {
  int done = 0;
  {
    WorkQueue queue;
    queue.post([&] { ++done; });
  }
  frame();
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace engine
