/*
 * Checks that Image turns PNG and JPEG bytes into RGBA8 pixels and back, and that it refuses bad
 * input with a null or false result and a log line. Hand-written PNGs and grey JPEGs made through
 * libjpeg give inputs whose expected pixels do not depend on Image's own encoder. Tests pass those
 * bytes, or the output of Image::encode, through decode() and compare what pixelsOf() copies out.
 * Tests that count log lines create their LogCapture before the call under test, since it replaces
 * the engine's one log sink for as long as it lives.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

using engine::Image;
using engine::RefPtr;
using Bytes = std::vector<uint8_t>;

namespace {

// ------------------------------------------------------------------------------ PNG writer
// Built by hand, chunk by chunk, so that every colour type and depth can be produced exactly.

void appendBigEndian(Bytes& out, uint32_t value) {
  // The cast keeps the low eight bits of each shifted value, so 0x01020304 is appended as 01 02 03
  // 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length field counts only the data, while the CRC covers type and data together, which is why
// both are joined in one body first. An empty chunk such as IEND still gets a length of 0 and a
// CRC over its four type letters. The type must have at least four characters.
void appendChunk(Bytes& out, const char* type, const Bytes& data) {
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  appendBigEndian(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Test cases fill this by position, so the order of the fields matters: width, height, colour
// type, depth, rows, palette, transparency.
struct PngSpec {
  int width = 2, height = 2;
  int colorType = 0, bitDepth = 8;
  std::vector<Bytes> rows;  // packed samples, no filter byte
  Bytes palette, transparency;
};

Bytes compress(const Bytes& raw) {
  // compressBound gives the worst-case size. compress2 then overwrites size with the bytes really
  // written, and the resize cuts the unused tail off, which would otherwise end up inside IDAT.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

Bytes pngHeader(int width, int height, int bitDepth, int colorType, bool interlaced) {
  Bytes header;
  appendBigEndian(header, width);
  appendBigEndian(header, height);
  // The two zeros are the compression and filter methods, the only values PNG defines. With the
  // two sizes this makes the 13 bytes that IHDR must have.
  header.insert(header.end(), {static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colorType), 0, 0,
                               static_cast<uint8_t>(interlaced ? 1 : 0)});
  return header;
}

// Nothing checks the spec against itself: rows may be missing or a palette left out, and the
// lengths and CRCs still come out right. The broken-input tests rely on this to reach the checks
// behind the CRC.
Bytes makePng(const PngSpec& spec) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", pngHeader(spec.width, spec.height, spec.bitDepth, spec.colorType, false));
  // PNG requires PLTE before tRNS and both before IDAT, so these steps cannot be swapped.
  if (!spec.palette.empty()) appendChunk(png, "PLTE", spec.palette);
  if (!spec.transparency.empty()) appendChunk(png, "tRNS", spec.transparency);
  Bytes raw;
  for (const Bytes& row : spec.rows) {
    // Filter type 0 means the row is stored as it is, so the samples in the spec are exactly what
    // a decoder sees.
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  appendChunk(png, "IDAT", compress(raw));
  appendChunk(png, "IEND", {});
  return png;
}

// 8-bit RGBA in Adam7 order: seven reduced images, each row with its filter byte.
Bytes makeInterlacedRgbaPng(int width, int height, const Bytes& rgba) {
  // Each entry is first column, first row, column step, row step. The second pass, {4, 0, 8, 8},
  // takes columns 4, 12, 20 and so on of rows 0, 8, 16.
  static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", pngHeader(width, height, 8, 6, true));
  Bytes raw;
  for (const auto& pass : kPasses) {
    // A pass without columns has no rows in the stream, so it must not leave filter bytes behind.
    // At width 1 the passes starting at columns 4, 2 and 1 are skipped. A pass without rows needs
    // no such check, as its loop never runs.
    if (pass[0] >= width) continue;
    for (int y = pass[1]; y < height; y += pass[3]) {
      raw.push_back(0);
      for (int x = pass[0]; x < width; x += pass[2]) {
        raw.insert(raw.end(), rgba.begin() + (y * width + x) * 4, rgba.begin() + (y * width + x) * 4 + 4);
      }
    }
  }
  appendChunk(png, "IDAT", compress(raw));
  appendChunk(png, "IEND", {});
  return png;
}

// ----------------------------------------------------------------------------- JPEG writer
// Image::encode writes colour only; grey JPEGs come from libjpeg directly.
Bytes makeGreyJpeg(int width, int height, const Bytes& grey) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The standard handler ends the process on a fatal libjpeg error, so no error return has to be
  // handled here.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself and may replace it as it grows. The pointer
  // and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults are derived from the input colour space, so that must be set before this call,
  // and the quality after it, or it would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < height; ++y) {
    // libjpeg's row type is not const, but the compressor only reads from it.
    JSAMPROW row = const_cast<JSAMPROW>(grey.data() + y * width);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor does not free the output buffer; it belongs to the caller.
  free(buffer);
  return out;
}

// ----------------------------------------------------------------------------------- helpers

RefPtr<Image> decode(const Bytes& bytes, const std::string& name = "test") {
  Image* image = Image::decodeMemory(bytes.data(), bytes.size(), name);
  RefPtr<Image> held(image);
  // The raw pointer from decodeMemory carries a reference of its own. It is given up only after
  // held has taken one, so that the image survives and the holder ends up as sole owner. Null
  // passes through for the refusal tests.
  if (image) image->release();
  return held;
}

RefPtr<Image> imageWith(int width, int height, const Bytes& rgba) {
  RefPtr<Image> image(Image::create(width, height));
  // The copy is not bounded by the image, so rgba must hold no more than width × height × 4 bytes
  // and the size must be one that create accepts.
  std::copy(rgba.begin(), rgba.end(), image->data());
  return image;
}

// Returns a copy, so the result stays the same when the image is changed later.
Bytes pixelsOf(const Image& image) { return Bytes(image.data(), image.data() + image.byteSize()); }

// A picture with every channel varying, so a swapped channel or row shows.
Bytes gradient(int width, int height) {
  Bytes rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The first column gets 0 and the last 255. The max keeps a picture one pixel wide from
      // dividing by zero, and the next line does the same for height.
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
      p[2] = static_cast<uint8_t>((x + y) * 7);
      // Stays within 0 to 255: the top left pixel is 255, and column 10, row 8 gives 255 - 38 =
      // 217. Alpha therefore varies too, which JPEG cannot keep.
      p[3] = static_cast<uint8_t>(255 - (x * 3 + y) % 256);
    }
  }
  return rgba;
}

// Collects error lines so that tests can check a failure says which file it was.
class LogCapture {
 public:
  LogCapture() {
    // The sink keeps a pointer to this object, so the object must stay where it is until the
    // destructor takes the sink out. Messages are copied into strings. Lines below Warn are
    // dropped, so tests can count exact numbers.
    engine::setLogSink([this](engine::LogLevel level, const char*, const char* message) {
      if (level >= engine::LogLevel::Warn) lines.emplace_back(message);
    });
  }
  // Sets no sink rather than the one before, so captures cannot be nested: the end of an inner one
  // would also silence the outer.
  ~LogCapture() { engine::setLogSink(nullptr); }
  std::vector<std::string> lines;
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = testing::TempDir() + "qz-image-XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays empty,
    // and the destructor then runs no command.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::string command = "rm -rf '" + path_ + "'";
    if (!path_.empty()) std::system(command.c_str());
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// ------------------------------------------------------------------------- decoding PNG types

struct PngCase {
  // Becomes part of the test's name, so googletest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  PngSpec spec;
  Bytes expected;  // 2×2 RGBA, rows top first
};

class PngColourTypes : public testing::TestWithParam<PngCase> {};

TEST_P(PngColourTypes, DecodeToExactRgba8) {
  const PngCase& c = GetParam();
  RefPtr<Image> image = decode(makePng(c.spec));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), c.spec.width);
  EXPECT_EQ(image->height(), c.spec.height);
  EXPECT_FALSE(image->isPremultiplied());
  EXPECT_EQ(pixelsOf(*image), c.expected);
}

// Three bytes per entry, so the valid indices are 0 to 3.
const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};  // red, green, blue, dark

// Small greys are stretched to the full range: two-bit 0xD0 starts with 11 and 01, giving 3 × 85 =
// 255 and 85, and four-bit samples are multiplied by 17. Sixteen-bit 0x1234 gives 18 whether its
// low byte is dropped or it is scaled. For grey and RGB, tRNS names one colour, two bytes per
// sample, that becomes clear; for palettes it lists an alpha per entry, and entries beyond the
// list stay at 255.
INSTANTIATE_TEST_SUITE_P(
    Image, PngColourTypes,
    testing::Values(
        PngCase{"grey1", {2, 2, 0, 1, {{0x80}, {0x40}}, {}, {}},
                {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        PngCase{"grey2", {2, 2, 0, 2, {{0xD0}, {0x80}}, {}, {}},
                {255, 255, 255, 255, 85, 85, 85, 255, 170, 170, 170, 255, 0, 0, 0, 255}},
        PngCase{"grey4", {2, 2, 0, 4, {{0xF1}, {0x8A}}, {}, {}},
                {255, 255, 255, 255, 17, 17, 17, 255, 136, 136, 136, 255, 170, 170, 170, 255}},
        PngCase{"grey8", {2, 2, 0, 8, {{0, 128}, {255, 7}}, {}, {}},
                {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 7, 7, 7, 255}},
        PngCase{"grey16", {2, 2, 0, 16, {{0, 0, 0xFF, 0xFF}, {0x80, 0x80, 0x12, 0x34}}, {}, {}},
                {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 18, 18, 18, 255}},
        PngCase{"grey8Trns", {2, 2, 0, 8, {{0, 128}, {128, 7}}, {}, {0, 128}},
                {0, 0, 0, 255, 128, 128, 128, 0, 128, 128, 128, 0, 7, 7, 7, 255}},
        PngCase{"greyAlpha8", {2, 2, 4, 8, {{10, 20, 30, 40}, {50, 60, 70, 0}}, {}, {}},
                {10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60, 70, 70, 70, 0}},
        PngCase{"greyAlpha16", {2, 2, 4, 16, {{0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}, {0x80, 0x80, 0x80, 0x80, 0, 0, 0, 0}}, {}, {}},
                {255, 255, 255, 0, 0, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0}},
        PngCase{"rgb8", {2, 2, 2, 8, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 250, 251, 252}}, {}, {}},
                {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 250, 251, 252, 255}},
        PngCase{"rgb16", {2, 2, 2, 16, {{0xFF, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0xFF, 0xFF, 0, 0}, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, {}, {}},
                {255, 0, 128, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        PngCase{"rgb8Trns", {2, 2, 2, 8, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 1, 2, 4}}, {}, {0, 1, 0, 2, 0, 3}},
                {1, 2, 3, 0, 4, 5, 6, 255, 1, 2, 3, 0, 1, 2, 4, 255}},
        PngCase{"rgba8", {2, 2, 6, 8, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 0, 255, 254, 253, 255}}, {}, {}},
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 255, 254, 253, 255}},
        PngCase{"rgba16", {2, 2, 6, 16, {{0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x80, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}, {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0}}, {}, {}},
                {255, 0, 0, 128, 0, 255, 0, 255, 18, 18, 18, 18, 0, 0, 0, 0}},
        PngCase{"palette8Trns", {2, 2, 3, 8, {{0, 1}, {2, 3}}, kPalette, {0, 128}},
                {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 255}},
        PngCase{"palette1", {2, 2, 3, 1, {{0x40}, {0x80}}, kPalette, {}},
                {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
        PngCase{"palette2", {2, 2, 3, 2, {{0x10}, {0xB0}}, kPalette, {}},
                {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255}},
        PngCase{"palette4", {2, 2, 3, 4, {{0x32}, {0x10}}, kPalette, {}},
                {9, 8, 7, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(Image, InterlacedPngDecodesLikeTheSamePictureUninterlaced) {
  // At 11 × 9 all seven passes contribute pixels, and neither side is a multiple of eight, so the
  // passes have partial blocks at the edges.
  Bytes rgba = gradient(11, 9);
  RefPtr<Image> image = decode(makeInterlacedRgbaPng(11, 9, rgba));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelsOf(*image), rgba);
}

// ------------------------------------------------------------------------------ round trips

TEST(Image, PngEncodeDecodeKeepsEveryPixelAndAlpha) {
  // Unequal sides make swapped width and height show up.
  Bytes rgba = gradient(37, 23);
  RefPtr<Image> original = imageWith(37, 23, rgba);
  Bytes png = original->encode(Image::Format::PNG);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(Image::formatFromBytes(png.data(), png.size()), Image::Format::PNG);
  RefPtr<Image> decoded = decode(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 37);
  EXPECT_EQ(decoded->height(), 23);
  EXPECT_EQ(pixelsOf(*decoded), rgba);
}

// Lossy, so compared with a tolerance; a swapped channel or flipped row would still be far off.
void expectClose(const Bytes& actual, const Bytes& expected, int tolerance, bool compareAlpha) {
  // A fatal failure leaves only this helper, not the calling test, but it does keep the loop below
  // from reading past the shorter buffer.
  ASSERT_EQ(actual.size(), expected.size());
  int worst = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (i % 4 == 3 && !compareAlpha) continue;
    // Both bytes are promoted to int, so the difference can be negative before abs. Only the
    // largest one is reported.
    worst = std::max(worst, std::abs(actual[i] - expected[i]));
  }
  EXPECT_LE(worst, tolerance);
}

TEST(Image, JpegEncodeDecodeIsCloseAndOpaque) {
  Bytes rgba = gradient(64, 48);
  // The blue of gradient() wraps from 252 to 3 where x + y goes from 36 to 37, and such hard edges
  // would exceed the tolerance.
  for (size_t i = 2; i < rgba.size(); i += 4) rgba[i] = 90;  // smooth, so JPEG stays near
  RefPtr<Image> original = imageWith(64, 48, rgba);
  Bytes jpeg = original->encode(Image::Format::JPEG, 95);
  ASSERT_FALSE(jpeg.empty());
  EXPECT_EQ(Image::formatFromBytes(jpeg.data(), jpeg.size()), Image::Format::JPEG);
  RefPtr<Image> decoded = decode(jpeg);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width(), 64);
  ASSERT_EQ(decoded->height(), 48);
  // Alpha is left out because the source's varies while JPEG stores none; the loop below demands
  // 255 instead.
  expectClose(pixelsOf(*decoded), rgba, 12, false);
  for (size_t i = 3; i < decoded->byteSize(); i += 4) ASSERT_EQ(decoded->data()[i], 255);
}

// What a picture's header says, as the texture cache reads it to size a texture before decoding.
TEST(Image, HeaderSizeOfEveryFormatAndNoneFromBrokenBytes) {
  RefPtr<Image> picture = imageWith(37, 21, gradient(37, 21));
  const Bytes png = picture->encode(Image::Format::PNG);
  const Bytes jpeg = picture->encode(Image::Format::JPEG);
  Bytes jpegWithComment = jpeg;  // a segment before the frame header, as editors write
  // The length 6 counts its own two bytes and the four letters. The segment goes in at offset 2,
  // right behind the start-of-image marker.
  const Bytes comment = {0xFF, 0xFE, 0x00, 0x06, 'h', 'e', 'l', 'o'};
  jpegWithComment.insert(jpegWithComment.begin() + 2, comment.begin(), comment.end());
  Bytes hugePng = png;
  // Offset 16 is the top byte of the width: 8 bytes of signature, 4 of length and 4 of type come
  // before it. The CRC is not renewed.
  hugePng[16] = 0x7F;  // a forged width of two thousand million
  struct Case {
    const char* name;
    Bytes bytes;
    bool read;
  };
  // Twenty bytes of PNG end after the width and before the height, so a reader must check for the
  // whole header and not just its start.
  const Case cases[] = {
      {"png", png, true},
      {"jpeg", jpeg, true},
      {"jpeg with a comment first", jpegWithComment, true},
      {"png cut in its header", Bytes(png.begin(), png.begin() + 20), false},
      {"jpeg cut before its frame", Bytes(jpeg.begin(), jpeg.begin() + 4), false},
      {"absurd png size", hugePng, false},
      {"text", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, false},
      {"empty", Bytes{}, false},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(Image::readSize(c.bytes.data(), c.bytes.size(), width, height), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(width, 37) << c.name;
      EXPECT_EQ(height, 21) << c.name;
    }
  }
}

TEST(Image, OpaqueIsKnownFromPremultiplyingAndFollowsWrites) {
  RefPtr<Image> image = imageWith(2, 1, {10, 20, 30, 255, 40, 50, 60, 255});
  // Asked before the write as well, so an answer remembered from here would be caught by the next
  // check.
  EXPECT_TRUE(image->isOpaque());
  image->data()[7] = 254;  // one pixel no longer opaque
  EXPECT_FALSE(image->isOpaque());
  image->premultiplyAlpha();
  EXPECT_FALSE(image->isOpaque());
  RefPtr<Image> opaque = imageWith(2, 1, {10, 20, 30, 255, 40, 50, 60, 255});
  opaque->premultiplyAlpha();
  EXPECT_TRUE(opaque->isOpaque());
}

TEST(Image, GreyJpegBecomesGreyRgba) {
  Bytes grey(16 * 8);
  // Each row climbs from 0 to 240 in steps of 16, the same in all eight rows.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>((i % 16) * 16);
  RefPtr<Image> decoded = decode(makeGreyJpeg(16, 8, grey));
  ASSERT_TRUE(decoded);
  Bytes expected;
  for (uint8_t v : grey) expected.insert(expected.end(), {v, v, v, 255});
  expectClose(pixelsOf(*decoded), expected, 6, true);
  // The tolerance above would let a slight tint through, so the three channels must also be
  // exactly equal.
  for (size_t i = 0; i < decoded->byteSize(); i += 4) {
    ASSERT_EQ(decoded->data()[i], decoded->data()[i + 1]);
    ASSERT_EQ(decoded->data()[i], decoded->data()[i + 2]);
  }
}

TEST(Image, SaveAndLoadFilesByExtensionWithoutLeavingTemporaries) {
  TempFolder folder;
  Bytes rgba = gradient(20, 10);
  RefPtr<Image> original = imageWith(20, 10, rgba);
  for (const char* name : {"a.png", "b.JPG", "c.jpeg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(original->saveToFile(folder / name));
    // access returns 0 only if the file exists, so a nonzero result means the temporary is gone.
    EXPECT_NE(access((folder / (std::string(name) + ".tmp")).c_str(), F_OK), 0);
    RefPtr<Image> loaded = Image::createFromFile(folder / name);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 20);
    // Only PNG is lossless, so only it is compared pixel by pixel.
    if (std::string(name) == "a.png") {
      EXPECT_EQ(pixelsOf(*loaded), rgba);
    }
  }
  // Saving over an existing picture replaces it.
  RefPtr<Image> small = imageWith(3, 2, gradient(3, 2));
  ASSERT_TRUE(small->saveToFile(folder / "a.png"));
  EXPECT_EQ(RefPtr<Image>(Image::createFromFile(folder / "a.png"))->width(), 3);
  engine::AutoreleasePool::instance().drain();
}

TEST(Image, SaveRefusesUnknownExtensionsAndMissingFolders) {
  TempFolder folder;
  LogCapture log;
  RefPtr<Image> image = imageWith(2, 2, gradient(2, 2));
  EXPECT_FALSE(image->saveToFile(folder / "picture.bmp"));
  EXPECT_FALSE(image->saveToFile(folder / "missing/picture.png"));
  // One line for each refusal: the extension and the folder.
  EXPECT_EQ(log.lines.size(), 2u);
  engine::AutoreleasePool::instance().drain();
}

// -------------------------------------------------------------------------- broken input

TEST(Image, MissingFileGivesNullAndNamesTheFile) {
  LogCapture log;
  EXPECT_EQ(Image::createFromFile("/nonexistent/folder/ghost.png"), nullptr);
  // Fatal on purpose of the next line, which indexes the first entry.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("ghost.png"), std::string::npos);
}

TEST(Image, GarbageGivesNullWithOneLineNamingTheSource) {
  Bytes png = makePng({2, 2, 6, 8, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, {}, {}});
  Bytes badCrc = png;
  // IHDR's CRC takes bytes 29 to 32: 8 of signature, 8 of length and type, 13 of data.
  badCrc[30] ^= 0xFF;  // inside the CRC of IHDR
  Bytes badPaletteIndex = makePng({2, 2, 3, 8, {{0, 1}, {2, 200}}, kPalette, {}});
  Bytes missingPalette = makePng({2, 2, 3, 8, {{0, 1}, {0, 1}}, {}, {}});
  Bytes hugeHeader = makePng({100000, 1, 6, 8, {}, {}, {}});
  // The header promises 8000 × 8000 × 4 = 256,000,000 bytes of pixels, while the data unpacks to
  // one filter byte and one pixel.
  Bytes forgedSize = makePng({8000, 8000, 6, 8, {{1, 2, 3, 4}}, {}, {}});
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"signatureOnly", Bytes(png.begin(), png.begin() + 8)},
      {"badCrc", badCrc},
      {"missingPalette", missingPalette},
      {"hugeHeader", hugeHeader},
      {"forgedSize", forgedSize},
      {"jpegMarkerOnly", {0xFF, 0xD8, 0xFF}},
      {"jpegGarbage", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, 3, 4, 5}},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // A fresh capture for each case, so the count of one line covers that case alone.
    LogCapture log;
    EXPECT_FALSE(decode(bytes, std::string("case-") + name));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(std::string("case-") + name), std::string::npos) << log.lines[0];
  }
  // libpng may draw an out-of-range palette index or refuse it; either way nothing may crash.
  decode(badPaletteIndex);
}

TEST(Image, EveryTruncationOfAValidFileIsRefused) {
  RefPtr<Image> source = imageWith(16, 16, gradient(16, 16));
  for (Image::Format format : {Image::Format::PNG, Image::Format::JPEG}) {
    Bytes whole = source->encode(format);
    ASSERT_FALSE(whole.empty());
    LogCapture log;
    // Covers prefixes from zero bytes up to one byte short. libjpeg by itself only warns when data
    // ends early and carries on, so the JPEG half passes only while the decoder treats that as
    // failure.
    for (size_t length = 0; length < whole.size(); ++length) {
      ASSERT_FALSE(decode(Bytes(whole.begin(), whole.begin() + length))) << "length " << length;
    }
    EXPECT_EQ(log.lines.size(), whole.size());
  }
}

TEST(Image, CreateRefusesEmptyAndAbsurdSizes) {
  LogCapture log;
  EXPECT_EQ(Image::create(0, 5), nullptr);
  EXPECT_EQ(Image::create(5, -1), nullptr);
  EXPECT_EQ(Image::create(Image::kMaxDimension + 1, 1), nullptr);
  RefPtr<Image> blank = Image::create(3, 2);
  ASSERT_TRUE(blank);
  // 3 × 2 pixels of four bytes, all clear black.
  EXPECT_EQ(pixelsOf(*blank), Bytes(24, 0));
  engine::AutoreleasePool::instance().drain();
}

// ------------------------------------------------------------------------------ pixel work

TEST(Image, PremultiplyRoundsAndLeavesOpaqueAndClearPixelsExact) {
  RefPtr<Image> image = imageWith(4, 1, {200, 100, 50, 255, 200, 100, 50, 0, 255, 100, 1, 128, 77, 3, 254, 1});
  image->premultiplyAlpha();
  EXPECT_TRUE(image->isPremultiplied());
  // Rounded to nearest: at alpha 128, 100 becomes 50.2 and so 50, and 1 becomes 0.502 and so 1. At
  // alpha 1, 77 and 3 fall to 0 while 254 becomes 1.
  EXPECT_EQ(pixelsOf(*image), (Bytes{200, 100, 50, 255, 0, 0, 0, 0, 128, 50, 1, 128, 0, 0, 1, 1}));
  image->premultiplyAlpha();  // already premultiplied: unchanged
  // Multiplying a second time would have given 64.
  EXPECT_EQ(image->data()[8], 128);
  image->unpremultiplyAlpha();
  EXPECT_FALSE(image->isPremultiplied());
  // What rounding lost stays lost: 1 × 255 / 128 comes back as 2, and a clear pixel stays black.
  EXPECT_EQ(pixelsOf(*image), (Bytes{200, 100, 50, 255, 0, 0, 0, 0, 255, 100, 2, 128, 0, 0, 255, 1}));
}

TEST(Image, UnpremultiplyUndoesPremultiplyWithinTheQuantisationStep) {
  RefPtr<Image> image(Image::create(256, 256));
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      // Row is alpha and column is colour, so each possible pair occurs exactly once.
      uint8_t* p = image->data() + (a * 256 + c) * 4;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(c);
      p[3] = static_cast<uint8_t>(a);
    }
  }
  image->premultiplyAlpha();
  image->unpremultiplyAlpha();
  // Alpha 0 is left out, as it wipes the colour and nothing can bring it back.
  for (int a = 1; a < 256; ++a) {
    // Stored colours are 255 / a apart once restored, so the error is up to half of that, plus
    // half for the final rounding. Alpha 51 allows 3, alpha 1 allows 128.
    double step = 255.0 / a / 2 + 0.5;
    for (int c = 0; c < 256; ++c) {
      int back = image->data()[(a * 256 + c) * 4];
      if (a == 255) {
        ASSERT_EQ(back, c);
      }
      ASSERT_LE(std::abs(back - c), step) << "colour " << c << " alpha " << a;
    }
  }
  engine::AutoreleasePool::instance().drain();
}

TEST(Image, FlipVerticallySwapsRowsAndKeepsTheMiddleRow) {
  RefPtr<Image> image = imageWith(2, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6});
  image->flipVertically();
  EXPECT_EQ(pixelsOf(*image), (Bytes{5, 5, 5, 5, 6, 6, 6, 6, 3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2}));
  engine::AutoreleasePool::instance().drain();
}

TEST(Image, FormatFromPathAndBytes) {
  // Only a dot in the last path component counts, whatever the folders are called, and letter case
  // is ignored.
  const std::pair<const char*, Image::Format> paths[] = {
      {"a.png", Image::Format::PNG},   {"dir.v2/A.PNG", Image::Format::PNG}, {"b.jpg", Image::Format::JPEG},
      {"c.JpEg", Image::Format::JPEG}, {"d.gif", Image::Format::Unknown},   {"dir.png/file", Image::Format::Unknown},
      {"noext", Image::Format::Unknown},
  };
  for (const auto& [path, format] : paths) EXPECT_EQ(Image::formatFromPath(path), format) << path;
  EXPECT_EQ(Image::formatFromBytes(nullptr, 0), Image::Format::Unknown);
}

}  // namespace
