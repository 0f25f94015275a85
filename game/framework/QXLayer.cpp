/*
 * Makes a layer act as the sum of its QX children: textures, opacity, colour and fades are handed
 * down to them, and the content rectangle is joined from theirs. Fades and cloning also deal with
 * plain child nodes. The clip is just stored by setClipArea and becomes a scissor rectangle in
 * visit, worked out anew for the transform being drawn with. With automatic registration on, touch
 * delegates are added on entering the scene and taken away on leaving it.
 */
#include "game/framework/QXLayer.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

using engine::Node;
using engine::Rect;

QXLayer* QXLayer::create() { return engine::createAutoreleased<QXLayer>(); }

bool QXLayer::init() { return Layer::init(); }

// --- children

void QXLayer::addChild2(QXBase* child) {
  if (!child) return;
  addChild(child->nodeInstance());
  resetSelectedFramePos();
}

void QXLayer::addChild2(QXBase* child, int zOrder) {
  if (!child) return;
  addChild(child->nodeInstance(), zOrder);
  resetSelectedFramePos();
}

void QXLayer::addChild2(QXBase* child, int zOrder, int tag) {
  if (!child) return;
  addChild(child->nodeInstance(), zOrder, tag);
  resetSelectedFramePos();
}

// --- applied to the QX children

void QXLayer::loadSpriteTexture(bool async) {
  setVisible(true);
  forEachQXChild([async](QXBase* child) { child->loadSpriteTexture(async); });
}

void QXLayer::unloadSpriteTexture() {
  setVisible(false);
  forEachQXChild([](QXBase* child) { child->unloadSpriteTexture(); });
}

void QXLayer::loadSpriteTextureAddSuffix(const std::string& separator, const std::string& suffix, bool async) {
  forEachQXChild([&](QXBase* child) { child->loadSpriteTextureAddSuffix(separator, suffix, async); });
}

void QXLayer::loadSpriteTextureRemoveSuffix(const std::string& separator, bool async) {
  forEachQXChild([&](QXBase* child) { child->loadSpriteTextureRemoveSuffix(separator, async); });
}

void QXLayer::setOpacity2(uint8_t opacity) {
  forEachQXChild([opacity](QXBase* child) { child->setOpacity2(opacity); });
}

void QXLayer::setColor2(engine::Color3B color) {
  forEachQXChild([color](QXBase* child) { child->setColor2(color); });
}

engine::Color3B QXLayer::getColor2() {
  // The first QX child in child order decides, so children of differing colours are reported as
  // that one colour.
  for (Node* child : getChildren())
    if (QXBase* qx = convertToQXBase(child)) return qx->getColor2();
  return _colorWHITE;
}

void QXLayer::setEnabled(bool enabled, bool recursive) {
  // The base call is told not to recurse, because the children are walked here. Each gets
  // recursive true, so the change runs down the whole QX subtree.
  QXBase::setEnabled(enabled, false);
  if (recursive) forEachQXChild([enabled](QXBase* child) { child->setEnabled(enabled, true); });
}

// --- fades

void QXLayer::runActionFadeTo(float seconds, uint8_t opacity, float delay, bool stopFirst) {
  if (stopFirst) cleanup();
  forEachQXChild([&](QXBase* child) { child->runActionFadeTo(seconds, opacity, delay, stopFirst); });
}

void QXLayer::runActionFadeOut(float seconds, float delay, bool hide, int depth, bool stopFirst) {
  // `depth` counts the levels of QX children that are hidden as well as faded. With hide true and
  // depth 1, a QX child gets hide true and depth 0. If it is a layer, its own QX children get hide
  // false, since 0 > 0 fails: they fade but keep their visible flag.
  if (!isVisible()) return;
  if (stopFirst) cleanup();
  for (size_t i = 0; i < getChildren().size(); ++i) {
    Node* child = getChildren()[i];
    if (QXBase* qx = convertToQXBase(child)) {
      qx->runActionFadeOut(seconds, delay, hide && depth > 0, depth - 1, stopFirst);
    } else if (child->isVisible() && !isFrameCorner(child)) {
      // Hide comes after the fade, since hiding first would leave nothing to see of it.
      if (hide) runSteps(child, delay, {engine::FadeOut::create(seconds), engine::Hide::create()});
      else runSteps(child, delay, {engine::FadeOut::create(seconds)});
    }
  }
  // The layer's own opacity is not faded here; it is hidden once the children are through. With
  // seconds 0.5 and delay 0.2 that is after 0.7.
  if (hide) runSteps(this, seconds + delay, {engine::Hide::create()});
}

