// The game binary: reads the command line and runs the application object linked in.
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/app/GameApplication.h"
#include "platform/desktop/autoplay/Session.h"
#include "platform/desktop/host/DesktopHost.h"
#include "platform/desktop/lib/Runner.h"
#include "platform/desktop/lib/RunnerOptions.h"

namespace {

// readlink writes no terminating zero, so the string is built from the returned length. A failed
// call gives an empty string.
std::string executablePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, length) : std::string();
}

// Plays the journey named on the command line and writes its report; the exit code says whether
// it passed.
int runAutoplay(desktop::RunnerOptions options, engine::Application& app) {
  if (options.frames == 0) options.frames = 1 << 30;  // the journey decides when to stop
  desktop::Runner runner(options);
  std::string error;
  auto session = autoplay::Session::create({options.autoplay, options.puppy, options.hasSeed, options.seed},
                                           [&](const std::string& name) { runner.requestScreenshot(name); }, error,
                                           [&](int width, int height) { return runner.resizeFrame(width, height); });
  if (!session) {
    std::fprintf(stderr, "autoplay: %s\n", error.c_str());
    return 2;
  }
  if (!runner.start(app)) return 1;
  while (session->playFrame([&] { return runner.step(); })) runner.waitForNextFrame();
  runner.shutdown();
  std::string json = session->finish();
  const bool passed = session->passed();
  session.reset();
  if (!autoplay::writeReport(options.report, json, error)) {
    // The run's outcome must not vanish: say so, and keep the report on the error stream.
    std::fprintf(stderr, "autoplay: %s\n%s", error.c_str(), json.c_str());
    return 3;
  }
  return passed ? 0 : 1;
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
