/*
 * Starts the tune, the dancer and the puppy's happy loop together, and ends them when the dancer's
 * animation completes. The background music is paused for that time, and both ways out, completion
 * and leaving the room, resume it.
 */
#include "game/home/toys/ToyMusicboxLayer.h"

#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXUtils.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/home/toys/GestureCircle.h"

namespace {
constexpr ToyWindUpLayer::WindUp kWindUp{"musicbox", 0.6f, false, {180, -80}, {0, 50}, {0, 60}};
}

ToyMusicboxLayer* ToyMusicboxLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyMusicboxLayer>(&ToyMusicboxLayer::initWith, room, sprite);
}

bool ToyMusicboxLayer::initWith(LivingRoom* room, QXSprite* sprite) { return initWithWindUp(room, sprite, kWindUp); }

void ToyMusicboxLayer::playMusic() {
  // A second start would overwrite playSoundId_, and the first sound could no longer be stopped.
  if (isPlaying()) return;
  // The puppy's animation loops here, unlike in cheer, so the completion handler has to seat it
  // again.
  dogPlays("aniHappy", true);
  QXUtils::playEffect("sfx_dog_1");
  if (skeleton_) skeleton_->playAnimation("aniIdle2", true, 0);
  circle_->setDisabled(true);
  removeHint();
  LivingRoom::playDogHappyEffect();
  playSoundId_ = QXUtils::playEffect("musicbox", true);
  QXUtils::pauseBackgroundMusic();
}

// The tune lasts one turn of the dancer. The winding loop's own turns end nothing.
void ToyMusicboxLayer::onSkeletonAnimationComplete(QXSkeletonAnimation*, int) {
  if (!isPlaying()) return;
  stillToySkeleton();
  circle_->setDisabled(false);
  stopSound(playSoundId_);
  dogPlays("aniSit", true);
  QXUtils::resumeBackgroundMusic();
  playFinished("ToyMusicboxLayer");
}

void ToyMusicboxLayer::onExit() {
  // Leaving in the middle of the tune skips the completion handler, so the music is resumed here.
  if (isPlaying()) QXUtils::resumeBackgroundMusic();
  ToyWindUpLayer::onExit();
}
