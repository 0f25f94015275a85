/*
 * Turns command line words and environment variables into the settings a run uses.
 * parseCommandLine splits each word into a name and perhaps a value, asks takesValue which kind of
 * option it is, and passes it to applyValue or applyFlag. The first complaint ends parsing and
 * becomes an Error result. Paths nobody gave stay empty until fillDefaults settles them, so that
 * must come after parsing. Environment access goes through the lookup the caller supplies, which
 * lets a test provide its own variables.
 */
#include "platform/desktop/lib/RunnerOptions.h"

#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace desktop {
namespace {

// Both limits are inclusive, and the --window complaint spells them out by hand, so change them
// together.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

// The whole text must be a number within min and max: "12x" fails because reading stops before the
// x, and empty or overflowing text fails as well. On failure `out` keeps its old value.
template <typename Int>
bool parseInt(std::string_view text, Int& out, Int min, Int max) {
  Int value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a number. A bad height can leave the width already changed, which does no harm because the
// caller then discards the options.
bool parseSize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return parseInt(text.substr(0, x), width, kMinSide, kMaxSide) &&
         parseInt(text.substr(x + 1), height, kMinSide, kMaxSide);
}

bool parseLogLevel(std::string_view text, engine::LogLevel& level) {
  static constexpr std::pair<std::string_view, engine::LogLevel> kLevels[] = {
      {"debug", engine::LogLevel::Debug},
      {"info", engine::LogLevel::Info},
      {"warn", engine::LogLevel::Warn},
      {"error", engine::LogLevel::Error}};
  for (auto [name, value] : kLevels) {
    if (text == name) {
      level = value;
      return true;
    }
  }
  return false;
}

// Applies one option that takes a value; an empty string on success, else the complaint.
std::string applyValue(std::string_view name, std::string_view value, RunnerOptions& o) {
  constexpr int kMaxCount = 1 << 30;
  if (name == "--window") return parseSize(value, o.width, o.height) ? "" : "--window wants WxH, each 64..16384";
  if (name == "--frames") return parseInt(value, o.frames, 1, kMaxCount) ? "" : "--frames wants a positive count";
  if (name == "--screenshot-every")
    return parseInt(value, o.screenshotEvery, 1, kMaxCount) ? "" : "--screenshot-every wants a positive count";
  // Zero is a valid seed, so hasSeed, not the value, tells whether one was given. A minus sign is
  // refused because the type is unsigned.
  if (name == "--seed") {
    if (!parseInt<uint64_t>(value, o.seed, 0, UINT64_MAX)) return "--seed wants a number";
    o.hasSeed = true;
    return "";
  }
  if (name == "--log-level")
    return parseLogLevel(value, o.logLevel) ? "" : "--log-level wants debug, info, warn or error";
  // The remaining options all store text, so they share one check for emptiness; "--res=" ends up
  // there.
  std::string* path = name == "--screenshots" ? &o.screenshotDir
                      : name == "--res"       ? &o.resDir
                      : name == "--data-dir"  ? &o.dataDir
                      : name == "--autoplay"  ? &o.autoplay
                      : name == "--puppy"     ? &o.puppy
                      : name == "--report"    ? &o.report
                                              : nullptr;
  if (!path) return "unknown option " + std::string(name);
  if (value.empty())
    return std::string(name) + (name == "--puppy" ? " wants a name" : path == &o.autoplay || path == &o.report ? " wants a file" : " wants a folder");
  *path = value;
  return "";
}

// Decides whether an option uses up the following word. A new option with a value must be added
// both here and in applyValue, or one of the two will report it as unknown.
bool takesValue(std::string_view name) {
  for (std::string_view known : {"--window", "--frames", "--screenshots", "--screenshot-every", "--res", "--data-dir",
                                 "--log-level", "--seed", "--autoplay", "--puppy", "--report"}) {
    if (name == known) return true;
  }
  return false;
}

// Help and version do not stop the parsing: a later mistake still gives an error, and when both
// appear the last one wins.
bool applyFlag(std::string_view name, ParsedCommandLine& parsed) {
  RunnerOptions& o = parsed.options;
  if (name == "--help" || name == "-h") parsed.action = ParsedCommandLine::Action::Help;
  else if (name == "--version") parsed.action = ParsedCommandLine::Action::Version;
  else if (name == "--headless") o.headless = true;
  else if (name == "--fullscreen") o.fullscreen = true;
  else if (name == "--mute") o.mute = true;
  else if (name == "--fixed-step") o.fixedStep = true;
  else return false;
  return true;
}

// Starts from a fresh result, so options read before the mistake are not passed on.
ParsedCommandLine failure(std::string message) {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::Error;
  parsed.error = std::move(message);
  return parsed;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const argv[]) {
  ParsedCommandLine parsed;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    // Without "=", find returns npos and the name is the whole word. For "--window=800x600" the
    // name is 8 characters long and the value starts at index 9.
    std::string_view name = word.substr(0, word.find('='));
    bool inlineValue = name.size() < word.size();
    if (!takesValue(name)) {
      // A flag with a value attached, such as "--mute=1", is refused here instead of having its
      // value ignored.
      if (inlineValue || !applyFlag(word, parsed)) return failure("unknown option " + std::string(word));
      continue;
    }
    std::string_view value;
    if (inlineValue) value = word.substr(name.size() + 1);
    else if (i + 1 < argc) value = argv[++i];
    else return failure(std::string(name) + " wants a value");
    if (std::string complaint = applyValue(name, value, parsed.options); !complaint.empty()) return failure(complaint);
  }
  // Checked after the loop so that the two options may come in either order.
  if (parsed.options.screenshotEvery > 0 && parsed.options.screenshotDir.empty())
    return failure("--screenshot-every needs --screenshots DIR");
  return parsed;
}

