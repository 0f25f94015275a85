/*
 * Decides for a touchable node whether a finger is its own and whether that finger is a click, a
 * drag or half of a pinch, and tells the callback target. touchBegan claims the finger and records
 * where it started, dragStep measures each move against those records, and touchEnded settles
 * click or move and gives up the claim. The calls that take a touch list watch for a second
 * finger, which suspends dragging and rules out a click. The nodes share two statics: the id of
 * the finger in use and the selected toggle.
 */
#include "game/framework/QXBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transition.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXUtils.h"

using engine::Node;
using engine::Touch;
using engine::Vec2;

int QXBase::globalMovingTouchId = -1;
QXBase* QXBase::s_toggleSelectedObj = nullptr;

namespace {

constexpr const char* kTag = "QXUtils";
constexpr const char* kFrameCornerFile = "base/frameleft.png";
constexpr int kFrameCornerZ = 10000;  // above the node's own children
constexpr float kClickSlop = 15;      // a finger this far from where it began is dragging
constexpr float kDirectionStep = 20;  // a step this long on an axis sets that axis' direction

engine::TouchDispatcher* dispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }

// While one scene changes into the next, neither has begun its steps: a touch then would start
// the incoming one out of order.
bool scenesChanging() {
  return dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

// The touch in the node's parent's space; `orphan` when the node has no parent.
Vec2 inParentSpace(const Node* node, Vec2 world, Vec2 orphan) {
  const Node* parent = node->getParent();
  return parent ? parent->convertToNodeSpace(world) : orphan;
}

// Scales `scale` by `factor` within [low, high] in absolute value, keeping the sign of `scale`:
// fingers closing by more than half the window in one step must not mirror the node.
float pinchedScale(float scale, double factor, float low, float high) {
  // A negative factor counts as zero, so the result stops at `low`: scale −1 with factor −0.2 and
  // bounds 0.5 to 2 gives −0.5.
  float magnitude = std::clamp(static_cast<float>(std::fabs(scale) * std::max(factor, 0.0)), low, high);
  return scale < 0 ? -magnitude : magnitude;
}

}  // namespace

// The dispatcher and the toggle static refer to this node by plain pointer, and the global id may
// still name its finger, so each has to let go before the node is gone.
QXBase::~QXBase() {
  removeTouchDelegates();
  releaseGlobalTouch();
  if (s_toggleSelectedObj == this) s_toggleSelectedObj = nullptr;
}

// --- callback registration

void QXBase::setOnTouchAble(engine::Ref* target, QXTouchHandler fn) {
  // A null target keeps the current one while the handler is still replaced, so passing two nulls
  // silences one event and leaves the others working. There is a single target for the whole node:
  // a different one given here also receives the handlers registered earlier, so they must all
  // belong to its class.
  if (target) callbackTarget_ = target;
  onTouchAble_ = fn;
}

void QXBase::setOnClick(engine::Ref* target, QXTouchHandler fn) {
  // Registering a click turns clickAble on, but clearing the handler with a null target does not
  // turn it off: the node goes on claiming touches until the switch is cleared.
  if (target) {
    callbackTarget_ = target;
    clickAble = true;
  }
  onClick_ = fn;
}

void QXBase::setOnDblClick(engine::Ref* target, QXTouchHandler fn) {
  if (target) {
    callbackTarget_ = target;
    clickAble = true;
  }
  onDblClick_ = fn;
}

void QXBase::setOnBeforeMoving(engine::Ref* target, QXTouchFilter fn) {
  if (target) callbackTarget_ = target;
  onBeforeMoving_ = fn;
}

void QXBase::setOnWillMoveTo(engine::Ref* target, QXMoveFilter fn) {
  if (target) callbackTarget_ = target;
  onWillMoveTo_ = fn;
}

void QXBase::setOnMoving(engine::Ref* target, QXMoveHandler fn) {
  if (target) {
    callbackTarget_ = target;
    moveAble = true;
  }
  onMoving_ = fn;
}

