#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/clinic/treatments/PLensBase.h"
#include "game/framework/QXSprite.h"

namespace engine {
class ParticleSystem;
}
class PetModel;

// A red eye of the puppy: its own picture on the disease layout, and the puppy's red-eye slot
// kept as opaque as the picture every frame (clear while the picture is hidden). Lives on the
// puppy.
class RedEyeSprite : public QXSprite {
 public:
  static RedEyeSprite* create(const std::string& picture, PetModel* puppy, const std::string& slot);
  void update(float dt) override;

 private:
  PetModel* puppy_ = nullptr;  // an ancestor
  std::string slot_;
};

// Red eyes that only the lens shows, healed with an eye dropper that two fingers squeeze: four
// drops an eye, first one eye then the other.
class P007 : public PLensBase {
 public:
  static P007* create();

  void initDisease(PetModel* model) override;
  void setWholeDiseaseVisible(bool visible) override { showDiseaseInMagnifier(visible); }
  void multiTouchesMoved(const engine::TouchList& touches) override;
  void multiTouchesEnded(const engine::TouchList& touches) override;

  RedEyeSprite* getEye(int eye) const { return eye == 1 || eye == 2 ? eyes_[eye - 1] : nullptr; }
  QXSprite* getDropper() const { return dropper_; }
  // 1 or 2 while an eye waits for drops, 0 once both are healed.
  int getCurrentEye() const { return currentEye_; }
  int getDropCount() const { return drops_; }
  int getFoundEye() const { return foundEye_; }

  static constexpr int kDropsPerEye = 4;
  // A squeeze drops once the fingers have closed to this part of their starting distance.
  static constexpr float kDropSqueeze = 0.8f;
  static constexpr float kTearSeconds = 1;

 protected:
  bool isDiseaseUnderLens(QXMoveEvent* event) override;
  bool zoomPoint(QXMoveEvent* event, engine::Vec2& point) override;
  void playFindDiseaseAni() override;
  // While the squeeze hand shows, it is the hint.
  NextTouch toolTouch() const override { return {dropGiven_ || hand_ || currentEye_ == 0 ? nullptr : dropper_}; }

 private:
  bool magnifierOver(RedEyeSprite* eye) const;
  void onFindRedEyes();
  void bringDropperIn();
  void onDropperIn();
  void playWaterAni();
  void onTearsStopped();
  void healed();

  RedEyeSprite* eyes_[2] = {nullptr, nullptr};  // in the layout
  QXSprite* dropper_ = nullptr;                  // in the layout
  engine::RefPtr<engine::ParticleSystem> tears_;
  Squeeze squeeze_;
  bool dropGiven_ = false;
  int currentEye_ = 1;
  int foundEye_ = 0;
  float factor_ = 1;
  int drops_ = 0;
};