void QXLayer::runActionFadeIn(float seconds, float delay, bool show, int depth, bool stopFirst) {
  // With show false a hidden layer is left alone. Otherwise the layer turns visible at once, even
  // while the children still wait for their delay.
  if (!isVisible() && !show) return;
  if (stopFirst) cleanup();
  setVisible(true);
  // With show true and depth 1, hidden plain children are revealed, and a QX child gets show true
  // with depth 0. A child layer then shows itself but leaves what is hidden inside it hidden.
  bool showChildren = show && depth > 0;
  for (size_t i = 0; i < getChildren().size(); ++i) {
    Node* child = getChildren()[i];
    if (QXBase* qx = convertToQXBase(child)) {
      qx->runActionFadeIn(seconds, delay, showChildren, depth - 1, stopFirst);
    } else if ((child->isVisible() || showChildren) && !isFrameCorner(child)) {
      child->setOpacity(0);  // a fade in starts from clear, also while it waits for the delay
      runSteps(child, delay, {engine::Show::create(), engine::FadeIn::create(seconds)});
    }
  }
}

// --- geometry

Rect QXLayer::getContentRectInWorld() {
  bool any = false;
  Rect world;
  forEachQXChild([&](QXBase* child) {
    Rect r = child->getContentRectInWorld();
    // The first rectangle is taken as it stands instead of being joined with the default one, so
    // the result depends on the children alone.
    world = any ? world.unionWith(r) : r;
    any = true;
  });
  if (any) return world;
  return nodeToWorldTransform().applyToRect(Rect(engine::Vec2{}, getContentSize()));
}

Rect QXLayer::getContentRectNotTransform() { return worldToNodeTransform().applyToRect(getContentRectInWorld()); }

// Measured in world space, so the scale of the layer and of its ancestors is included.
engine::Size QXLayer::getContentScaleSize() { return getContentRectInWorld().size; }

// --- clone

QXBase* QXLayer::clone(bool withCallbacks, bool deep) {
  QXLayer* copy = create();
  copy->setContentSize(getContentSize());
  copy->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
  copyProperties(this, copy, withCallbacks);
  for (size_t i = 0; i < getChildren().size(); ++i) {
    Node* child = getChildren()[i];
    if (QXBase* qx = convertToQXBase(child)) {
      // QX children are copied whether or not `deep` is set; one whose clone returns null is left
      // out.
      if (QXBase* childCopy = qx->clone(withCallbacks, deep))
        copy->addChild(childCopy->nodeInstance(), child->getZOrder(), child->getTag());
      continue;
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    // Plain nodes that are not sprites, such as labels, are left out even with `deep`.
    if (!deep || !sprite || isFrameCorner(child)) continue;
    engine::SpriteFrame* frame = sprite->displayFrame();
    engine::Sprite* spriteCopy = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    spriteCopy->setPosition(sprite->getPosition());
    spriteCopy->setScaleX(sprite->getScaleX());
    spriteCopy->setScaleY(sprite->getScaleY());
    spriteCopy->setRotation(sprite->getRotation());
    spriteCopy->setVisible(sprite->isVisible());
    spriteCopy->setAnchorPoint(sprite->getAnchorPoint());
    spriteCopy->setBlendFunc(sprite->getBlendFunc());
    copy->addChild(spriteCopy, child->getZOrder(), child->getTag());
  }
  // The children went in through addChild, which bypasses addChild2 and its frame update, so the
  // frame is put right once here.
  copy->resetSelectedFramePos();
  return copy;
}

// --- clipping

void QXLayer::setClipArea(Rect rect, bool inParentSpace) {
  // Setting an area also turns clipping on. setClipEnabled can switch it off and on later without
  // losing the rectangle.
  clipRect_ = rect;
  clipInParentSpace_ = inParentSpace;
  clipOn_ = true;
}

void QXLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
  // A visit that ends here leaves clipInWorld_ at the value of the last clipped draw.
  if (!clipOn_ || !renderer || !isVisible()) {
    Layer::visit(renderer, parentToWorld);
    return;
  }
  // From the transform this visit draws with, so the clip follows the layer into a screenshot
  // however the capture scales or moves the tree.
  engine::AffineTransform toWorld = clipInParentSpace_ ? parentToWorld : parentToWorld.after(nodeToParentTransform());
  clipInWorld_ = toWorld.applyToRect(clipRect_);
  // Push and pop must stay paired around the drawing, or the scissor would go on cutting what is
  // drawn afterwards.
  renderer->pushScissor(clipInWorld_);
  Layer::visit(renderer, parentToWorld);
  renderer->popScissor();
}

// --- touch registration

void QXLayer::addTouchDelegate() {
  // The flags are read at the moment of the call. A layer that can be both clicked and pinched is
  // registered in both ways.
  if (clickAble || moveAble) registerTargetedDelegate(this);
  if (pinchScale || pinchRotate) registerStandardDelegate(this);
}

void QXLayer::onEnter() {
  Layer::onEnter();
  doOnEnter();
  // After the children: at equal priority the children drawn on top see a touch first.
  if (isAutoRegisterTouchDelegate()) addTouchDelegate();
}

void QXLayer::onExit() {
  // The reverse order of onEnter: the hook and the delegates go first, while the base class has
  // not yet left the scene.
  doOnExit();
  if (isAutoRegisterTouchDelegate()) removeTouchDelegates();
  Layer::onExit();
}
