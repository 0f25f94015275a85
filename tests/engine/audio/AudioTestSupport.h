#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace audiotest {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string path(const std::string& name) const { return root_ + "/" + name; }
  // A mono 16-bit 44.1 kHz WAV holding a 440 Hz sine.
  std::string writeSine(const std::string& name, float seconds) const;
  std::string writeBytes(const std::string& name, const std::string& bytes) const;

 private:
  std::string root_;
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  int countContaining(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
};

// Points SDL at its disk driver, which writes the mixed output to `file` in real time.
void useDiskAudio(const std::string& file);

// The 16-bit stereo samples the disk driver wrote, from `fromByte` on.
struct DiskOutput {
  explicit DiskOutput(const std::string& file, uintmax_t fromByte = 0);
  int peak() const;
  // Frames in which either channel is louder than a faint hiss.
  size_t loudFrames() const;
  std::vector<int16_t> samples;
};

constexpr int kRate = 44100;

}  // namespace audiotest
