/*
 * Builds the window icon as an SDL surface from a resource picture, or from a face painted pixel
 * by pixel when there is none or it does not load. Either way the picture ends up as RGBA bytes
 * with straight alpha, which are then copied row by row into a new surface.
 */
#include "platform/desktop/lib/WindowIcon.h"

#include <cmath>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"

namespace desktop {
namespace {

constexpr int kDrawnSide = 64;

struct Disc {
  float x, y, radius;
  uint8_t r, g, b;
};

// Head, two floppy ears, eyes and nose, painted back to front.
engine::Image* drawPuppyFace() {
  static constexpr Disc kDiscs[] = {
      {14, 26, 13, 120, 72, 40}, {50, 26, 13, 120, 72, 40},  // ears
      {32, 36, 24, 214, 160, 96},                           // head
      {24, 31, 3.5f, 40, 28, 20}, {40, 31, 3.5f, 40, 28, 20},  // eyes
      {32, 44, 5, 40, 28, 20},                              // nose
  };
  engine::Image* image = engine::Image::create(kDrawnSide, kDrawnSide);
  if (!image) return nullptr;
  uint8_t* pixels = image->data();
  for (int y = 0; y < kDrawnSide; ++y) {
    for (int x = 0; x < kDrawnSide; ++x) {
      uint8_t* p = pixels + 4 * (y * kDrawnSide + x);
      for (const Disc& d : kDiscs) {
        // Distance is taken from the pixel's centre. For the nose at (32, 44) with radius 5, pixel
        // (36, 44) is about 4.5 away and painted, while (37, 44) is about 5.5 away and left.
        if (std::hypot(x + 0.5f - d.x, y + 0.5f - d.y) > d.radius) continue;
        p[0] = d.r, p[1] = d.g, p[2] = d.b, p[3] = 255;
      }
    }
  }
  return image;
}

}  // namespace

SDL_Surface* createWindowIcon(const std::string& resourceName) {
  std::string path = engine::FileUtils::instance().fullPathForFilename(resourceName);
  engine::Image* image = path.empty() ? nullptr : engine::Image::createFromFile(path);
  if (!image) image = drawPuppyFace();
  if (!image) return nullptr;
  image->unpremultiplyAlpha();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->width(), image->height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  const int rowBytes = image->width() * 4;
  for (int y = 0; y < image->height(); ++y) {
    // SDL may pad its rows, so the target advances by pitch and the source by rowBytes.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, image->data() + y * rowBytes, rowBytes);
  }
  return surface;
}

}  // namespace desktop
