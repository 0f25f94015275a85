#pragma once
#include "game/home/toys/ToyWindUpLayer.h"

// The toy car: wound up by a circle, it races off the screen twice and comes back to its place.
class ToyCarLayer : public ToyWindUpLayer {
 public:
  static ToyCarLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void moveCar();
  void stopCarAnimation();

 protected:
  void onWound() override { moveCar(); }
};
