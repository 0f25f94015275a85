#pragma once
#include "game/home/toys/ToyWindUpLayer.h"

// The music box: wound up by a circle, it plays its tune while the dancer on top turns.
class ToyMusicboxLayer : public ToyWindUpLayer {
 public:
  static ToyMusicboxLayer* create(LivingRoom* room, QXSprite* sprite);
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void playMusic();
  void onSkeletonAnimationComplete(QXSkeletonAnimation* node, int track) override;
  void onExit() override;

  bool isPlaying() const { return playSoundId_ != -1; }

 protected:
  void onWound() override { playMusic(); }
};
