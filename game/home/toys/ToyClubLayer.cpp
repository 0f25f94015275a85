/*
 * Turns a quick swipe to the right into a throw and plays the fetch as two action chains started
 * together, one on the toy and one on the puppy. The swipe is recognised while the finger moves,
 * but the throw starts when it lifts. Both chains leave on the right and re-enter from the left.
 * The puppy's chain ends in unLock, which clears the away state here and the throwing flag in
 * LivingRoom; onExit does the same for a fetch cut short.
 */
#include "game/home/toys/ToyClubLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/skeleton/AnimationState.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr Vec2 kOffset{150, 0};
constexpr int kHintZOrder = 1000, kFetchTag = 301;
constexpr float kBob = 15, kBobSeconds = 1.2f, kBackSeconds = 0.2f, kJumpSeconds = 0.5f;

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// Half a screen's leap to the right, from x, ending at `end`.
engine::BezierTo* leap(float x, float high, float middle, Vec2 end) {
  const engine::Size w = windowSize();
  // The control points are absolute. In a window of 1000 by 600 with x 200, high 0.25 and middle
  // 0.5 they are (450, 600) and (700, 300).
  return engine::BezierTo::create(kJumpSeconds, {{x + w.width * high, w.height}, {x + w.width * middle, w.height / 2}, end});
}
}  // namespace

ToyClubLayer* ToyClubLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyClubLayer>(&ToyClubLayer::initWith, room, sprite);
}

bool ToyClubLayer::initWith(LivingRoom* room, QXSprite* sprite) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  sprite->moveAble = true;
  sprite->setPosition(sprite->getPosition() + kOffset);
  sprite->saveCurrentPosition();
  sprite->setOnWillMoveTo(this, &ToyClubLayer::onToyWillMoveTo);
  sprite->setOnTouchEnded(this, &ToyClubLayer::onToyTouchEnded);
  toyFloatInAir();
  // Read once at setup and kept in world space; jumpIn converts it to this layer's space for each
  // throw.
  if (PetModel* model = getModel()) mouth_ = model->getModelRectMiddlePointWorld("rect_mouth");
  showHint();
  return true;
}

void ToyClubLayer::toyFloatInAir() {
  const Vec2 p = sprite_->getPosition();
  sprite_->runAction(engine::MoveTo::create(kBackSeconds, sprite_->getSavedPosition()));
  // The bob swings 15 points above and below the position read above. That is the resting place
  // both at setup and after a fetch, because jumpIn lands on the saved position.
  sprite_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(kBobSeconds, {p.x, p.y + kBob}), engine::MoveTo::create(kBobSeconds, {p.x, p.y - kBob}))));
}

void ToyClubLayer::showHint() {
  QXSprite* arrow = QXSprite::create("game/livingroom/arrow.png");
  if (!arrow) return;
  const float width = arrow->getContentSize().width;
  arrow->setPosition(sprite_->getPosition() + Vec2{width / 3, 0});
  addChild(arrow, kHintZOrder);
  // Stored before the hand is loaded, so hideHint can remove the arrow even when the hand's
  // picture is missing. The hand is the arrow's child and goes with it.
  arrow_ = arrow;
  QXSprite* hand = QXSprite::create("game/treat/fangdajing/gloves/001.png");
  if (!hand) return;
  hand->setPosition({hand->getContentSize().width / 2, 0});
  arrow->addChild(hand);
  hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(1), engine::MoveBy::create(0.2f, {width, 0}), engine::DelayTime::create(0.2f),
      engine::MoveBy::create(0.01f, {-width, 0}))));
}

void ToyClubLayer::hideHint() {
  if (arrow_) arrow_->removeFromParentAndCleanup(true);
  arrow_ = nullptr;
}

bool ToyClubLayer::onToyWillMoveTo(engine::Node*, QXMoveEvent* event) {
  // Where scaled leaves 200 unchanged, 240 points in 150 milliseconds is a throw, while the same
  // distance in 250 is not. Testing thrown_ keeps the happy effect to one per swipe.
  if (event && !thrown_ && event->touchOffset.x > scaled(kSwipeDistance) && event->duration < kSwipeMillis) {
    thrown_ = true;
    LivingRoom::playDogHappyEffect();
  }
  return false;  // the toy never follows the finger
}

