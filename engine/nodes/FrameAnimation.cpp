/*
 * Holds frame sequences, plays them on sprites and keeps them by name. Animate spans all loops of
 * a FrameAnimation and maps its progress from 0 to 1 to a frame index, changing the sprite only
 * when that index changes. startWithTarget must run before update, because it finds the sprite and
 * saves the frame that stop may restore.
 */
#include "engine/nodes/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

FrameAnimation* FrameAnimation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
  return createAutoreleased<FrameAnimation>(frames, delayPerUnit, loops);
}

bool FrameAnimation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
  for (SpriteFrame* frame : frames) addSpriteFrame(frame);
  // A negative delay becomes 0, so the duration cannot be negative.
  delayPerUnit_ = std::max(0.0f, delayPerUnit);
  setLoops(loops);
  return true;
}

void FrameAnimation::addSpriteFrame(SpriteFrame* frame) {
  if (frame) frames_.emplace_back(frame);
}

bool FrameAnimation::addSpriteFrameWithFileName(const std::string& path) {
  Texture2D* texture = TextureCache::instance().addImage(path);
  if (!texture) return false;
  addSpriteFrameWithTexture(texture, Rect({}, texture->getContentSize()));
  return true;
}

void FrameAnimation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  addSpriteFrame(SpriteFrame::create(texture, rect));
}

// --- Animate

Animate* Animate::create(FrameAnimation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(FrameAnimation* animation) {
  // Four frames at 0.1 s over 3 loops last 1.2 s. The length is worked out here, while update
  // reads the frame list and loop count afresh.
  if (!animation || !initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops())))
    return false;
  animation_ = animation;
  return true;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // No frame has this index, so the first update sets one even when the action is restarted.
  shown_ = SIZE_MAX;
  originalFrame_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->displayFrame() : nullptr;
}

void Animate::stop() {
  // A node that has left the scene (or is being destroyed) is not worth restoring.
  if (sprite_ && originalFrame_ && target_ && target_->isRunning()) sprite_->setDisplayFrame(originalFrame_);
  // Clearing these makes a second stop restore nothing.
  originalFrame_.reset();
  sprite_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  const auto& frames = animation_->getFrames();
  // An empty list would also break the index arithmetic below.
  if (!sprite_ || frames.empty()) return;
  // Frame k of a loop shows from k·delay on; the end shows the last frame.
  double units = static_cast<double>(frames.size()) * animation_->getLoops();
  double position = std::clamp(static_cast<double>(t), 0.0, 1.0) * units;
  // With 4 frames and 2 loops, t = 0.7 gives position 5.6, floored to 5, so frame 1 of the second
  // loop. At t = 1 the remainder would wrap to frame 0, hence the separate case.
  size_t index = t >= 1 ? frames.size() - 1 : static_cast<size_t>(std::fmod(std::floor(position), frames.size()));
  if (index == shown_) return;
  shown_ = index;
  sprite_->setDisplayFrame(frames[index]);
}

Animate* Animate::reverse() const {
  std::vector<SpriteFrame*> frames;
  for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) frames.push_back(*it);
  // A new animation is built, so the one being played keeps its order; the frame objects
  // themselves are shared.
  FrameAnimation* reversed = FrameAnimation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed);
}

// --- FrameAnimationCache

FrameAnimationCache& FrameAnimationCache::instance() {
  static FrameAnimationCache cache;
  return cache;
}

void FrameAnimationCache::addAnimation(FrameAnimation* animation, const std::string& name) {
  // An existing entry under the same name is replaced; a null animation leaves it alone.
  if (animation) animations_[name] = animation;
}

FrameAnimation* FrameAnimationCache::animationByName(const std::string& name) const {
  auto found = animations_.find(name);
  // The cache keeps its own reference, so a caller that needs the animation beyond its removal
  // must retain it.
  return found == animations_.end() ? nullptr : found->second.get();
}

}  // namespace engine
