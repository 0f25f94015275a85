#include "platform/desktop/lib/SdlWindowContext.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GLState.h"

namespace desktop {
namespace {

constexpr const char* kTag = "Window";

// SDL's stand-ins when no display answers: a window there is drawn but never seen.
bool showsNothing(const char* driver) {
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (driver && std::strcmp(driver, invisible) == 0) return true;
  return false;
}

// "no display answers at DISPLAY=:1", or "no display is named".
std::string whyNoDisplay() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) named += std::string(named.empty() ? "" : " ") + variable + "=" + value;
  }
  return named.empty() ? "no display is named" : "no display answers at " + named;
}

// True when the video driver SDL settled on can show a window, or is the one asked for by name.
bool windowCanBeSeen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!showsNothing(driver) || (requested && *requested)) return true;
  QZ_LOGE(kTag, "cannot show a window: %s (SDL fell back to its %s driver); run with --headless to play without one",
          whyNoDisplay().c_str(), driver);
  return false;
}

}  // namespace

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height,
                                                           bool fullscreen) {
  // GL ES through EGL on X11 too, so the window and the headless context run the same driver path.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // Touches and the mouse are mapped by hand; SDL's stand-ins for each other would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    QZ_LOGE(kTag, "cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  if (!windowCanBeSeen()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlWindowContext> self(new SdlWindowContext());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  self->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!self->window_) {
    QZ_LOGE(kTag, "cannot open a %dx%d window: %s", width, height, SDL_GetError());
    return nullptr;
  }
  self->context_ = SDL_GL_CreateContext(self->window_);
  if (!self->context_) {
    QZ_LOGE(kTag, "cannot create a GL ES 2 context: %s", SDL_GetError());
    return nullptr;
  }
  if (!self->makeCurrent()) return nullptr;
  // Vsync where the display has it; the runner paces frames itself as well.
  if (SDL_GL_SetSwapInterval(1) != 0) QZ_LOGD(kTag, "no vsync: %s", SDL_GetError());
  return self;
}

SdlWindowContext::~SdlWindowContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowContext::makeCurrent() {
  if (current() == this) return true;
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    QZ_LOGE(kTag, "cannot make the window's context current: %s", SDL_GetError());
    return false;
  }
  setCurrent(this);
  engine::glstate::invalidate();  // the cached bindings were another context's
  return true;
}

int SdlWindowContext::frameWidth() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int SdlWindowContext::frameHeight() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

int SdlWindowContext::windowWidth() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return width;
}

int SdlWindowContext::windowHeight() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return height;
}

void SdlWindowContext::present() {
  if (presentHook_) presentHook_();
  SDL_GL_SwapWindow(window_);
}

void SdlWindowContext::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    QZ_LOGW(kTag, "cannot change fullscreen: %s", SDL_GetError());
}

bool SdlWindowContext::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindowContext::setSize(int width, int height) {
  if (isFullscreen()) return false;
  SDL_SetWindowSize(window_, width, height);
  return true;
}

}  // namespace desktop
