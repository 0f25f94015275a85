/*
 * Decodes PNG and JPEG bytes into 8-bit RGBA images, encodes them back, and converts pixels in
 * place. Decoding picks the codec from the leading bytes, lets it fill a temporary Pixels, and
 * moves the buffer into an Image once the whole decode has succeeded; encoding builds row pointers
 * into the image and collects the result in a vector. Both libraries report errors by jumping out,
 * so each codec is split into small functions that call setjmp, while the functions around them
 * own the buffers and free the library state.
 */
#include "engine/render/Image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image";
constexpr size_t kErrorLength = 200;

// The decoders fill this; Image turns it into an object once everything went well.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::vector<uint8_t*> rows;

  // The rows are computed after the resize, which may move the buffer they point into. For 3x2
  // pixels it holds 24 bytes, with rows at offsets 0 and 12.
  void allocate(int w, int h) {
    width = w;
    height = h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (int y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
  }
};

bool validSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= Image::kMaxDimension && height <= Image::kMaxDimension;
}

// ---------------------------------------------------------------------------------------- PNG
// libpng reports errors by longjmp. Every function that calls setjmp below keeps only trivially
// destructible locals, since a longjmp past a destructor is undefined behaviour in C++.

struct PngContext {
  const uint8_t* input = nullptr;
  size_t inputSize = 0;
  size_t offset = 0;
  std::vector<uint8_t>* output = nullptr;
  char error[kErrorLength] = "";
};

// The context travels as libpng's error pointer, and the read and write callbacks fetch it from
// there too, which is why their own pointer is set to null.
PngContext& pngContext(png_structp png) { return *static_cast<PngContext*>(png_get_error_ptr(png)); }

// Must not return, since libpng relies on png_error not coming back. The message is copied first,
// into the context in decodePng's or encodePng's frame, where it survives the jump.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  std::snprintf(pngContext(png).error, kErrorLength, "%s", message);
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t count) {
  PngContext& context = pngContext(png);
  // Compares with what is left instead of adding to offset, which could overflow. png_error jumps
  // away, so the copy is not reached.
  if (count > context.inputSize - context.offset) png_error(png, "truncated file");
  std::memcpy(out, context.input + context.offset, count);
  context.offset += count;
}

void pngWrite(png_structp png, png_bytep data, size_t count) {
  pngContext(png).output->insert(pngContext(png).output->end(), data, data + count);
}

void pngFlush(png_structp) {}

