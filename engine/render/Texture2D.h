#pragma once
#include <GLES2/gl2.h>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;

// How a texture samples: filtering, and what lies beyond its edges.
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };
struct TextureParams {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  constexpr bool operator==(const TextureParams&) const = default;
};

// An RGBA8 GL texture holding premultiplied alpha. Its content size is the size of the image it
// came from, in points (one pixel per point); texture coordinates are fractions of it. The pixel
// size can be larger: GL ES 2 repeats only power-of-two textures, so a repeating texture made
// from any other size is resampled up to the next power of two.
class Texture2D : public Ref {
 public:
  using Filter = TextureFilter;
  using Wrap = TextureWrap;
  using Params = TextureParams;

  // The image is uploaded premultiplied (premultiplied on the way when it is not; the image
  // itself stays as it is). Null, with a log line, without a GL context or a usable image.
  static Texture2D* createWithImage(const Image* image, Params params = {});
  // Uninitialised pixels, for render targets.
  static Texture2D* createEmpty(int width, int height, Params params = {});
  ~Texture2D() override;

  GLuint getName() const { return name_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  Size getContentSize() const { return contentSize_; }
  bool hasPremultipliedAlpha() const { return true; }
  // Every pixel fully opaque: drawn at full opacity, it needs no blending.
  bool isOpaque() const { return opaque_; }

  const Params& getParams() const { return params_; }
  // Switching an odd-sized texture to Repeat reads it back and resamples it (slow; say so when
  // creating it instead).
  void setParams(Params params);
  void setAntiAliasTexParameters() { setParams({Filter::Linear, params_.wrap}); }
  void setAliasTexParameters() { setParams({Filter::Nearest, params_.wrap}); }

  // Replaces the pixels (the size may change). False, with a log line, when it cannot.
  bool updateWithImage(const Image* image);

  Texture2D() = default;
  bool initWithImage(const Image* image, Params params);
  bool initEmpty(int width, int height, Params params);

 private:
  bool createName();
  void upload(const uint8_t* premultipliedPixels, int width, int height);
  void applyParams();

  GLuint name_ = 0;
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  Size contentSize_;
  Params params_;
  bool opaque_ = false;
};

}  // namespace engine
