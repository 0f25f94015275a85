/*
 * Hands one constant tune description to the shared tune layer, which does all the playing; just
 * the values are set here.
 */
#include "game/home/toys/ToyGuitarLayer.h"

namespace {
constexpr ToyTuneLayer::Tune kTune = {"jita", "animation", true, "guitar", "ToyGuitarLayer"};
}

ToyGuitarLayer* ToyGuitarLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyGuitarLayer>(&ToyGuitarLayer::initWith, room, sprite);
}

bool ToyGuitarLayer::initWith(LivingRoom* room, QXSprite* sprite) { return initWithTune(room, sprite, kTune); }
