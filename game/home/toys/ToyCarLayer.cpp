/*
 * Sends the wound-up car through one chain of timed moves, with the circle disabled until the
 * chain's last step calls stopCarAnimation. That call rests the skeleton, stops both sounds, takes
 * circles again and reports the play as finished.
 */
#include "game/home/toys/ToyCarLayer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/toys/GestureCircle.h"

namespace {
constexpr ToyWindUpLayer::WindUp kWindUp{"toycar", 1, true, {170, -70}, {0, 0}, {0, 0}};
constexpr float kWaitSeconds = 1;
}  // namespace

ToyCarLayer* ToyCarLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyCarLayer>(&ToyCarLayer::initWith, room, sprite);
}

bool ToyCarLayer::initWith(LivingRoom* room, QXSprite* sprite) { return initWithWindUp(room, sprite, kWindUp); }

void ToyCarLayer::moveCar() {
  if (!skeleton_) return;
  using namespace engine;
  const Size window = Director::getInstance()->getWinSize();
  const Size car = sprite_->getContentSize();
  QXSkeletonAnimation* body = skeleton_;
  // Both facings come from the absolute scale, so they do not depend on how the car faces now:
  // -0.8 gives 0.8 plain and -0.8 mirrored.
  const float mirrored = -std::abs(body->getScaleX()), plain = std::abs(body->getScaleX());
  // A fresh action is built on each call, because one action object cannot stand at several places
  // in a sequence.
  auto honk = [] { return CallFunc::create([] { QXUtils::playEffect("sfx_livingroom_7"); }); };
  auto face = [body](float scaleX) { return CallFunc::create([body, scaleX] { body->setScaleX(scaleX); }); };
  // The moves and waits add up to 0.3 + 1 + 0.5 + 1 + 0.3 = 3.1 seconds. Each Place happens off
  // screen above a top corner, so the jump between two legs is not seen.
  body->runAction(Sequence::create(
      honk(), MoveBy::create(0.3f, {-1000, -800}), DelayTime::create(kWaitSeconds),
      honk(), Place::create({-car.width, window.height + car.height}), face(plain), MoveBy::create(0.5f, {1500, -1200}),
      DelayTime::create(kWaitSeconds),
      honk(), Place::create({window.width + car.width, window.height + car.height}), face(mirrored),
      MoveTo::create(0.3f, sprite_->getSavedPosition()), CallFunc::create(this, &ToyCarLayer::stopCarAnimation)));
  body->playAnimation("aniIdle2", true, 0);
  circle_->setDisabled(true);
  cheer();
  // The id is kept so that stopCarAnimation can end this sound.
  playSoundId_ = QXUtils::playEffect("sfx_livingroom_5", true);
  removeHint();
}

void ToyCarLayer::stopCarAnimation() {
  stillToySkeleton();
  circle_->setDisabled(false);
  stopSound(windingSoundId_);
  stopSound(playSoundId_);
  playFinished("ToyCarLayer");
}
