/*
 * Turns images, or just a size, into RGBA textures and keeps their sampling parameters. Pixels go
 * through premultiplying, then resampling to power-of-two sizes when the texture repeats, then
 * upload(), which stores them in GL and applies the parameters. The content size keeps the size
 * asked for while the pixel size follows what was uploaded, so texture coordinates, being
 * fractions, stay valid when the two differ. A GL name is made on first use and kept across
 * updates.
 */
#include "engine/render/Texture2D.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLState.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr const char* kTag = "Texture";

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The smallest power of two not below n: 5 gives 8, 8 stays 8, and anything under 1 gives 1.
int nextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Bilinear resampling that wraps around the edges, as the texture will repeat.
std::vector<uint8_t> resampleWrapping(const uint8_t* src, int width, int height, int toWidth, int toHeight) {
  std::vector<uint8_t> out(static_cast<size_t>(toWidth) * toHeight * 4);
  for (int y = 0; y < toHeight; ++y) {
    // Maps the centre of the output texel back into source texels. Going from 3 to 4 rows, row 0
    // lands at 0.5 * 3 / 4 - 0.5 = -0.125, so y0 is -1 and ty 0.875: one eighth of the last row
    // blended with seven eighths of the first.
    float fy = (y + 0.5f) * height / toHeight - 0.5f;
    int y0 = static_cast<int>(std::floor(fy));
    float ty = fy - y0;
    // In C++ -1 % 3 is -1, so the height is added and the remainder taken again to reach row 2.
    int rows[2] = {(y0 % height + height) % height, ((y0 + 1) % height + height) % height};
    for (int x = 0; x < toWidth; ++x) {
      float fx = (x + 0.5f) * width / toWidth - 0.5f;
      int x0 = static_cast<int>(std::floor(fx));
      float tx = fx - x0;
      int cols[2] = {(x0 % width + width) % width, ((x0 + 1) % width + width) % width};
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int row, int col) { return src[(static_cast<size_t>(row) * width + col) * 4 + c]; };
        float top = at(rows[0], cols[0]) * (1 - tx) + at(rows[0], cols[1]) * tx;
        float bottom = at(rows[1], cols[0]) * (1 - tx) + at(rows[1], cols[1]) * tx;
        out[(static_cast<size_t>(y) * toWidth + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  }
  return out;
}

// The texture's pixels, read through a temporary framebuffer (GL ES 2 has no glGetTexImage).
std::vector<uint8_t> readTexture(GLuint texture, int width, int height) {
  // The caller may be in the middle of drawing into another framebuffer, so its binding is saved
  // here and put back after the read.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

std::vector<uint8_t> premultipliedCopy(const Image* image) {
  std::vector<uint8_t> pixels(image->data(), image->data() + image->byteSize());
  for (size_t i = 0; i < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    // Adding 127 rounds to nearest instead of down. Alpha 255 leaves a channel as it was and alpha
    // 0 clears it.
    for (size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
  }
  return pixels;
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image* image, Params params) {
  return createAutoreleasedWith<Texture2D>(&Texture2D::initWithImage, image, params);
}

Texture2D* Texture2D::createEmpty(int width, int height, Params params) {
  return createAutoreleasedWith<Texture2D>(&Texture2D::initEmpty, width, height, params);
}

Texture2D::~Texture2D() {
  // Without a current context there is nothing to delete the name in, so the GL call is skipped.
  if (name_ && GLContext::current()) glstate::deleteTexture(name_);
}

bool Texture2D::createName() {
  // Updates reuse the name, so whoever holds it sees the new pixels.
  if (name_) return true;
  if (!GLContext::current()) {
    QZ_LOGE(kTag, "no GL context to create a texture in");
    return false;
  }
  glGenTextures(1, &name_);
  return name_ != 0;
}

bool Texture2D::initWithImage(const Image* image, Params params) {
  // Set first, because updateWithImage() reads the wrap mode to decide on resampling.
  params_ = params;
  return updateWithImage(image);
}

bool Texture2D::initEmpty(int width, int height, Params params) {
  GLint maxSize = 0;
  // Comes before the size query, which needs the GL context that createName() checks for.
  if (!createName()) return false;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    QZ_LOGE(kTag, "cannot make a %dx%d texture", width, height);
    return false;
  }
  params_ = params;
  // Taken before rounding up: a repeating 100x60 texture gets 128x64 pixels but keeps a content
  // size of 100x60.
  contentSize_ = Size(static_cast<float>(width), static_cast<float>(height));
  if (params_.wrap == Wrap::Repeat) {
    width = nextPowerOfTwo(width);
    height = nextPowerOfTwo(height);
  }
  // Null pixels make GL allocate the storage without filling it.
  upload(nullptr, width, height);
  return true;
}

bool Texture2D::updateWithImage(const Image* image) {
  // Checked before anything is touched, so a refused image leaves the texture's present pixels and
  // sizes in place.
  if (!image || image->width() <= 0 || image->height() <= 0) {
    QZ_LOGE(kTag, "no image to make a texture from");
    return false;
  }
  if (!createName()) return false;
  int width = image->width(), height = image->height();
  std::vector<uint8_t> converted;
  const uint8_t* pixels = image->data();
  // Premultiplying comes before resampling, so that the colour of transparent texels does not
  // bleed into their neighbours when blended.
  if (!image->isPremultiplied()) {
    converted = premultipliedCopy(image);
    pixels = converted.data();
  }
  if (params_.wrap == Wrap::Repeat && !(isPowerOfTwo(width) && isPowerOfTwo(height))) {
    // `pixels` may point into `converted` here. The resampled result is a separate vector,
    // assigned only once the source has been read, and the pointer must then be moved to the new
    // buffer.
    converted = resampleWrapping(pixels, width, height, nextPowerOfTwo(width), nextPowerOfTwo(height));
    pixels = converted.data();
    width = nextPowerOfTwo(width);
    height = nextPowerOfTwo(height);
  }
  contentSize_ = Size(static_cast<float>(image->width()), static_cast<float>(image->height()));
  // Premultiplying keeps alpha and resampling keeps opaque texels opaque: the image knows.
  opaque_ = image->isOpaque();
  upload(pixels, width, height);
  return true;
}

// Expects tightly packed premultiplied RGBA rows, or null. The bind has to come first, since both
// glTexImage2D and applyParams() act on the bound texture.
void Texture2D::upload(const uint8_t* pixels, int width, int height) {
  glstate::bindTexture2D(name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  pixelsWide_ = width;
  pixelsHigh_ = height;
  applyParams();
}

void Texture2D::setParams(Params params) {
  if (!name_) return;
  params_ = params;
  // Switching back to Clamp keeps the enlarged pixels. The content size is left alone either way.
  if (params.wrap == Wrap::Repeat && !(isPowerOfTwo(pixelsWide_) && isPowerOfTwo(pixelsHigh_))) {
    std::vector<uint8_t> pixels = readTexture(name_, pixelsWide_, pixelsHigh_);
    int width = nextPowerOfTwo(pixelsWide_), height = nextPowerOfTwo(pixelsHigh_);
    // What was read back is already premultiplied, so it goes straight to resampling. The
    // temporary vector lives until upload() returns, and upload() also applies the new parameters.
    upload(resampleWrapping(pixels.data(), pixelsWide_, pixelsHigh_, width, height).data(), width, height);
    return;
  }
  glstate::bindTexture2D(name_);
  applyParams();
}

void Texture2D::applyParams() {
  GLint filter = params_.filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
  GLint wrap = params_.wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // GL's default minification filter wants mipmaps; with only level 0 uploaded, the texture would
  // be incomplete and sample as black unless this is set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace engine
