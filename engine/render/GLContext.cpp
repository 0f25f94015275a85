/*
 * Copies the pixels of a context's frame, or of whatever framebuffer is bound, into an Image with
 * its top row first.
 */
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>


#include "engine/render/Image.h"

namespace engine {

GLContext::~GLContext() {
  // Only the context that is current clears the pointer, so destroying another leaves it alone.
  if (current_ == this) current_ = nullptr;
}

Image* GLContext::readPixels() {
  if (!makeCurrent()) return nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer());
  return readFramebufferPixels(0, 0, frameWidth(), frameHeight());
}

Image* readFramebufferPixels(int x, int y, int width, int height) {
  Image* image = Image::create(width, height);
  if (!image) return nullptr;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->data());
  // GL hands rows bottom first.
  image->flipVertically();
  image->setPremultiplied(true);
  return image;
}

}  // namespace engine
