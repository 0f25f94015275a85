#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/QXSprite.h"

namespace engine {
class Action;
class FrameAnimation;
}  // namespace engine

// A sprite that plays a frame-by-frame animation of numbered picture files; between plays it
// shows its own still picture.
class QXSpriteAni : public QXSprite {
 public:
  // Tag of the running animation.
  static constexpr int kAnimationTag = 1331;

  // Autoreleased, showing `file`; null when it cannot be loaded.
  static QXSpriteAni* create(const std::string& file);

  // Stops everything on the sprite and builds the animation of the files prefix + the numbers
  // start … start + count − 1 zero-padded to `width` + ".png", `delay` seconds a frame, `loops`
  // times over. Files that cannot be loaded are left out.
  void initAni(const std::string& prefix, int count, float delay, unsigned loops, bool restoreOriginalFrame,
               int start, int width);
  engine::FrameAnimation* getAnimation() const { return animation_; }

  // Stops the animation, then plays it through once (reversed or not), for ever when `forever`.
  void playAni(bool forever, bool restore, bool reverse);
  // Stops the animation, then runs `action` in its place.
  void playAni(engine::Action* action, bool restore);
  // With `restore` the still picture comes back.
  void stopAni(bool restore);
  void restoreToOriginalFrame();

 private:
  engine::RefPtr<engine::FrameAnimation> animation_;
};
