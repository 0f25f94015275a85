#pragma once
#include "engine/core/Ref.h"
#include "game/home/toys/ToyBaseLayer.h"

class GestureCircle;

// A toy wound up by drawing a circle around it (the music box, the toy car). While the finger
// circles, the key turns with its winding sound; a whole circle sets the toy going (onWound).
class ToyWindUpLayer : public ToyBaseLayer {
 public:
  struct WindUp {
    const char* skeleton;
    float scale;
    bool mirrored;
    engine::Vec2 offset;        // the toy from the room's centre
    engine::Vec2 circleOffset;  // the circle's centre and the hint from the toy
    engine::Vec2 hintOffset;
  };

  bool initWithWindUp(LivingRoom* room, QXSprite* sprite, const WindUp& windUp);
  void onGestureCircleMoving();
  void onGestureCircleTouched();
  void onExit() override;
  // The circle, where the turning arrow shows it; none while the toy runs.
  NextTouch nextTouch() const override;

  GestureCircle* getGestureCircle() const { return circle_; }
  bool isWinding() const { return winding_; }

 protected:
  virtual void onWound() = 0;
  void removeHint();
  void stopSound(int& id);

  engine::RefPtr<GestureCircle> circle_;
  engine::RefPtr<engine::Node> hint_;
  bool winding_ = false;
  int windingSoundId_ = -1;
  int playSoundId_ = -1;  // the music box's music, the car's engine

 private:
  void onCircleDone() { onWound(); }
};
