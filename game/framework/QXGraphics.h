#pragma once
#include <cstdint>

namespace engine {
class Image;
}

// Pixel access on a decoded RGBA image: 4 bytes a pixel (R, G, B, A), rows from the top, pixel
// (x, y) at index x + y × width. A null image or a point outside it reads as 0 and is not written.
class QXGraphics {
 public:
  // The pixel as one word with R in the lowest byte (A in the highest).
  static uint32_t getImagePointColor(const engine::Image* image, int x, int y);
  static void getImagePointColor(const engine::Image* image, int x, int y, uint8_t out[4]);
  // The pixel under a point measured from the image's bottom left with y up, as nodes measure
  // (a picture read back from a canvas); 0, without a log line, for a point outside it.
  static uint32_t getImagePointColorFromBottom(const engine::Image* image, float x, float y);
  // `colour` laid out as getImagePointColor returns it.
  static void setImagePointColor(engine::Image* image, int x, int y, uint32_t colour);
  // Undoes premultiplied alpha: each colour channel ÷ (alpha / 255), truncated; a fully clear
  // pixel becomes black. The image is marked as holding straight alpha.
  static void unblendAlpha(engine::Image* image);
};
