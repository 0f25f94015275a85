#pragma once
#include "engine/core/Node.h"

namespace engine {

// Base of scene transitions: shows the outgoing and the incoming scene together for `duration`
// seconds. Subclasses animate them and call `finish()`; the director then runs the incoming scene.
class TransitionScene : public Scene {
 public:
  static TransitionScene* create(float duration, Scene* incoming);
  bool initWithDuration(float duration, Scene* incoming);

  Scene* getInScene() const { return in_; }
  Scene* getOutScene() const { return out_; }
  float getDuration() const { return duration_; }
  // Which scene is drawn last.
  void setIncomingOnTop(bool onTop) { incomingOnTop_ = onTop; }
  bool isIncomingOnTop() const { return incomingOnTop_; }
  bool isFinished() const { return finished_; }

  void onEnter() override;
  void onExit() override;
  void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

  // Ends the outgoing scene and hands over to the incoming one at the next frame.
  void finish();

 protected:
  // The base finishes by itself after the duration; subclasses that animate call finish().
  virtual void startTransition();

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;
  float duration_ = 0;
  bool incomingOnTop_ = true;
  bool finished_ = false;
  bool outEnded_ = false;
};

}  // namespace engine