void QXBase::setOnMoveEnded(engine::Ref* target, QXMoveHandler fn) {
  if (target) {
    callbackTarget_ = target;
    moveAble = true;
  }
  onMoveEnded_ = fn;
}

void QXBase::setOnSelected(engine::Ref* target, QXNodeHandler fn) {
  if (target) callbackTarget_ = target;
  onSelected_ = fn;
}

void QXBase::setOnTouchEnded(engine::Ref* target, QXMoveHandler fn) {
  if (target) callbackTarget_ = target;
  onTouchEnded_ = fn;
}

void QXBase::setOnTouchCancelled(engine::Ref* target, QXMoveHandler fn) {
  if (target) callbackTarget_ = target;
  onTouchCancelled_ = fn;
}

// --- events

void QXBase::doEventTouchAble(Node* node, Touch* touch) {
  if (callbackTarget_ && onTouchAble_) (callbackTarget_->*onTouchAble_)(node, touch);
}
void QXBase::doEventClick(Node* node, Touch* touch) {
  if (callbackTarget_ && onClick_) (callbackTarget_->*onClick_)(node, touch);
}
void QXBase::doEventDblClick(Node* node, Touch* touch) {
  if (callbackTarget_ && onDblClick_) (callbackTarget_->*onDblClick_)(node, touch);
}
bool QXBase::doEventBeforeMoving(Node* node, Touch* touch) {
  return !(callbackTarget_ && onBeforeMoving_) || (callbackTarget_->*onBeforeMoving_)(node, touch);
}
bool QXBase::doEventWillMoveTo(Node* node, QXMoveEvent* event) {
  return !(callbackTarget_ && onWillMoveTo_) || (callbackTarget_->*onWillMoveTo_)(node, event);
}
void QXBase::doEventMoving(Node* node, QXMoveEvent* event) {
  if (callbackTarget_ && onMoving_) (callbackTarget_->*onMoving_)(node, event);
}
void QXBase::doEventMoveEnded(Node* node, QXMoveEvent* event) {
  if (callbackTarget_ && onMoveEnded_) (callbackTarget_->*onMoveEnded_)(node, event);
}
void QXBase::doEventSelected(Node* node) {
  if (callbackTarget_ && onSelected_) (callbackTarget_->*onSelected_)(node);
}
void QXBase::doEventTouchEnded(Node* node, QXMoveEvent* event) {
  if (callbackTarget_ && onTouchEnded_) (callbackTarget_->*onTouchEnded_)(node, event);
}
void QXBase::doEventTouchCancelled(Node* node, QXMoveEvent* event) {
  if (callbackTarget_ && onTouchCancelled_) (callbackTarget_->*onTouchCancelled_)(node, event);
}

void QXBase::doOnExit() {
  if (autoRegister_) resetVariable();
}

// --- registration

void QXBase::registerTargetedDelegate(engine::TargetedTouchDelegate* delegate) {
  // Priority and swallowing are handed over at this moment, so set both before registering.
  dispatcher()->addTargetedDelegate(delegate, touchPriority, swallowsTouches);
  targetedDelegate_ = delegate;
  touchRegistered_ = true;
}

void QXBase::registerStandardDelegate(engine::StandardTouchDelegate* delegate) {
  dispatcher()->addStandardDelegate(delegate, touchPriority);
  standardDelegate_ = delegate;
  touchRegistered_ = true;
}

void QXBase::removeTouchDelegates() {
  // The pointers are cleared afterwards, so a repeated call, such as the destructor's after
  // removeTouchDelegate, finds nothing left to remove.
  if (targetedDelegate_) dispatcher()->removeDelegate(targetedDelegate_);
  if (standardDelegate_) dispatcher()->removeDelegate(standardDelegate_);
  targetedDelegate_ = nullptr;
  standardDelegate_ = nullptr;
  touchRegistered_ = false;
}

