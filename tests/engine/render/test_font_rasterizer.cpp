/*
 * Renders short strings to pictures and judges them by where their pixels fall, without stored
 * reference pictures. A test builds a layout with layoutOf, sends it through the fixture's
 * rasterizer, and measures the result with inkOf; refusals show up as a null RefPtr and as the
 * warnings that LogCapture gathers. FontFiles replaces the single resource root with a list that
 * has a scratch folder in it, to exercise font lookup and a font file that can't be read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"

using engine::FontRasterizer;
using engine::Image;
using engine::RefPtr;
using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextVAlignment;

namespace {

// The bounds start inverted, so the first inked pixel replaces both ends. Without ink the centres
// are numbers with no meaning, so check any() first. Both ends are inclusive: ink in columns 140
// to 159 has its centre at 149.5.
struct Ink {
  int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
  int pixels = 0;
  uint8_t strongest = 0;
  bool any() const { return pixels > 0; }
  float centreX() const { return (minX + maxX) / 2.0f; }
  float centreY() const { return (minY + maxY) / 2.0f; }
};

// Where the glyphs drew, rows top first as the image holds them.
Ink inkOf(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Four bytes a pixel with alpha last: in a picture 300 wide, column 2 of row 1 reads byte
      // (300 + 2) * 4 + 3 = 1211.
      uint8_t alpha = image.data()[(static_cast<size_t>(y) * image.width() + x) * 4 + 3];
      // Faint antialiased edges are left out, so they can't widen the bounds.
      if (alpha < 32) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ++ink.pixels;
      ink.strongest = std::max(ink.strongest, alpha);
    }
  }
  return ink;
}

// A width or height of 0 leaves that side to the text, so a bare font size gives a picture as
// large as its text.
TextLayout layoutOf(float size, float width = 0, float height = 0, TextHAlignment h = TextHAlignment::Left,
                    TextVAlignment v = TextVAlignment::Top) {
  TextLayout layout;
  layout.fontSize = size;
  layout.dimensions = engine::Size(width, height);
  layout.hAlignment = h;
  layout.vAlignment = v;
  return layout;
}

// The sink captures this object's address, so the destructor has to take it down before the lines
// are destroyed. It installs nullptr, not an earlier sink, so captures don't nest. Messages below
// Warn are dropped.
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

// The shipped font, from the built resources.
class FontRasterizerTest : public testing::Test {
 protected:
  void SetUp() override { rasterizer_.setResourceRoots({QZ_RES_DIR}); }
  // Empties the autorelease pool so that objects from one test don't pile up into the next.
  void TearDown() override { engine::AutoreleasePool::instance().drain(); }

  RefPtr<Image> render(const std::string& text, const TextLayout& layout, const std::string& font = "Arial") {
    return RefPtr<Image>(rasterizer_.render(text, font, layout));
  }

  FontRasterizer rasterizer_;
};

TEST_F(FontRasterizerTest, DrawsPremultipliedWhiteGlyphs) {
  RefPtr<Image> image = render("Hello", layoutOf(32));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->isPremultiplied());
  EXPECT_GT(image->width(), 50);
  EXPECT_GE(image->height(), 32);
  Ink ink = inkOf(*image);
  EXPECT_GT(ink.pixels, 100);
  EXPECT_GT(ink.strongest, 200);
  // White premultiplied by its coverage a is (a, a, a, a), so the colour bytes must equal alpha;
  // blank pixels pass as four zeros.
  for (size_t i = 0; i < image->byteSize(); i += 4) {
    const uint8_t* p = image->data() + i;
    ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << "pixel " << i / 4;
  }
}

TEST_F(FontRasterizerTest, LargerSizesMakeTallerAndWiderText) {
  RefPtr<Image> small = render("Puppy", layoutOf(16));
  RefPtr<Image> large = render("Puppy", layoutOf(48));
  ASSERT_TRUE(small && large);
  // The font size triples, but only a doubling is asked for, which leaves room for rounding and
  // spacing.
  EXPECT_GT(large->height(), small->height() * 2);
  EXPECT_GT(large->width(), small->width() * 2);
}

TEST_F(FontRasterizerTest, HorizontalAlignmentMovesInkAcrossTheBox) {
  Ink left = inkOf(*render("Hi", layoutOf(24, 300, 40, TextHAlignment::Left)));
  Ink centre = inkOf(*render("Hi", layoutOf(24, 300, 40, TextHAlignment::Center)));
  Ink right = inkOf(*render("Hi", layoutOf(24, 300, 40, TextHAlignment::Right)));
  ASSERT_TRUE(left.any() && centre.any() && right.any());
  EXPECT_LT(left.minX, 10);
  // The middle of the 300 wide box is 150; the slack covers the uneven space that glyphs carry on
  // their sides.
  EXPECT_NEAR(centre.centreX(), 150, 6);
  EXPECT_GT(right.maxX, 285);
  // Equal ink widths show that alignment shifts the text and doesn't rescale it.
  EXPECT_EQ(left.maxX - left.minX, right.maxX - right.minX);
}

TEST_F(FontRasterizerTest, VerticalAlignmentMovesInkDownTheBox) {
  RefPtr<Image> top = render("Hi", layoutOf(24, 100, 200, TextHAlignment::Left, TextVAlignment::Top));
  RefPtr<Image> centre = render("Hi", layoutOf(24, 100, 200, TextHAlignment::Left, TextVAlignment::Center));
  RefPtr<Image> bottom = render("Hi", layoutOf(24, 100, 200, TextHAlignment::Left, TextVAlignment::Bottom));
  ASSERT_TRUE(top && centre && bottom);
  EXPECT_EQ(top->width(), 100);
  EXPECT_EQ(top->height(), 200);
  Ink t = inkOf(*top), c = inkOf(*centre), b = inkOf(*bottom);
  // In a box 200 high, top text must stay in the first 40 rows and bottom text in the last 40,
  // with centred text around row 100.
  EXPECT_LT(t.maxY, 40);
  EXPECT_NEAR(c.centreY(), 100, 12);
  EXPECT_GT(b.minY, 160);
}

TEST_F(FontRasterizerTest, NewlinesStackLines) {
  RefPtr<Image> one = render("Ab", layoutOf(20));
  RefPtr<Image> three = render("Ab\n\nAb", layoutOf(20));
  ASSERT_TRUE(one && three);
  // Two newlines in a row make an empty middle line that still takes a full line's height, while
  // the widest line alone sets the width.
  EXPECT_EQ(three->height(), one->height() * 3);
  EXPECT_EQ(three->width(), one->width());
  Ink ink = inkOf(*three);
  EXPECT_LT(ink.minY, one->height());
  EXPECT_GE(ink.maxY, one->height() * 2);
}

TEST_F(FontRasterizerTest, WidthWrapsBetweenWordsAndInsideLongWords) {
  RefPtr<Image> single = render("one two three four", layoutOf(20));
  RefPtr<Image> wrapped = render("one two three four", layoutOf(20, 80));
  ASSERT_TRUE(single && wrapped);
  // Without this the text would fit in 80 anyway and the wrapping checks would prove nothing.
  ASSERT_GT(single->width(), 80);
  EXPECT_EQ(wrapped->width(), 80);
  EXPECT_GE(wrapped->height(), single->height() * 3);
  EXPECT_LE(inkOf(*wrapped).maxX, 80);

  // There is no space to break at, so the word itself has to be split to stay within 40.
  RefPtr<Image> longWord = render("WWWWWWWWWWWW", layoutOf(20, 40));
  ASSERT_TRUE(longWord);
  EXPECT_GE(longWord->height(), single->height() * 4);
  EXPECT_LT(inkOf(*longWord).maxX, 40);
}

TEST_F(FontRasterizerTest, EmptyTextHasNoPictureUnlessTheBoxHasASize) {
  EXPECT_FALSE(render("", layoutOf(20)));
  EXPECT_FALSE(render("   \n", layoutOf(20)));
  // A box with both sides set gives a fully transparent picture even though there is nothing to
  // draw.
  RefPtr<Image> blank = render("", layoutOf(20, 30, 10));
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width(), 30);
  EXPECT_FALSE(inkOf(*blank).any());
}

TEST_F(FontRasterizerTest, BrokenUtf8AndOddSizesDoNotCrash) {
  LogCapture log;
  // Mixes a byte that UTF-8 doesn't allow, a lead byte with no continuation, a three-byte sequence
  // cut after two, and one complete four-byte sequence. A picture must still come back.
  EXPECT_TRUE(render("ok \xFF\xC3 \xE2\x82 end \xF0\x9F\x90\xB6", layoutOf(20)));
  EXPECT_FALSE(render("Hi", layoutOf(0)));
  EXPECT_FALSE(render("Hi", layoutOf(-5)));
  EXPECT_FALSE(render("Hi", layoutOf(NAN)));
  // An area past any picture's size, from a broken layout: refused before any int conversion.
  EXPECT_FALSE(render("Hi", layoutOf(20, 1e30f, 20)));
  EXPECT_FALSE(render("Hi", layoutOf(20, 20, INFINITY)));
  // Three bad font sizes and two impossible areas make five refusals; the broken UTF-8 above adds
  // no warning.
  EXPECT_EQ(log.lines.size(), 5u);
  // NaN and negative areas mean no area: the text's own size.
  EXPECT_TRUE(render("Hi", layoutOf(20, NAN, -1)));
}

class FontFiles : public FontRasterizerTest {
 protected:
  // Sets the roots itself and doesn't call the base SetUp. mkdtemp overwrites the X's in place, so
  // root_ can be taken from the pattern only afterwards. The first root doesn't exist, which makes
  // the lookup step past it, and the shipped resources come last so the default font can still be
  // found.
  void SetUp() override {
    std::string pattern = testing::TempDir() + "qz-font-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf", root_ + "/fancy.ttf");
    std::ofstream(root_ + "/broken.ttf") << "not a font";
    rasterizer_.setResourceRoots({root_ + "/missing", root_, QZ_RES_DIR});
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    FontRasterizerTest::TearDown();
  }
  std::string root_;
};

TEST_F(FontFiles, NamesResolveToPathsRootsOrTheDefault) {
  LogCapture log;
  const std::string kDefault = std::string(QZ_RES_DIR) + "/" + FontRasterizer::kDefaultFont;
  // Plain family names and the empty name fall back to the default font without a warning, which
  // the empty log below confirms.
  EXPECT_EQ(rasterizer_.resolveFontFile("Arial"), kDefault);
  EXPECT_EQ(rasterizer_.resolveFontFile("Marker Felt"), kDefault);
  EXPECT_EQ(rasterizer_.resolveFontFile(""), kDefault);
  EXPECT_EQ(rasterizer_.resolveFontFile("fancy.ttf"), root_ + "/fancy.ttf");
  EXPECT_EQ(rasterizer_.resolveFontFile(root_ + "/fancy.ttf"), root_ + "/fancy.ttf");
  EXPECT_TRUE(log.lines.empty());
  // A name with a font file's extension that is in none of the roots also gets the default, but
  // with a warning.
  EXPECT_EQ(rasterizer_.resolveFontFile("nothere.ttf"), kDefault);
  EXPECT_EQ(rasterizer_.resolveFontFile("nothere.ttf"), kDefault);
  EXPECT_EQ(log.lines.size(), 1u);  // once per name
}

TEST_F(FontFiles, AnotherFontDrawsDifferently) {
  RefPtr<Image> sans = render("Wag", layoutOf(30), "Arial");
  RefPtr<Image> serif = render("Wag", layoutOf(30), "fancy.ttf");
  ASSERT_TRUE(sans && serif);
  // The sizes are compared first, so the byte comparison runs only on pictures of equal size and
  // can't read past the second.
  bool same = sans->width() == serif->width() && sans->height() == serif->height() &&
              std::equal(sans->data(), sans->data() + sans->byteSize(), serif->data());
  EXPECT_FALSE(same);
}

TEST_F(FontFiles, AFileThatIsNotAFontGivesNullAndOneLine) {
  LogCapture log;
  // The file exists, so the lookup succeeds and loading it is what fails. The result is null, not
  // text in the default font, and a second try adds no further line.
  EXPECT_FALSE(render("Hi", layoutOf(20), "broken.ttf"));
  EXPECT_FALSE(render("Hi", layoutOf(20), "broken.ttf"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("broken.ttf"), std::string::npos);
}

}  // namespace
