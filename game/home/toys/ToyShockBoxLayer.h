#pragma once
#include "game/home/toys/ToyBaseLayer.h"

// The jack-in-the-box: a tap pops the clown out, and it sinks back in.
class ToyShockBoxLayer : public ToyBaseLayer {
 public:
  static ToyShockBoxLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void onToyClick(engine::Node* node, engine::Touch* touch) override;
  void onSkeletonAnimationComplete(QXSkeletonAnimation* node, int track) override;
  NextTouch nextTouch() const override { return busy_ ? NextTouch{} : ToyBaseLayer::nextTouch(); }

 private:
  bool busy_ = false;
};
