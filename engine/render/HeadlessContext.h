#pragma once
#include <memory>

#include "engine/render/GLContext.h"

namespace engine {

// A GL ES 2 context on Mesa's surfaceless EGL platform, drawing into an offscreen framebuffer
// (RGBA8 colour, depth 24 and stencil 8) of a given size: tests, autoplay runs and benchmarks
// render with it without a display. With no GPU, Mesa's llvmpipe does the work.
class HeadlessContext : public GLContext {
 public:
  // Null, with one log line, when EGL or GL ES 2 cannot be had.
  static std::unique_ptr<HeadlessContext> create(int width, int height);
  ~HeadlessContext() override;

  bool makeCurrent() override;
  int frameWidth() const override { return width_; }
  int frameHeight() const override { return height_; }
  unsigned frameFramebuffer() const override { return framebuffer_; }
  // No swap paces an offscreen frame: it waits for the drawing to finish instead, so each frame's
  // cost shows in its own frame time and the driver never queues frames without bound.
  void present() override;

  // Reallocates the frame; its contents are undefined afterwards.
  bool resize(int width, int height);

 private:
  HeadlessContext() = default;
  bool initDisplay();
  bool allocateFrame(int width, int height);
  void releaseFrame();

  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  unsigned framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