void ToyClubLayer::onToyTouchEnded(engine::Node*, QXMoveEvent*) {
  PetModel* model = getModel();
  if (!thrown_ || !model) return;
  hideHint();
  thrown_ = false;
  away_ = true;
  LivingRoom::setThrowing(true);
  // The endless bob must stop before the jump, or both would set the sprite's position in each
  // frame.
  sprite_->stopAllActions();
  // Saved before the puppy's chain is built, because dogJumpOut and dogJumpIn read it while they
  // build their actions.
  dogSavedPosition_ = model->getPosition();
  // The toy is gone from 0.5 to 1.6 seconds, lands at 2.1 and bobs again at 2.7. The puppy starts
  // at 0.4, returns at 1.5, lands at 2.0 and unlocks at 2.6.
  sprite_->runAction(engine::Sequence::create(jumpOut(), engine::DelayTime::create(1.1f), jumpIn(),
                                              engine::DelayTime::create(0.6f),
                                              engine::CallFunc::create(this, &ToyClubLayer::toyFloatInAir)));
  engine::Action* fetch = model->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.4f), dogJumpOut(), engine::DelayTime::create(0.6f), dogJumpIn(),
      engine::DelayTime::create(0.6f), engine::CallFunc::create([this] { dogPlays("aniSit", false); }),
      engine::CallFunc::create(this, &ToyClubLayer::unLock)));
  // This chain runs on the puppy, not on a child of this layer, and its callbacks use this toy.
  // The tag lets onExit stop it before the toy goes.
  fetch->setTag(kFetchTag);
}

engine::FiniteTimeAction* ToyClubLayer::jumpOut() const {
  const Vec2 p = sprite_->getPosition();
  return engine::Sequence::create(engine::CallFunc::create([] { QXUtils::playEffect("sfx_livingroom_2"); }),
                                  leap(p.x, 0.25f, 0.5f, {p.x + windowSize().width, windowSize().height / 2}));
}

// Back from the left, in the puppy's mouth.
engine::FiniteTimeAction* ToyClubLayer::jumpIn() const {
  const Vec2 mouth = convertToNodeSpace(mouth_);
  const engine::Size toy = sprite_->boundingBox().size;
  // One screen to the left of the mouth, moved right by the toy's width: with the mouth at 500, a
  // toy 100 wide and a window of 1000, x is -400.
  const Vec2 start{mouth.x + toy.width - windowSize().width, mouth.y - toy.height / 2};
  return engine::Sequence::create(engine::Place::create(start), leap(start.x, 0.5f, 0.75f, sprite_->getSavedPosition()));
}

engine::FiniteTimeAction* ToyClubLayer::dogJumpOut() const {
  const float x = dogSavedPosition_.x;
  auto run = engine::CallFunc::create([this] {
    // The skeleton is looked up when the step runs, not when the chain is built, and may be
    // absent; the sounds play either way.
    if (QXSkeletonAnimation* dog = getDog()) {
      dog->setAnimationMix("aniSit", "aniRun", 0.2f);
      if (engine::TrackEntry* entry = dog->playAnimation("aniRun", false, 0)) entry->setTimeScale(3.0f);
    }
    QXUtils::playEffect("sfx_livingroom_1");
    QXUtils::playEffect("sfx_dog_1");
  });
  return engine::Sequence::create(run, leap(x, 0.25f, 0.5f, {x + windowSize().width, windowSize().height / 2}));
}

engine::FiniteTimeAction* ToyClubLayer::dogJumpIn() const {
  // Exactly one screen to the left of home, so the puppy seems to come round the other side.
  const Vec2 start{dogSavedPosition_.x - windowSize().width, dogSavedPosition_.y};
  auto jump = engine::CallFunc::create([this] {
    if (QXSkeletonAnimation* dog = getDog()) {
      dog->setAnimationMix("aniRun", "aniJump", 0.2f);
      if (engine::TrackEntry* entry = dog->playAnimation("aniJump", false, 0)) entry->setTimeScale(0.4f);
    }
  });
  return engine::Sequence::create(engine::Place::create(start), jump, leap(start.x, 0.5f, 0.75f, dogSavedPosition_));
}

void ToyClubLayer::unLock() {
  away_ = false;
  LivingRoom::setThrowing(false);
  playFinished("ToyClubLayer");
}

// Put away mid-fetch (the child left the room): the puppy comes home at once and the bar is free.
void ToyClubLayer::onExit() {
  if (away_) {
    if (PetModel* model = getModel()) {
      // The chain is stopped before the puppy is put back, or its next step would move it away
      // again. unLock then never runs, so a fetch cut short is not reported as finished.
      model->stopActionByTag(kFetchTag);
      model->setPosition(dogSavedPosition_);
    }
    away_ = false;
    LivingRoom::setThrowing(false);
  }
  // The base exit comes last and sets the puppy sitting, replacing any run or jump left from the
  // fetch.
  ToyBaseLayer::onExit();
}
