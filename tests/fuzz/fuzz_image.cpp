// Any bytes through the PNG/JPEG decoders; whatever decodes must survive the pixel operations
// and a lossless round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

// Decodes each input and, if an image results, changes its pixels in place, encodes it as PNG and
// decodes that again, aborting on a different size or byte.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Image* image = engine::Image::decodeMemory(data, size, "fuzz");
  if (!image) return 0;
  image->premultiplyAlpha();
  image->unpremultiplyAlpha();
  image->flipVertically();
  std::vector<uint8_t> png = image->encode(engine::Image::Format::PNG);
  engine::Image* back = engine::Image::decodeMemory(png.data(), png.size(), "fuzz round trip");
  // Width and height must match before memcmp reads byteSize() bytes from both buffers.
  if (!back || back->width() != image->width() || back->height() != image->height() ||
      std::memcmp(back->data(), image->data(), image->byteSize()) != 0) {
    std::abort();
  }
  // Both are raw pointers, so they are released by hand.
  back->release();
  image->release();
  return 0;
}
