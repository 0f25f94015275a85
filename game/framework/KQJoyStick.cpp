/*
 * Turns a finger on the base picture into a direction, moves the knob to match and passes the
 * direction to the bound target. A touch that begins and a touch that moves share one step, which
 * places the knob and reports to the moving handler; lifting the finger sends the knob home and
 * reports to the end handler. Entering the scene puts the node on the touch dispatcher and leaving
 * takes it off, with the touch state cleared.
 */
#include "game/framework/KQJoyStick.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Numbers.h"

using engine::Vec2;

KQJoyStick* KQJoyStick::createWithFile(const std::string& baseFile, const std::string& knobFile) {
  return engine::createAutoreleasedWith<KQJoyStick>(&KQJoyStick::initWithFiles, baseFile, knobFile);
}

bool KQJoyStick::initWithFiles(const std::string& baseFile, const std::string& knobFile) {
  if (!initWithFile(baseFile)) return false;
  // A missing knob (logged by the texture cache) leaves an empty one: the stick still steers.
  knob_ = engine::Sprite::create(knobFile);
  if (!knob_) knob_ = engine::Sprite::create();
  knob_->setPosition(centre());
  addChild(knob_);
  // Half the base's width, whatever its height: a base 200 wide lets the knob travel 100.
  radius_ = engine::saturatedInt(getContentSize().width * 0.5f);
  return true;
}

void KQJoyStick::bindingControl(engine::Ref* target, KQJoyStickHandler onMoving, KQJoyStickHandler onEnd) {
  target_ = target;
  onMoving_ = onMoving;
  onEnd_ = onEnd;
}

void KQJoyStick::unBindingControl() { bindingControl(nullptr, nullptr, nullptr); }

void KQJoyStick::rebackJoyStick() {
  knob_->stopAllActions();
  knob_->runAction(engine::MoveTo::create(0.1f, centre()));
}

// --- touches

bool KQJoyStick::onTouchBegan(engine::Touch* touch) {
  if (disabled_) return false;
  Vec2 p = convertToNodeSpace(touch->getLocation());
  if (!engine::Rect({}, getContentSize()).containsPoint(p)) return false;
  follow(touch);
  touching_ = true;
  return true;
}

void KQJoyStick::onTouchMoved(engine::Touch* touch) {
  if (disabled_ || !touching_) return;
  follow(touch);
}

void KQJoyStick::onTouchEnded(engine::Touch* touch) {
  if (disabled_ || !touching_) return;
  touching_ = false;
  rebackJoyStick();
  report(onEnd_, (convertToNodeSpace(touch->getLocation()) - centre()).normalized());
}

void KQJoyStick::onTouchCancelled(engine::Touch*) {
  touching_ = false;
  rebackJoyStick();
}

void KQJoyStick::follow(engine::Touch* touch) {
  Vec2 c = centre();
  Vec2 p = convertToNodeSpace(touch->getLocation());
  Vec2 u = (p - c).normalized();  // (0, 0) right on the centre
  float d = c.distance(p);
  // The y part is dropped after normalising, so x may be shorter than 1. With the finger at (30,
  // 40) from the centre, u becomes (0.6, 0) and d stays 50, so the knob sits 30 to the side, right
  // under the finger's x.
  if (onlyX_) u.y = 0;
  knob_->setPosition(c + u * (d > static_cast<float>(radius_) ? static_cast<float>(radius_) : d));
  report(onMoving_, u);
}

void KQJoyStick::report(KQJoyStickHandler handler, Vec2 direction) {
  // Both are needed, so an unbound stick still moves its knob but reports to nobody.
  if (target_ && handler) (target_->*handler)(direction);
}

// --- registration

void KQJoyStick::onEnter() {
  Sprite::onEnter();
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void KQJoyStick::onExit() {
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  touching_ = false;
  // The finger is gone with the touch: the knob comes back centred, not where the drag left it.
  knob_->stopAllActions();
  knob_->setPosition(centre());
  Sprite::onExit();
}
