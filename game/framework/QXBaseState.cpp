// QXBase's saved state and its restores, the actions it runs on its node, and copies between
// nodes of the framework's kinds.
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "game/framework/QXActionRemove.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXSprite.h"

using engine::Node;
using engine::Vec2;

// --- saved state

void QXBase::runSteps(Node* node, float delay, std::initializer_list<engine::FiniteTimeAction*> steps) {
  // The wait becomes the first step of the same sequence, so stopping that one action also cancels
  // the steps after it. A zero or negative delay adds no step.
  std::vector<engine::FiniteTimeAction*> list;
  if (delay > 0) list.push_back(engine::DelayTime::create(delay));
  list.insert(list.end(), steps);
  // A refused part (a negative duration) leaves the node as it is.
  if (engine::Sequence* sequence = engine::Sequence::create(list)) node->runAction(sequence);
}

void QXBase::saveCurrentPosition() { savedPosition_ = nodeInstance()->getPosition(); }

// The saved value is only read here, so one save can serve several restores. The animated form
// starts from wherever the node is when the action begins.
void QXBase::restoreSavedPosition(float seconds) {
  if (seconds > 0) runSteps(nodeInstance(), 0, {engine::MoveTo::create(seconds, savedPosition_)});
  else nodeInstance()->setPosition(savedPosition_);
}

// The axes are kept apart so that a stretched or mirrored node comes back in shape;
// getSavedScale() reports the X value alone. Without an earlier save, a restore goes to the
// initial 1, 1.
void QXBase::saveCurrentScale() {
  savedScaleX_ = nodeInstance()->getScaleX();
  savedScaleY_ = nodeInstance()->getScaleY();
}

void QXBase::restoreSavedScale(float seconds) {
  Node* node = nodeInstance();
  if (seconds > 0) {
    runSteps(nodeInstance(), 0, {engine::ScaleTo::create(seconds, savedScaleX_, savedScaleY_)});
  } else {
    node->setScaleX(savedScaleX_);
    node->setScaleY(savedScaleY_);
  }
}

void QXBase::saveCurrentZOrder() { savedZOrder_ = nodeInstance()->getZOrder(); }
void QXBase::restoreSavedZOrder() { nodeInstance()->setZOrder(savedZOrder_); }

void QXBase::saveCurrentRotate() { savedRotation_ = nodeInstance()->getRotation(); }

void QXBase::restoreSavedRotate(float seconds) {
  if (seconds > 0) runSteps(nodeInstance(), 0, {engine::RotateTo::create(seconds, savedRotation_)});
  else nodeInstance()->setRotation(savedRotation_);
}

// Each node stores its own flag, so a mixed tree comes back mixed: with a parent on and one child
// off, disabling both and restoring leaves that child off. The recursion passes through QX nodes
// only, so a plain node between two QX nodes ends it.
void QXBase::saveCurrentEnabled(bool recursive) {
  savedEnabled_ = enabled_;
  if (recursive) forEachQXChild([](QXBase* child) { child->saveCurrentEnabled(true); });
}

void QXBase::restoreSavedEnabled(bool recursive) {
  // Passing false keeps this node's flag from being spread over its children, which restore their
  // own below. A node that was never saved becomes enabled, the initial value of savedEnabled_.
  setEnabled(savedEnabled_, false);
  if (recursive) forEachQXChild([](QXBase* child) { child->restoreSavedEnabled(true); });
}

void QXBase::setAutoRegisterTouchDelegate(bool flag, bool recursive) {
  // Only the flag changes here; the node's present registration with the dispatcher stays as it
  // is.
  autoRegister_ = flag;
  if (recursive) forEachQXChild([flag](QXBase* child) { child->setAutoRegisterTouchDelegate(flag, true); });
}

// --- actions on the node

void QXBase::runActionRotateForever(float seconds) {
  // RotateBy is relative, so each round goes on from the angle the last one reached, and `seconds`
  // is the time of one full turn. A refused turn is not wrapped, as RepeatForever needs an inner
  // action.
  engine::RotateBy* turn = engine::RotateBy::create(seconds, 360);
  engine::RepeatForever* forever = turn ? engine::RepeatForever::create(turn) : nullptr;
  if (forever) nodeInstance()->runAction(forever);
}

void QXBase::runActionScaleTo(float seconds, float scale) { runActionScaleTo(seconds, scale, scale); }

void QXBase::runActionScaleTo(float seconds, float scaleX, float scaleY) {
  runSteps(nodeInstance(), 0, {engine::ScaleTo::create(seconds, scaleX, scaleY)});
}

void QXBase::runActionMoveTo(float seconds, Vec2 position, float delay) {
  runSteps(nodeInstance(), delay, {engine::MoveTo::create(seconds, position)});
}

