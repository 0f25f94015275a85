#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/GLContext.h"

namespace desktop {

// A resizable SDL window with a GL ES 2 context through EGL (also under X11). The frame is the
// window's drawable, which is larger than the window on high-DPI screens.
class SdlWindowContext : public engine::GLContext {
 public:
  // Null, with one log line, when SDL video, the window or the context cannot be had, and when
  // no display answers (SDL would fall back to a driver that shows nothing) unless that driver
  // was asked for by name in SDL_VIDEODRIVER.
  static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height, bool fullscreen);
  ~SdlWindowContext() override;

  bool makeCurrent() override;
  int frameWidth() const override;
  int frameHeight() const override;
  unsigned frameFramebuffer() const override { return 0; }
  // Runs the present hook, then swaps the buffers.
  void present() override;

  // Runs just before each swap, while the frame just drawn can still be read back.
  void setPresentHook(std::function<void()> hook) { presentHook_ = std::move(hook); }

  SDL_Window* window() const { return window_; }
  uint32_t windowId() const { return SDL_GetWindowID(window_); }
  // In the units SDL reports mouse positions in.
  int windowWidth() const;
  int windowHeight() const;

  void setFullscreen(bool fullscreen);
  bool isFullscreen() const;
  // A window size in screen units; a fullscreen window keeps the screen's (false).
  bool setSize(int width, int height);
  // Takes its own copy of the pixels.
  void setIcon(SDL_Surface* icon) { SDL_SetWindowIcon(window_, icon); }

 private:
  SdlWindowContext() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::function<void()> presentHook_;
};

}  // namespace desktop