// Any colour type and depth becomes 8-bit RGBA; tRNS becomes the alpha channel.
void requestRgba8(png_structp png, png_infop info) {
  // Needs the header read and must run before the rows: these calls request conversions, and
  // png_read_update_info makes the row size reflect them. A 4-bit grey sample of 15 without tRNS
  // is widened to 255, repeated over three channels and given alpha 255.
  int colorType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Deflate cannot expand data by more than about 1032:1, so a file too small for its header's
// pixel count is certainly truncated; refusing it early avoids allocating for a forged size.
bool pngCouldHold(png_structp png, png_infop info, size_t fileSize) {
  // The extra byte per row is PNG's filter byte. A 1000x1000 RGBA header at 8 bits needs 4,001,000
  // raw bytes: a 3,000-byte file allows 3,304,096 and is refused, a 4,000-byte one allows
  // 4,404,096 and passes.
  double rawBytes = static_cast<double>(png_get_rowbytes(png, info) + 1) * png_get_image_height(png, info);
  return rawBytes <= 1100.0 * static_cast<double>(fileSize) + 4096.0;
}

bool readPngHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  // A jump point is valid only while the function that set it is running, so readPngRows has to
  // set a new one.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
#ifdef PNG_IGNORE_ADLER32
  // The chunk CRCs already catch damage; zlib's own checksum costs a tenth of the decode.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  // Has to come before requestRgba8: the estimate needs the row size as stored in the file, not
  // the expanded one.
  if (!pngCouldHold(png, info, pngContext(png).inputSize)) png_error(png, "truncated file");
  requestRgba8(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  // Pixels::allocate gives each row width * 4 bytes, and a longer row would be written past its
  // end.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4) png_error(png, "unexpected row layout");
  return true;
}

bool readPngRows(png_structp png, png_infop info, uint8_t** rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

bool decodePng(const uint8_t* bytes, size_t size, Pixels& out, char* error) {
  PngContext context;
  context.input = bytes;
  context.inputSize = size;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info) {
    png_set_read_fn(png, nullptr, pngRead);
    png_uint_32 width = 0, height = 0;
    if (readPngHeader(png, info, &width, &height)) {
      // Allocated here, between the two functions that call setjmp, so that no jump can cross the
      // vectors' work.
      out.allocate(static_cast<int>(width), static_cast<int>(height));
      ok = readPngRows(png, info, out.rows.data());
    }
  } else {
    std::snprintf(context.error, kErrorLength, "out of memory");
  }
  // Runs on success and failure alike, and accepts the null pointers left by a failed creation.
  png_destroy_read_struct(&png, &info, nullptr);
  std::snprintf(error, kErrorLength, "%s", context.error);
  return ok;
}

bool writePngRows(png_structp png, png_infop info, int width, int height, uint8_t** rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, nullptr, pngWrite, pngFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Level 3 writes files about a tenth larger than the default in a third of the time; saves
  // happen while the game runs.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

bool encodePng(int width, int height, uint8_t** rows, std::vector<uint8_t>& out, char* error) {
  PngContext context;
  context.output = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && writePngRows(png, info, width, height, rows);
  png_destroy_write_struct(&png, &info);
  std::snprintf(error, kErrorLength, "%s", context.error);
  return ok;
}

// --------------------------------------------------------------------------------------- JPEG
// libjpeg reports errors through its error manager; ours longjmps back with the message. The
// memory source stands in a fake end marker and only warns when data runs out: a truncated file
// must fail, so that one warning is promoted to an error.

struct JpegErrors {
  // Must stay first: libjpeg knows only the manager's address, and jpegErrorExit casts it back to
  // JpegErrors. The manager in JpegDestination comes first for the same reason.
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  cinfo->err->format_message(cinfo, errors->message);
  longjmp(errors->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings. Those other than the missing-data one, and trace messages, are
  // ignored.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(cinfo);
}

void installJpegErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegErrorExit;
  errors.manager.emit_message = jpegEmitMessage;
  errors.message[0] = '\0';
}

bool readJpegHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* bytes,
                    size_t size) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (!validSize(cinfo->image_width, cinfo->image_height)) {
    std::snprintf(errors->message, sizeof errors->message, "unsupported size %ux%u",
                  cinfo->image_width, cinfo->image_height);
    return false;
  }
  // A libjpeg-turbo colour space that writes four bytes a pixel with alpha 255, matching the PNG
  // layout.
  cinfo->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);
  return true;
}

bool readJpegRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t** rows) {
  if (setjmp(errors->jump)) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    // One call may deliver fewer rows than asked for, so the loop continues from output_scanline.
    jpeg_read_scanlines(cinfo, rows + cinfo->output_scanline, cinfo->output_height - cinfo->output_scanline);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool decodeJpeg(const uint8_t* bytes, size_t size, Pixels& out, char* error) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  installJpegErrors(errors);
  cinfo.err = &errors.manager;
  bool ok = false;
  if (readJpegHeader(&cinfo, &errors, bytes, size)) {
    out.allocate(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    ok = readJpegRows(&cinfo, &errors, out.rows.data());
  }
  jpeg_destroy_decompress(&cinfo);
  std::snprintf(error, kErrorLength, "%s", errors.message);
  return ok;
}

// Collects the compressed bytes in a vector, one fixed-size chunk at a time.
struct JpegDestination {
  jpeg_destination_mgr manager;
  std::vector<uint8_t>* output;
  uint8_t chunk[16384];
};

void jpegInitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->manager.next_output_byte = dest->chunk;
  dest->manager.free_in_buffer = sizeof dest->chunk;
}

boolean jpegEmptyBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  // Takes the whole chunk and ignores free_in_buffer: libjpeg calls this when the buffer is full,
  // and its counters may not be current.
  dest->output->insert(dest->output->end(), dest->chunk, dest->chunk + sizeof dest->chunk);
  jpegInitDestination(cinfo);
  return TRUE;
}

void jpegTermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  // Just the used part: with 16000 bytes free, the last 16384 - 16000 = 384 are appended.
  dest->output->insert(dest->output->end(), dest->chunk,
                       dest->chunk + (sizeof dest->chunk - dest->manager.free_in_buffer));
}

bool writeJpegRows(jpeg_compress_struct* cinfo, JpegErrors* errors, JpegDestination* dest, int width,
                   int height, int quality, uint8_t** rows) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(cinfo);
  // Set after creation, which clears the struct except for err.
  cinfo->dest = &dest->manager;
  cinfo->image_width = width;
  cinfo->image_height = height;
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_RGBA;
  // Derives its settings from in_color_space, so that is set first; the quality then replaces the
  // default tables. JPEG does not store the alpha channel.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline, cinfo->image_height - cinfo->next_scanline);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

