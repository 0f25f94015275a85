#include "game/home/toys/ToyTuneLayer.h"

#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXUtils.h"
#include "game/home/rooms/LivingRoom.h"

namespace {
constexpr engine::Vec2 kOffset{150, -100};
}

bool ToyTuneLayer::initWithTune(LivingRoom* room, QXSprite* sprite, const Tune& tune) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  tune_ = &tune;
  showToySkeleton(tune.skeleton, 1, kOffset);
  return true;
}

void ToyTuneLayer::onToyClick(engine::Node*, engine::Touch*) {
  if (isPlaying()) return;
  dogPlays("aniHappy", true);
  QXUtils::playEffect("sfx_dog_1");
  if (skeleton_) skeleton_->playAnimation(tune_->animation, tune_->loop, 0);
  LivingRoom::playDogHappyEffect();
  musicId_ = QXUtils::playEffect(tune_->effect, true);
  QXUtils::pauseBackgroundMusic();
  // A toy without its skeleton has no animation to end the tune: one tap, one bar of it.
  if (!skeleton_) stopTune();
}

void ToyTuneLayer::onSkeletonAnimationComplete(QXSkeletonAnimation*, int) {
  if (!isPlaying()) return;
  dogPlays("aniSit", true);
  stillToySkeleton();
  stopTune();
  playFinished(tune_->toyClass);
}

void ToyTuneLayer::stopTune() {
  QXUtils::stopEffect(musicId_);
  QXUtils::resumeBackgroundMusic();
  musicId_ = -1;
}

// Put back into the bar mid-tune: the looping tune must not play on.
void ToyTuneLayer::onExit() {
  if (isPlaying()) stopTune();
  ToyBaseLayer::onExit();
}
