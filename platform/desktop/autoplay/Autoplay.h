#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "platform/desktop/autoplay/Gesture.h"
#include "platform/desktop/autoplay/Journey.h"
#include "platform/desktop/autoplay/PeakMemory.h"

namespace autoplay {

struct Report {
  std::string journey;
  std::vector<std::string> puppies;
  bool passed = false;
  std::string failure;  // what went wrong, when not passed
  std::vector<std::string> scenes;  // in the order they were first reached
  std::vector<std::string> activities;  // finished, in order
  std::vector<std::pair<std::string, double>> sceneBuildMs;  // longest build of each scene
  uint64_t frames = 0;
  double p50Ms = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;  // update + draw
  double peakMemoryMb = 0;
  // Each scene's peak while it ran, visit by visit, named "scene (puppy)".
  std::vector<std::pair<std::string, double>> peakMemoryMbByScene;
  double meanDraws = 0, maxDraws = 0;  // draw calls per frame
  double meanScreens = 0, maxScreens = 0;  // times over the frame's pixels drawn per frame
  // The longest frames, longest first, each named "scene (puppy), step N name" (the step playing).
  std::vector<std::pair<std::string, double>> slowestFrames;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> unexpectedWarnings;  // warnings no expected substring matches
  std::vector<std::string> missingWarnings;     // expected substrings no warning matched
  std::vector<std::string> screenshots;

  // Always valid JSON: invalid UTF-8 becomes U+FFFD and control characters are escaped.
  std::string toJson() const;
};

// Plays a journey through the real touch dispatcher, one frame at a time: the caller steps the
// director and hands over each frame's duration. While it lives it hears the activities the
// scenes finish and the scenes' build times (one player at a time).
class Player {
 public:
  // Asks for a screenshot of the next frame under the name.
  using ScreenshotRequest = std::function<void(const std::string& name)>;
  // Gives the frame a new size in pixels from the next frame on; false when it cannot.
  using ResizeRequest = std::function<bool(int width, int height)>;

  Player(std::vector<Step> steps, float frameSeconds, ScreenshotRequest screenshot, ResizeRequest resize = nullptr);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Before each frame; false once the journey has ended (see passed()).
  bool beforeFrame();
  void afterFrame(double frameMs);

  bool passed() const { return failure_.empty() && next_ >= steps_.size() && gestureFrame_ >= gesture_.size(); }
  const std::string& failure() const { return failure_; }
  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::vector<std::string>& activities() const { return activities_; }
  // The longest build of each scene reached, in the order of the first builds.
  std::vector<std::pair<std::string, double>> sceneBuildMs() const;
  const std::vector<std::string>& screenshots() const { return screenshots_; }
  // What every frame measured, once the journey has ended. Kept small: a whole game plays some
  // 90,000 frames, and this memory counts in the peak the journey reports.
  struct Figures {
    struct Tally {
      double sum = 0, most = 0;
      size_t count = 0;
      void add(double value);
      double mean() const { return count ? sum / static_cast<double>(count) : 0; }
    };
    std::vector<float> frameMs;  // update + draw
    Tally draws, screens;
    std::vector<std::pair<std::string, double>> peakMbByScene;
    std::vector<std::pair<std::string, double>> slowest;  // longest first
  };
  Figures figures();

 private:
  // True once the step is done (a gesture: once it has started; its frames play before the next).
  bool runStep(const Step& step);
  bool startGesture(const Step& step);
  bool takeActivity(const std::string& name);
  std::optional<engine::Vec2> locate(const Target& target) const;
  std::string notReached(const Step& step) const;
  void noteScene();
  void noteBuild(const std::string& scene, double ms);
  void noteSlowFrame(double frameMs);
  void fail(const std::string& why);

  std::vector<Step> steps_;
  float frameSeconds_;
  ScreenshotRequest screenshot_;
  ResizeRequest resize_;
  size_t next_ = 0;
  float stepElapsed_ = 0;
  Gesture gesture_;
  size_t gestureFrame_ = 0;
  size_t activityCursor_ = 0;  // announcements before it were waited for already
  std::string failure_;
  std::vector<std::string> scenes_;
  std::vector<std::string> activities_;
  std::vector<std::pair<std::string, double>> sceneBuildMs_;  // reached or not
  std::vector<std::string> screenshots_;
  Figures figures_;
  PeakMemory memory_;
  std::string memoryScene_;  // the last named scene
};

// Fills the figures of a report from what the frames measured and the process's peak memory.
void summarise(const Player::Figures& figures, Report& report);

// The verdict on the log: an error line fails the journey; warnings are sorted against the
// substrings the journey expects (neither kind of mismatch fails it; both are listed).
void judgeLog(const std::vector<std::string>& expectedWarnings, Report& report);

// Writes the report to `path`, or to standard output when it is empty; false with `error` set
// when the report could not be written whole.
bool writeReport(const std::string& path, const std::string& json, std::string& error);

}  // namespace autoplay
