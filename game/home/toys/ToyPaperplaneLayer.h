#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "game/home/toys/ToyBaseLayer.h"

struct QXMoveEvent;

// The paper plane: it loops through the room until the child catches it, and flies home and on
// when let go. The puppy lies down to watch it when it passes on its right.
class ToyPaperplaneLayer : public ToyBaseLayer {
 public:
  static ToyPaperplaneLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void update(float dt) override;

  void onItemTouch(engine::Node* node, engine::Touch* touch);
  void onItemtouchEnded(engine::Node* node, QXMoveEvent* event);
  void resumePostion();
  void fly();

  bool isFlying() const { return flying_; }

  static constexpr engine::Vec2 kHome{721, 391};
  static constexpr int kFlightTag = 10086;

 private:
  void watchPlane() const;

  engine::RefPtr<engine::Action> flight_;
  bool flying_ = false;
  engine::Vec2 lastPosition_;
  bool excitable_ = true;
  int countdown_ = 0;
};
