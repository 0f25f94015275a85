/*
 * Feeds BMFont a fixture file, a text with Windows line ends and a table of broken texts. Good
 * input must give a font whose fields, glyphs and kerning can be looked up; broken input must give
 * null and exactly one warning that names the source. The warnings are caught by a log sink that
 * lasts as long as the capture object that installed it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BMFont.h"

using engine::BMFont;

namespace {

// The sink's callback holds this object's address, so the destructor must unhook it before the
// object goes, or a later warning would write into a dead vector.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const char*, const char* message) {
      if (level >= engine::LogLevel::Warn) lines.emplace_back(message);
    });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  std::vector<std::string> lines;
};

TEST(BMFont, ReadsTheSampleFile) {
  auto font = BMFont::loadFile(QZ_FIXTURES_DIR "/render/sample.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->face, "Liberation Sans");
  EXPECT_EQ(font->size, 32);
  EXPECT_EQ(font->lineHeight, 37);
  EXPECT_EQ(font->base, 29);
  EXPECT_EQ(font->scaleW, 256);
  EXPECT_EQ(font->scaleH, 128);
  // The space in the second name checks that a quoted value is not cut at a blank.
  EXPECT_EQ(font->pages, (std::vector<std::string>{"sample_0.png", "sample 1.png"}));
  EXPECT_EQ(font->glyphs.size(), 5u);

  const engine::BMFontGlyph* a = font->glyph('a');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect, engine::Rect(56, 24, 16, 18));
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 11);
  EXPECT_EQ(a->xAdvance, 18);
  EXPECT_EQ(a->page, 1);
  const engine::BMFontGlyph* capitalA = font->glyph('A');
  ASSERT_NE(capitalA, nullptr);
  EXPECT_EQ(capitalA->xOffset, -1);
  ASSERT_NE(font->glyph(252), nullptr);  // ü, beyond ASCII
  EXPECT_EQ(font->glyph('z'), nullptr);

  // The order of a pair matters: A then V gives -2, V then A gives -3, and A twice gives 0.
  EXPECT_EQ(font->kerning('A', 'V'), -2);
  EXPECT_EQ(font->kerning('V', 'A'), -3);
  EXPECT_EQ(font->kerning('A', 'A'), 0);
}

TEST(BMFont, ToleratesWindowsLineEndsAndUnknownTags) {
  // The last value of each line sits right against the \r, and the newtag line must be skipped
  // without failing the parse.
  auto font = BMFont::parse(
      "info face=\"W\"\r\ncommon lineHeight=10 base=8\r\npage id=0 file=\"w.png\"\r\n"
      "newtag whatever=1\r\nchar id=65 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\r\n");
  ASSERT_TRUE(font);
  ASSERT_NE(font->glyph('A'), nullptr);
  EXPECT_EQ(font->glyph('A')->rect, engine::Rect(1, 2, 3, 4));
  EXPECT_EQ(font->glyph('A')->xAdvance, 5);
}

TEST(BMFont, BrokenInputGivesNullAndOneLineNamingTheFile) {
  const std::string common = "common lineHeight=10 base=8\npage id=0 file=\"p.png\"\n";
  const std::string glyph = "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n";
  // Pieces shared by many cases keep the rest of the text well formed, so the named defect is what
  // fails. The binary case gives its length, 8, because a plain C string would end at the first
  // zero byte.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"binary", std::string("BMF\3\1\0\0\0", 8)},
      {"xml", "<?xml version=\"1.0\"?><font/>"},
      {"noCommon", "page id=0 file=\"p.png\"\n" + glyph},
      {"noPage", "common lineHeight=10 base=8\n" + glyph},
      {"noChars", common},
      {"zeroLineHeight", "common lineHeight=0 base=8\npage id=0 file=\"p.png\"\n" + glyph},
      {"badNumber", common + "char id=65 x=zero y=0 width=1 height=1\n"},
      {"negativeWidth", common + "char id=65 x=0 y=0 width=-1 height=1\n"},
      {"missingPageOfChar", common + "char id=65 x=0 y=0 width=1 height=1 page=3\n"},
      {"gapInPages", "common lineHeight=10 base=8\npage id=1 file=\"p.png\"\n" + glyph},
      {"pageTwice", common + "page id=0 file=\"q.png\"\n" + glyph},
      {"pageWithoutFile", "common lineHeight=10\npage id=0\n" + glyph},
      {"unclosedQuote", "info face=\"Open\ncommon lineHeight=10\n"},
      {"strayWord", common + glyph + "kerning first=65 second 66 amount=1\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // A fresh capture for each case, so the count of one belongs to that case alone.
    LogCapture log;
    EXPECT_FALSE(BMFont::parse(text, std::string("case-") + name + ".fnt"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(std::string("case-") + name + ".fnt"), std::string::npos) << log.lines[0];
  }
  LogCapture log;
  EXPECT_FALSE(BMFont::loadFile("/nonexistent/ghost.fnt"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("ghost.fnt"), std::string::npos);
}

}  // namespace
