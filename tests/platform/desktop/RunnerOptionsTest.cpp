/*
 * Checks how a command line becomes RunnerOptions and how fillDefaults completes the folders that
 * were not given. The parse helper turns a word list into an argv, and the tests judge the
 * returned action, the options or the error text. FakeEnvironment replaces the process
 * environment, so folder and display lookups depend only on the variables a test sets. The
 * resource folder tests also use the real working and temporary directories.
 */
#include "platform/desktop/lib/RunnerOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using desktop::ParsedCommandLine;
using desktop::RunnerOptions;
using Action = ParsedCommandLine::Action;

// Puts a program name in front, since argv[0] is not an option. The vector is a copy, so the
// caller's list stays unchanged. It has no closing null pointer as a real argv has, so the parser
// must go by the count.
ParsedCommandLine parse(std::vector<const char*> words) {
  words.insert(words.begin(), "quibbet");
  return desktop::parseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(RunnerOptions, NoArgumentsGiveAWindowAtTheDefaultSize) {
  ParsedCommandLine parsed = parse({});
  ASSERT_EQ(parsed.action, Action::Run);
  const RunnerOptions& o = parsed.options;
  // The flags are joined with ||, so a single one that is on by default fails the check.
  EXPECT_FALSE(o.headless || o.fullscreen || o.mute || o.fixedStep || o.hasSeed);
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  // 0 means that no limit was given. It cannot be confused with a user's value, because --frames 0
  // is refused as an error.
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(o.logLevel, engine::LogLevel::Info);
  EXPECT_TRUE(o.resDir.empty() && o.dataDir.empty() && o.screenshotDir.empty());
}

TEST(RunnerOptions, EveryOptionReachesItsField) {
  // Values come in both spellings, as a separate word (--window 800x600) and after an equals sign
  // (--frames=90), and both must work.
  ParsedCommandLine parsed =
      parse({"--headless", "--fullscreen", "--mute", "--fixed-step", "--window", "800x600", "--frames=90",
             "--screenshots", "/tmp/shots", "--screenshot-every", "30", "--res=/opt/res", "--data-dir", "/tmp/data",
             "--log-level", "debug", "--seed", "18446744073709551615"});
  ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
  const RunnerOptions& o = parsed.options;
  EXPECT_TRUE(o.headless && o.fullscreen && o.mute && o.fixedStep);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.screenshotDir, "/tmp/shots");
  EXPECT_EQ(o.screenshotEvery, 30);
  EXPECT_EQ(o.resDir, "/opt/res");
  EXPECT_EQ(o.dataDir, "/tmp/data");
  EXPECT_EQ(o.logLevel, engine::LogLevel::Debug);
  EXPECT_TRUE(o.hasSeed);
  // This is 2^64 - 1, the largest seed that fits. One more is refused in the test of bad
  // arguments.
  EXPECT_EQ(o.seed, UINT64_MAX);
}

