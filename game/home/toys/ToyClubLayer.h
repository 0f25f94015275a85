#pragma once
#include "engine/core/Ref.h"
#include "game/home/toys/ToyBaseLayer.h"

struct QXMoveEvent;

// The club (and the frisbee): it floats in the air until a quick swipe to the right throws it off
// the screen; the puppy runs after it and brings it back.
class ToyClubLayer : public ToyBaseLayer {
 public:
  static ToyClubLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void onExit() override;

  bool onToyWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onToyTouchEnded(engine::Node* node, QXMoveEvent* event);

  void toyFloatInAir();
  void showHint();
  void hideHint();
  void unLock();

  bool isAway() const { return away_; }

  // A throw: this far to the right (in layout points: a swipe on a small screen is short), this quickly.
  static constexpr float kSwipeDistance = 200;
  static constexpr int64_t kSwipeMillis = 200;

 private:
  engine::FiniteTimeAction* jumpOut() const;
  engine::FiniteTimeAction* jumpIn() const;
  engine::FiniteTimeAction* dogJumpOut() const;
  engine::FiniteTimeAction* dogJumpIn() const;

  engine::Vec2 mouth_;  // the puppy's mouth, world
  engine::Vec2 dogSavedPosition_;
  engine::RefPtr<engine::Node> arrow_;
  bool thrown_ = false;
  bool away_ = false;  // the toy and the puppy are off fetching it
};
