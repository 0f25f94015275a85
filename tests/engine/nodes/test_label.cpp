/*
 * Draws labels into the headless frame and judges them by the pixels they leave. Tests of Label
 * reduce a frame to the box around its ink and compare that with the label's own geometry, or
 * count how often the text was rendered. Tests of LabelBMFont first write a two-page bitmap font
 * into the scratch folder, then check layout, batching and tint at single pixels worked out from
 * the font's numbers. The frame is 1024 × 768, the design size, so one design point is one pixel.
 */
#include "engine/nodes/Label.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/render/FontRasterizer.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

// Labels draw with the shipped font, from the built resources.
class LabelTest : public qztest::NodesTest {
 protected:
  void SetUp() override {
    qztest::NodesTest::SetUp();
    FontRasterizer::shared().setResourceRoots({QZ_RES_DIR});
  }
};

// Where a label left ink in the frame: the box around every pixel with coverage.
struct Ink {
  int pixels = 0;
  // The extremes start outside the frame, so the first inked pixel sets all four. With no ink they
  // stay crossed and onlyRed stays true, so a test must check pixels before trusting the rest.
  int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
  bool onlyRed = true;
};

Ink inkIn(const Image* frame) {
  Ink ink;
  for (int y = 0; y < frame->height(); ++y)
    for (int x = 0; x < frame->width(); ++x) {
      // pixelAt counts y up from the bottom, so the box can be compared directly with node
      // coordinates.
      Color4B p = qztest::pixelAt(frame, x, y);
      if (p.a == 0) continue;
      ++ink.pixels;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      // The frame holds premultiplied colour: red at coverage a reads (a, 0, 0, a). Asking for p.r
      // == p.a therefore accepts the soft edges of letters as well as their solid insides.
      ink.onlyRed = ink.onlyRed && p.g == 0 && p.b == 0 && p.r == p.a;
    }
  return ink;
}

TEST_F(LabelTest, DrawsItsTextInItsColourWithinItsBox) {
  Label* label = Label::create("Hello", "Arial", 32);
  ASSERT_NE(label, nullptr);
  label->setColor({255, 0, 0});
  label->setPosition({300, 300});
  scene()->addChild(label);
  Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  Ink ink = inkIn(frame);
  EXPECT_GT(ink.pixels, 100);
  EXPECT_TRUE(ink.onlyRed);
  Rect box = label->boundingBox();
  EXPECT_GT(box.size.width, 50);
  // One pixel of slack on each side allows for box edges that fall between pixels.
  EXPECT_GE(ink.minX, box.getMinX() - 1);
  EXPECT_LE(ink.maxX, box.getMaxX() + 1);
  EXPECT_GE(ink.minY, box.getMinY() - 1);
  EXPECT_LE(ink.maxY, box.getMaxY() + 1);
}

TEST_F(LabelTest, DrawsTheTextAgainOnlyWhenSomethingChanged) {
  Label* label = Label::create("Hello", "Arial", 20);
  ASSERT_NE(label, nullptr);
  // create has already rendered the text once, so the count starts at 1.
  EXPECT_EQ(label->getRenderCount(), 1u);
  float wide = label->getContentSize().width;
  // Each setter is given the value the label already holds, and none of them may cost another
  // render.
  label->setString("Hello");
  label->setFontSize(20);
  label->setFontName("Arial");
  label->setHorizontalAlignment(TextHAlignment::Left);
  EXPECT_EQ(label->getRenderCount(), 1u);
  Texture2D* texture = label->getTexture();
  label->setString("Hi");
  EXPECT_EQ(label->getRenderCount(), 2u);
  EXPECT_LT(label->getContentSize().width, wide);
  EXPECT_EQ(label->getTexture(), texture) << "the label refills its own texture";
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  EXPECT_PIXEL_NEAR(framePixel(0, 0), qztest::kClear, 0);
}

TEST_F(LabelTest, AlignsTextInsideItsDimensions) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    bool left, top;  // which half of the box the ink lies in
  };
  const Case cases[] = {
      {TextHAlignment::Left, TextVAlignment::Top, true, true},
      {TextHAlignment::Right, TextVAlignment::Bottom, false, false},
      {TextHAlignment::Right, TextVAlignment::Top, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
    scene()->removeAllChildren();
    Label* label = Label::create("Hi", "Arial", 24, {400, 200}, c.h, c.v);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(400, 200));
    // With its corner as anchor the label covers 100..500 across and 100..300 up, so 300 and 200
    // are the middle lines the checks below use.
    label->setAnchorPoint({0, 0});
    label->setPosition({100, 100});
    scene()->addChild(label);
    Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    Ink ink = inkIn(frame);
    // Must hold before the box is read: an empty one has maxX = -1 and would pass for ink on the
    // left.
    ASSERT_GT(ink.pixels, 0);
    // Each pair of checks keeps the ink wholly in one half. Left text needs maxX < 300 and also
    // fails minX > 300; text straddling the middle would fail one of the two.
    EXPECT_EQ(ink.maxX < 300, c.left);
    EXPECT_EQ(ink.minX > 300, !c.left);
    EXPECT_EQ(ink.minY > 200, c.top);
    EXPECT_EQ(ink.maxY < 200, !c.top);
  }
}