void QXBase::removeTouchDelegate() {
  removeTouchDelegates();
  resetVariable();
}

void QXBase::setNewTouchPriority(int priority) {
  // Stored even while the node is unregistered, so that the next registration uses it.
  touchPriority = priority;
  if (targetedDelegate_ && dispatcher()->isRegistered(targetedDelegate_))
    dispatcher()->setPriority(targetedDelegate_, priority);
  if (standardDelegate_ && dispatcher()->isRegistered(standardDelegate_))
    dispatcher()->setPriority(standardDelegate_, priority);
}

// --- touches

bool QXBase::containsTouchLocation(Touch* touch) {
  Node* node = nodeInstance();
  // A custom rectangle replaces the content box. In node space it follows the node as it moves,
  // scales and turns; otherwise it is compared with the touch location itself and stays where it
  // is on screen.
  if (customTouchRectOn_) {
    Vec2 p = customTouchRectInNodeSpace_ ? node->convertTouchToNodeSpace(touch) : touch->getLocation();
    return customTouchRect_.containsPoint(p);
  }
  return getContentRectNotTransform().containsPoint(node->convertTouchToNodeSpace(touch));
}

bool QXBase::pressedLookWhileHeld() const {
  return (clickAble && (clickEffect || hasSelectedLook())) || (moveAble && (moveEffect || hasSelectedLook()));
}

// Compares the remembered ids with the touches the dispatcher still has. touchBegan calls this
// before its ownership checks, because a finger that vanished unheard would otherwise keep the
// node in touch, or the global id taken, and new touches would be refused.
void QXBase::forgetLostTouches() {
  if (!inTouch_ && globalMovingTouchId == -1) return;
  bool ownAlive = false, globalAlive = false;
  for (const Touch* t : dispatcher()->activeTouches()) {
    ownAlive |= t->getID() == touchId_;
    globalAlive |= t->getID() == globalMovingTouchId;
  }
  if (inTouch_ && !ownAlive) resetVariable();
  // Checked apart from the node's own touch, since the global id may have been set by another
  // node.
  if (!globalAlive) globalMovingTouchId = -1;
}

// The refusals come before any state of the new touch is recorded, so answering false leaves no
// half-made claim behind.
bool QXBase::touchBegan(Touch* touch) {
  if (!(moveAble || clickAble) || !enabled_ || scenesChanging()) return false;
  Node* node = nodeInstance();
  // `invisibleTouchAble` lets a hidden hit area take touches, but a hidden ancestor is off stage.
  if (!QXUtils::isVisibleInParent(invisibleTouchAble ? node->getParent() : node)) return false;
  forgetLostTouches();
  // The same finger passes, so several nodes may claim one touch. A second finger is refused while
  // another holds the global id, unless exclusiveTouch is off.
  if (globalMovingTouchId != -1 && globalMovingTouchId != touch->getID() && exclusiveTouch) return false;
  if (inTouch_ || multiTouchSeen_) return false;
  if (!containsTouchLocation(touch)) return false;

  engine::RefPtr<Node> keep(node);  // a callback may remove the node from its parent
  // touchId_ falls back to −1 when the touch ends and guards the release of the global id.
  // owningTouchId_ keeps its value and tells the owner's finger from the second one in the list
  // calls.
  touchId_ = owningTouchId_ = touch->getID();
  globalMovingTouchId = touchId_;
  inTouch_ = true;
  startNodePosition_ = node->getPosition();
  // World coordinates measure the finger's travel; parent coordinates place the node, whose
  // position is in its parent's space. Under a parent scaled to 0.5, a finger moving 10 across the
  // screen moves the node by 20.
  Vec2 world = touch->getLocation();
  Vec2 local = inParentSpace(node, world, world);
  startLocation_ = previousLocation_ = local;
  startWorldLocation_ = previousWorldLocation_ = directionAnchor_ = world;
  largestOffsets_ = {};
  pinchDistance_ = pinchAngle_ = 0;
  startTime_ = QXUtils::millisecond();
  firstMove_ = true;
  if (pressedLookWhileHeld()) setEffect(true);
  maybeClick_ = true;
  doEventTouchAble(node, touch);
  return true;
}

