/*
 * Shows a picture that can be loaded late, in the background, or swapped for another by name.
 * Loads go through loadSpriteTexture, which picks the frame cache or the texture cache by
 * fromSpriteFrame_ and ends in showFrame or showTexture; these put the stored opacity and colour
 * back. The file name, the loaded flag and the stored look are the shared state: an unload keeps
 * the name and clears the flag, so a later load can bring the same picture back. Pressed and
 * disabled looks are only name changes followed by such a load.
 */
#include "game/framework/QXSprite.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXUtils.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "QXUtils";

engine::SpriteFrame* frameNamed(const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
  if (!frame) QZ_LOGE(kTag, "%s: %s", "QXSprite::frameNamed", ("sprite frame not found: " + name).c_str());
  return frame;
}

// A separator starting with '|' means that the suffix passed with it is a complete file name, not
// text to insert into the current one.
bool isWholeFileSeparator(const std::string& separator) { return !separator.empty() && separator[0] == '|'; }

}  // namespace

// --- construction

QXSprite* QXSprite::create() { return engine::createAutoreleased<QXSprite>(); }

QXSprite* QXSprite::create(const std::string& file) {
  return engine::createAutoreleasedWith<QXSprite>(
      static_cast<bool (QXSprite::*)(const std::string&)>(&QXSprite::initWithFile), file);
}

QXSprite* QXSprite::createWithSpriteFrameName(const std::string& name) {
  return engine::createAutoreleasedWith<QXSprite>(&QXSprite::initWithSpriteFrameName, name);
}

QXSprite* QXSprite::createWithSpriteFrame() {
  QXSprite* sprite = create();
  // Makes later loads look the name up among the sprite frames instead of reading it as a file.
  sprite->fromSpriteFrame_ = true;
  return sprite;
}

QXSprite* QXSprite::spriteWithoutLoad(const std::string& file) {
  return engine::createAutoreleasedWith<QXSprite>(&QXSprite::initWithoutLoad, file);
}

bool QXSprite::init() {
  loaded_ = true;
  return Sprite::init();
}

bool QXSprite::initWithFile(const std::string& file) {
  if (!Sprite::initWithFile(file)) return false;
  fileName_ = file;
  loaded_ = true;
  resetSelectedFramePos();
  return true;
}

bool QXSprite::initWithFile(const std::string& file, const engine::Rect& rect) {
  if (!Sprite::initWithFile(file, rect)) return false;
  fileName_ = file;
  loaded_ = true;
  resetSelectedFramePos();
  return true;
}

bool QXSprite::initWithSpriteFrame(engine::SpriteFrame* frame) {
  if (!Sprite::initWithSpriteFrame(frame)) return false;
  loaded_ = true;
  resetSelectedFramePos();
  return true;
}

bool QXSprite::initWithSpriteFrameName(const std::string& name) {
  engine::SpriteFrame* frame = frameNamed(name);
  if (!frame || !initWithSpriteFrame(frame)) return false;
  fileName_ = name;
  fromSpriteFrame_ = true;
  return true;
}

bool QXSprite::initWithoutLoad(const std::string& file) {
  // The result is true even when the placeholder is missing, so a lazy sprite is still made and
  // can load its own file later.
  loadLazySpriteTexture();
  fileName_ = file;
  return true;
}

// --- texture

void QXSprite::loadLazySpriteTexture() {
  // Without the placeholder picture (the cache has logged it) the sprite shows nothing.
  if (!Sprite::initWithFile(kQXSpritePlaceholder)) Sprite::setTexture(static_cast<engine::Texture2D*>(nullptr));
  // Lets the next loadSpriteTexture go ahead, and until then makes setOpacity2 and setColor2 only
  // store their values.
  loaded_ = false;
}

void QXSprite::applyStoredLook() {
  setOpacity(opacity2_);
  setColor(color2_);
  resetSelectedFramePos();
}

void QXSprite::showTexture(engine::Texture2D* texture) {
  // Initialising the sprite again may reset the anchor, which would shift the picture on screen,
  // so it is saved and put back.
  Vec2 anchor = getAnchorPoint();
  Sprite::initWithTexture(texture);
  setAnchorPoint(anchor);
  applyStoredLook();
}

