#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

constexpr unsigned kRepeatForever = UINT_MAX - 1;

// Per-frame updates and interval timers, keyed by (target, key). A timer fires at most once per
// frame with the time since its last firing and then counts again from zero, so a timer faster
// than the frame rate fires once a frame and never catches up.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  // Fires every `interval` seconds (0: every frame). With `delay` > 0 the first firing comes
  // after the delay. `repeat` n means n + 1 firings; kRepeatForever never stops. Scheduling the
  // same (target, key) again updates the timer in place.
  void schedule(Callback callback, const void* target, const std::string& key, float interval,
                unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
  void scheduleOnce(Callback callback, const void* target, const std::string& key, float delay,
                    bool paused = false) {
    schedule(std::move(callback), target, key, 0, 0, delay, paused);
  }
  void unschedule(const void* target, const std::string& key);
  bool isScheduled(const void* target, const std::string& key) const;

  // Per-frame update; lower priorities run first.
  void scheduleUpdate(Callback callback, const void* target, int priority, bool paused = false);
  void unscheduleUpdate(const void* target);

  void unscheduleAllForTarget(const void* target);
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Multiplies every dt handed to callbacks.
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  void update(float dt);

 private:
  struct Timer {
    const void* target;
    std::string key;
    Callback callback;
    float interval;
    float delay;
    unsigned repeat;
    unsigned fired = 0;
    float elapsed = 0;
    bool waitingForDelay = false;
    bool removed = false;
  };
  struct UpdateEntry {
    const void* target;
    Callback callback;
    int priority;
    bool removed = false;
  };

  Timer* findTimer(const void* target, const std::string& key);
  const Timer* findTimer(const void* target, const std::string& key) const;
  void sweep();

  std::vector<Timer> timers_;         // in scheduling order
  std::vector<UpdateEntry> updates_;  // kept sorted by priority, then arrival
  std::unordered_set<const void*> pausedTargets_;
  std::unordered_map<const void*, int> entriesPerTarget_;  // lets clean-up skip targets with nothing scheduled
  bool updating_ = false;
  bool needsSweep_ = false;
  std::vector<Timer> pendingTimers_;
  std::vector<UpdateEntry> pendingUpdates_;
  float timeScale_ = 1.0f;
};

}  // namespace engine
