/*
 * Flies the plane round a looping path until the child catches it, and sends it home and back into
 * the loop on release. The path is read once at setup and kept in flight_ for each new start.
 * While flying_ is set, update turns the plane the way it moves and lets the puppy react to it. A
 * catch clears flying_ and stops the sprite's actions, the trip home included, so fly cannot start
 * under the child's finger.
 */
#include "game/home/toys/ToyPaperplaneLayer.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kFlightFile = "game/livingroom/fly.plist";
constexpr float kSegmentSeconds = 1, kHomeSeconds = 0.5f, kWatchDistance = 100;
constexpr int kCalmFrames = 300;

// The first loop of the path file, flown forever (null when the file has none).
engine::Action* flightPath() {
  auto curves = QXUtils::readBezierActionPlist(kFlightFile, kSegmentSeconds, true);
  if (curves.empty()) return nullptr;  // the reader has said why
  // A single point would be a loop of no length, repeated without end within one frame.
  if (curves.front().size() < 2) {
    QZ_LOGW("QXUtils", "%s: %s", "ToyPaperplaneLayer", "the flight path in game/livingroom/fly.plist has one point");
    return nullptr;
  }
  std::vector<engine::FiniteTimeAction*> steps;
  for (const auto& step : curves.front()) steps.push_back(step);
  return engine::RepeatForever::create(engine::Sequence::create(steps));
}
}  // namespace

ToyPaperplaneLayer* ToyPaperplaneLayer::create(LivingRoom* room, QXSprite* sprite) {
  return engine::createAutoreleasedWith<ToyPaperplaneLayer>(&ToyPaperplaneLayer::initWith, room, sprite);
}

bool ToyPaperplaneLayer::initWith(LivingRoom* room, QXSprite* sprite) {
  if (!ToyBaseLayer::initWith(room, sprite)) return false;
  sprite->moveAble = true;
  sprite->setOnTouchAble(this, &ToyPaperplaneLayer::onItemTouch);
  sprite->setOnTouchEnded(this, &ToyPaperplaneLayer::onItemtouchEnded);
  sprite->setFlipX(true);
  flight_ = flightPath();
  // The tag is how fly finds out whether the path is already running, so the same action is not
  // added twice.
  if (flight_) flight_->setTag(kFlightTag);
  resumePostion();
  return true;
}

void ToyPaperplaneLayer::resumePostion() {
  QXSprite* plane = sprite_;
  // The plane faces its way home: flipped when home lies to the right or level, plain when it lies
  // to the left. It is flipped again on arrival, before the path starts.
  plane->setFlipX(kHome.x >= plane->getPositionX());
  plane->runAction(engine::Sequence::create(engine::MoveTo::create(kHomeSeconds, kHome),
                                            engine::CallFunc::create([plane] { plane->setFlipX(true); }),
                                            engine::CallFunc::create(this, &ToyPaperplaneLayer::fly)));
}

void ToyPaperplaneLayer::fly() {
  flying_ = true;
  if (flight_ && !sprite_->getActionByTag(kFlightTag)) sprite_->runAction(flight_);
}

// Caught: the child holds the plane until letting go.
void ToyPaperplaneLayer::onItemTouch(engine::Node*, engine::Touch*) {
  sprite_->stopAllActions();
  flying_ = false;
  // Zero stands for no earlier position. The first frame of the next flight then just records
  // where the plane is, instead of comparing it with a place from before the catch.
  lastPosition_ = {};
}

void ToyPaperplaneLayer::onItemtouchEnded(engine::Node*, QXMoveEvent*) {
  // The plane goes home on each release, while the cheer and the finished play below wait for the
  // calm period to end.
  resumePostion();
  if (!excitable_) return;
  excitable_ = false;
  cheer();
  countdown_ = kCalmFrames;
  playFinished("ToyPaperplaneLayer");
}

void ToyPaperplaneLayer::update(float) {
  // The countdown stands before the flying test, so it also runs while the plane is held or going
  // home. Set to 300, it ends on the 300th update.
  if (!excitable_ && --countdown_ <= 0) excitable_ = true;
  if (!flying_) return;
  const Vec2 now = sprite_->getPosition();
  if (lastPosition_ != Vec2{}) {
    // With equal x the facing is kept, so a vertical stretch of the path does not turn the plane.
    if (now.x != lastPosition_.x) sprite_->setFlipX(now.x > lastPosition_.x);
    watchPlane();
  }
  lastPosition_ = now;
}

void ToyPaperplaneLayer::watchPlane() const {
  PetModel* model = getModel();
  QXSkeletonAnimation* dog = getDog();
  if (!model || !dog || !model->getParent()) return;
  const Vec2 plane = convertToWorldSpace(sprite_->getPosition());
  // The puppy's position is relative to its parent, so it goes through the parent to share world
  // space with the plane.
  const Vec2 puppy = model->getParent()->convertToWorldSpace(model->getPosition());
  // The puppy reacts to a plane on its right and beyond the watch distance. If scaled leaves 100
  // unchanged and the puppy is at x 300, a level plane at 350 does nothing and one at 450 counts.
  // The name test keeps the animation and bark from restarting in each frame.
  if (plane.x <= puppy.x || plane.distance(puppy) <= scaled(kWatchDistance) || dog->getPlayingAnimationName(0) == "aniGetdown")
    return;
  dog->setAnimationMix("aniSit", "aniGetdown", 0.2f);
  dog->playAnimation("aniGetdown", true, 0);
  QXUtils::playEffect("sfx_dog_1");
}
