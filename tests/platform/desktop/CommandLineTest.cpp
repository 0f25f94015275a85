// The game binary itself, as a player or a script starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/desktop/RunnerTestSupport.h"

namespace {

struct Result {
  // The command's exit status, or -1 if the pipe could not be opened or the process did not exit
  // normally.
  int exitCode;
  std::string output;  // stdout and stderr
};

// `environment` prefixes the command (e.g. "env -u DISPLAY"); the words are ours, never input.
Result runGame(const std::string& arguments, const std::string& environment = "") {
  // popen hands this to a shell: the single quotes keep a path with spaces in one piece, and 2>&1
  // sends stderr into the same pipe as stdout.
  std::string command = environment + " '" + QZ_DESKTOP_BINARY + "' " + arguments + " 2>&1";
  Result result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  // The output is read to its end before pclose waits. Otherwise a child that fills the pipe would
  // block while the test waits for it.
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
  // rfind with position 0 can only match at the very start, so this is a "starts with" check.
  EXPECT_EQ(version.output.rfind("Quibbet Zevuz ", 0), 0u) << version.output;
}

TEST(GameCommandLine, BadArgumentsPrintTheUsageAndExitTwo) {
  // In order: an unknown option, a count that is out of range, a size that does not parse and an
  // option whose value is missing.
  for (const char* arguments : {"--bogus", "--frames 0", "--window big", "--log-level"}) {
    Result result = runGame(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_NE(result.output.find("usage:"), std::string::npos) << arguments;
  }
}

// Having no display at all is not an error: the run exits with 0, but tells the user about it and
// mentions xvfb-run. A display that is named but does not answer is a different case, tested
// further down.
TEST(GameCommandLine, WithoutADisplayItSaysSoAndRunsHeadless) {
  qztest::TempFolder folder("no-display");
  Result result = runGame("--frames 3 --mute --log-level error --data-dir '" + folder.file("data") +
                              "' --screenshots '" + folder.file("shots") + "'",
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("xvfb-run"), std::string::npos) << result.output;
  // Frame 3 is the last one of --frames 3, and its number is padded to six digits in the file
  // name.
  EXPECT_TRUE(std::filesystem::exists(folder.file("shots/frame-000003.png")));
}

// --- autoplay

std::string readFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so the searches in the callers then
  // fail and print an empty report.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plays `steps` on an empty resource folder (the title's layout is missing, an error line)
// with `extra` arguments; the journey and the folders live in `folder`.
Result playJourney(const qztest::TempFolder& folder, const std::string& steps, const std::string& extra,
                   const std::string& environment = "") {
  std::filesystem::create_directories(folder.file("res"));
  // The stream is a temporary that closes at the end of this statement, so the journey is fully
  // written before the game starts. The steps are the inside of a JSON array, separated by commas.
  std::ofstream(folder.file("journey.json")) << "{\"name\": \"test\", \"steps\": [" << steps << "]}";
  return runGame("--headless --mute --seed 1 --res '" + folder.file("res") + "' --autoplay '" +
                     folder.file("journey.json") + "' " + extra,
                 environment);
}

// The error line logged for the missing layout is enough to fail the journey with exit code 1, and
// the report names that line as the failure.
TEST(GameAutoplay, AnErrorLineFailsTheJourney) {
  qztest::TempFolder folder("autoplay-error");
  Result result = playJourney(folder, R"({"waitScene": "Welcome", "timeout": 8}, {"wait": 0.2})",
                              "--data-dir '" + folder.file("data") + "' --report '" + folder.file("report.json") + "'");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  std::string report = readFile(folder.file("report.json"));
  EXPECT_NE(report.find("\"passed\": false"), std::string::npos) << report;
  EXPECT_NE(report.find("\"failure\": \"error logged: "), std::string::npos) << report;
}

TEST(GameAutoplay, WithoutADataFolderTheJourneyLeavesThePlayersSettingsAlone) {
  qztest::TempFolder folder("autoplay-data");
  std::filesystem::create_directories(folder.file("tmp"));
  // Each place where the game might look for a player's folders is pointed into the test folder.
  // Only tmp is created beforehand; home and xdg are not, so their mere existence would show that
  // the game wrote there.
  const std::string environment = "env HOME='" + folder.file("home") + "' XDG_DATA_HOME='" + folder.file("xdg") +
                                  "' XDG_PICTURES_DIR='" + folder.file("pictures") + "' TMPDIR='" + folder.file("tmp") + "'";
  const std::string flagKuby = R"({"flag": "Kuby"}, {"wait": 0.1})";
  Result result = playJourney(folder, flagKuby, "--report '" + folder.file("report.json") + "'", environment);
  // Code 3 means the report could not be written. Code 1 is acceptable here, because the empty
  // resource folder may log an error that fails the journey, and this test is only about where
  // files end up.
  EXPECT_NE(result.exitCode, 3) << result.output;
  EXPECT_FALSE(std::filesystem::exists(folder.file("xdg/QuibbetZevuz"))) << "the player's own data folder";
  EXPECT_FALSE(std::filesystem::exists(folder.file("home")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("tmp"))) << "the journey's own folder is removed after it";

  // Given a folder, the journey keeps its progress there.
  playJourney(folder, flagKuby, "--data-dir '" + folder.file("data") + "' --report '" + folder.file("report.json") + "'",
              environment);
  // The same flag step as before now has to leave its name in the settings file of the given
  // folder.
  EXPECT_NE(readFile(folder.file("data/settings.xml")).find("Kuby"), std::string::npos);
}

// The parent folders of the report path do not exist. The run then ends with 3 rather than 1,
// names the path it could not write, and prints the report itself so that the result is not lost.
TEST(GameAutoplay, AReportThatCannotBeWrittenFailsLoudly) {
  qztest::TempFolder folder("autoplay-report");
  Result result = playJourney(folder, R"({"wait": 0.1})",
                              "--data-dir '" + folder.file("data") + "' --report '" + folder.file("no/such/report.json") + "'");
  EXPECT_EQ(result.exitCode, 3) << result.output;
  EXPECT_NE(result.output.find("cannot write the report to " + folder.file("no/such/report.json")), std::string::npos)
      << result.output;
  // "test" is the name that playJourney puts into the journey file.
  EXPECT_NE(result.output.find("{\"journey\": \"test\""), std::string::npos) << "the report is kept on the error stream";
}

// A display number no X server listens on: Xvfb takes the lowest free ones.
std::string deadDisplay() {
  // Counts upwards until no socket file has the number: if X4317 exists, 4318 is tried next. The
  // result has the form DISPLAY expects, such as ":4317".
  int number = 4317;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return ":" + std::to_string(number);
}

// Unlike an unset DISPLAY, one that is set but dead must end the run with exit code 1 and a
// message that names the display and offers --headless. Unsetting WAYLAND_DISPLAY and
// SDL_VIDEODRIVER keeps the surrounding session from supplying another way to draw, and timeout
// stops a run that would hang.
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
