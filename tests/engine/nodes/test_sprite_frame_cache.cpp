/*
 * Feeds hand-written sprite sheets to the shared frame cache and checks what it stores, rejects
 * and lets go. writeSheet wraps a frames dictionary in the metadata a sheet needs and puts a plain
 * picture beside it, so a test supplies only the frames and the format number. One test draws
 * frames from a painted sheet to prove that rotated pictures come out upright. The cache outlives
 * a single test, so the fixture clears it before and after each one.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include "engine/nodes/Sprite.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public qztest::NodesTest {
 protected:
  void SetUp() override {
    NodesTest::SetUp();
    cache().removeSpriteFrames();
  }
  void TearDown() override {
    // The frames are dropped first, while what the base class set up is still there.
    cache().removeSpriteFrames();
    NodesTest::TearDown();
  }
  static SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }

  // A sheet whose texture sits beside it; `frames` is the body of the frames dictionary.
  std::string writeSheet(const std::string& name, const std::string& frames, int format) {
    // Tests rely on the 64 × 32 size of this picture to see that the right texture was loaded.
    if (!folder_.exists("sheet.png")) savePicture("sheet.png", qztest::solidImage(64, 32, qztest::kWhite));
    return writeFile(name, qztest::plist("<dict><key>frames</key><dict>" + frames +
                                         "</dict><key>metadata</key><dict><key>format</key><integer>" +
                                         std::to_string(format) +
                                         "</integer><key>textureFileName</key><string>sheet.png</string></dict></dict>"));
  }
};

struct FormatCase {
  const char* name;
  int format;
  const char* frame;  // the frame's dictionary body
  bool rotated;
};

// The four entries describe the same frame in four notations: rect (2, 4, 10, 6), offset (1, −1)
// and original size 14 × 10, so one set of checks serves them all. Format 0 spells the numbers out
// as separate keys, and its original height of −10 must be read as 10. Formats 2 and 3 also mark
// the frame as rotated, and format 3 adds an alias.
const FormatCase kFormats[] = {
    {"format0", 0,
     "<key>x</key><integer>2</integer><key>y</key><integer>4</integer><key>width</key><integer>10</integer>"
     "<key>height</key><integer>6</integer><key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
     "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-10</integer>",
     false},
    {"format1", 1,
     "<key>frame</key><string>{{2,4},{10,6}}</string><key>offset</key><string>{1,-1}</string>"
     "<key>sourceColorRect</key><string>{{3,1},{10,6}}</string><key>sourceSize</key><string>{14,10}</string>",
     false},
    {"format2", 2,
     "<key>frame</key><string>{{2,4},{10,6}}</string><key>offset</key><string>{1,-1}</string>"
     "<key>rotated</key><true/><key>sourceSize</key><string>{14,10}</string>",
     true},
    {"format3", 3,
     "<key>textureRect</key><string>{{2, 4}, {10, 6}}</string><key>spriteOffset</key><string>{1, -1}</string>"
     "<key>spriteSourceSize</key><string>{14, 10}</string><key>spriteSize</key><string>{10, 6}</string>"
     "<key>textureRotated</key><true/><key>aliases</key><array><string>alias.png</string></array>",
     true},
};

TEST_F(SpriteFrameCacheTest, ReadsEveryTexturePackerFormat) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    // Each sheet uses the name a.png, so without clearing, a frame from the previous format could
    // answer the lookup.
    cache().removeSpriteFrames();
    std::string sheet = writeSheet(std::string(c.name) + ".plist", std::string("<key>a.png</key><dict>") + c.frame + "</dict>", c.format);
    ASSERT_TRUE(cache().addSpriteFramesWithFile(sheet));
    SpriteFrame* frame = cache().spriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(2, 4, 10, 6));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(14, 10));
    EXPECT_EQ(frame->isRotated(), c.rotated);
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(64, 32));
  }
  // The last sheet read, format3, is still cached here. The alias must lead to the very same frame
  // object, not to an equal copy.
  EXPECT_EQ(cache().spriteFrameByName("alias.png"), cache().spriteFrameByName("a.png"));
}

// A 32 × 16 picture in quadrants (red top left, green top right, blue bottom left, white bottom
// right), once as it is at (0, 0) and once turned clockwise at (32, 0).
TEST_F(SpriteFrameCacheTest, FramesShowTheirPicturesRotatedOrNot) {
  auto picture = [](int x, int y) {
    bool top = y < 8, left = x < 16;
    return top ? (left ? qztest::kRed : qztest::kGreen) : (left ? qztest::kBlue : qztest::kWhite);
  };
  savePicture("sheet.png", paint(64, 32, [&](int x, int y) {
                if (x < 32) return y < 16 ? picture(x, y) : qztest::kClear;
                // Column 47 gives row 0 of the picture and column 32 gives row 15, so the red top
                // left corner is found at (47, 0).
                if (x < 48) return picture(y, 15 - (x - 32));  // turned clockwise: column x' shows row 15 − x'
                return qztest::kClear;
              }));
  std::string sheet = writeFile(
      "pictures.plist",
      qztest::plist("<dict><key>frames</key><dict>"
                    "<key>plain</key><dict><key>frame</key><string>{{0,0},{32,16}}</string><key>offset</key>"
                    "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{32,16}</string></dict>"
                    "<key>turned</key><dict><key>frame</key><string>{{32,0},{32,16}}</string><key>offset</key>"
                    "<string>{0,0}</string><key>rotated</key><true/><key>sourceSize</key><string>{32,16}</string></dict>"
                    "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                    "<key>textureFileName</key><string>sheet.png</string></dict></dict>"));
  ASSERT_TRUE(cache().addSpriteFramesWithFile(sheet));
  const Vec2 centres[] = {{100, 100}, {200, 100}};
  const char* names[] = {"plain", "turned"};
  for (int i = 0; i < 2; ++i) {
    Sprite* sprite = Sprite::createWithSpriteFrame(cache().spriteFrameByName(names[i]));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    sprite->setPosition(centres[i]);
    scene()->addChild(sprite);
  }
  Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    int x = static_cast<int>(centres[i].x), y = static_cast<int>(centres[i].y);
    // The sprite is 32 × 16 about its centre, so 8 across and 4 up or down reach the middle of
    // each quadrant.
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x - 8, y + 4), qztest::kRed, 2);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x + 8, y + 4), qztest::kGreen, 2);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x - 8, y - 4), qztest::kBlue, 2);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x + 8, y - 4), qztest::kWhite, 2);
    // The upright picture reaches only 8 above the centre. One drawn in its stored shape, 32 tall,
    // would reach 16 and colour this point.
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x, y + 12), qztest::kClear, 0);
  }
}

TEST_F(SpriteFrameCacheTest, ABrokenSheetAddsNothingAndLogsOneLine) {
  struct Case {
    const char* name;
    std::string text;
  };
  // A frame that is valid by itself goes into each broken sheet, to show that a sheet is taken
  // whole or not at all.
  const std::string good = "<key>good</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
                           "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
  const Case cases[] = {
      {"frame text cut short",
       "<key>bad</key><dict><key>frame</key><string>{{0,0},{4}}</string><key>offset</key><string>{0,0}</string>"
       "<key>sourceSize</key><string>{4,4}</string></dict>"},
      {"frame text with words",
       "<key>bad</key><dict><key>frame</key><string>{{0,0},{4,four}}</string><key>offset</key><string>{0,0}</string>"
       "<key>sourceSize</key><string>{4,4}</string></dict>"},
      {"format 0 missing a number", "<key>bad</key><dict><key>x</key><integer>0</integer></dict>"},
      {"frame that is not a dictionary", "<key>bad</key><string>{{0,0},{4,4}}</string>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sheet = writeSheet("broken.plist", good + c.text, 2);
    qztest::LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile(sheet));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(cache().frameCount(), 0u) << "the good frame of a broken sheet is not kept";
  }
  // Here the fault lies in the file as a whole rather than in one frame: text that does not parse,
  // a root of the wrong type, and a format number outside 0 to 3.
  const std::pair<const char*, std::string> files[] = {
      {"not a property list", "frames = {}"},
      {"root is an array", qztest::plist("<array/>")},
      {"unknown format", qztest::plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                                       "<integer>9</integer></dict></dict>")},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    std::string path = writeFile("odd.plist", text);
    qztest::LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile(path));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // A file that does not exist counts as one more failure: false and a single log line.
  qztest::LogCapture log;
  EXPECT_FALSE(cache().addSpriteFramesWithFile(folder_ / "missing.plist"));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SpriteFrameCacheTest, FramesAreRemovedByNameSheetAndUse) {
  std::string sheet = writeSheet("two.plist",
                                 "<key>a</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
                                 "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>"
                                 "<key>b</key><dict><key>frame</key><string>{{4,0},{4,4}}</string><key>offset</key>"
                                 "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>",
                                 1);
  ASSERT_TRUE(cache().addSpriteFramesWithFile(sheet));
  EXPECT_EQ(cache().frameCount(), 2u);
  cache().removeSpriteFrameByName("a");
  EXPECT_EQ(cache().spriteFrameByName("a"), nullptr);
  // One frame of the sheet has already been removed by name; removing the rest by file must cope
  // with that and leave the cache empty.
  cache().removeSpriteFramesFromFile(sheet);
  EXPECT_EQ(cache().frameCount(), 0u);

  ASSERT_TRUE(cache().addSpriteFramesWithFile(sheet)) << "a removed sheet can be read again";
  // This reference marks b as in use, while nothing in the test holds on to a.
  RefPtr<SpriteFrame> held = cache().spriteFrameByName("b");
  // Frames made during the load may still be held by the autorelease pool. Draining it first
  // leaves a with no holder but the cache, so that it counts as unused.
  AutoreleasePool::instance().drain();
  cache().removeUnusedSpriteFrames();
  EXPECT_EQ(cache().spriteFrameByName("a"), nullptr);
  EXPECT_EQ(cache().spriteFrameByName("b"), held.get());
}

}  // namespace
