/*
 * Checks the text that reaches the log sink: how control characters and malformed UTF-8 are
 * spelled out, and how repeated complaints about one data file are held back. Each fixture
 * installs a sink that writes into its own member and removes it afterwards, because the sink is
 * global and would otherwise point into a finished test. The first fixture keeps only the latest
 * message; the second keeps all of them in order.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](engine::LogLevel, const char*, const char* message) { line = message; });
  }
  void TearDown() override { engine::setLogSink(nullptr); }

  std::string logged(const std::string& text) {
    // The text goes in as an argument, not as the format, so a percent sign in it would have no
    // effect.
    QZ_LOGE("Test", "%s", text.c_str());
    return line;
  }

  std::string line;
};

TEST_F(LogTest, ControlCharactersAndBrokenUtf8AreEscaped) {
  struct Case {
    const char* what;
    std::string raw, shown;
  };
  // A doubled backslash in the last column stands for one real backslash: the byte 0x1b is
  // expected as the four characters \x1b. The CSI literal is split in two because the compiler
  // would otherwise read the 2 as a further hex digit.
  const Case cases[] = {
      {"plain text", "file game/json/middle.json", "file game/json/middle.json"},
      {"UTF-8 of every length", "Щенок é ✓ 🐶", "Щенок é ✓ 🐶"},
      {"terminal escape", "a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z"},
      {"line breaks and tab", "one\ntwo\r\tthree", "one\\x0atwo\\x0d\\x09three"},
      {"DEL", "x\x7fy", "x\\x7fy"},
      {"C1 control (CSI)", "x\xc2\x9b" "2J", "x\\xc2\\x9b2J"},
      {"no-break space after C1", "\xc2\xa0", "\xc2\xa0"},
      {"stray continuation", "\x80z", "\\x80z"},
      {"lone lead at the end", "ok\xe2\x9c", "ok\\xe2\\x9c"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"overlong three-byte", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"invalid lead bytes", "\xff\xfe", "\\xff\\xfe"},
      {"backslash stays", "C:\\x1b", "C:\\x1b"},
  };
  for (const Case& c : cases) EXPECT_EQ(logged(c.raw), c.shown) << c.what;
}

// Fully escaped, 5000 control characters would take 20000 characters. A remainder of 0 on division
// by 4 shows that no cut falls inside an escape.
TEST_F(LogTest, ALongLineOfControlsIsCutCleanlyNotOverrun) {
  std::string shown = logged(std::string(5000, '\x1b'));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.size() % 4, 0u);  // only whole escapes
  EXPECT_EQ(shown.substr(0, 8), "\\x1b\\x1b");
}

class DataFileLogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The record of reported files outlasts a test, so an earlier test could silence this one.
    engine::forgetReportedDataFiles();
    engine::setLogSink([this](engine::LogLevel, const char*, const char* message) { lines.emplace_back(message); });
  }
  void TearDown() override { engine::setLogSink(nullptr); }

  std::vector<std::string> lines;
};

// A broken file the game asks for again and again, through readers nested in one another.
TEST_F(DataFileLogTest, TheFirstWarningOrErrorAboutAFileIsTheOnlyOne) {
  // The first pass logs the info line and the picture error; the layout's warning is held back as
  // a consequence of that error. The next two passes add only their info lines.
  for (int lookUp = 0; lookUp < 3; ++lookUp) {
    engine::DataFileScope layout("game/json/a.json");
    QZ_LOGI("Test", "info lines pass");
    {
      engine::DataFileScope picture("base/none.png");
      QZ_LOGE("Test", "texture file not found: %s", "base/none.png");
    }
    QZ_LOGW("Test", "a consequence: no picture for the button");
  }
  {
    engine::DataFileScope picture("base/none.png");
    QZ_LOGE("Test", "another reader, the same missing file");
  }
  {
    engine::DataFileScope other("game/json/b.json");
    QZ_LOGE("Test", "malformed JSON at offset 0");
  }
  // Without a scope nothing is held back, so both lines are expected.
  QZ_LOGE("Test", "outside any file");
  QZ_LOGE("Test", "outside any file");
  EXPECT_EQ(lines, (std::vector<std::string>{"info lines pass", "texture file not found: base/none.png",
                                             "info lines pass", "info lines pass",
                                             "malformed JSON at offset 0 (game/json/b.json)", "outside any file",
                                             "outside any file"}));

  engine::forgetReportedDataFiles();
  lines.clear();
  engine::DataFileScope picture("base/none.png");
  QZ_LOGE("Test", "reported again");
  EXPECT_EQ(lines, std::vector<std::string>{"reported again (base/none.png)"});
}

TEST_F(DataFileLogTest, ScopesBelongToTheirThread) {
  engine::DataFileScope mine("mine.png");
  // Each join comes before the next log call, which fixes the order and keeps two threads from
  // touching the vector at once. The worker's lines get no file name although a scope is open
  // here.
  std::thread([] { QZ_LOGE("Test", "a worker's line"); }).join();
  QZ_LOGE("Test", "the reader's line");
  std::thread([] { QZ_LOGE("Test", "a worker's line"); }).join();
  EXPECT_EQ(lines, (std::vector<std::string>{"a worker's line", "the reader's line (mine.png)", "a worker's line"}));
}

}  // namespace