void QXSprite::showFrame(engine::SpriteFrame* frame) {
  Vec2 anchor = getAnchorPoint();
  Sprite::initWithSpriteFrame(frame);
  setAnchorPoint(anchor);
  applyStoredLook();
}

void QXSprite::loadSpriteTexture(bool async) {
  if (loaded_) return;
  // Set before the outcome is known, so the flag means that a load was asked for, not that it
  // succeeded. After a failure the sprite keeps the picture it had, and another plain call does
  // nothing until an unload or a call with a file name clears the flag.
  loaded_ = true;
  if (fromSpriteFrame_) {
    if (engine::SpriteFrame* frame = frameNamed(fileName_)) showFrame(frame);
  } else if (async) {
    loadAsync();
  } else if (engine::Texture2D* texture = engine::TextureCache::instance().addImage(fileName_)) {
    showTexture(texture);
  }
}

void QXSprite::loadAsync() {
  engine::RefPtr<QXSprite> self(this);  // the sprite waits for its texture even off the tree
  std::string file = fileName_;
  // The file name is captured to recognise a stale result. If a.png is requested and then b.png,
  // fileName_ is b.png when a.png arrives, so a.png is dropped.
  engine::TextureCache::instance().addImageAsync(file, [self, file](engine::Texture2D* texture) {
    // A later load, unload or swap wins over this one.
    if (texture && self->loaded_ && !self->fromSpriteFrame_ && self->fileName_ == file) self->showTexture(texture);
  });
}

void QXSprite::loadSpriteTexture(const std::string& file, bool async) {
  fileName_ = file;
  // Forces a load even when the sprite already counts as loaded. fromSpriteFrame_ is untouched, so
  // the new name is read as the same kind as the old one.
  loaded_ = false;
  loadSpriteTexture(async);
}

void QXSprite::unloadSpriteTexture() {
  if (!loaded_) return;
  Vec2 anchor = getAnchorPoint();
  loadLazySpriteTexture();
  setAnchorPoint(anchor);
}

void QXSprite::loadSpriteTextureAddSuffix(const std::string& separator, const std::string& suffix, bool async) {
  if (isWholeFileSeparator(separator)) {
    // Without a normal file the picture shown now is the one to come back to.
    if (normalFile_.empty()) normalFile_ = fileName_;
    // With separator "|" and suffix b.png on a sprite showing a.png, normalFile_ becomes a.png and
    // b.png is loaded; removing the suffix loads a.png again. A second swap in between leaves
    // normalFile_ alone, so the way back still leads to a.png.
    loadSpriteTexture(suffix, async);
    return;
  }
  if (fileName_.empty()) return;
  std::string name = QXUtils::addFileSuffix(fileName_, separator, suffix);
  // An unchanged name means there is nothing to swap and saves a reload. A changed one loads at
  // once, even if the sprite was still showing its placeholder.
  if (name != fileName_) loadSpriteTexture(name, async);
}

void QXSprite::loadSpriteTextureRemoveSuffix(const std::string& separator, bool async) {
  if (isWholeFileSeparator(separator)) {
    if (!normalFile_.empty()) loadSpriteTexture(normalFile_, async);
    return;
  }
  if (fileName_.empty()) return;
  std::string name = QXUtils::removeFileSuffix(fileName_, separator);
  if (name != fileName_) loadSpriteTexture(name, async);
}

// --- geometry

engine::Size QXSprite::getContentScaleSize() {
  // Counts only the sprite's own scale, not its parents': 100 x 50 at scales 2 and 0.5 gives 200 x
  // 25.
  return {getContentSize().width * getScaleX(), getContentSize().height * getScaleY()};
}

engine::Rect QXSprite::getContentRectInWorld() {
  return nodeToWorldTransform().applyToRect(getContentRectNotTransform());
}

engine::Rect QXSprite::getContentRectNotTransform() { return {Vec2{}, getContentSize()}; }

// --- look

void QXSprite::setOpacity2(uint8_t opacity) {
  // Stored even while the placeholder shows; applyStoredLook puts it on the picture once that
  // loads.
  opacity2_ = opacity;
  if (loaded_) setOpacity(opacity);
}

