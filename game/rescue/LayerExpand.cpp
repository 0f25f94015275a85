/*
 * Turns touches that move over the dog sprite into short-lived dabs of salve. The layer listens to
 * its own move event: onLayerWillMoveTo tests the touch against the dog sprite and passes a hit to
 * addSalve, which adds a dab while the glove is held. Each dab runs one action sequence whose last
 * step removes it, so no list of dabs is kept. Until setDogSprite has been given a sprite, moves
 * do nothing.
 */
#include "game/rescue/LayerExpand.h"

#include "engine/actions/Actions.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr int kTouchPriority = -100;
constexpr int kSalveZOrder = 1000;
constexpr float kSalveFadeSeconds = 0.3f;
constexpr float kSalveStaySeconds = 0.2f;
}  // namespace

LayerExpand* LayerExpand::create() { return engine::createAutoreleased<LayerExpand>(); }

LayerExpand::~LayerExpand() = default;

bool LayerExpand::init() {
  if (!QXLayer::init()) return false;
  moveAble = true;
  touchPriority = kTouchPriority;
  swallowsTouches = false;
  noClickMoveEffect();
  setOnWillMoveTo(this, &LayerExpand::onLayerWillMoveTo);
  return true;
}

void LayerExpand::setDogSprite(QXSprite* sprite) { dogSprite_ = sprite; }

void LayerExpand::setSkeleton(QXSkeletonAnimation* skeleton) { skeleton_ = skeleton; }

bool LayerExpand::onLayerWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (!dogSprite_ || !event || !event->touch) return false;
  // The touch is converted into the sprite's own space, so the untransformed content rectangle is
  // the right one to test, wherever the sprite stands.
  if (dogSprite_->getContentRectNotTransform().containsPoint(dogSprite_->convertTouchToNodeSpace(event->touch)))
    addSalve(event->touch);
  return false;
}

void LayerExpand::addSalve(engine::Touch* touch) {
  if (!gloveHeld_ || !touch) return;
  int64_t now = QXUtils::millisecond();
  // After a dab at 1000 ms, a move at 1015 is dropped and one at 1020 dabs again.
  if (now - lastSalveTime_ < kSalveIntervalMillis) return;
  lastSalveTime_ = now;
  QXSprite* salve = QXSprite::create(kSalvePicture);
  if (!salve) return;
  salve->setPosition(convertTouchToNodeSpace(touch));
  salve->setVisible(false);
  addChild(salve, kSalveZOrder);
  // The timed steps add up to 0.8 s, so at one dab every 20 ms about 40 can be alive at once.
  salve->runAction(engine::Sequence::create(
      engine::FadeIn::create(kSalveFadeSeconds), engine::Show::create(), engine::DelayTime::create(kSalveStaySeconds),
      engine::FadeOut::create(kSalveFadeSeconds), engine::Hide::create(),
      engine::CallFuncN::create(this, &LayerExpand::onHideSalveCallBack)));
}

void LayerExpand::onHideSalveCallBack(engine::Node* node) {
  if (node) node->removeFromParent();
}
