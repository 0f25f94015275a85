#pragma once
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/home/HomeTypes.h"

class LivingRoom;
class PetModel;

// A toy out in the living room: the toy's sprite (what the child taps or drags) and, for the toys
// that move as skeletons, the skeleton the child sees instead. Each kind adds its own play.
class ToyBaseLayer : public engine::Layer {
 public:
  virtual bool initWith(LivingRoom* room, QXSprite* sprite);
  virtual void onToyClick(engine::Node* node, engine::Touch* touch);
  virtual void onSkeletonAnimationComplete(QXSkeletonAnimation* node, int track);

  void onEnter() override;
  void onExit() override;

  // The touch the toy waits for: a tap on what the child sees of it; none while it plays.
  virtual NextTouch nextTouch() const { return {shownToy()}; }
  // It has been played with to the end at least once.
  bool wasPlayed() const { return played_; }

  QXSprite* getToySprite() const { return sprite_; }
  QXSkeletonAnimation* getToySkeleton() const { return skeleton_; }

 protected:
  PetModel* getModel() const;
  // The puppy's skeleton (null when it has none).
  QXSkeletonAnimation* getDog() const;
  void dogPlays(const std::string& animation, bool loop) const;
  // The puppy's glad answer to a toy: a happy jump, a bark and maybe the happy voice.
  void cheer() const;
  // The skeleton shown in the sprite's place, `offset` from the room's centre; the hidden sprite
  // stays the tap area. Without a readable skeleton the sprite stays in sight.
  void showToySkeleton(const std::string& name, float scale, engine::Vec2 offset);
  // Back to the toy's resting pose.
  void stillToySkeleton() const;
  // A play with the toy has come to its end.
  void playFinished(const char* toyClass);
  // The skeleton the child sees, else the sprite.
  engine::Node* shownToy() const;

  LivingRoom* room_ = nullptr;  // the owner; outlives its toys
  engine::RefPtr<QXSprite> sprite_;
  engine::RefPtr<QXSkeletonAnimation> skeleton_;

 private:
  bool played_ = false;
};
