#pragma once
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// What the silent engine needs to know about a sound file without decoding it.
struct SoundFileInfo {
  bool playable = false;  // a WAV, OGG or MP3 by its first bytes
  float seconds = -1.0f;  // its length when the header tells it cheaply (WAV), else negative
};

// Reads the first bytes of the file (and the chunk headers of a WAV).
SoundFileInfo probeSoundFile(const std::string& fullPath);

// Remembers which files have already been reported, so that a sound the game asks for on every
// tap logs one line and not one per tap.
class SoundFailureLog {
 public:
  void report(std::string_view file, const char* why);
  void forget(const std::string& file) { reported_.erase(file); }

 private:
  std::unordered_set<std::string> reported_;
};

}  // namespace engine