void QXBase::touchMoved(Touch* touch) {
  Node* node = nodeInstance();
  engine::RefPtr<Node> keep(node);
  Vec2 world = touch->getLocation();
  Vec2 local = inParentSpace(node, world, previousLocation_);
  if (!multiTouchActive_) dragStep(node, touch, world, local);
  // Updated after dragStep, which needs the old values, and also while a pinch suspends dragging:
  // pinch measures from the world location, and a relative drag then resumes without counting the
  // travel made meanwhile.
  previousLocation_ = local;
  previousWorldLocation_ = world;
}

// The click area is a square, not a circle: 14 points across and 14 up is still a click, 15 on
// either axis is not.
void QXBase::dragStep(Node* node, Touch* touch, Vec2 world, Vec2 local) {
  // Recomputed every move: a finger that comes back near its start counts as a click again.
  maybeClick_ = !multiTouchSeen_ && std::fabs(world.x - startWorldLocation_.x) < kClickSlop &&
                std::fabs(world.y - startWorldLocation_.y) < kClickSlop;
  if (!doEventBeforeMoving(node, touch)) return;
  if (moveAble) {
    // Built before trackDirection may move the anchor, so the event of the step that turns back
    // still measures directionOffset from the old anchor.
    QXMoveEvent event = newTouchEndedEvent(touch);
    trackDirection(world);
    if (moveAbleX || moveAbleY) {
      // Take a node that started at 100, with the finger going from 10 through 20 to 25. An
      // absolute drag gives 100 + 15 = 115 whatever happened between, so an overshoot past the
      // bounds must be undone before the node moves again. A relative drag adds the last 5 to
      // wherever the node is now.
      Vec2 target = relativeMove ? node->getPosition() : startNodePosition_;
      Vec2 delta = local - (relativeMove ? previousLocation_ : startLocation_);
      if (moveAbleX) target.x += delta.x;
      if (moveAbleY) target.y += delta.y;
      event.movePosition = clampToMovableRect(target);
      // The filter may rewrite movePosition, and its value is used without clamping it again. A
      // handler can also stop the drag at once by clearing moveAble; either way the moving event
      // is skipped.
      if (!doEventWillMoveTo(node, &event) || !moveAble) return;
      node->setPosition(event.movePosition);
    }
    // Also sent when both axes are off: the node stays put and movePosition is then the finger's
    // place in the parent's space.
    doEventMoving(node, &event);
  }
  // A click-only node loses its pressed look once the finger has left the click square.
  if (clickAble && !maybeClick_ && !moveAble && (clickEffect || hasSelectedLook())) setEffect(selected_);
}

// Looks at single steps, not their sum, so slow movement and jitter keep the old direction. Steps
// in x of +25, −5 and −30 give increasing, still increasing, then decreasing, and the anchor moves
// to where the −30 step began.
void QXBase::trackDirection(Vec2 world) {
  float dx = world.x - previousWorldLocation_.x, dy = world.y - previousWorldLocation_.y;
  bool horizontal = horizontalIncreasing_, vertical = verticalIncreasing_;
  if (dy > kDirectionStep) vertical = true;
  else if (dy < -kDirectionStep) vertical = false;
  if (dx > kDirectionStep) horizontal = true;
  else if (dx < -kDirectionStep) horizontal = false;
  // On the first move the flags are left over from an earlier touch, so a difference is not a
  // turn.
  if (!firstMove_ && (horizontal != horizontalIncreasing_ || vertical != verticalIncreasing_))
    directionAnchor_ = previousWorldLocation_;
  horizontalIncreasing_ = horizontal;
  verticalIncreasing_ = vertical;
  firstMove_ = false;
}

