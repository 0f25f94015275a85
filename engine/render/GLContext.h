#pragma once

namespace engine {

class Image;

// A GL ES 2 context and the frame it draws into: the window of the desktop and device builds,
// an offscreen buffer for headless runs. GL is used on the main thread only, with one context
// current at a time.
class GLContext {
 public:
  virtual ~GLContext();

  virtual bool makeCurrent() = 0;
  // Frame size in pixels.
  virtual int frameWidth() const = 0;
  virtual int frameHeight() const = 0;
  // The framebuffer that draws into the frame (0 for a window's default one).
  virtual unsigned frameFramebuffer() const = 0;
  // Shows what was drawn (swaps a window's buffers; nothing to do offscreen).
  virtual void present() = 0;

  // The frame's pixels as they are now: premultiplied, rows top first. Null on failure.
  Image* readPixels();

  // The context made current last, or null; GL resources are only created while one exists.
  static GLContext* current() { return current_; }

 protected:
  static void setCurrent(GLContext* context) { current_ = context; }

 private:
  static inline GLContext* current_ = nullptr;
};

// Reads a rectangle of the bound framebuffer (origin bottom left) into a new autoreleased image
// with rows top first. Null on failure.
Image* readFramebufferPixels(int x, int y, int width, int height);

}  // namespace engine
