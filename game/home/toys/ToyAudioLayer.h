#pragma once
#include "game/home/toys/ToyTuneLayer.h"

// The radio: a tap plays a song while the radio bounces to it.
class ToyAudioLayer : public ToyTuneLayer {
 public:
  static ToyAudioLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
};
