#include "game/framework/QXGraphics.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace {

constexpr const char* kTag = "QXUtils";

// Byte offset of the pixel, or -1 (logged) when there is no such pixel.
long pixelOffset(const engine::Image* image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) {
    QZ_LOGE(kTag, "%s: %s", "QXGraphics::pixelOffset",
            ("no pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") in the image").c_str());
    return -1;
  }
  // The row is widened before multiplying, so the product is computed as long. In an image 10
  // wide, pixel (3, 2) starts at (2 × 10 + 3) × 4 = 92.
  return (static_cast<long>(y) * image->width() + x) * 4;
}

}  // namespace

uint32_t QXGraphics::getImagePointColor(const engine::Image* image, int x, int y) {
  uint8_t p[4];
  getImagePointColor(image, x, y, p);
  // Bytes 11 22 33 FF (hex) become 0xFF332211, whatever the machine's byte order.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint32_t QXGraphics::getImagePointColorFromBottom(const engine::Image* image, float x, float y) {
  // Compared as floats first: a point far outside (or not a number) never becomes an int.
  if (!image || !(x >= 0 && y >= 0 && x < static_cast<float>(image->width()) && y < static_cast<float>(image->height())))
    return 0;
  return getImagePointColor(image, static_cast<int>(x), image->height() - 1 - static_cast<int>(y));
}

void QXGraphics::getImagePointColor(const engine::Image* image, int x, int y, uint8_t out[4]) {
  long offset = pixelOffset(image, x, y);
  if (offset < 0) {
    std::fill(out, out + 4, 0);
    return;
  }
  std::copy_n(image->data() + offset, 4, out);
}

void QXGraphics::setImagePointColor(engine::Image* image, int x, int y, uint32_t colour) {
  long offset = pixelOffset(image, x, y);
  if (offset < 0) return;
  uint8_t* p = image->data() + offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(colour >> (8 * i));
}

void QXGraphics::unblendAlpha(engine::Image* image) {
  if (!image) return;
  uint8_t* p = image->data();
  for (size_t i = 0; i < image->byteSize(); i += 4) {
    unsigned alpha = p[i + 3];
    for (size_t c = i; c < i + 3; ++c) {
      // Integer arithmetic keeps channel == alpha at exactly 255; a channel above its alpha (not
      // premultiplied data) saturates instead of wrapping round.
      p[c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[c] * 255u / alpha));
    }
  }
  // The flag is not consulted on entry, so a second call divides again: at alpha 128, 64 becomes
  // 127, then 253.
  image->setPremultiplied(false);
}
