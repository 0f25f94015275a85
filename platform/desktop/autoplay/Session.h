#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/desktop/autoplay/Autoplay.h"

namespace autoplay {

// One journey played a frame at a time by whoever drives the frames (the desktop's loop, the
// browser's animation frames): while it lives, time follows the frames from a start the seed
// pins, the random draws repeat with the seed, and the log's errors and warnings are gathered for
// the report.
class Session {
 public:
  struct Options {
    std::string journeyFile;
    std::string puppy;  // empty: every puppy in turn
    bool hasSeed = false;
    uint64_t seed = 0;
  };

  // Null with `error` set when the journey cannot be read or names no such puppy.
  static std::unique_ptr<Session> create(const Options& options, Player::ScreenshotRequest screenshot,
                                         std::string& error, Player::ResizeRequest resize = nullptr);
  ~Session();  // the log goes back to its default sink
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One frame: the journey's touches, then `step` (the runner's, true while it runs), timed.
  // False once the journey has nothing left to play or the step asked to stop.
  bool playFrame(const std::function<bool()>& step);

  // The verdict and figures of the journey so far, as the report's JSON.
  std::string finish();
  bool passed() const { return report_.passed; }

 private:
  Session(Journey journey, std::vector<std::string> puppies, int64_t startMs);

  Journey journey_;
  Report report_;
  std::mutex logMutex_;  // the log may be written from worker threads
  int64_t startMs_;
  double clockMs_ = 0;
  std::unique_ptr<Player> player_;
};

}  // namespace autoplay
