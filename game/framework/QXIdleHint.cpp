#include "game/framework/QXIdleHint.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr const char* kHandPicture = "game/common/hand.png";
constexpr engine::Vec2 kFingertip{0.37f, 0.95f};  // of the hand picture
constexpr float kHandScale = 0.8f;  // on a 768-point-high screen
constexpr float kDesignHeight = 768;
constexpr float kLowShare = 0.3f;  // of the visible height: below it the hand points down from above
constexpr float kPressSeconds = 0.3f;
constexpr float kSlideSeconds = 1.2f;
constexpr float kPauseSeconds = 0.5f;
}  // namespace

QXIdleHint* QXIdleHint::attach(engine::Node* parent) {
  if (!parent) return nullptr;
  QXIdleHint* hint = engine::createAutoreleased<QXIdleHint>();
  if (hint) parent->addChild(hint, kZOrder);
  return hint;
}

bool QXIdleHint::init() {
  hand_ = engine::Sprite::create(kHandPicture);
  if (!hand_) hand_ = engine::Sprite::create();  // the texture cache has logged the missing picture
  if (!hand_) return false;
  hand_->setAnchorPoint(kFingertip);
  hand_->setVisible(false);
  addChild(hand_);
  return true;
}

void QXIdleHint::point(engine::Node* target, engine::Node* destination) {
  hide();
  target_ = target;
  destination_ = destination;
  idle_ = 0;
}

void QXIdleHint::clear() { point(nullptr); }

void QXIdleHint::remind() { idle_ = kIdleSeconds; }

bool QXIdleHint::isShowing() const { return hand_->isVisible(); }

void QXIdleHint::onEnter() {
  engine::Node::onEnter();
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
  scheduleUpdate();
}

void QXIdleHint::onExit() {
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  engine::Node::onExit();
}

void QXIdleHint::update(float dt) {
  idle_ += dt;
  bool wanted = idle_ >= kIdleSeconds && onScreen(target_) && (!destination_ || onScreen(destination_));
  if (wanted && !isShowing()) show();
  else if (!wanted && isShowing()) hide();
}

bool QXIdleHint::onTouchBegan(engine::Touch*) {
  idle_ = 0;
  hide();
  return false;
}

void QXIdleHint::show() {
  engine::Vec2 from = centreHere(target_);
  const float scale = handScale();
  hand_->setPosition(from);
  hand_->setScale(scale);
  hand_->setRotation(pointsDown(target_) ? 180 : 0);
  hand_->setVisible(true);
  engine::ActionInterval* press = engine::Sequence::create(engine::ScaleTo::create(kPressSeconds, scale * 0.85f),
                                                             engine::ScaleTo::create(kPressSeconds, scale));
  engine::ActionInterval* loop = press;
  if (destination_) {
    engine::Vec2 to = centreHere(destination_);
    loop = engine::Sequence::create(engine::Place::create(from), press, engine::MoveTo::create(kSlideSeconds, to),
                                    engine::DelayTime::create(kPauseSeconds));
  }
  hand_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(loop, engine::DelayTime::create(kPauseSeconds))));
}

void QXIdleHint::hide() {
  hand_->stopAllActions();
  hand_->setVisible(false);
}

// The hand keeps its size beside the layout, which is scaled by the visible height.
float QXIdleHint::handScale() const {
  return kHandScale * engine::Director::getInstance()->getVisibleSize().height / kDesignHeight;
}

// The hand hangs below its fingertip; near the bottom edge it would hang off the screen, so it
// turns and points down from above.
bool QXIdleHint::pointsDown(engine::Node* node) const {
  engine::Director* director = engine::Director::getInstance();
  engine::Rect box = QXUtils::calculateAABBInWorld(node);
  return box.getMidY() < director->getVisibleOrigin().y + director->getVisibleSize().height * kLowShare;
}

engine::Vec2 QXIdleHint::centreHere(engine::Node* node) const {
  engine::Rect box = QXUtils::calculateAABBInWorld(node);
  return convertToNodeSpace({box.getMidX(), box.getMidY()});
}

// In the running scene, shown, and with its centre in the visible part of the screen.
bool QXIdleHint::onScreen(engine::Node* node) const {
  if (!node || !node->isRunning() || !QXUtils::isVisibleInParent(node)) return false;
  engine::Director* director = engine::Director::getInstance();
  engine::Rect visible{director->getVisibleOrigin(), director->getVisibleSize()};
  engine::Rect box = QXUtils::calculateAABBInWorld(node);
  return visible.containsPoint({box.getMidX(), box.getMidY()});
}
