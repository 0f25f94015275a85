#pragma once
#include "engine/render/GLContext.h"

namespace android {

// The GL surface the Java host owns (a GLSurfaceView on a device). The host makes its context
// current on its GL thread before every call into the game and swaps the buffers after a frame,
// so making current and presenting have nothing left to do here.
class HostSurface : public engine::GLContext {
 public:
  HostSurface(int width, int height) { resize(width, height); }

  bool makeCurrent() override {
    setCurrent(this);
    return true;
  }
  int frameWidth() const override { return width_; }
  int frameHeight() const override { return height_; }
  unsigned frameFramebuffer() const override { return 0; }
  void present() override {}

  void resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace android
