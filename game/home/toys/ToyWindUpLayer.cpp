/*
 * Sets up a toy inside a gesture circle and plays the winding animation and sound while the finger
 * draws. The circle calls back into this layer on touch, on each move and when it is done; the
 * last goes through onCircleDone to the subclass's onWound. Running sounds are remembered by id,
 * with -1 for none, so that onExit can stop them.
 */
#include "game/home/toys/ToyWindUpLayer.h"

#include "engine/actions/Actions.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/toys/GestureCircle.h"

namespace {
constexpr int kHintZOrder = 1000;
constexpr float kHintTurnSeconds = 1;
}  // namespace

bool ToyWindUpLayer::initWithWindUp(LivingRoom* room, QXSprite* sprite, const WindUp& windUp) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  showToySkeleton(windUp.skeleton, windUp.scale, windUp.offset);
  if (skeleton_ && windUp.mirrored) skeleton_->setScaleX(-skeleton_->getScaleX());
  const engine::Vec2 at = sprite->getPosition();
  circle_ = GestureCircle::createWithPoint(at + windUp.circleOffset, this, &ToyWindUpLayer::onCircleDone);
  if (!circle_) return false;
  circle_->setOnTouched(&ToyWindUpLayer::onGestureCircleTouched);
  circle_->setOnMoving(&ToyWindUpLayer::onGestureCircleMoving);
  addChild(circle_);
  if (QXSprite* hint = QXSprite::create("game/livingroom/Rotation.png")) {
    hint->setPosition(at + windUp.hintOffset);
    hint->runAction(engine::RepeatForever::create(engine::RotateBy::create(kHintTurnSeconds, 360)));
    addChild(hint, kHintZOrder);
    hint_ = hint;
  }
  return true;
}

void ToyWindUpLayer::onGestureCircleMoving() {
  // Moves keep arriving while the finger circles. Without the winding_ test each one could start
  // another looping sound and overwrite the id needed to stop the one before.
  if (winding_ || !circle_->isTwoPointCross()) return;
  winding_ = true;
  if (skeleton_) skeleton_->playAnimation("aniIdle", true, 0);
  windingSoundId_ = QXUtils::playEffect("sfx_livingroom_4", true);
}

void ToyWindUpLayer::onGestureCircleTouched() {
  winding_ = false;
  stillToySkeleton();
  stopSound(windingSoundId_);
}

void ToyWindUpLayer::removeHint() {
  if (hint_) hint_->removeFromParentAndCleanup(true);
  hint_ = nullptr;
}

// The id is taken by reference and reset, so stopping twice does nothing the second time.
void ToyWindUpLayer::stopSound(int& id) {
  if (id != -1) QXUtils::stopEffect(id);
  id = -1;
}

// Put back into the bar while it runs: no looping sound may play on.
void ToyWindUpLayer::onExit() {
  stopSound(windingSoundId_);
  stopSound(playSoundId_);
  ToyBaseLayer::onExit();
}
