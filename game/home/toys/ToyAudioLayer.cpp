/*
 * Hands one constant tune description to the shared tune layer, which does all the playing; just
 * the values are set here.
 */
#include "game/home/toys/ToyAudioLayer.h"

namespace {
constexpr ToyTuneLayer::Tune kTune = {"audio", "aniIdle", false, "radio", "ToyAudioLayer"};
}

ToyAudioLayer* ToyAudioLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyAudioLayer>(&ToyAudioLayer::initWith, room, sprite);
}

bool ToyAudioLayer::initWith(LivingRoom* room, QXSprite* sprite) { return initWithTune(room, sprite, kTune); }
