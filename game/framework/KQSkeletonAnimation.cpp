/*
 * Overrides the position setter so that each call, even one to the same place, reaches the
 * listener after the base class has stored the position.
 */
#include "game/framework/KQSkeletonAnimation.h"

#include "engine/nodes/Sprite.h"  // QXBase's constructor needs it complete

KQSkeletonAnimation* KQSkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
  return engine::createAutoreleasedWith<KQSkeletonAnimation>(&QXSkeletonAnimation::initWithFiles, jsonFile,
                                                             atlasFile, scale);
}

void KQSkeletonAnimation::setOnSkeletonPositionChange(engine::Ref* target, KQPositionChangeHandler handler) {
  // The target is a plain pointer, so it has to be cleared here before the listener dies.
  positionTarget_ = target;
  // Dropping the handler with the target lets setPosition() test the handler alone.
  positionHandler_ = target ? handler : nullptr;
}

void KQSkeletonAnimation::setPosition(engine::Vec2 position) {
  QXSkeletonAnimation::setPosition(position);
  if (positionHandler_) (positionTarget_->*positionHandler_)(this, getPosition());
}

void KQSkeletonAnimation::savedCurrentPosition() {
  savedPosition_ = getPosition();
  positionSaved_ = true;
}
