#pragma once
#include "game/home/toys/ToyTuneLayer.h"

// The guitar: a tap strums a tune while the guitar sways.
class ToyGuitarLayer : public ToyTuneLayer {
 public:
  static ToyGuitarLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
};
