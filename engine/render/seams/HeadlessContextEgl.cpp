/*
 * Provides an OpenGL ES 2 context without a window or EGL surface, drawing into a framebuffer
 * object it owns. Creation goes in a fixed order: display and context, making it current, then the
 * frame, because the GL calls of the last step need a current context. Resizing and destruction
 * make it current first for the same reason. Allocation fills the GL names and the size, and
 * release zeroes them.
 */
#include "engine/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kTag = "GL";
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height) {
  std::unique_ptr<HeadlessContext> context(new HeadlessContext());
  // A failure at any step destroys the half-built object, so the destructor has to cope with a
  // null display or context.
  if (!context->initDisplay() || !context->makeCurrent() || !context->allocateFrame(width, height)) return nullptr;
  return context;
}

bool HeadlessContext::initDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    QZ_LOGE(kTag, "EGL has no eglGetPlatformDisplayEXT");
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    QZ_LOGE(kTag, "cannot open the surfaceless EGL display (0x%x)", eglGetError());
    return false;
  }
  // Stored only once initialised, so after an earlier failure the destructor makes no EGL calls.
  display_ = display;
  // The context never draws to an EGL surface, so it needs no config.
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  if (!eglBindAPI(EGL_OPENGL_ES_API) ||
      (context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes)) == EGL_NO_CONTEXT) {
    QZ_LOGE(kTag, "cannot create a GL ES 2 context (0x%x)", eglGetError());
    context_ = nullptr;
    return false;
  }
  return true;
}

HeadlessContext::~HeadlessContext() {
  // Deleting the frame's objects needs this context current, so they go before it is unbound and
  // destroyed.
  if (context_ && makeCurrent()) releaseFrame();
  if (display_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display is shared by every context of the process, so it stays initialised.
  }
}

bool HeadlessContext::makeCurrent() {
  // Skips the EGL call when this context is already the recorded one.
  if (current() == this) return true;
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    QZ_LOGE(kTag, "cannot make the headless context current (0x%x)", eglGetError());
    return false;
  }
  setCurrent(this);
  return true;
}

bool HeadlessContext::resize(int width, int height) {
  if (!makeCurrent()) return false;
  // The old frame goes first, so a failed resize leaves no frame and a size of 0 by 0.
  releaseFrame();
  return allocateFrame(width, height);
}

// There is no surface to swap; this waits until the GL has finished all the drawing issued so far.
void HeadlessContext::present() { glFinish(); }

bool HeadlessContext::allocateFrame(int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before anything is generated, so this failure has nothing to release.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    QZ_LOGE(kTag, "cannot make a %dx%d frame", width, height);
    return false;
  }
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  // One packed renderbuffer serves both attachments, as core ES 2 has no combined depth-stencil
  // attachment point.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    QZ_LOGE(kTag, "the %dx%d headless frame is incomplete", width, height);
    releaseFrame();
    return false;
  }
  // The new framebuffer stays bound, so later drawing lands in it.
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return true;
}

void HeadlessContext::releaseFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  if (colour_) glDeleteTextures(1, &colour_);
  // Zeroed names make a second release harmless, for instance in the destructor after a failed
  // allocation.
  framebuffer_ = depthStencil_ = colour_ = 0;
  width_ = height_ = 0;
}

}  // namespace engine
