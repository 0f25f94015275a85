#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// RGBA8 pixels in memory, rows top first. Decoded files are premultiplied by the loader that
// uploads them (textures hold premultiplied alpha); an Image records which form it holds.
class Image : public Ref {
 public:
  enum class Format { Unknown, PNG, JPEG };

  // Larger sides are refused: no texture that big fits a phone, and a forged header must not
  // make us allocate gigabytes.
  static constexpr int kMaxDimension = 8192;

  // A blank (transparent black) image; null for a non-positive or absurd size.
  static Image* create(int width, int height);
  // Decodes PNG or JPEG (sniffed from the bytes) into unpremultiplied RGBA8; relative paths are
  // found through FileUtils. Null, with one log line naming the file, when the file is missing,
  // truncated or not an image.
  static Image* createFromFile(const std::string& path);
  static Image* createFromMemory(const uint8_t* bytes, size_t size, const std::string& nameForLog = "");
  // The same decoders for worker threads, which must not touch the autorelease pool: the caller
  // owns the one reference the result holds.
  static Image* decodeFile(const std::string& path);
  static Image* decodeMemory(const uint8_t* bytes, size_t size, const std::string& nameForLog = "");
  // The pixel size a PNG or JPEG file's header gives, without decoding it; false when the header
  // cannot be read or gives an absurd size.
  static bool readSize(const uint8_t* bytes, size_t size, int& width, int& height);

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t* data() {
    opaqueKnown_ = false;  // the caller may write to the pixels
    return pixels_.data();
  }
  const uint8_t* data() const { return pixels_.data(); }
  size_t byteSize() const { return pixels_.size(); }
  bool isPremultiplied() const { return premultiplied_; }
  void setPremultiplied(bool premultiplied) { premultiplied_ = premultiplied; }
  // Every alpha 255. Known without a second pass over the pixels once premultiplyAlpha has run
  // (decoders premultiply on their worker thread).
  bool isOpaque() const;

  // Both follow and update isPremultiplied(): a second call in the same direction does nothing.
  void premultiplyAlpha();
  void unpremultiplyAlpha();
  void flipVertically();

  // Encodes the pixels as they are (callers un-premultiply first when they hold premultiplied
  // data). JPEG drops alpha. Empty on failure.
  std::vector<uint8_t> encode(Format format, int jpegQuality = 90) const;
  // Format from the extension (".png", ".jpg"/".jpeg", case-insensitive); false with a log line
  // on failure. Writes through a temporary file so a crash never leaves half a picture.
  bool saveToFile(const std::string& path, int jpegQuality = 90) const;

  static Format formatFromBytes(const uint8_t* bytes, size_t size);
  static Format formatFromPath(const std::string& path);

 private:
  Image() = default;
  int width_ = 0;
  int height_ = 0;
  bool premultiplied_ = false;
  mutable bool opaqueKnown_ = false;
  mutable bool opaque_ = false;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
