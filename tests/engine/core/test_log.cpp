/*
 * Sends text through the logging macro and checks what reaches the sink: readable UTF-8 unchanged,
 * control and malformed bytes as \x escapes. The fixture's sink stores the latest message in
 * `line`, which `logged` returns.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](engine::LogLevel, const char*, const char* message) { line = message; });
  }
  // The sink captured `this`, so it must go before the fixture does.
  void TearDown() override { engine::setLogSink(nullptr); }

  std::string logged(const std::string& text) {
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
  // U+009B is valid UTF-8 yet a control, so its two bytes are escaped, while U+00A0 just after
  // that range stays. A backslash is not escaped.
  for (const Case& c : cases) EXPECT_EQ(logged(c.raw), c.shown) << c.what;
}

TEST_F(LogTest, ALongLineOfControlsIsCutCleanlyNotOverrun) {
  std::string shown = logged(std::string(5000, '\x1b'));
  ASSERT_FALSE(shown.empty());
  // An escape such as \x1b takes four characters, so any remainder would mean that one was cut in
  // half.
  EXPECT_EQ(shown.size() % 4, 0u);  // only whole escapes
  EXPECT_EQ(shown.substr(0, 8), "\\x1b\\x1b");
}

}  // namespace
