// QXGraphics: pixel reads and writes by (x, y) on small images, and undoing premultiplied alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "game/framework/QXGraphics.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

engine::RefPtr<engine::Image> blank(int width, int height) { return engine::Image::create(width, height); }

TEST(QXGraphicsTest, APixelIsFourBytesAtXPlusYTimesWidthFromTheTop) {
  engine::RefPtr<engine::Image> image = blank(3, 2);
  QXGraphics::setImagePointColor(image, 2, 1, 0x80402010u);
  // The offset is (2 + 1 * 3) * 4 = 20, the start of the last pixel in an image of 24 bytes. The
  // loop below therefore covers everything before the written pixel, and it relies on a new image
  // being zeroed.
  const uint8_t* p = image->data() + (2 + 1 * 3) * 4;
  EXPECT_EQ(p[0], 0x10);  // R in the lowest byte
  EXPECT_EQ(p[1], 0x20);
  EXPECT_EQ(p[2], 0x40);
  EXPECT_EQ(p[3], 0x80);
  for (size_t i = 0; i < (2 + 1 * 3) * 4; ++i) ASSERT_EQ(image->data()[i], 0) << "byte " << i;

  EXPECT_EQ(QXGraphics::getImagePointColor(image, 2, 1), 0x80402010u);
  uint8_t out[4];
  QXGraphics::getImagePointColor(image, 2, 1, out);
  EXPECT_EQ(out[0], 0x10);
  EXPECT_EQ(out[3], 0x80);
  EXPECT_EQ(QXGraphics::getImagePointColor(image, 1, 1), 0u);
}

TEST(QXGraphicsTest, PointsOutsideTheImageReadZeroAndWriteNothing) {
  engine::RefPtr<engine::Image> image = qztest::solidImage(2, 2, {9, 9, 9, 9});
  qztest::LogCapture log;
  // Each point misses the 2 × 2 image by one on one side. (2, 0) gives the flat index 2 + 0 * 2 =
  // 2, which still lies in the buffer as pixel (0, 1), so a check of the offset alone would not
  // catch it.
  for (auto [x, y] : {std::pair{2, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_EQ(QXGraphics::getImagePointColor(image, x, y), 0u);
    QXGraphics::setImagePointColor(image, x, y, 0xFFFFFFFFu);
  }
  for (size_t i = 0; i < image->byteSize(); ++i) ASSERT_EQ(image->data()[i], 9);
  EXPECT_EQ(QXGraphics::getImagePointColor(nullptr, 0, 0), 0u);
  QXGraphics::unblendAlpha(nullptr);
  EXPECT_FALSE(log.lines.empty());
}

// A picture read back from a canvas has its rows from the top; a node's point counts y from the
// bottom: y in [0, 1) is the last row, y in [height - 1, height) the first.
TEST(QXGraphicsTest, APointFromTheBottomReadsTheRowItLiesIn) {
  engine::RefPtr<engine::Image> image = blank(2, 3);
  for (int row = 0; row < 3; ++row) QXGraphics::setImagePointColor(image, 1, row, 0xFF000000u | (row + 1));
  struct Case {
    float x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {1.5f, 0.0f, 0xFF000003u},  {1.0f, 0.99f, 0xFF000003u}, {1.2f, 1.0f, 0xFF000002u},
      {1.9f, 2.99f, 0xFF000001u}, {0.5f, 1.5f, 0u},            {1.5f, 3.0f, 0u},
      {2.0f, 1.0f, 0u},           {-0.5f, 1.0f, 0u},          {1.0f, -0.01f, 0u},
      {1.0f, 1e30f, 0u},          {1.0f, std::nanf(""), 0u},
  };
  qztest::LogCapture log;
  for (const Case& c : cases)
    EXPECT_EQ(QXGraphics::getImagePointColorFromBottom(image, c.x, c.y), c.colour) << c.x << ", " << c.y;
  EXPECT_EQ(QXGraphics::getImagePointColorFromBottom(nullptr, 0, 0), 0u);
  EXPECT_TRUE(log.lines.empty());
}

TEST(QXGraphicsTest, UnblendDividesEachChannelByItsAlpha) {
  struct Case {
    uint32_t premultiplied, straight;  // R lowest
  };
  // The straight values are channel * 255 / alpha, truncated and capped at 255: 64 * 255 / 128 =
  // 127.5 becomes 127, and 200 * 255 / 100 = 510 becomes 255. Alpha 0 has no quotient, so its
  // colour is expected to become 0.
  const Case cases[] = {
      {0x80004080u, 0x80007FFFu},  // a = 128: 128 → 255, 64 → 127 (truncated), 0 stays
      {0xFFC86401u, 0xFFC86401u},  // opaque: unchanged
      {0x03010101u, 0x03555555u},  // a = 3: 1 → 85
      {0x00302010u, 0x00000000u},  // clear: black
      {0x646400C8u, 0x64FF00FFu},  // a channel above its alpha saturates
  };
  engine::RefPtr<engine::Image> image = blank(static_cast<int>(std::size(cases)), 1);
  for (int x = 0; x < image->width(); ++x) QXGraphics::setImagePointColor(image, x, 0, cases[x].premultiplied);
  // The pixels were written as raw values, so the flag is set by hand to match them. unblendAlpha
  // is expected to clear it.
  image->setPremultiplied(true);
  QXGraphics::unblendAlpha(image);
  EXPECT_FALSE(image->isPremultiplied());
  for (int x = 0; x < image->width(); ++x)
    EXPECT_EQ(QXGraphics::getImagePointColor(image, x, 0), cases[x].straight) << std::hex << cases[x].premultiplied;
}

}  // namespace
