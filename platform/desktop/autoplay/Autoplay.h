#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/autoplay/Journey.h"

namespace desktop {
class Runner;
}

namespace autoplay {

struct Report {
  std::string journey;
  std::vector<std::string> puppies;
  bool passed = false;
  std::string failure;  // what went wrong, when not passed
  std::vector<std::string> scenes;  // in the order they were first reached
  uint64_t frames = 0;
  double p50Ms = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;  // update + draw
  double peakMemoryMb = 0;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> screenshots;

  std::string toJson() const;
};

// Plays a journey through the real touch dispatcher, one frame at a time: the caller steps the
// runner and hands over each frame's duration.
class Player {
 public:
  Player(std::vector<Step> steps, float frameSeconds);

  // Before each frame; false once the journey has ended (see passed()).
  bool beforeFrame(desktop::Runner& runner);
  void afterFrame(double frameMs);

  bool passed() const { return failure_.empty() && next_ >= steps_.size(); }
  const std::string& failure() const { return failure_; }
  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::vector<std::string>& screenshots() const { return screenshots_; }
  const std::vector<double>& frameTimes() const { return frameMs_; }

 private:
  bool runStep(desktop::Runner& runner, const Step& step);
  void noteScene();
  void fail(const std::string& why);

  std::vector<Step> steps_;
  float frameSeconds_;
  size_t next_ = 0;
  float stepElapsed_ = 0;
  int releaseIn_ = -1;  // frames until a pressed finger lifts
  float pressX_ = 0, pressY_ = 0;
  std::string failure_;
  std::vector<std::string> scenes_;
  std::vector<std::string> screenshots_;
  std::vector<double> frameMs_;
};

// Fills the figures of a report from the frame times and the process's peak memory.
void summarise(const std::vector<double>& frameMs, Report& report);

}  // namespace autoplay
