/*
 * Plays the clown's animation and sound once per tap, with busy_ holding off further taps until
 * the animation's completion callback resets the pose and reports the toy as finished.
 */
#include "game/home/toys/ToyShockBoxLayer.h"

#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXUtils.h"

ToyShockBoxLayer* ToyShockBoxLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyShockBoxLayer>(&ToyShockBoxLayer::initWith, room, sprite);
}

bool ToyShockBoxLayer::initWith(LivingRoom* room, QXSprite* sprite) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  showToySkeleton("xiaochoubox", 0.5f, {250, -100});
  return true;
}

void ToyShockBoxLayer::onToyClick(engine::Node*, engine::Touch*) {
  // Without a skeleton no completion would come to clear busy_, and the toy would stay busy for
  // good.
  if (busy_ || !skeleton_) return;
  busy_ = true;
  cheer();
  skeleton_->playAnimation("aniIdle", false, 0);
  QXUtils::playEffect("sfx_livingroom_6");
}

void ToyShockBoxLayer::onSkeletonAnimationComplete(QXSkeletonAnimation*, int) {
  if (!busy_) return;
  skeleton_->setToSetupPose();
  busy_ = false;
  playFinished("ToyShockBoxLayer");
}
