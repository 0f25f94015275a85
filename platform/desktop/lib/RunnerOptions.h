#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace desktop {

// Everything the command line can say to the desktop runner.
struct RunnerOptions {
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  // Advance the director by exactly one frame interval per frame (headless always does).
  bool fixedStep = false;
  int width = 1024;  // window, or the offscreen frame when headless
  int height = 768;
  // Quit after this many frames; 0 runs until the window closes (headless: kDefaultHeadlessFrames).
  int frames = 0;
  std::string screenshotDir;  // empty: no screenshots
  int screenshotEvery = 0;    // 0: only the last frame and the moments code asks for
  std::string resDir;
  std::string dataDir;      // settings; empty until defaults are filled in
  std::string picturesDir;  // pictures the player saves
  engine::LogLevel logLevel = engine::LogLevel::Info;
  bool hasSeed = false;
  uint64_t seed = 0;
  // Autoplay: a journey file to play like a child would, the puppy to choose ("" = each in
  // turn) and where the JSON report goes ("" = standard output).
  std::string autoplay;
  std::string puppy;
  std::string report;
};

inline constexpr int kDefaultHeadlessFrames = 600;

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  RunnerOptions options;
  std::string error;  // what was wrong, for Action::Error
};

// Reads argv[1..]; values follow their option as the next word or after "=". Paths left unset stay
// empty for fillDefaults.
ParsedCommandLine parseCommandLine(int argc, const char* const argv[]);
std::string usageText(const char* program);

using EnvLookup = std::function<const char*(const char*)>;

// The desktop's conventions for whatever the command line left empty: the resource root next to
// the build tree the binary sits in, else ./res; settings under $XDG_DATA_HOME (~/.local/share);
// pictures under $XDG_PICTURES_DIR (~/Pictures), or in the data folder when one was given.
// `executablePath` is the binary's own path ("" when unknown).
void fillDefaults(RunnerOptions& options, const EnvLookup& env, const std::string& executablePath);

// A fresh folder of the user's own under $TMPDIR (else /tmp), for a run that must leave the
// player's settings alone; "" when none can be made.
std::string makeTemporaryDataDir(const EnvLookup& env);

// True when a window can be opened: an X11 or Wayland display is named.
bool displayAvailable(const EnvLookup& env);

}  // namespace desktop