bool encodeJpeg(int width, int height, int quality, uint8_t** rows, std::vector<uint8_t>& out,
                char* error) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  installJpegErrors(errors);
  cinfo.err = &errors.manager;
  JpegDestination dest;
  dest.manager.init_destination = jpegInitDestination;
  dest.manager.empty_output_buffer = jpegEmptyBuffer;
  dest.manager.term_destination = jpegTermDestination;
  dest.output = &out;
  bool ok = writeJpegRows(&cinfo, &errors, &dest, width, height, quality, rows);
  jpeg_destroy_compress(&cinfo);
  std::snprintf(error, kErrorLength, "%s", errors.message);
  return ok;
}

}  // namespace

// The new reference is handed to the autorelease pool, so a caller that keeps the image must
// retain it. Pixels start as transparent black.
Image* Image::create(int width, int height) {
  if (!validSize(width, height)) {
    QZ_LOGE(kTag, "refusing an image of %dx%d", width, height);
    return nullptr;
  }
  auto* image = new Image();
  image->width_ = width;
  image->height_ = height;
  image->pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
  image->autorelease();
  return image;
}

Image* Image::createFromFile(const std::string& path) {
  Image* image = decodeFile(path);
  if (image) image->autorelease();
  return image;
}

Image* Image::createFromMemory(const uint8_t* bytes, size_t size, const std::string& nameForLog) {
  Image* image = decodeMemory(bytes, size, nameForLog);
  if (image) image->autorelease();
  return image;
}

// Unlike createFromFile, returns an image not yet autoreleased: the caller owns it and must
// release or autorelease it.
Image* Image::decodeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!FileUtils::instance().getDataFromFile(path, bytes)) return nullptr;
  return decodeMemory(bytes.data(), bytes.size(), path);
}

Image* Image::decodeMemory(const uint8_t* bytes, size_t size, const std::string& nameForLog) {
  const char* name = nameForLog.empty() ? "<memory>" : nameForLog.c_str();
  Pixels pixels;
  char error[kErrorLength] = "";
  bool ok = false;
  // The content decides, so a JPEG named .png still decodes, and null or short input ends as
  // Unknown with the same log line.
  switch (formatFromBytes(bytes, size)) {
    case Format::PNG: ok = decodePng(bytes, size, pixels, error); break;
    case Format::JPEG: ok = decodeJpeg(bytes, size, pixels, error); break;
    case Format::Unknown: std::snprintf(error, sizeof error, "not a PNG or JPEG image"); break;
  }
  if (!ok) {
    QZ_LOGE(kTag, "cannot decode %s: %s", name, error);
    return nullptr;
  }
  auto* image = new Image();
  image->width_ = pixels.width;
  image->height_ = pixels.height;
  image->pixels_ = std::move(pixels.rgba);
  return image;
}

// The flag keeps a second call from multiplying twice. The pass also learns whether alpha is 255
// throughout, sparing isOpaque its own scan.
void Image::premultiplyAlpha() {
  if (premultiplied_) return;
  bool opaque = true;
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    unsigned a = pixels_[i + 3];
    if (a == 255) continue;  // most pixels of most pictures
    opaque = false;
    for (size_t c = 0; c < 3; ++c) {
      // Exact round(value * a / 255) without a division.
      unsigned x = pixels_[i + c] * a + 128;
      // For value 200 and alpha 128, x is 25728, adding x >> 8 (100) gives 25828, and the final
      // shift gives 100, the rounded 200 * 128 / 255 = 100.39.
      pixels_[i + c] = static_cast<uint8_t>((x + (x >> 8)) >> 8);
    }
  }
  premultiplied_ = true;
  opaque_ = opaque;
  opaqueKnown_ = true;
}

bool Image::isOpaque() const {
  if (!opaqueKnown_) {
    opaque_ = true;
    for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
    opaqueKnown_ = true;
  }
  return opaque_;
}

void Image::unpremultiplyAlpha() {
  if (!premultiplied_) return;
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    unsigned a = pixels_[i + 3];
    // Alpha 0 would divide by zero and has no colour left to recover; alpha 255 has nothing to
    // undo.
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Rounds to nearest, yet a round trip can lose a little: 200 at alpha 128 premultiplies to
      // 100, which comes back as 25564 / 128 = 199. A colour above its alpha would pass 255, hence
      // the clamp.
      unsigned value = (pixels_[i + c] * 255u + a / 2) / a;
      pixels_[i + c] = static_cast<uint8_t>(std::min(value, 255u));
    }
  }
  premultiplied_ = false;
}

