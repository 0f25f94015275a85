#pragma once
#include <memory>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLContext;

// Draws the director's frames with GL: clears the frame, visits the scene through the
// renderer, flushes and presents.
class GLFrameDrawer : public FrameDrawer {
 public:
  // The context must outlive the drawer. Null, with a log line, when no renderer can be made.
  static std::unique_ptr<GLFrameDrawer> create(GLContext* context);

  void drawFrame(Scene* scene, const View& view) override;

  // Premultiplied; transparent black by default.
  void setClearColor(Color4F color) { clearColor_ = color; }
  Renderer* getRenderer() const { return renderer_.get(); }
  GLContext* getContext() const { return context_; }

 private:
  GLFrameDrawer(GLContext* context, std::unique_ptr<Renderer> renderer)
      : context_(context), renderer_(std::move(renderer)) {}

  GLContext* context_;
  std::unique_ptr<Renderer> renderer_;
  Color4F clearColor_{0, 0, 0, 0};
};

}  // namespace engine
