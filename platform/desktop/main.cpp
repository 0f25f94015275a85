// The game binary: reads the command line and runs the application object linked in.
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "platform/desktop/autoplay/Autoplay.h"
#include "platform/desktop/host/DesktopHost.h"
#include "platform/desktop/lib/Runner.h"
#include "platform/desktop/lib/RunnerOptions.h"

namespace {

std::string executablePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, length) : std::string();
}

// Plays the journey named on the command line and writes its report; the exit code says whether
// it passed.
int runAutoplay(desktop::RunnerOptions options, engine::Application& app) {
  autoplay::Journey journey;
  std::string error;
  if (!autoplay::loadJourney(options.autoplay, journey, error)) {
    std::fprintf(stderr, "autoplay: %s\n", error.c_str());
    return 2;
  }
  std::vector<std::string> puppies;
  for (int n = 1; n <= 6; ++n)
    if (options.puppy.empty() || options.puppy == GameManager::modelName(n)) puppies.push_back(GameManager::modelName(n));
  if (puppies.empty()) {
    std::fprintf(stderr, "autoplay: no puppy is called %s\n", options.puppy.c_str());
    return 2;
  }
  autoplay::Report report;
  report.journey = journey.name;
  report.puppies = puppies;
  std::mutex linesMutex;
  engine::setLogSink([&](engine::LogLevel level, const char* tag, const char* message) {
    std::fprintf(stderr, "%s/%s: %s\n", level >= engine::LogLevel::Error ? "E" : level == engine::LogLevel::Warn ? "W" : "I",
                 tag, message);
    std::lock_guard<std::mutex> lock(linesMutex);
    if (level >= engine::LogLevel::Error) report.errors.push_back(std::string(tag) + ": " + message);
    else if (level == engine::LogLevel::Warn) report.warnings.push_back(std::string(tag) + ": " + message);
  });
  // Time follows the frames, not the wall: the same seed plays the same game.
  const int64_t start = options.hasSeed ? 1'700'000'000'000 + static_cast<int64_t>(options.seed % 1'000'000) * 1000
                                        : engine::Clock::nowMillis();
  engine::Clock::setOverride(start);
  srand48(static_cast<long>(options.hasSeed ? options.seed : static_cast<uint64_t>(start)));
  if (options.frames == 0) options.frames = 1 << 30;  // the journey decides when to stop

  desktop::Runner runner(options);
  const float frameSeconds = 1.0f / 60;
  autoplay::Player player(autoplay::expand(journey, puppies), frameSeconds,
                          [&](const std::string& name) { runner.requestScreenshot(name); });
  if (!runner.start(app)) return 1;
  double clockMs = 0;
  for (bool more = true, running = true; more && running;) {
    clockMs += 1000.0 * frameSeconds;
    engine::Clock::setOverride(start + static_cast<int64_t>(clockMs));
    more = player.beforeFrame();
    auto before = std::chrono::steady_clock::now();
    running = runner.step();
    player.afterFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
  }
  runner.shutdown();
  engine::setLogSink(nullptr);
  report.passed = player.passed();
  report.failure = player.failure();
  report.scenes = player.scenes();
  report.activities = player.activities();
  report.sceneBuildMs = player.sceneBuildMs();
  report.screenshots = player.screenshots();
  autoplay::summarise(player.figures(), report);
  autoplay::judgeLog(journey.expectedWarnings, report);
  std::string json = report.toJson() + "\n";
  if (!autoplay::writeReport(options.report, json, error)) {
    // The run's outcome must not vanish: say so, and keep the report on the error stream.
    std::fprintf(stderr, "autoplay: %s\n%s", error.c_str(), json.c_str());
    return 3;
  }
  return report.passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Decoded pictures are large and short lived: from their own mappings they go back to the
  // system when freed, where the heap would keep them (a fixed threshold also stops glibc raising
  // it after the first such free).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  using desktop::ParsedCommandLine;
  ParsedCommandLine parsed = desktop::parseCommandLine(argc, argv);
  switch (parsed.action) {
    case ParsedCommandLine::Action::Help:
      std::fputs(desktop::usageText(argv[0]).c_str(), stdout);
      return 0;
    case ParsedCommandLine::Action::Version:
      std::printf("Quibbet Zevuz %s\n", QZ_VERSION);
      return 0;
    case ParsedCommandLine::Action::Error:
      std::fprintf(stderr, "%s: %s\n%s", argv[0], parsed.error.c_str(), desktop::usageText(argv[0]).c_str());
      return 2;
    case ParsedCommandLine::Action::Run:
      break;
  }
  desktop::RunnerOptions options = parsed.options;
  // A journey plays on a data folder of its own unless it is given one: its flags stand for
  // progress it invents, never for the player's.
  std::string scratchData;
  if (!options.autoplay.empty() && options.dataDir.empty()) {
    scratchData = desktop::makeTemporaryDataDir(std::getenv);
    if (scratchData.empty()) {
      std::fprintf(stderr, "%s: cannot make a temporary data folder for the journey\n", argv[0]);
      return 2;
    }
    options.dataDir = scratchData;
  }
  desktop::fillDefaults(options, std::getenv, executablePath());
  if (!options.headless && !desktop::displayAvailable(std::getenv)) {
    std::fprintf(stderr,
                 "%s: no display (DISPLAY and WAYLAND_DISPLAY are unset), so running --headless for %d frames; "
                 "to see the window here, run it under xvfb-run -a\n",
                 argv[0], options.frames > 0 ? options.frames : desktop::kDefaultHeadlessFrames);
    options.headless = true;
  }
  // Dialogs need a window; a headless run answers no questions.
  DesktopHost host({options.picturesDir, options.dataDir + "/tmp/", QZ_VERSION, !options.headless});
  HostBridge::setInstance(&host);
  GameApplication app;
  int status = 0;
  if (!options.autoplay.empty()) {
    status = runAutoplay(options, app);
  } else {
    desktop::Runner runner(options);
    status = runner.run(app);
  }
  HostBridge::setInstance(nullptr);
  if (!scratchData.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratchData, ignored);
  }
  return status;
}