void Image::flipVertically() {
  size_t stride = static_cast<size_t>(width_) * 4;
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                     pixels_.begin() + bottom * stride);
  }
}

// Writes the pixels as stored, premultiplied or not, and uses jpegQuality for JPEG alone. An empty
// vector means failure.
std::vector<uint8_t> Image::encode(Format format, int jpegQuality) const {
  std::vector<uint8_t> out;
  if (pixels_.empty() || format == Format::Unknown) return out;
  // The encoders take non-const row pointers but only read through them.
  std::vector<uint8_t*> rows(height_);
  auto* base = const_cast<uint8_t*>(pixels_.data());
  for (int y = 0; y < height_; ++y) rows[y] = base + static_cast<size_t>(y) * width_ * 4;
  char error[kErrorLength] = "";
  bool ok = format == Format::PNG ? encodePng(width_, height_, rows.data(), out, error)
                                  : encodeJpeg(width_, height_, jpegQuality, rows.data(), out, error);
  if (!ok) {
    QZ_LOGE(kTag, "cannot encode a %dx%d image: %s", width_, height_, error);
    // A failing encoder may already have appended part of a file.
    out.clear();
  }
  return out;
}

// Encodes fully in memory before touching the path, so a failed encode leaves an existing file as
// it was.
bool Image::saveToFile(const std::string& path, int jpegQuality) const {
  Format format = formatFromPath(path);
  if (format == Format::Unknown) {
    QZ_LOGE(kTag, "cannot save %s: unknown image extension", path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes = encode(format, jpegQuality);
  return !bytes.empty() &&
         FileUtils::instance().writeFileAtomically(
             path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

unsigned bigEndian16(const uint8_t* bytes) { return (unsigned{bytes[0]} << 8) | bytes[1]; }

// formatFromBytes has already matched the 8-byte signature. The chunk's length and type follow,
// which puts the width at byte 16 and the height at 20, hence the minimum of 24.
bool pngSize(const uint8_t* bytes, size_t size, int& width, int& height) {
  // The signature, then the IHDR chunk: length, type, width, height (big-endian).
  if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  auto word = [&](size_t at) { return (bigEndian16(bytes + at) << 16) | bigEndian16(bytes + at + 2); };
  if (word(16) > INT32_MAX || word(20) > INT32_MAX) return false;
  width = static_cast<int>(word(16));
  height = static_cast<int>(word(20));
  return true;
}

// Walks from segment to segment until a frame header turns up. Each segment starts with FF, the
// marker and a two-byte length, hence at + 4 in the loop test. Fails when the data ends before a
// frame header.
bool jpegSize(const uint8_t* bytes, size_t size, int& width, int& height) {
  size_t at = 2;  // past the start-of-image marker
  while (at + 4 <= size) {
    if (bytes[at] != 0xFF) return false;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = bigEndian16(bytes + at + 2);
    // A start-of-frame marker (not DHT, JPG or DAC, which share the range) holds the size.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After marker and length comes one precision byte, then the height at offset 5 and the
      // width at 7, so nine bytes must be there.
      if (length < 7 || at + 9 > size) return false;
      height = static_cast<int>(bigEndian16(bytes + at + 5));
      width = static_cast<int>(bigEndian16(bytes + at + 7));
      return true;
    }
    if (length < 2) return false;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
    // leads to 20. A length under 2 is malformed.
    at += 2 + length;
  }
  return false;
}

}  // namespace

// Reads the size from the headers without decoding pixels. width and height may be written even
// when the result is false, so use them only after true.
bool Image::readSize(const uint8_t* bytes, size_t size, int& width, int& height) {
  bool read = false;
  switch (formatFromBytes(bytes, size)) {
    case Format::PNG: read = pngSize(bytes, size, width, height); break;
    case Format::JPEG: read = jpegSize(bytes, size, width, height); break;
    case Format::Unknown: break;
  }
  return read && validSize(width, height);
}

Image::Format Image::formatFromBytes(const uint8_t* bytes, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes && size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return Format::PNG;
  if (bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::JPEG;
  return Format::Unknown;
}

Image::Format Image::formatFromPath(const std::string& path) {
  size_t dot = path.find_last_of('.');
  // A dot followed by a slash belongs to a folder: "v1.2/shot" has no extension, while
  // "shots/one.JPG" is JPEG.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return Format::Unknown;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return Format::PNG;
  if (extension == "jpg" || extension == "jpeg") return Format::JPEG;
  return Format::Unknown;
}

}  // namespace engine
