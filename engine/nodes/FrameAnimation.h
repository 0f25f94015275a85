#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

class Sprite;

// Frames shown one after another, `delayPerUnit` seconds each, `loops` times over.
class FrameAnimation : public Ref {
 public:
  static FrameAnimation* create() { return create({}, 0); }
  static FrameAnimation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
  bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

  void addSpriteFrame(SpriteFrame* frame);
  // The whole picture as a frame; false, with a log line, when it cannot be loaded.
  bool addSpriteFrameWithFileName(const std::string& path);
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
  unsigned getLoops() const { return loops_; }
  // 0 counts as 1.
  void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
  // Whether the sprite gets its frame from before the animation back when it stops.
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  // One loop.
  float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite (on other nodes it does nothing); lasts every loop.
class Animate final : public ActionInterval {
 public:
  static Animate* create(FrameAnimation* animation);
  bool init(FrameAnimation* animation);

  FrameAnimation* getAnimation() const { return animation_; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animate* clone() const override { return create(animation_); }
  // The frames in the opposite order.
  Animate* reverse() const override;

 private:
  RefPtr<FrameAnimation> animation_;
  RefPtr<SpriteFrame> originalFrame_;
  Sprite* sprite_ = nullptr;
  size_t shown_ = SIZE_MAX;  // index of the frame on the sprite
};

// Animations by name, for scenes that build them once.
class FrameAnimationCache {
 public:
  static FrameAnimationCache& instance();
  void addAnimation(FrameAnimation* animation, const std::string& name);
  FrameAnimation* animationByName(const std::string& name) const;
  void removeAnimationByName(const std::string& name) { animations_.erase(name); }
  void removeAll() { animations_.clear(); }

 private:
  std::unordered_map<std::string, RefPtr<FrameAnimation>> animations_;
};

}  // namespace engine