TEST(RunnerOptions, HelpAndVersionWinOverRunning) {
  // --help decides the action even though a valid run option comes before it.
  EXPECT_EQ(parse({"--mute", "--help"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
  EXPECT_EQ(parse({"--version"}).action, Action::Version);
}

TEST(RunnerOptions, BadArgumentsAreErrorsThatSayWhatIsWrong) {
  // The complaint is only a part of the expected message, so the rest of the wording can change
  // without breaking the test.
  struct Case {
    std::vector<const char*> words;
    const char* complaint;
  };
  // A number must use up its whole value, so 12x and 800x fail. 10x10 and 99999x600 are well
  // formed but outside the accepted sizes. A flag such as --mute takes no value, and an empty
  // value after --res= counts as none. A seed of -1 must not wrap round to a huge unsigned number.
  // --screenshot-every has a valid value here but makes no sense without a folder to write to.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unknown option stray"},
      {{"--mute=yes"}, "unknown option --mute=yes"},
      {{"--frames"}, "--frames wants a value"},
      {{"--frames", "0"}, "positive"},
      {{"--frames", "-3"}, "positive"},
      {{"--frames", "12x"}, "positive"},
      {{"--window", "800"}, "WxH"},
      {{"--window", "800x"}, "WxH"},
      {{"--window", "10x10"}, "WxH"},
      {{"--window", "99999x600"}, "WxH"},
      {{"--log-level", "loud"}, "debug, info, warn or error"},
      {{"--seed", "-1"}, "--seed wants a number"},
      {{"--seed", "18446744073709551616"}, "--seed wants a number"},
      {{"--res="}, "--res wants a folder"},
      {{"--screenshot-every", "10"}, "needs --screenshots"},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = parse(c.words);
    EXPECT_EQ(parsed.action, Action::Error) << c.words[0];
    EXPECT_NE(parsed.error.find(c.complaint), std::string::npos) << c.words[0] << ": " << parsed.error;
  }
}

TEST(RunnerOptions, UsageListsEveryOption) {
  std::string usage = desktop::usageText("quibbet");
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* option : {"--fullscreen", "--window", "--mute", "--headless", "--frames", "--fixed-step",
                             "--screenshots", "--screenshot-every", "--res", "--data-dir", "--log-level", "--seed",
                             "--version", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

using Variables = std::map<std::string, std::string>;

class FakeEnvironment {
 public:
  explicit FakeEnvironment(Variables variables) : variables_(std::move(variables)) {}
  // The returned function captures this and hands out pointers into variables_, so the
  // FakeEnvironment must outlive both the function and the strings it returns.
  desktop::EnvLookup lookup() const {
    return [this](const char* name) -> const char* {
      auto found = variables_.find(name);
      // An unset variable gives null, as getenv does, while one set to an empty text gives an
      // empty string, so callers can tell the two apart.
      return found == variables_.end() ? nullptr : found->second.c_str();
    };
  }

 private:
  Variables variables_;
};

TEST(RunnerOptions, DefaultFoldersFollowTheXdgVariables) {
  // HOME is set as well, to show that the XDG variables win over it. The application's own
  // subfolder is then added to each.
  FakeEnvironment env({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_PICTURES_DIR", "/xdg/pics"}});
  RunnerOptions o;
  desktop::fillDefaults(o, env.lookup(), "");
  EXPECT_EQ(o.dataDir, "/xdg/data/QuibbetZevuz");
  EXPECT_EQ(o.picturesDir, "/xdg/pics/Quibbet");
  EXPECT_EQ(o.resDir, (std::filesystem::current_path() / "res").string());  // anchored, not relative
}

TEST(RunnerOptions, DefaultFoldersFallBackToTheHomeFolder) {
  FakeEnvironment env(Variables{{"HOME", "/home/kid"}});
  RunnerOptions o;
  desktop::fillDefaults(o, env.lookup(), "");
  EXPECT_EQ(o.dataDir, "/home/kid/.local/share/QuibbetZevuz");
  EXPECT_EQ(o.picturesDir, "/home/kid/Pictures/Quibbet");
}

TEST(RunnerOptions, AGivenDataFolderAlsoHoldsThePictures) {
  FakeEnvironment env({{"HOME", "/home/kid"}, {"XDG_PICTURES_DIR", "/xdg/pics"}});
  RunnerOptions o;
  // A given data folder outranks XDG_PICTURES_DIR: the pictures go to /tmp/run/pictures, not to
  // /xdg/pics. A given resDir is left as it is.
  o.dataDir = "/tmp/run";
  o.resDir = "/given/res";
  desktop::fillDefaults(o, env.lookup(), "");
  EXPECT_EQ(o.dataDir, "/tmp/run");
  EXPECT_EQ(o.picturesDir, "/tmp/run/pictures");
  EXPECT_EQ(o.resDir, "/given/res");
}

TEST(RunnerOptions, ResourcesDefaultToTheBuildTreeTheBinarySitsIn) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path build = fs::temp_directory_path() / ("qz-options-" + std::to_string(::getpid()));
  fs::create_directories(build / "platform" / "desktop");
  FakeEnvironment env(Variables{{"HOME", "/home/kid"}});
  // Only the path is needed; no file is created for the binary itself.
  std::string binary = (build / "platform" / "desktop" / "quibbet").string();

  RunnerOptions withoutRes;
  desktop::fillDefaults(withoutRes, env.lookup(), binary);
  // There is no res folder in the build tree yet, so the working directory is used.
  EXPECT_EQ(withoutRes.resDir, (fs::current_path() / "res").string());

  // The same binary path now gives another answer, because res exists two levels above the
  // binary's folder.
  fs::create_directories(build / "res");
  RunnerOptions withRes;
  desktop::fillDefaults(withRes, env.lookup(), binary);
  // The expected path is made canonical because the temporary directory may be reached through a
  // symbolic link, and the result has to be the resolved path.
  EXPECT_EQ(fs::path(withRes.resDir), fs::canonical(build / "res"));
  fs::remove_all(build);
}

TEST(RunnerOptions, ADisplayIsAvailableWhenX11OrWaylandIsNamed) {
  struct Case {
    Variables variables;
    bool available;
  };
  // A DISPLAY that is set but empty counts as no display. Either variable alone is enough.
  const Case cases[] = {
      {{}, false},
      {{{"DISPLAY", ""}}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
  };
  for (const Case& c : cases) {
    FakeEnvironment env(c.variables);
    EXPECT_EQ(desktop::displayAvailable(env.lookup()), c.available);
  }
}

}  // namespace
