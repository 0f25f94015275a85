#pragma once
#include <cstdint>

#include "game/rescue/SaveBase.h"

class Doctor;
class QXSkeletonAnimation;
class QXSprite;
class ZQModalDialog;
struct QXMoveEvent;

// The rescue of Kuby: a car brings a box that drops and shakes, and the nurse explains. The
// child lifts the box off by dragging it upwards and finds Kuby locked in a cage. A tap on the
// cage shows the lock: the child turns the key until it points into a hidden sector, where a
// screwdriver starts to rattle; holding the key there long enough, or tapping the screwdriver,
// opens the lock. The cage opens, Kuby barks, and on to the clinic.
class SaveKuby : public SaveBase {
 public:
  static engine::Scene* scene();
  static SaveKuby* create();
  ~SaveKuby() override;
  bool init();

  void onExit() override;
  void onEnterTransitionDidFinish() override;

  // --- building
  void initDoctor();
  void initAnimations();
  void initLayerItems();
  void initLockDialog();

  // --- the lock
  void showLockDialog();
  void keyShakePrompt();
  void shakeScrewdriver();
  void keyRotateCheck(float dt);
  void screwdriverShakeTimeCount(float dt);
  void lockOpened();
  void changeCage();
  void setBoxEnable();
  void oneHandAtATime(float dt);
  void setCageEnable();
  void restoreBoxShakeAnimation();
  void showDoctorSpeak();

  // --- sounds
  void boxDropSound();
  void boxPengPengEffect();
  void playDoctorSound();
  void dogSound();

  // --- callbacks
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  void onBoxTouchAble(engine::Node* node, engine::Touch* touch);
  bool onBoxWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onBoxTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onCageTouchAble(engine::Node* node, engine::Touch* touch);
  void onLockTouchAble(engine::Node* node, engine::Touch* touch);
  bool onLockWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onLockTochEnded(engine::Node* node, QXMoveEvent* event);
  void onScrewdriverTouchAble(engine::Node* node, engine::Touch* touch);
  void boxAnimationCompleted(QXSkeletonAnimation* node, int track);
  void cageAnimationCompleted(QXSkeletonAnimation* node, int track);

  // The key's rotation, truncated to whole degrees, lies in the sector (0 to 7).
  static bool isKeyInSector(float rotation, int sector);

  QXSkeletonAnimation* getCar() const { return car_; }
  QXSkeletonAnimation* getCage() const { return cageSkeleton_; }
  QXSprite* getBox() const { return box_; }
  QXSprite* getCageArea() const { return cage_; }
  QXSprite* getKey() const { return key_; }
  QXSprite* getScrewdriver() const { return screwdriver_; }
  engine::Node* getLockPlate() const { return lockPlate_; }
  ZQModalDialog* getLockDialog() const { return lockDialog_; }
  Doctor* getDoctor() const { return doctor_; }
  int getTargetSector() const { return targetSector_; }
  void setTargetSector(int sector) { targetSector_ = sector; }
  int getRattleTicks() const { return rattleTicks_; }
  float getTurnedAngle() const { return turnedAngle_; }
  bool isRattling() const { return rattleSound_ != -1; }

  // How high the box must be lifted to fly off, and how long the key must rattle to open.
  static constexpr float kLiftHeight = 150;
  static constexpr int kSectorFrames = 5;
  static constexpr int kRattleTicks = 100;

 private:
  engine::Vec2 carPosition() const;
  // The lock turns: no check, rattle or second opening runs from here on.
  void turnLockPlate(float waitSeconds, float turnSeconds);
  void stopRattle();
  void stopLoop(int& soundId);

  engine::RefPtr<QXSkeletonAnimation> car_;
  engine::RefPtr<QXSkeletonAnimation> cageSkeleton_;
  engine::RefPtr<QXSprite> box_;
  engine::RefPtr<QXSprite> cage_;
  engine::RefPtr<engine::Node> direction_, finger_;
  engine::RefPtr<QXLayerJson> lockJson_;
  engine::RefPtr<ZQModalDialog> lockDialog_;
  engine::RefPtr<QXSprite> key_;
  engine::RefPtr<QXSprite> screwdriver_;
  engine::RefPtr<engine::Node> lockPlate_;
  engine::RefPtr<Doctor> doctor_;
  engine::Vec2 touchStart_;
  int targetSector_ = 0;
  int inSectorFrames_ = 0;
  int rattleTicks_ = 0;
  float lastKeyRotation_ = 0;
  float turnedAngle_ = 0;
  int64_t lastTickTime_ = 0;
  int knockSound_ = -1, rattleSound_ = -1;
};