Vec2 QXBase::clampToMovableRect(Vec2 p) const {
  // Only a rectangle with both sides zero is unbounded. One with width 300 and height 0 at y = 50
  // holds the node on the line y = 50.
  if (movableRect_.size.width == 0 && movableRect_.size.height == 0) return p;
  return {std::clamp(p.x, movableRect_.getMinX(), movableRect_.getMaxX()),
          std::clamp(p.y, movableRect_.getMinY(), movableRect_.getMaxY())};
}

// Besides filling the event this raises largestOffsets_, which lets a handler see that the finger
// has been far away: out 80 and back to 5 gives a touchOffset of 5 and a maxTouchOffset of 80. If
// the node has lost its parent, the last known local position stands in.
QXMoveEvent QXBase::newTouchEndedEvent(Touch* touch) {
  Vec2 world = touch->getLocation();
  QXMoveEvent event;
  event.movePosition = inParentSpace(nodeInstance(), world, previousLocation_);
  event.moveOffset = event.movePosition - startLocation_;
  event.touchOffset = world - startWorldLocation_;
  largestOffsets_.x = std::max(largestOffsets_.x, std::fabs(event.touchOffset.x));
  largestOffsets_.y = std::max(largestOffsets_.y, std::fabs(event.touchOffset.y));
  event.maxTouchOffset = largestOffsets_;
  event.stepOffset = world - previousWorldLocation_;
  event.directionOffset = world - directionAnchor_;
  event.duration = QXUtils::millisecond() - startTime_;
  event.touch = touch;
  return event;
}

void QXBase::touchEnded(Touch* touch) {
  Node* node = nodeInstance();
  engine::RefPtr<Node> keep(node);
  if (pressedLookWhileHeld()) setEffect(selected_);
  if (clickAble && maybeClick_ && !multiTouchSeen_ && enabled_) {
    // Toggled before the click event, so its handler already sees the new state.
    if (toggleAble) setIsSelected(!selected_);
    int64_t now = QXUtils::millisecond();
    // The first click is reported at once, not held back to see whether another follows. With the
    // default 250 ms, clicks at 0, 200 and 400 ms give one click and two double clicks; without a
    // double-click handler they give three clicks.
    bool hasDoubleClick = callbackTarget_ && onDblClick_;
    if (now - lastClickTime_ > doubleClickInterval || !hasDoubleClick) doEventClick(node, touch);
    else doEventDblClick(node, touch);
    lastClickTime_ = now;
  }
  QXMoveEvent event = newTouchEndedEvent(touch);
  // On a node that is both clickable and movable, a short press counts as a click and not as a
  // move. A node that is only movable gets the move end even if the finger never moved.
  if (moveAble && (!maybeClick_ || !clickAble)) {
    if (toggleAble) setIsSelected(true);
    doEventMoveEnded(node, &event);
  }
  // The release compares the global id with touchId_, so it must come before the reset. The claim
  // is cleared before the last event, whose handler therefore finds the node free.
  releaseGlobalTouch();
  touchId_ = -1;
  inTouch_ = false;
  multiTouchSeen_ = false;
  doEventTouchEnded(node, &event);
}

void QXBase::touchCancelled(Touch* touch) {
  QZ_LOGD(kTag, "%s: %s", "touchCancelled", "touch cancelled");
  engine::RefPtr<Node> keep(nodeInstance());
  QXMoveEvent event = newTouchEndedEvent(touch);
  doEventTouchCancelled(keep, &event);
  // The ordinary end follows the cancel event, so listeners also get the touch-ended event for a
  // cancelled touch.
  touchEnded(touch);
}

// --- two fingers

void QXBase::touchesBegan(const engine::TouchList& touches) {
  if (!inTouch_) return;
  for (const Touch* t : touches) {
    if (t->getID() == owningTouchId_) continue;
    // The active flag drops as soon as touchesEnded arrives, which lets dragging resume; the seen
    // flag lasts until the owner's touch ends, so letting go after a pinch is not taken for a
    // click.
    multiTouchActive_ = multiTouchSeen_ = true;
    maybeClick_ = false;
    return;
  }
}

