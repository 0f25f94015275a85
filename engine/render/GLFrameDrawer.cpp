/*
 * Ties a context it borrows to a Renderer it owns, and runs each frame from making the context
 * current to presenting it.
 */
#include "engine/render/GLFrameDrawer.h"

#include "engine/render/GLContext.h"

namespace engine {

std::unique_ptr<GLFrameDrawer> GLFrameDrawer::create(GLContext* context) {
  if (!context || !context->makeCurrent()) return nullptr;
  std::unique_ptr<Renderer> renderer = Renderer::create();
  if (!renderer) return nullptr;
  return std::unique_ptr<GLFrameDrawer>(new GLFrameDrawer(context, std::move(renderer)));
}

void GLFrameDrawer::drawFrame(Scene* scene, const View& view) {
  if (!context_->makeCurrent()) return;
  renderer_->beginFrame(view, context_->frameFramebuffer(), context_->frameWidth(), context_->frameHeight());
  renderer_->clear(clearColor_);
  // Without a scene the frame is still cleared and presented, so the old picture does not stay up.
  if (scene) scene->visit(renderer_.get(), AffineTransform::identity());
  renderer_->endFrame();
  context_->present();
}

}  // namespace engine
