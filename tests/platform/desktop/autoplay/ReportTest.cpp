// The report: valid JSON whatever the log lines hold, the verdict on the log, and its writing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop/autoplay/Autoplay.h"

namespace {

using autoplay::Report;

// Log lines may hold any bytes, yet the report must stay valid UTF-8 and valid JSON. Lines that
// are valid text have to come back unchanged, control characters included.
TEST(AutoplayReport, AnyErrorLineBecomesValidJsonText) {
  struct Case {
    std::string line;
    std::string reads;  // what a JSON reader gets back
  };
  // Each byte that belongs to no valid sequence becomes one replacement character, ef bf bd. The
  // cut two bytes give two, the encoded surrogate gives three, and the four bytes past U+10FFFF
  // give four.
  const Case cases[] = {
      {"plain", "plain"},
      {"quote \" and \\ slash", "quote \" and \\ slash"},
      {"tab\tnew\nline\x01\x7f", "tab\tnew\nline\x01\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6"},  // kept as written
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},                                              // truncated
      {"stray \x80 byte \xff", "stray \xef\xbf\xbd byte \xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"past the end \xf4\x90\x80\x80", "past the end \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    Report report;
    report.errors = {c.line};
    // The same line is used as the journey's name, so both places in the report are checked for
    // escaping.
    report.journey = c.line;
    std::string json = report.toJson();
    rapidjson::Document doc;
    // RapidJSON lets invalid UTF-8 through by default; this flag makes the parse fail on it, so a
    // byte copied unrepaired shows up here.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    ASSERT_FALSE(doc.HasParseError()) << json;
    EXPECT_EQ(std::string(doc["errors"][0].GetString(), doc["errors"][0].GetStringLength()), c.reads) << json;
    EXPECT_EQ(doc["journey"].GetString(), c.reads);
  }
}

TEST(AutoplayReport, ListsActivitiesBuildTimesAndTheSlowestFrames) {
  Report report;
  report.activities = {"SaveCara", "P001"};
  report.sceneBuildMs = {{"Welcome", 12.345}, {"Middle", 3}};
  // Two frames share one place on purpose. As keys of an object they would collide, so the report
  // lists pairs of place and time.
  report.slowestFrames = {{"Cure (Cara), step 12 tool001", 41.26}, {"Cure (Cara), step 12 tool001", 40}};
  std::string json = report.toJson();
  rapidjson::Document doc;
  doc.Parse(json.c_str());
  ASSERT_FALSE(doc.HasParseError()) << json;
  ASSERT_EQ(doc["activities"].Size(), 2u);
  EXPECT_STREQ(doc["activities"][1].GetString(), "P001");
  // The tolerance accepts 12.345 in full or rounded up to 12.35, but not cut to 12.34. The frame
  // time below is treated alike: 41.26 or 41.3.
  EXPECT_NEAR(doc["scene_build_ms"]["Welcome"].GetDouble(), 12.35, 0.006);
  EXPECT_NEAR(doc["scene_build_ms"]["Middle"].GetDouble(), 3, 1e-9);
  ASSERT_EQ(doc["slowest_frames_ms"].Size(), 2u);  // the same place may hold several
  EXPECT_STREQ(doc["slowest_frames_ms"][0][0].GetString(), "Cure (Cara), step 12 tool001");
  EXPECT_NEAR(doc["slowest_frames_ms"][0][1].GetDouble(), 41.3, 0.06);
}

TEST(AutoplayReport, AnErrorLineFailsAndWarningsAreSortedAgainstTheExpected) {
  struct Case {
    std::vector<std::string> errors, warnings, expected;
    bool passed;
    std::vector<std::string> unexpected, missing;
  };
  // An expected text matches when it is part of a warning. Unexpected warnings and expected ones
  // that never came are listed but leave the run passed; only an error line fails it.
  const Case cases[] = {
      {{}, {}, {}, true, {}, {}},
      {{"QXLayerJson: layout x.json not found"}, {}, {}, false, {}, {}},
      {{}, {"Audio: a.mp3: no such file", "SceneRouter: no scene"}, {"no such file"}, true, {"SceneRouter: no scene"}, {}},
      {{}, {"Audio: a.mp3: no such file"}, {"a.mp3", "b.mp3"}, true, {}, {"b.mp3"}},
  };
  for (const Case& c : cases) {
    Report report;
    // The run starts as passed, so a false afterwards can come only from judgeLog.
    report.passed = true;
    report.errors = c.errors;
    report.warnings = c.warnings;
    autoplay::judgeLog(c.expected, report);
    EXPECT_EQ(report.passed, c.passed);
    // The failure quotes the first error line only; the rest stay in the list of errors.
    EXPECT_EQ(report.failure, c.passed ? "" : "error logged: " + c.errors[0]);
    EXPECT_EQ(report.unexpectedWarnings, c.unexpected);
    EXPECT_EQ(report.missingWarnings, c.missing);
  }
  // A run that failed for another reason and also logged an error must keep its own reason.
  Report failedAlready;
  failedAlready.failure = "scene Welcome not reached in 8 s";
  failedAlready.errors = {"E"};
  autoplay::judgeLog({}, failedAlready);
  EXPECT_EQ(failedAlready.failure, "scene Welcome not reached in 8 s") << "the first failure stays";
}

TEST(AutoplayReport, WritingSaysWhenTheReportIsLost) {
  // The process id keeps test runs at the same time out of each other's folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qz-report-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(autoplay::writeReport((folder / "report.json").string(), "{}\n", error)) << error;
  std::ifstream in(folder / "report.json");
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "{}\n");

  // One path lies in a folder that does not exist, which shows that writeReport does not create
  // it; the other is a folder itself and cannot be opened as a file.
  for (std::filesystem::path unwritable : {folder / "missing" / "report.json", folder}) {
    error.clear();
    EXPECT_FALSE(autoplay::writeReport(unwritable.string(), "{}\n", error)) << unwritable;
    EXPECT_NE(error.find(unwritable.string()), std::string::npos) << error;
  }
  // On Linux this device opens normally and fails every write for lack of space. A short text may
  // sit in a buffer until it is flushed, so success can be judged only after that.
  EXPECT_FALSE(autoplay::writeReport("/dev/full", "{}\n", error)) << "a full disk loses the report";
  std::filesystem::remove_all(folder);
}

}  // namespace