void QXBase::touchesMoved(const engine::TouchList& touches) {
  if (!inTouch_ || !multiTouchActive_) return;
  for (Touch* t : touches) {
    // Steps are taken on the other finger's moves; the owner's place comes from
    // previousWorldLocation_, which touchMoved keeps current.
    if (t->getID() == owningTouchId_) continue;
    pinch(t);
    return;
  }
}

void QXBase::pinch(Touch* other) {
  Vec2 span = other->getLocation() - previousWorldLocation_;
  double distance = span.length();
  Node* node = nodeInstance();
  // A zero distance means the pinch has just begun: the first call only records the span, and
  // scaling starts with the second.
  if (pinchDistance_ != 0 && pinchScale) {
    // Opening the fingers by half the window's width doubles the scale. In a window 1000 wide,
    // going from 100 to 150 apart gives 1 + 2 × 50 / 1000 = 1.1.
    double f = 1 + 2 * (distance - pinchDistance_) / engine::Director::getInstance()->getWinSize().width;
    float scaleX = node->getScaleX(), scaleY = node->getScaleY();
    float newX = pinchedScale(scaleX, f, pinchMinScale, pinchMaxScale);
    if (scaleX == scaleY) {
      node->setScale(newX);
    } else {
      node->setScaleX(newX);
      node->setScaleY(pinchedScale(scaleY, f, pinchMinScale, pinchMaxScale));
    }
  }
  // Fingers on one spot have no direction between them.
  if (pinchDistance_ != 0 && pinchRotate && distance > 0) {
    // Angle of the span in [0, 360), counter-clockwise; node rotation runs clockwise.
    double angle = std::atan2(span.y, span.x) * 180.0 / M_PI;
    if (angle < 0) angle += 360;
    if (pinchAngle_ != 0) {
      // The wrap below also covers a span that crosses 0°: from 350° to 10° at rotation 50 gives
      // 50 + 340 = 390, then 30, which is the 20° turn the fingers made.
      double rotation = node->getRotation() - (angle - pinchAngle_);
      if (rotation < 0) rotation += 360;
      else if (rotation > 360) rotation -= 360;
      node->setRotation(static_cast<float>(rotation));
    }
    pinchAngle_ = angle;
  }
  pinchDistance_ = distance;
}

void QXBase::touchesEnded(const engine::TouchList&) {
  multiTouchActive_ = false;
  // Zero marks the measures as unset; otherwise the next pair of fingers would be compared with
  // the last pair and the node would jump.
  pinchDistance_ = pinchAngle_ = 0;
}

void QXBase::touchesCancelled(const engine::TouchList&) {
  QZ_LOGD(kTag, "%s: %s", "touchesCancelled", "touches cancelled");
  resetVariable();
}

void QXBase::releaseGlobalTouch() {
  // Another node's claim is left in place.
  if (touchId_ != -1 && globalMovingTouchId == touchId_) globalMovingTouchId = -1;
}

void QXBase::resetVariable() {
  // Must run while touchId_ still holds the finger's id. The whole reset sends no event and leaves
  // the pressed look as it is.
  releaseGlobalTouch();
  touchId_ = -1;
  inTouch_ = false;
  multiTouchSeen_ = multiTouchActive_ = false;
  pinchDistance_ = pinchAngle_ = 0;
}

// --- hit area

void QXBase::setCustomizeTouchRect(engine::Rect rect, bool inNodeSpace) {
  customTouchRectOn_ = true;
  customTouchRectInNodeSpace_ = inNodeSpace;
  customTouchRect_ = rect;
}

// --- toggles and the pressed look