void QXBase::runActionMoveTo(float seconds, float x, float y, float delay) { runActionMoveTo(seconds, {x, y}, delay); }

void QXBase::runActionMoveIn(float seconds, Vec2 offset, float delay) {
  Node* node = nodeInstance();
  // The present position is taken as the destination, so call this while the node rests there, not
  // during another move. With home (100, 50) and offset (0, -200) the node waits hidden at (100,
  // -150), then shows and travels to (100, 50).
  Vec2 home = node->getPosition();
  node->setPosition(home + offset);
  node->setVisible(false);
  runSteps(node, delay, {engine::Show::create(), engine::MoveTo::create(seconds, home)});
}

void QXBase::runActionMoveOut(float seconds, Vec2 offset, float delay) {
  // Read before the move starts, since Place needs the original position at the end. Hide comes
  // before Place so that the jump back is not seen: from (100, 50) with offset (300, 0) the node
  // slides to (400, 50), vanishes and is put back at (100, 50).
  Vec2 home = nodeInstance()->getPosition();
  runSteps(nodeInstance(), delay,
           {engine::MoveTo::create(seconds, home + offset), engine::Hide::create(), engine::Place::create(home)});
}

void QXBase::runActionDelayRemove(float seconds) { runSteps(nodeInstance(), seconds, {QXActionRemove::create()}); }

// --- node kinds

void QXBase::copyProperties(QXBase* from, QXBase* to, bool withCallbacks) {
  if (!from || !to) return;
  Node* source = from->nodeInstance();
  Node* target = to->nodeInstance();
  target->setScaleX(source->getScaleX());
  target->setScaleY(source->getScaleY());
  target->setRotation(source->getRotation());
  target->setAnchorPoint(source->getAnchorPoint());
  target->setPosition(source->getPosition());
  target->setVisible(source->isVisible());
  // The flag also covers the move, click, pinch and pressed-look switches, so without it the
  // target keeps its own settings for these.
  if (withCallbacks) {
    to->callbackTarget_ = from->callbackTarget_;
    to->onTouchAble_ = from->onTouchAble_;
    to->onClick_ = from->onClick_;
    to->onDblClick_ = from->onDblClick_;
    to->onMoveEnded_ = from->onMoveEnded_;
    to->onTouchEnded_ = from->onTouchEnded_;
    to->onMoving_ = from->onMoving_;
    to->onBeforeMoving_ = from->onBeforeMoving_;
    to->onWillMoveTo_ = from->onWillMoveTo_;
    to->onSelected_ = from->onSelected_;
    to->moveAble = from->moveAble;
    to->moveAbleX = from->moveAbleX;
    to->moveAbleY = from->moveAbleY;
    to->clickAble = from->clickAble;
    to->touchPriority = from->touchPriority;
    to->swallowsTouches = from->swallowsTouches;
    to->moveEffect = from->moveEffect;
    to->clickEffect = from->clickEffect;
    to->pressedColor = from->pressedColor;
    to->pressedOpacity = from->pressedOpacity;
    to->colorEffect = from->colorEffect;
    to->opacityEffect = from->opacityEffect;
    to->pinchScale = from->pinchScale;
    to->pinchMinScale = from->pinchMinScale;
    to->pinchMaxScale = from->pinchMaxScale;
    to->pinchRotate = from->pinchRotate;
  }
  // Copied only when the source's area is switched on; otherwise a custom area already set on the
  // target stays.
  if (from->customTouchRectOn_) to->setCustomizeTouchRect(from->customTouchRect_, from->customTouchRectInNodeSpace_);
  to->toggleAble = from->toggleAble;
  to->singleSelection = from->singleSelection;
  to->selectedFrame = from->selectedFrame;
  // The toggle switches and the suffix go in before setIsSelected(), so they are in place when it
  // runs.
  to->setSelectedSpriteSuffix(from->selectedSeparator_, from->selectedSuffix_, false);
  to->setIsSelected(from->selected_);
  to->setEnabled(from->enabled_, false);
  // Only the pointer is copied, so both nodes then refer to the same object.
  to->userData_ = from->userData_;
  to->invisibleTouchAble = from->invisibleTouchAble;
  to->relativeMove = from->relativeMove;
  to->userTag_ = from->userTag_;
}

QXBase* QXBase::convertToQXBase(Node* node) {
  // QXBase is not a Node, so the cast has to go through the concrete type. Derived types such as
  // QXButton match as sprites, and a null node gives null.
  if (auto* sprite = dynamic_cast<QXSprite*>(node)) return sprite;
  if (auto* layer = dynamic_cast<QXLayer*>(node)) return layer;
  return nullptr;
}

int QXBase::nodeQXInstanceType(Node* node) {
  if (dynamic_cast<QXSprite*>(node)) return 1;
  if (dynamic_cast<QXLayer*>(node)) return 2;
  return -1;
}
