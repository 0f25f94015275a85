#pragma once
#include <functional>
#include <string>

#include "game/rescue/SaveBase.h"

namespace engine {
class FiniteTimeAction;
}
class BoneDot;
class Doctor;
class QXSkeletonAnimation;

// A rescue on a scene layout with the puppy's own skeleton: the nurse walks in to explain, the
// view can zoom on the puppy, and BoneDot sprites ride on the puppy's bones.
class SaveDogs : public SaveBase {
 public:
  using Callback = std::function<void()>;

  bool init();
  ~SaveDogs() override;

  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;

  virtual void initLayerJson(const std::string& layoutFile);
  virtual void initDogs(const std::string& skeletonFile, const std::string& atlasFile);
  virtual void initDogsBinding() {}
  virtual void initDoctor();
  // The nurse walks in and speaks; `callback` is kept for the rescue.
  virtual void onDoctorSpeakStart(Callback callback);
  virtual void onDoctorSpeaking();
  // The nurse has had her say: the hand shows the tap that sends her off.
  virtual void onDoctorSpeakEnded() {
    if (doctorDismissible_) hintTheNurse(doctor_);
  }
  virtual float speakingTime() { return 2.0f; }
  virtual void onDogsAnimationComplete(QXSkeletonAnimation*, int) {}
  virtual void zoomIn(float factor);
  virtual void zoomOut(float factor);
  virtual void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  // The puppy's model number − 1; the nurse shows speech getDogType() + 1.
  virtual int getDogType() { return -1; }

  // The layout node named like `endName` with "_e" turned into "_s" moves to `endName`'s place.
  void moveToDestination(const std::string& endName, engine::FiniteTimeAction* action, float duration,
                         bool removeEnd);
  void updateSpriteByBoneName(BoneDot* dot);
  void updateAllBoneDot();
  void update(float dt) override;

  Doctor* getDoctor() const { return doctor_; }
  QXSkeletonAnimation* getDog() const { return dog_; }
  bool isDoctorDismissible() const { return doctorDismissible_; }

 protected:
  engine::RefPtr<Doctor> doctor_;
  engine::RefPtr<QXSkeletonAnimation> dog_;
  Callback speakEndCallback_;
  engine::Vec2 zoomOffset_;
  float savedLayoutScale_ = 1;
  bool doctorDismissible_ = false;
};
