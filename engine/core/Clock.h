#pragma once
#include <cstdint>
#include <optional>

namespace engine {

// The one wall clock of the process. Tests and seeded autoplay runs pin it to a chosen time so
// anything derived from "now" (click throttles, random seeds, date stamps) is reproducible.
// Every member is safe to call from any thread.
class Clock {
 public:
  // Milliseconds since the Unix epoch: the override when one is set, else the system clock.
  static int64_t nowMillis();

  // Pins the clock to `millis`; std::nullopt returns it to the system clock.
  static void setOverride(std::optional<int64_t> millis);
  static bool isOverridden();

  // Moves the clock forward by `millis`. Without an override the clock is first pinned to the
  // current system time, so the next reading is always the previous reading plus `millis`.
  static void advanceOverride(int64_t millis);
};

}  // namespace engine