// The defaults quoted in this text are written by hand and must follow RunnerOptions and
// kDefaultHeadlessFrames when those change.
std::string usageText(const char* program) {
  std::string text = "usage: ";
  text += program;
  text +=
      " [options]\n"
      "Quibbet Zevuz, a game about six puppies.\n"
      "\n"
      "  --fullscreen            start fullscreen (F11 toggles)\n"
      "  --window WxH            window size in pixels (default 1024x768)\n"
      "  --mute                  no sound\n"
      "  --headless              no window and no sound: render offscreen as fast as possible\n"
      "  --frames N              quit after N frames (headless default 600)\n"
      "  --fixed-step            advance exactly 1/60 s per frame (headless always does)\n"
      "  --screenshots DIR       save PNG screenshots in DIR (the last frame, and named moments)\n"
      "  --screenshot-every K    also save one every K frames\n"
      "  --res DIR               resource folder (default: <build>/res, else ./res)\n"
      "  --data-dir DIR          settings and saved pictures (default: XDG data and pictures folders)\n"
      "  --log-level LEVEL       debug, info, warn or error (default info)\n"
      "  --seed N                start the clock and every random draw from N (repeatable runs)\n"
      "  --autoplay FILE         play the journey in FILE like a child would, then quit\n"
      "  --puppy NAME            the puppy the journey chooses (default: each in turn)\n"
      "  --report FILE           where the autoplay report (JSON) goes (default: standard output)\n"
      "  --version               print the version\n"
      "  --help                  print this help\n";
  return text;
}

// Fills only empty paths, so whatever the command line gave wins. The resource folder is also made
// absolute when it was given.
void fillDefaults(RunnerOptions& options, const EnvLookup& env, const std::string& executablePath) {
  namespace fs = std::filesystem;
  // Turns an unset variable into an empty string, since building a std::string from null is
  // undefined; unset and empty then count the same.
  auto variable = [&](const char* name) -> std::string {
    const char* value = env(name);
    return value ? value : "";
  };
  std::string home = variable("HOME");
  if (options.resDir.empty()) {
    // The binary is built as <build>/platform/desktop/quibbet; the assets build into <build>/res.
    std::error_code error;
    // Two levels up from the binary's folder: "/b/platform/desktop/app" leads to "/b/res".
    fs::path buildRes = fs::path(executablePath).parent_path() / ".." / ".." / "res";
    // With an unknown binary path the candidate would be relative to the working directory, so the
    // empty case is ruled out first.
    bool found = !executablePath.empty() && fs::is_directory(buildRes, error);
    options.resDir = found ? fs::weakly_canonical(buildRes, error).string() : "res";
  }
  // Relative roots would be joined onto file names twice by the file look-up; anchor them here.
  {
    std::error_code error;
    // Resolved against the working directory: "res" in a run started from /g becomes "/g/res". If
    // that fails, the path stays as it was.
    fs::path absolute = fs::absolute(options.resDir, error);
    if (!error) options.resDir = absolute.lexically_normal().string();
  }
  // Noted before the default is filled in, because afterwards a given folder could not be told
  // from a default one, and the pictures folder depends on which it was.
  bool dataGiven = !options.dataDir.empty();
  if (!dataGiven) {
    std::string base = variable("XDG_DATA_HOME");
    if (base.empty()) base = home + "/.local/share";
    options.dataDir = base + "/QuibbetZevuz";
  }
  if (options.picturesDir.empty()) {
    if (dataGiven) {
      options.picturesDir = options.dataDir + "/pictures";
    } else {
      std::string base = variable("XDG_PICTURES_DIR");
      if (base.empty()) base = home + "/Pictures";
      options.picturesDir = base + "/Quibbet";
    }
  }
}

std::string makeTemporaryDataDir(const EnvLookup& env) {
  const char* base = env("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quibbet-data-XXXXXX";
  // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
  // holds the real folder name afterwards.
  return mkdtemp(pattern.data()) ? pattern : "";
}

// Looks only at whether a variable is set and not empty. Whether a display really answers shows up
// when SdlWindowContext::create starts SDL video.
bool displayAvailable(const EnvLookup& env) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = env(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace desktop
