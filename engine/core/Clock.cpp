/*
 * Serves wall-clock time from the system clock or from a pinned value held in a single atomic,
 * which all the methods share without a lock.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <limits>

namespace engine {
namespace {

// One word holds both "is there an override" and its value, so readers never see a torn pair.
constexpr int64_t kNoOverride = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> g_override{kNoOverride};

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::nowMillis() {
  int64_t pinned = g_override.load(std::memory_order_acquire);
  return pinned == kNoOverride ? systemMillis() : pinned;
}

void Clock::setOverride(std::optional<int64_t> millis) {
  // Clearing stores the sentinel, so the smallest int64_t can't itself be used as a pinned time.
  g_override.store(millis.value_or(kNoOverride), std::memory_order_release);
}

bool Clock::isOverridden() { return g_override.load(std::memory_order_acquire) != kNoOverride; }

void Clock::advanceOverride(int64_t millis) {
  int64_t current = g_override.load(std::memory_order_acquire);
  int64_t next;
  do {
    next = (current == kNoOverride ? systemMillis() : current) + millis;
  } while (!g_override.compare_exchange_weak(current, next, std::memory_order_acq_rel));
}

}  // namespace engine
