/*
 * Implements the scene tree: ownership of children, cached transforms, inherited colour and
 * opacity, enter and exit callbacks, and drawing order. Adding a child retains it, and detaching
 * releases it after its exit callbacks. Property setters mostly mark things stale, and the matrix
 * and the child order are rebuilt when next needed. Actions and timers live in the director's
 * managers under the node's address; they are paused on exit, resumed on enter, and dropped by
 * cleanup and the destructor.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// Shared by all nodes, so a child inserted or reordered later gets a higher number than its
// siblings; this settles ties in z-order.
unsigned g_arrivalCounter = 0;

// The product is computed as int, so 255 · 255 does not overflow. 255 is neutral and the division
// rounds down: 128 · 128 / 255 gives 64.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
Color3B multiply(Color3B a, Color3B b) { return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)}; }

// Snapshot so callbacks may add or remove children while the walk goes on.
template <typename F>
void forEachChild(const std::vector<Node*>& children, F&& f) {
  // Leaf nodes return here without paying for a vector copy.
  if (children.empty()) return;
  std::vector<Node*> snapshot(children);
  for (Node* child : snapshot) {
    child->retain();
    f(child);
    child->release();
  }
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::~Node() {
  Director* director = Director::getInstance();
  director->getActionManager()->removeAllActionsFromTarget(this);
  director->getScheduler()->unscheduleAllForTarget(this);
  // Observers are not retained: a node that forgot to sign off must not be called after death.
  NotificationCenter::instance().removeAllObservers(this);
  // A child that someone else still holds outlives this node, so its parent pointer is cleared
  // before the release. No exit or cleanup callback is made here.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

// A null child, the node itself, or a child that already has a parent is ignored without notice.
// To move a node, hold a reference, remove it from its old parent, then add it.
void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child || child == this || child->parent_) return;  // a node has one parent
  child->retain();
  child->tag_ = tag;
  insertChild(child, zOrder);
  child->parent_ = this;
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  // A running parent will not pass on its onEnter again, so a late child gets both callbacks here,
  // once its parent and inherited look are in place. Under a parent off stage they come later,
  // with the parent's own.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->zOrder_ = zOrder;
  child->arrival_ = ++g_arrivalCounter;
  children_.push_back(child);
  // Sorting waits for the next sortAllChildren, so many insertions cost one sort; until then the
  // new child sits last whatever its z-order.
  reorderPending_ = true;
}

// The pointer is only compared until it is found in the list, so null or another node's child does
// nothing.
void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // The exit callbacks run while the child is still in the list and linked to its parent, so they
  // can still reach the rest of the tree.
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // Look the index up again: onExit may have changed the list.
  if (index >= children_.size() || children_[index] != child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    index = static_cast<size_t>(it - children_.begin());
  }
  // Erasing keeps the order of the others, so no new sort is needed.
  children_.erase(children_.begin() + static_cast<long>(index));
  child->parent_ = nullptr;
  // Gives back the reference taken in addChild; this may destroy the child, so nothing may use it
  // afterwards.
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Working from the back means erasing shifts no other child. The list is read again each round, so
// children added by an exit callback are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// The parent's reference may be the last one, so a caller without its own must not use the node
// afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  // A new arrival number is given even when the z-order is unchanged, which moves the child on top
  // of its equals: with A, B, C all at 0, reordering A to 0 gives B, C, A.
  child->arrival_ = ++g_arrivalCounter;
  reorderPending_ = true;
}

// Without a parent the value is just stored, and addChild(child) picks it up later.
void Node::setZOrder(int zOrder) {
  if (parent_) parent_->reorderChild(this, zOrder);
  else zOrder_ = zOrder;
}

// Looks at direct children only and returns the first match in the current list order. Nodes start
// with tag -1, so searching for -1 finds an untagged one.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::findByName(const std::string& name) {
  if (name_ == name) return this;
  for (Node* child : children_)
    if (Node* found = child->findByName(name)) return found;
  return nullptr;
}

void Node::sortAllChildren() {
  if (!reorderPending_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    // Lower z comes first, then earlier arrival: (z 1, arrival 5), (z 0, arrival 7), (z 0, arrival
    // 6) end up with arrivals 6, 7, 5.
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  reorderPending_ = false;
}

// --- geometry

void Node::setPosition(Vec2 position) { position_ = position; transformDirty_ = true; }
// These setters only mark the cached matrix stale, so several changes in a frame cost one rebuild.
// Descendants need no marking, since their matrices are relative to their parents. Code that
// writes the fields directly must call setDirty().
void Node::setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; transformDirty_ = true; }
void Node::setContentSize(Size size) { contentSize_ = size; transformDirty_ = true; }
void Node::setRotation(float degrees) { rotation_ = degrees; transformDirty_ = true; }
void Node::setScaleX(float scale) { scaleX_ = scale; transformDirty_ = true; }
void Node::setScaleY(float scale) { scaleY_ = scale; transformDirty_ = true; }
void Node::setSkewX(float degrees) { skewX_ = degrees; transformDirty_ = true; }
void Node::setSkewY(float degrees) { skewY_ = degrees; transformDirty_ = true; }
void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; transformDirty_ = true; }

// The reference points at the cache, which a later rebuild overwrites; copy it to keep a value.
const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  // Scale, then skew, then clockwise rotation, then move the anchor onto the position.
  float radians = degreesToRadians(rotation_);
  float cosR = std::cos(radians), sinR = std::sin(radians);
  // A skewX of 45 degrees gives kx = 1, which moves the point (0, 1) to (1, 1).
  float kx = std::tan(degreesToRadians(skewX_)), ky = std::tan(degreesToRadians(skewY_));
  // Skew K = [1 kx; ky 1] applied to the scaled vector, then R = [cos sin; -sin cos].
  float m00 = scaleX_, m01 = kx * scaleY_, m10 = ky * scaleX_, m11 = scaleY_;
  AffineTransform t;
  // The product R·K·S. At 90 degrees and scale 1 it gives a = 0, b = -1, c = 1, d = 0, so (1, 0)
  // goes to (0, -1): clockwise with y up.
  t.a = cosR * m00 + sinR * m10;
  t.b = -sinR * m00 + cosR * m10;
  t.c = cosR * m01 + sinR * m11;
  t.d = -sinR * m01 + cosR * m11;
  Vec2 anchor = ignoreAnchor_ ? Vec2{} : getAnchorPointInPoints();
  // Chosen so that the anchor lands on the position: content 100 x 50, anchor (0.5, 0.5), position
  // (200, 100) and no scaling or rotation give tx = 150, ty = 75.
  t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor is applied after what has been gathered so far, up to the root. Nothing is
  // cached, so the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
  return t;
}

// Covers this node's own content and not its children; 100 x 50 turned by 90 degrees gives a box
// of 50 x 100.
Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// --- look

void Node::setColor(Color3B color) {
  // A parent that does not cascade counts as white, which leaves the node's own colour unchanged.
  color_ = color;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
  uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
  // A fade sets the opacity every frame and often rounds to the value it already has; then
  // nothing downstream changes, and the (virtual) update and the walk over children are skipped.
  if (opacity == opacity_ && displayedOpacity_ == multiply(opacity, parentOpacity)) return;
  opacity_ = opacity;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(Color3B parentColor) {
  // The parent's displayed value already includes its ancestors, so one multiplication is enough:
  // 200 under 128 shows as 100. The walk down stops at a node that does not cascade.
  displayedColor_ = multiply(color_, parentColor);
  if (cascadeColor_)
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  displayedOpacity_ = multiply(opacity_, parentOpacity);
  if (cascadeOpacity_)
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  // Switching off recomputes the children against white, so they return to their own colours at
  // once. The opacity version does the same with 255.
  for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// --- lifecycle

void Node::onEnter() {
  // Set before the children enter, so a child added from one of their callbacks is entered by
  // addChild; the walk uses a copy of the list and does not enter it again.
  running_ = true;
  resumeSchedulerAndActions();
  forEachChild(children_, [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
  forEachChild(children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
  forEachChild(children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
  // Pausing keeps actions and timers, so a node removed without cleanup carries on when it is
  // added to a running parent again.
  pauseSchedulerAndActions();
  // Cleared before the children exit: from here on, new actions and timers start paused, and a
  // child added by a callback is not entered.
  running_ = false;
  forEachChild(children_, [](Node* child) { child->onExit(); });
}

// Unlike onExit this discards the actions and timers for good; the children stay attached.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  forEachChild(children_, [](Node* child) { child->cleanup(); });
}

// --- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  // Hiding a node hides its whole subtree, since the children are reached only through this call.
  if (!visible_) return;
  AffineTransform world = parentToWorld.after(nodeToParentTransform());
  sortAllChildren();
  // The loops need the sorted order: with z of -1, 0 and 2, the first child is visited, then the
  // node draws itself, then the other two follow. The count is taken once, so visit and draw must
  // not change this node's child list.
  size_t i = 0, n = children_.size();
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < n; ++i) children_[i]->visit(renderer, world);
}

// --- actions

Action* Node::runAction(Action* action) {
  // Off stage the action is added paused, and the resume in onEnter sets it going.
  Director::getInstance()->getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
// The node itself is not passed on, so nothing here checks that the action belongs to it, unlike
// stopActionByTag.
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- timers

void Node::scheduleUpdateWithPriority(int priority) {
  // The callback holds a plain pointer and does not keep the node alive; the destructor
  // unschedules it, so it cannot outlive the node.
  Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                                                          !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
  // The node and the key together name the timer for unschedule and isScheduled; the
  // member-function forms build their key from the method pointer.
  Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay,
                                                    !running_);
}

void Node::scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay) {
  Director::getInstance()->getScheduler()->scheduleOnce(std::move(callback), this, key, delay, !running_);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllSelectors() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
  Director::getInstance()->getScheduler()->pauseTarget(this);
  Director::getInstance()->getActionManager()->pauseTarget(this);
}

// onEnter calls this too, so a node paused by hand while off stage starts running again when it
// enters.
void Node::resumeSchedulerAndActions() {
  Director::getInstance()->getScheduler()->resumeTarget(this);
  Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- scene

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene* Scene::createWith(Node* content, std::string name) {
  Scene* scene = create();
  scene->setName(std::move(name));
  // Content that already has a parent is refused by addChild, and the scene stays empty.
  if (content) scene->addChild(content);
  return scene;
}

bool Scene::init() {
  // As with layers, (0, 0) of the scene sits at its position, and the centre anchor does not shift
  // it.
  ignoreAnchor_ = true;
  anchorPoint_ = {0.5f, 0.5f};
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace engine