void QXBase::setIsSelected(bool selected) {
  selected_ = selected;
  setEffect(selected);
  // Single selection spans every toggle that uses it, not a group within one parent. The earlier
  // one is deselected with false, so the call goes no deeper, and its selected event comes before
  // this node's.
  if (selected && toggleAble && singleSelection) {
    if (s_toggleSelectedObj && s_toggleSelectedObj != this) s_toggleSelectedObj->setIsSelected(false);
    s_toggleSelectedObj = this;
  }
  // Sent for deselection too, so a handler has to ask getIsSelected.
  doEventSelected(nodeInstance());
}

void QXBase::setEffect(bool pressed) {
  if (hasSelectedLook()) {
    if (pressed) loadSpriteTextureAddSuffix(selectedSeparator_, selectedSuffix_, selectedAsync_);
    else loadSpriteTextureRemoveSuffix(selectedSeparator_, selectedAsync_);
  }
  if (selectedFrame) showSelectedFrame(pressed);
  // Release goes to plain white and full opacity, not to the values before the press. A node with
  // a tint or transparency of its own keeps it only with the matching switch off.
  if (colorEffect) setColor2(pressed ? pressedColor : engine::Color3B::white());
  if (opacityEffect) setOpacity2(pressed ? pressedOpacity : 255);
}

void QXBase::showSelectedFrame(bool show) {
  // The corners are made on the first call and reused from then on.
  if (!frameCorners_[0]) {
    Node* node = nodeInstance();
    for (int i = 0; i < 4; ++i) {
      engine::Sprite* corner = engine::Sprite::create(kFrameCornerFile);
      if (!corner) return;  // the texture cache has said why
      // Top left as drawn, then clockwise: top right, bottom right, bottom left.
      corner->setFlipX(i == 1 || i == 2);
      corner->setFlipY(i == 2 || i == 3);
      node->addChild(corner, kFrameCornerZ);
      frameCorners_[i] = corner;
    }
  }
  for (auto& corner : frameCorners_) corner->setVisible(show);
  // Has to follow the visibility change, because hidden corners are not positioned.
  resetSelectedFramePos();
}

void QXBase::resetSelectedFramePos() {
  // The corners are filled in order, so the last one stands for a complete set.
  if (!frameCorners_[3] || !frameCorners_[0]->isVisible()) return;
  engine::Rect r = getContentRectNotTransform();
  frameCorners_[0]->setPosition({r.getMinX(), r.getMaxY()});
  frameCorners_[1]->setPosition({r.getMaxX(), r.getMaxY()});
  frameCorners_[2]->setPosition({r.getMaxX(), r.getMinY()});
  frameCorners_[3]->setPosition({r.getMinX(), r.getMinY()});
}

bool QXBase::isFrameCorner(const Node* node) const {
  for (const auto& corner : frameCorners_)
    if (corner.get() == node) return true;
  return false;
}

void QXBase::noClickMoveEffect() {
  // With white and 255 stored as well, turning one of the switches back on changes nothing visible
  // until a new pressed value is set.
  moveEffect = clickEffect = false;
  pressedColor = engine::Color3B::white();
  pressedOpacity = 255;
  opacityEffect = colorEffect = false;
}

void QXBase::defaultClickMoveEffect() {
  moveEffect = clickEffect = true;
  pressedColor = {166, 166, 166};
  // Not the same as a new node's state, where the pressed opacity is 200.
  pressedOpacity = 180;
  opacityEffect = colorEffect = true;
}

void QXBase::setSelectedSpriteSuffix(const std::string& separator, const std::string& suffix, bool async) {
  // Only stored here; the picture changes at the next setEffect. A non-empty separator also counts
  // as a pressed look by itself, even with clickEffect and moveEffect off.
  selectedSeparator_ = separator;
  selectedSuffix_ = suffix;
  selectedAsync_ = async;
}

void QXBase::setDisabledSpriteSuffix(const std::string& separator, const std::string& suffix) {
  disabledSeparator_ = separator;
  disabledSuffix_ = suffix;
}