class LabelBMFontTest : public qztest::NodesTest {
 protected:
  void TearDown() override {
    // Cached fonts go while the harness still stands; the base then takes it down and empties the
    // texture cache.
    LabelBMFont::purgeCachedFonts();
    NodesTest::TearDown();
  }
  // 'A' white on page 0, 'B' green on page 1, both 10 × 20 advancing 12; a space of 6; A then
  // B kerned by −2; lines 24 high.
  std::string writeFont() {
    // Each page is clear but for a 10 × 20 block in its top left corner, the spot both letters'
    // char lines name with x=0 y=0. The two colours tell which page a glyph was taken from.
    savePicture("page.png", paint(64, 32, [](int x, int y) { return x < 10 && y < 20 ? qztest::kWhite : qztest::kClear; }));
    savePicture("page2.png", paint(64, 32, [](int x, int y) { return x < 10 && y < 20 ? qztest::kGreen : qztest::kClear; }));
    return writeFile("font.fnt",
                     "info face=\"T\" size=20\n"
                     "common lineHeight=24 base=20 scaleW=64 scaleH=32 pages=2\n"
                     "page id=0 file=\"page.png\"\npage id=1 file=\"page2.png\"\nchars count=3\n"
                     "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0\n"
                     "char id=66 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=1\n"
                     "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
                     "kernings count=1\nkerning first=65 second=66 amount=-2\n");
  }
};

TEST_F(LabelBMFontTest, SetsGlyphsFromTheFontPagesWithKerningAndAlignment) {
  LabelBMFont* label = LabelBMFont::create("AB A\nAA?", writeFont());
  ASSERT_NE(label, nullptr);
  // The first line is the wider: 12 for A, 12 - 2 for B after it, 6 for the space and 12 for A
  // make 40. Two lines of 24 make 48.
  EXPECT_EQ(label->getContentSize(), Size(40, 48));
  EXPECT_EQ(label->getGlyphCount(), 5u) << "the space shows nothing and '?' is not in the font";
  label->setPosition({300, 300});  // centred: its space starts at (280, 276)
  scene()->addChild(label);
  Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(stats().drawCalls, 2u) << "one batch per page";
  // The first line spans y 300..324. With offsets 1 and 2, A covers x 281..291 and y 302..322, so
  // (286, 312) is its middle. B starts at pen 10 and covers 291..301.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 286, 312), qztest::kWhite, 1);  // A
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 296, 312), qztest::kGreen, 1);  // B, kerned 2 closer
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 305, 312), qztest::kClear, 0);  // the space
  // Set left, the second line's glyphs cover 281..291 and 293..303, so 306 lies just past them.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 306, 288), qztest::kClear, 0);  // second line, left

  label->setAlignment(LabelBMFont::Alignment::Center);
  // The second line is 24 wide, so centring moves it by (40 - 24) / 2 = 8. Its second A then
  // covers 301..311, and the pixel that was clear turns white.
  EXPECT_PIXEL_NEAR(framePixel(306, 288), qztest::kWhite, 1);
  label->setColor({255, 0, 0});
  label->setOpacity(128);
  EXPECT_PIXEL_NEAR(framePixel(286, 312), Color4B(128, 0, 0, 128), 2);
}

TEST_F(LabelBMFontTest, AFontThatCannotBeReadGivesNullAndOneLogLine) {
  std::string font = writeFont();
  struct Case {
    const char* name;
    std::string path;
  };
  // Only the second page's name changes, nine characters of it, so the first page can still be
  // found and the font must fail as a whole.
  folder_.write("nopage.fnt", folder_.read("font.fnt").replace(folder_.read("font.fnt").find("page2.png"), 9, "gone.png"));
  folder_.write("garbage.fnt", "this is not a font");
  const Case cases[] = {
      {"missing file", folder_ / "missing.fnt"},
      {"missing page", folder_ / "nopage.fnt"},
      {"garbage", folder_ / "garbage.fnt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case starts with no lines and forgets which files were reported
    // before, so the count of 1 belongs to this case alone.
    qztest::LogCapture log;
    EXPECT_EQ(LabelBMFont::create("A", c.path), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  LabelBMFont* label = LabelBMFont::create("A", font);
  ASSERT_NE(label, nullptr);
  // A failed change must leave the label with the font it had.
  EXPECT_FALSE(label->setFntFile(folder_ / "missing.fnt"));
  EXPECT_EQ(label->getFntFile(), font);
}

}  // namespace
