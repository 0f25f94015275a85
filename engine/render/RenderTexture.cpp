/*
 * Lets nodes be drawn into a texture through a framebuffer object and shows that texture with a
 * sprite. begin() pushes the framebuffer as a target of the current renderer and end() pops it;
 * drawingWith_ holds that renderer in between and decides how the other methods behave. Drawing is
 * batched in the renderer, so reading or replacing pixels flushes it first. Rows are stored bottom
 * first in the texture and top first in an Image, which is why the sprite is flipped and
 * setPixels() turns its input over.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr const char* kTag = "RenderTexture";

// Without a current context glGetString() returns null, which counts as the extension being
// absent.
bool hasExtension(const char* name) {
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, name);
}

// Binds `framebuffer` for the lifetime of the guard, then restores what was bound.
class FramebufferBinding {
 public:
  // The previous binding is queried from GL itself, so the guard also works in the middle of a
  // renderer's target.
  explicit FramebufferBinding(GLuint framebuffer) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  ~FramebufferBinding() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_)); }
  FramebufferBinding(const FramebufferBinding&) = delete;
  FramebufferBinding& operator=(const FramebufferBinding&) = delete;

 private:
  GLint previous_ = 0;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, DepthStencil depthStencil) {
  return createAutoreleasedWith<RenderTexture>(&RenderTexture::initWithSize, width, height, depthStencil);
}

bool RenderTexture::initWithSize(int width, int height, DepthStencil depthStencil) {
  texture_ = Texture2D::createEmpty(width, height);
  if (!texture_) return false;
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  if (depthStencil == DepthStencil::Depth24Stencil8) {
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    if (hasExtension("GL_OES_packed_depth_stencil")) {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    } else {
      // Clipping needs the stencil; depth is never used by the engine.
      glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    }
  }
  // Attaching comes before clearing, because an incomplete framebuffer cannot be cleared.
  if (!attachTexture()) return false;
  clear(0, 0, 0, 0);

  sprite_ = Sprite::createWithTexture(texture_);
  // The framebuffer's first row is its bottom; the sprite shows the image's first row on top.
  sprite_->setFlipY(true);
  sprite_->setAnchorPoint({0, 0});
  anchorPoint_ = {0.5f, 0.5f};
  setContentSize({static_cast<float>(width), static_cast<float>(height)});
  return true;
}

// Connects the texture and any renderbuffer to the framebuffer and checks the result. Used at
// creation and again after setPixels() has updated the texture; the caller's framebuffer binding
// is restored either way.
bool RenderTexture::attachTexture() {
  FramebufferBinding binding(framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
  if (depthStencil_) {
    // Only the packed format has depth bits; the stencil-only fallback must not be attached as
    // depth.
    if (hasExtension("GL_OES_packed_depth_stencil"))
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    QZ_LOGE(kTag, "the %dx%d render target is incomplete", width_, height_);
    return false;
  }
  return true;
}

RenderTexture::~RenderTexture() {
  // GL names can only be deleted with a context current.
  if (!GLContext::current()) return;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
}

bool RenderTexture::begin() {
  Renderer* renderer = Renderer::current();
  if (!renderer) {
    QZ_LOGE(kTag, "no renderer to draw into a render texture with");
    return false;
  }
  // Calls do not nest: a second begin() changes nothing, and the first end() finishes drawing.
  if (drawingWith_) return true;
  drawingWith_ = renderer;
  renderer->pushTarget(framebuffer_, width_, height_);
  return true;
}

bool RenderTexture::beginWithClear(float r, float g, float b, float a) {
  if (!begin()) return false;
  drawingWith_->clear({r, g, b, a});
  return true;
}

void RenderTexture::end() {
  if (!drawingWith_) return;
  drawingWith_->popTarget();
  drawingWith_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  if (drawingWith_) {
    drawingWith_->clear({r, g, b, a});
    return;
  }
  if (Renderer::current()) {
    // Through the renderer, so that a frame being drawn keeps its clips.
    beginWithClear(r, g, b, a);
    end();
    return;
  }
  // With no renderer, GL is used directly. The scissor test and the stencil write mask both
  // restrict glClear(), so they are opened up to reach the whole surface.
  FramebufferBinding binding(framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, a);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | (depthStencil_ ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

void RenderTexture::drawNode(Node* node) {
  if (drawingWith_ && node) node->visit(drawingWith_, AffineTransform::identity());
}

Image* RenderTexture::readPixels() {
  // Queued geometry has not reached the framebuffer yet and would be absent from the picture.
  if (drawingWith_) drawingWith_->flush();
  FramebufferBinding binding(framebuffer_);
  return readFramebufferPixels(0, 0, width_, height_);
}

bool RenderTexture::setPixels(const Image* image) {
  // Equal sizes are also what keeps the copy below within the new image.
  if (!image || image->width() != width_ || image->height() != height_) {
    QZ_LOGE(kTag, "an image for a %dx%d render texture must have its size", width_, height_);
    return false;
  }
  // Drawing queued earlier must land before the new pixels, or it would later appear on top of
  // them.
  if (drawingWith_) drawingWith_->flush();
  // Stored bottom row first, as the framebuffer has it.
  Image* upsideDown = Image::create(width_, height_);
  if (!upsideDown) return false;
  std::memcpy(upsideDown->data(), image->data(), image->byteSize());
  upsideDown->setPremultiplied(image->isPremultiplied());
  upsideDown->flipVertically();
  return texture_->updateWithImage(upsideDown) && attachTexture();
}

bool RenderTexture::saveToFile(const std::string& path) {
  Image* image = readPixels();
  if (!image) return false;
  // The framebuffer holds premultiplied colour while encoding writes pixels as they are, so the
  // colours are converted first.
  image->unpremultiplyAlpha();
  return image->saveToFile(path);
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  // The sprite is a member rather than an added child, so it has to be visited here.
  sprite_->visit(renderer, nodeToWorld);
}

}  // namespace engine
