// The work queue of platforms with threads.
#include "engine/core/WorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(WorkQueue, RunsJobsInTheirOrderAwayFromThePostingThread) {
  std::mutex mutex;
  std::condition_variable done;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  {
    // Declared after everything the jobs capture by reference, so the queue is destroyed first and
    // no job outlives what it uses.
    WorkQueue queue;
    for (int i = 0; i < 20; ++i) {
      queue.post([&, i] {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        done.notify_all();
      });
    }
    // The lock is declared after the queue and so released before the queue's destructor runs,
    // even when the wait times out.
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() == 20; }));
  }
  // All 20 entries were seen under the mutex and no job is left to add more, so these reads need
  // no lock.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  for (std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(WorkQueue, GoingAwayWaitsForTheRunningJobAndDropsTheRest) {
  std::atomic<bool> started{false}, release{false}, finished{false};
  std::atomic<int> later{0};
  {
    WorkQueue queue;
    queue.post([&] {
      started = true;
      while (!release) std::this_thread::yield();
      finished = true;
    });
    // These line up behind the job that spins on release, so none can start before it ends.
    for (int i = 0; i < 5; ++i) queue.post([&] { ++later; });
    while (!started) std::this_thread::yield();
    std::thread releaser([&] {
      // The pause lets the queue's destructor begin while the first job still spins; that
      // destructor cannot return until release is set.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      release = true;
    });
    releaser.detach();
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace engine
