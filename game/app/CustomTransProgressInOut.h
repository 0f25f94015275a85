#pragma once
#include <string>

#include "engine/core/Transition.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class ClippingNode;
}

// A scene change through a shape: with `reveal` a picture of the incoming scene grows out of a
// dot at the window centre until it covers the window; without it a picture of the outgoing
// scene shrinks into a dot over the incoming one. The shape picture's opaque part (alpha over
// one half) is the window onto the picture.
class CustomTransProgressInOut : public engine::TransitionScene {
 public:
  // Null when the engine refuses the transition (no incoming scene, or it is already running).
  static CustomTransProgressInOut* create(float duration, engine::Scene* scene, const std::string& shapeFile,
                                          bool reveal);
  bool initWithDuration(float duration, engine::Scene* scene, const std::string& shapeFile, bool reveal);

  void onExit() override;

  bool isReveal() const { return reveal_; }
  engine::Sprite* getShape() const { return shape_; }

  static constexpr int kPictureTag = 9999;

 protected:
  void startTransition() override;

 private:
  // The snapshot of the scene the shape shows, clipped to the shape; null without GL.
  engine::ClippingNode* createPicture();
  void finishIfRunning();

  engine::RefPtr<engine::Sprite> shape_;
  bool reveal_ = false;
};
