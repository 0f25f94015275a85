#pragma once
#include <vector>

#include "game/rescue/SaveDogs.h"

class KQJoyStick;
class KQSkeletonAnimation;
class QXSprite;
struct QXMoveEvent;

// The rescue of Cara: she walks along the street and falls through an open drain into the sewer.
// The nurse explains; the child steers a crane claw with a joystick, presses the button to lower
// it, catches Cara, carries her away from the drain, lowers her again to let her go and rubs the
// 22 water drops off her with a towel. Then on to the clinic.
class SaveCara : public SaveDogs {
 public:
  static engine::Scene* scene();
  static SaveCara* create();
  ~SaveCara() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;

  // --- SaveDogs
  void initDogsBinding() override;
  float speakingTime() override;
  void onDogsAnimationComplete(QXSkeletonAnimation* node, int track) override;
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch) override;
  int getDogType() override { return 3; }

  // --- controls
  void onJoystickMoving(engine::Vec2 direction);
  void onJoystickEnd(engine::Vec2 direction);
  void onButtonTouch(engine::Node* node, engine::Touch* touch);
  void onbuttonTouchEnd(engine::Node* node, QXMoveEvent* event);
  void onClampMoving(KQSkeletonAnimation* node, engine::Vec2 position);
  void onTowelTouch(engine::Node* node, engine::Touch* touch);
  void onTowelMoving(engine::Node* node, QXMoveEvent* event);
  void onTowelRelease(engine::Node* node, QXMoveEvent* event);

  // --- the claw's moments
  void climpCatchCara();
  void climpCatchAir();
  void releasCara();
  void resetClimp();

  // --- steps
  enum Step {
    kGoForAWalk = 0,
    kFallInSewer = 1,
    kDoctorSay = 2,
    kShowSaveTool = 3,
    kShowSaveHint = 4,
    kPlayerPullCara = 5,
    kHideSaveTool = 6,
    kShowHandkerchief = 7,
    kPlayerCleanCara = 8,
    kCleanDogDone = 9,
    kWait = 10,
  };
  void changeStateToFallInSewer() { step_ = kFallInSewer; }
  void changeStateToDoctorSay() { step_ = kDoctorSay; }
  void changeStateToShowSaveTool() { step_ = kShowSaveTool; }
  void changeStateToShowSaveHint() { step_ = kShowSaveHint; }
  void changeStateToShowHandkerchief() { step_ = kShowHandkerchief; }
  void changeStateToPlayerCleanCara() { step_ = kPlayerCleanCara; }
  void changeStateToCleanDogDone() { step_ = kCleanDogDone; }
  int getStep() const { return step_; }

  KQJoyStick* getJoystick() const { return joystick_; }
  QXSprite* getButton() const { return button_; }
  KQSkeletonAnimation* getClaw() const { return claw_; }
  QXSkeletonAnimation* getWater() const { return water_; }
  QXSprite* getTowel() const { return towel_; }
  const std::vector<BoneDot*>& getDrops() const { return drops_; }
  engine::Vec2 getVelocity() const { return velocity_; }
  bool isBusy() const { return busy_; }
  bool isHolding() const { return holding_; }
  bool isReleased() const { return released_; }

  static constexpr int kDropCount = 22;
  static constexpr int kHintTag = 10086;
  // How far the claw may go either side of the drain, how near Cara it must close to catch her
  // and how far from where she was caught it must let her go.
  static constexpr float kClawBand = 250;
  static constexpr float kCatchReach = 40;
  static constexpr float kReleaseDistance = 160;
  static constexpr float kCarryOffset = 450;

 private:
  void initWater();
  void initControls();
  void state_goForAWalk();
  void state_fallInSewer();
  void state_doctorSay();
  void state_showSaveTool();
  void state_showSaveHint();
  void state_playerPullCaraToSavePlace();
  void state_hideSaveTool();
  void state_showHandkerchief();
  void state_playerCleanCara();
  void state_cleanDogDone();
  void startSteering();
  void onWaterSplash(float dt);
  void onFallEnded();
  void onClawDown();
  void onLeave(float dt);
  // Runs the claw down by `depth`, closes or opens it at the bottom, and back up.
  void lowerClaw(float depth);
  void stopLoop(int& soundId);
  engine::Vec2 parkedLeft(engine::Node* node) const;
  engine::Vec2 parkedRight(engine::Node* node) const;
  float layoutNodeWorldX(const char* key) const;
  void hintTheClaw();

  engine::RefPtr<QXSkeletonAnimation> water_;
  engine::RefPtr<KQJoyStick> joystick_;
  engine::RefPtr<QXSprite> button_;
  engine::RefPtr<KQSkeletonAnimation> claw_;
  engine::RefPtr<QXSprite> towel_;
  // What the hand was last told to show: the button, the joystick pushed towards the side, or none.
  engine::Node* hinted_ = nullptr;
  float hintedTowards_ = 0;
  std::vector<BoneDot*> drops_;  // children of the puppy
  engine::Vec2 velocity_;
  engine::Vec2 catchPoint_;
  float clawRestY_ = 0;
  bool busy_ = false;
  bool caught_ = false;
  bool holding_ = false;
  bool released_ = false;
  bool fallen_ = false;
  bool rubbing_ = false;
  bool dried_ = false;
  bool wiped_ = false;  // the towel's drag has wiped a drop
  int hintFrames_ = 0;
  int step_ = kWait;
  int walkSound_ = -1, clawSound_ = -1, whimperSound_ = -1, rubSound_ = -1;
};