void QXSprite::setColor2(engine::Color3B color) {
  color2_ = color;
  if (loaded_) setColor(color);
}

void QXSprite::runActionFadeIn(float seconds, float delay, bool force, int, bool stopFirst) {
  if ((!isVisible() && !force) || !loaded_) return;
  if (stopFirst) cleanup();
  setOpacity(0);  // a fade in starts from clear, also while it waits for the delay
  runSteps(this, delay, {engine::Show::create(), engine::FadeIn::create(seconds)});
  // A texture loaded during or after the fade takes its opacity from here. With 100 left from
  // before, the sprite would drop back to 100 at the next reload.
  opacity2_ = 255;
}

void QXSprite::runActionFadeOut(float seconds, float delay, bool hide, int, bool stopFirst) {
  if (!isVisible() || !loaded_) return;
  if (stopFirst) cleanup();
  // opacity2_ is not changed by fading out, so a later reload shows the sprite at its stored
  // opacity again.
  if (hide) runSteps(this, delay, {engine::FadeOut::create(seconds), engine::Hide::create()});
  else runSteps(this, delay, {engine::FadeOut::create(seconds)});
}

void QXSprite::runActionFadeTo(float seconds, uint8_t opacity, float delay, bool stopFirst) {
  if (stopFirst) cleanup();
  runSteps(this, delay, {engine::FadeTo::create(seconds, opacity)});
}

void QXSprite::setEnabled(bool enabled, bool recursive) {
  // Not passed on as recursive, because the children are walked at the end of this method.
  QXBase::setEnabled(enabled, false);
  if (!disabledSeparator_.empty()) {
    if (enabled) loadSpriteTextureRemoveSuffix(disabledSeparator_, false);
    else loadSpriteTextureAddSuffix(disabledSeparator_, disabledSuffix_, false);
  }
  if (recursive) forEachQXChild([enabled](QXBase* child) { child->setEnabled(enabled, true); });
}

QXBase* QXSprite::clone(bool withCallbacks, bool) {
  QXSprite* copy = nullptr;
  if (fileName_.empty()) {
    copy = fromSpriteFrame_ ? createWithSpriteFrame() : create();
  } else if (!loaded_) {
    copy = spriteWithoutLoad(fileName_);
    // Copied after creation, since spriteWithoutLoad leaves the flag false and the copy's later
    // load would take a frame name for a file.
    copy->fromSpriteFrame_ = fromSpriteFrame_;
  } else {
    copy = fromSpriteFrame_ ? createWithSpriteFrameName(fileName_) : create(fileName_);
    if (!copy) {  // the picture has gone (logged): an empty sprite that still knows its name
      copy = fromSpriteFrame_ ? createWithSpriteFrame() : create();
      copy->fileName_ = fileName_;
    }
  }
  copyProperties(this, copy, withCallbacks);
  // Stored and shown opacity are copied separately because they differ during a fade: a sprite
  // stored at 255 and now at 80 gives a copy that shows 80 and returns to 255 on reload.
  copy->opacity2_ = opacity2_;
  copy->setOpacity(getOpacity());
  copy->setColor2(color2_);
  copy->setBlendFunc(getBlendFunc());
  return copy;
}

// --- touch registration

void QXSprite::addTouchDelegate() {
  // Clicks and drags are followed touch by touch, while pinching needs the touches together as a
  // list. A sprite with both kinds switched on registers for both.
  if (clickAble || moveAble) registerTargetedDelegate(this);
  if (pinchScale || pinchRotate) registerStandardDelegate(this);
}

void QXSprite::onEnter() {
  Sprite::onEnter();
  doOnEnter();
  // After the children: at equal priority the pictures drawn on top see a touch first.
  if (isAutoRegisterTouchDelegate()) addTouchDelegate();
}

void QXSprite::onExit() {
  doOnExit();
  // Mirrors onEnter: with automatic registration off, delegates added by hand stay registered
  // here.
  if (isAutoRegisterTouchDelegate() && isTouchRegistered()) removeTouchDelegates();
  Sprite::onExit();
}
