/*
 * Compares the engine clock with the system clock, then pins it with an override and moves that
 * override by hand. The override is static state shared by the whole process, so the fixture
 * clears it after each test. The last test moves it from several threads at once.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::Clock;

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class ClockTest : public testing::Test {
 protected:
  // A pinned time left behind would leak into later tests.
  void TearDown() override { Clock::setOverride(std::nullopt); }
};

TEST_F(ClockTest, FollowsTheSystemClockWithoutOverride) {
  int64_t before = systemMillis();
  int64_t now = Clock::nowMillis();
  EXPECT_FALSE(Clock::isOverridden());
  // Two system readings bracket the engine's, so no tolerance is needed.
  EXPECT_GE(now, before);
  EXPECT_LE(now, systemMillis());
}

TEST_F(ClockTest, OverridePinsTimeUntilClearedOrAdvanced) {
  Clock::setOverride(1'700'000'000'123);
  EXPECT_TRUE(Clock::isOverridden());
  EXPECT_EQ(Clock::nowMillis(), 1'700'000'000'123);
  EXPECT_EQ(Clock::nowMillis(), 1'700'000'000'123);

  Clock::advanceOverride(250);
  EXPECT_EQ(Clock::nowMillis(), 1'700'000'000'373);

  Clock::setOverride(0);  // the epoch itself is a valid pinned time, not "no override"
  EXPECT_TRUE(Clock::isOverridden());
  EXPECT_EQ(Clock::nowMillis(), 0);

  Clock::setOverride(std::nullopt);
  EXPECT_FALSE(Clock::isOverridden());
  EXPECT_GT(Clock::nowMillis(), 1'700'000'000'000);
}

TEST_F(ClockTest, AdvancingWithoutOverrideStartsFromTheCurrentTime) {
  constexpr int64_t kHour = 3'600'000;
  int64_t before = systemMillis();
  Clock::advanceOverride(kHour);
  int64_t after = systemMillis();

  // The start time was read somewhere between `before` and `after`, so the pinned value lies
  // between those two plus an hour.
  int64_t pinned = Clock::nowMillis();
  EXPECT_TRUE(Clock::isOverridden());
  EXPECT_GE(pinned, before + kHour);
  EXPECT_LE(pinned, after + kHour);
  EXPECT_EQ(Clock::nowMillis(), pinned);
}

TEST_F(ClockTest, ConcurrentAdvancesAreNotLost) {
  Clock::setOverride(0);
  constexpr int kThreads = 4, kSteps = 10'000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kSteps; ++i) Clock::advanceOverride(1);
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads of 10'000 steps give exactly 40'000; an unguarded read and write would lose some.
  EXPECT_EQ(Clock::nowMillis(), kThreads * kSteps);
}

}  // namespace
