/*
 * Plays numbered picture files as a frame animation on top of a still sprite. initAni must come
 * first, as it builds the animation that the flag-taking playAni wraps in an action; the other
 * playAni runs an action made elsewhere. Both first stop the previous play, which is found by its
 * tag, so at most one tagged animation is started at a time. The still picture is restored by
 * initialising the sprite again from its stored name.
 */
#include "game/framework/QXSpriteAni.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/FrameAnimation.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr const char* kTag = "QXUtils";
}

QXSpriteAni* QXSpriteAni::create(const std::string& file) {
  return engine::createAutoreleasedWith<QXSpriteAni>(
      static_cast<bool (QXSprite::*)(const std::string&)>(&QXSprite::initWithFile), file);
}

void QXSpriteAni::initAni(const std::string& prefix, int count, float delay, unsigned loops,
                          bool restoreOriginalFrame, int start, int width) {
  stopAllActions();
  engine::FrameAnimation* animation = engine::FrameAnimation::create();
  for (const std::string& file : QXUtils::createFileList(prefix, count, start, width)) {
    engine::Texture2D* texture = engine::TextureCache::instance().addImage(file);
    if (!texture) continue;  // the cache has logged it
    animation->addSpriteFrameWithTexture(
        texture, engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                              static_cast<float>(texture->getPixelsHigh())));
  }
  animation->setDelayPerUnit(delay);
  animation->setLoops(loops);
  animation->setRestoreOriginalFrame(restoreOriginalFrame);
  animation_ = animation;
}

void QXSpriteAni::playAni(bool forever, bool restore, bool reverse) {
  stopAni(restore);
  // Checked after stopAni, so a refused play still ends the animation that was running.
  if (!animation_ || animation_->getFrames().empty() || animation_->getDuration() <= 0) {
    QZ_LOGE(kTag, "%s: %s", "QXSpriteAni::playAni", ("no frames to play on " + getSpriteFileName()).c_str());
    return;
  }
  engine::Animate* once = engine::Animate::create(animation_);
  if (reverse) once = once->reverse();
  engine::Action* action = forever ? static_cast<engine::Action*>(engine::RepeatForever::create(once)) : once;
  // stopAni finds the action by this tag alone; other actions on the sprite, such as fades, keep
  // running.
  action->setTag(kAnimationTag);
  runAction(action);
}

void QXSpriteAni::playAni(engine::Action* action, bool restore) {
  stopAni(restore);
  // A null action therefore only stops the current animation.
  if (!action) return;
  action->setTag(kAnimationTag);
  runAction(action);
}

void QXSpriteAni::stopAni(bool restore) {
  stopActionByTag(kAnimationTag);
  if (restore) restoreToOriginalFrame();
}

void QXSpriteAni::restoreToOriginalFrame() {
  std::string name = getSpriteFileName();  // a copy: re-initialising stores the name again
  if (name.empty()) return;
  // Initialising also marks the sprite as loaded, so restoring a sprite that still shows its
  // placeholder brings in the real picture.
  if (isFromSpriteFrame()) initWithSpriteFrameName(name);
  else initWithFile(name);
}
