#pragma once
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace zq {
struct Json;
}

// One named key-frame animation of a layout: an action per animated node, all started together.
// Each action carries the animation's tag for its node, by which it is stopped and watched.
class QXJsonAnimation {
 public:
  QXJsonAnimation(bool loop, float duration) : loop_(loop), duration_(duration) {}

  // The node's action from its key frames (a layout's "actionframelist"): each frame moves,
  // rotates, scales and fades to its values over (frameid − previous frameid) × unitTime seconds,
  // eased by its tween type; positions are measured from `origin` (the parent's anchor point).
  // Repeated for ever when `loop`. Null for no frames. `lastFrameTime` receives the last frame's
  // frameid × unitTime.
  static engine::Action* keyFrameAction(zq::Json* frames, engine::Vec2 origin, float unitTime, bool loop,
                                        float* lastFrameTime);

  // Both are kept alive for as long as the animation.
  void addNodeAction(engine::Node* node, engine::Action* action);

  // Runs every action on its node, after stopping all of the node's actions (`stopAll`) or only
  // the one with this animation's tag.
  void playAnimation(bool stopAll);
  void stopAnimation();
  // True while any node still runs its action.
  bool isAnimationPlaying() const;

  bool isLoop() const { return loop_; }
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  size_t getNodeCount() const { return nodes_.size(); }

 private:
  bool loop_;
  float duration_;
  std::vector<engine::RefPtr<engine::Node>> nodes_;
  std::vector<engine::RefPtr<engine::Action>> actions_;  // parallel to nodes_
};
