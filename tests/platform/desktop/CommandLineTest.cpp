// The game binary itself, as a player or a script starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/desktop/RunnerTestSupport.h"

namespace {

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr
};

// `environment` prefixes the command (e.g. "env -u DISPLAY"); the words are ours, never input.
Result runGame(const std::string& arguments, const std::string& environment = "") {
  std::string command = environment + " '" + QZ_DESKTOP_BINARY + "' " + arguments + " 2>&1";
  Result result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, got);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(GameCommandLine, HelpAndVersionPrintAndSucceed) {
  Result help = runGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  Result version = runGame("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("Quibbet Zevuz ", 0), 0u) << version.output;
}

TEST(GameCommandLine, BadArgumentsPrintTheUsageAndExitTwo) {
  for (const char* arguments : {"--bogus", "--frames 0", "--window big", "--log-level"}) {
    Result result = runGame(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_NE(result.output.find("usage:"), std::string::npos) << arguments;
  }
}

TEST(GameCommandLine, WithoutADisplayItSaysSoAndRunsHeadless) {
  qztest::TempFolder folder("no-display");
  Result result = runGame("--frames 3 --mute --log-level error --data-dir '" + folder.file("data") +
                              "' --screenshots '" + folder.file("shots") + "'",
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("xvfb-run"), std::string::npos) << result.output;
  EXPECT_TRUE(std::filesystem::exists(folder.file("shots/frame-000003.png")));
}

// A display number no X server listens on: Xvfb takes the lowest free ones.
std::string deadDisplay() {
  int number = 4317;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return ":" + std::to_string(number);
}

TEST(GameCommandLine, ADisplayThatDoesNotAnswerEndsTheRunSayingWhy) {
  qztest::TempFolder folder("dead-display");
  const std::string display = deadDisplay();
  // Before, SDL fell back to drawing offscreen and the game ran unseen for ever.
  Result result = runGame("--mute --data-dir '" + folder.file("data") + "'",
                          "timeout 60 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display);
  EXPECT_EQ(result.exitCode, 1) << result.output;  // timeout's 124 would mean it kept running
  EXPECT_NE(result.output.find("cannot show a window: no display answers at DISPLAY=" + display),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
}

}  // namespace
