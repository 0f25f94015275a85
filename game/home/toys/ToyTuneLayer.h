#pragma once
#include "game/home/toys/ToyBaseLayer.h"

// A toy that plays a tune when tapped (the radio, the guitar): the puppy dances while the toy's
// animation runs, and the tune ends with it.
class ToyTuneLayer : public ToyBaseLayer {
 public:
  struct Tune {
    const char* skeleton;
    const char* animation;
    bool loop;
    const char* effect;
    const char* toyClass;
  };

  bool initWithTune(LivingRoom* room, QXSprite* sprite, const Tune& tune);
  void onToyClick(engine::Node* node, engine::Touch* touch) override;
  void onSkeletonAnimationComplete(QXSkeletonAnimation* node, int track) override;
  void onExit() override;

  bool isPlaying() const { return musicId_ != -1; }
  NextTouch nextTouch() const override { return isPlaying() ? NextTouch{} : ToyBaseLayer::nextTouch(); }

 private:
  void stopTune();

  const Tune* tune_ = nullptr;
  int musicId_ = -1;
};
