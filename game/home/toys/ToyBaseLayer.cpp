/*
 * Gives a toy its place in the room and the services that the kinds of toy share: the tap sprite,
 * an optional skeleton, the puppy's reactions and the record of a finished play. A kind's setup
 * runs initWith first, because the other methods work on the room and sprite stored there.
 * Entering the scene starts the per-frame update, and leaving stops it and seats the puppy again.
 */
#include "game/home/toys/ToyBaseLayer.h"

#include "game/app/ActivityLog.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kToyZOrder = 1000;
}

bool ToyBaseLayer::initWith(LivingRoom* room, QXSprite* sprite) {
  if (!engine::Layer::init() || !room || !sprite) return false;
  room_ = room;
  sprite_ = sprite;
  // The saved position is the toy's resting place; a kind that shifts the sprite afterwards has to
  // save again, as showToySkeleton does.
  sprite->saveCurrentPosition();
  sprite->clickAble = true;
  sprite->moveEffect = false;
  sprite->clickEffect = false;
  sprite->setOnClick(this, &ToyBaseLayer::onToyClick);
  addChild(sprite, kToyZOrder);
  return true;
}

void ToyBaseLayer::onToyClick(engine::Node*, engine::Touch*) {}

void ToyBaseLayer::onSkeletonAnimationComplete(QXSkeletonAnimation*, int) {}

void ToyBaseLayer::onEnter() {
  engine::Layer::onEnter();
  scheduleUpdate();
}

void ToyBaseLayer::onExit() {
  unscheduleUpdate();
  // Whatever loop the toy had started on the puppy ends here, since the puppy stays when the toy
  // goes.
  dogPlays("aniSit", true);
  engine::Layer::onExit();
}

PetModel* ToyBaseLayer::getModel() const { return room_ ? room_->getModel() : nullptr; }

// Null when the room, its model or the skeleton is absent, so callers test the result before using
// it.
QXSkeletonAnimation* ToyBaseLayer::getDog() const { return getModel() ? getModel()->getSkeleton() : nullptr; }

void ToyBaseLayer::dogPlays(const std::string& animation, bool loop) const {
  if (QXSkeletonAnimation* dog = getDog()) dog->playAnimation(animation, loop, 0);
}

void ToyBaseLayer::cheer() const {
  dogPlays("aniHappy", false);
  QXUtils::playEffect("sfx_dog_1");
  LivingRoom::playDogHappyEffect();
}

void ToyBaseLayer::showToySkeleton(const std::string& name, float scale, engine::Vec2 offset) {
  const std::string stem = "game/skeleton/" + name + "/" + name;
  // The shift comes first because the skeleton takes its position from the sprite below; a failed
  // load still leaves the picture at the shifted place.
  sprite_->setPosition(sprite_->getPosition() + offset);
  sprite_->saveCurrentPosition();
  skeleton_ = QXSkeletonAnimation::createWithFile(stem + ".json", stem + ".atlas", scale);
  if (!skeleton_) return;  // the skeleton has said what it could not read; the picture stays
  sprite_->setVisible(false);
  sprite_->setInvisibleTouchAble(true);
  skeleton_->setPosition(sprite_->getPosition());
  skeleton_->setOnSkeletonCompleted(this, &ToyBaseLayer::onSkeletonAnimationComplete);
  addChild(skeleton_, sprite_->getZOrder());
}

void ToyBaseLayer::stillToySkeleton() const {
  if (!skeleton_) return;
  // Clearing the animations leaves the bones where they stopped, so the setup pose has to be
  // restored as well.
  skeleton_->clearAllAnimation();
  skeleton_->setToSetupPose();
}

void ToyBaseLayer::playFinished(const char* toyClass) {
  played_ = true;
  ActivityLog::finished(toyClass);
}

engine::Node* ToyBaseLayer::shownToy() const {
  return skeleton_ ? static_cast<engine::Node*>(skeleton_) : static_cast<engine::Node*>(sprite_);
}
