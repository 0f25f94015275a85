#pragma once
#include <GLES2/gl2.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
class Renderer;

// A node showing an RGBA8 texture that nodes can be drawn into. Between begin() and end() the
// current renderer draws into the texture, world points landing on its pixels one to one (so a
// node visited at position (x, y) with no parent lands at pixel (x, y), y up). The node shows
// the texture upright through its sprite; its content size is the texture's, anchored at the
// centre.
class RenderTexture : public Node {
 public:
  enum class DepthStencil { None, Depth24Stencil8 };

  // Null, with a log line, without a GL context or for a size GL refuses.
  static RenderTexture* create(int width, int height, DepthStencil depthStencil = DepthStencil::None);
  bool initWithSize(int width, int height, DepthStencil depthStencil);
  ~RenderTexture() override;

  // False, with a log line, when no renderer exists.
  bool begin();
  // Colour premultiplied; depth and stencil are cleared as well.
  bool beginWithClear(float r, float g, float b, float a);
  void end();
  // Clears to the colour, inside or outside begin()/end().
  void clear(float r, float g, float b, float a);
  // Between begin() and end(): draws the node and its subtree as if it had no parent.
  void drawNode(Node* node);

  // The texture's pixels, premultiplied, rows top first; null on failure.
  Image* readPixels();
  // Replaces the pixels (an image of the same size, rows top first) and draws on from there.
  bool setPixels(const Image* image);
  // Un-premultiplies and saves as PNG or JPEG by extension; false with a log line on failure.
  bool saveToFile(const std::string& path);

  Sprite* getSprite() const { return sprite_; }
  Texture2D* getTexture() const { return texture_; }
  GLuint getFramebuffer() const { return framebuffer_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 private:
  bool attachTexture();

  RefPtr<Texture2D> texture_;
  RefPtr<Sprite> sprite_;
  GLuint framebuffer_ = 0;
  GLuint depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  Renderer* drawingWith_ = nullptr;  // set between begin() and end()
};

}  // namespace engine
