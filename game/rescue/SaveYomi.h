#pragma once
#include "game/rescue/SaveDogs.h"

class QXSprite;
struct QXMoveEvent;

// The rescue of Yomi: two bad dogs corner her and scratch her. The nurse explains; a microphone
// drops in and a tap on it makes a noise that scares the bad dogs away. Then the view zooms on
// Yomi, a strip of nine plasters slides in, and the child sticks a plaster on each of her three
// scratches and, once it shines, taps it to peel it off over healed skin. Then on to the clinic.
class SaveYomi : public SaveDogs {
 public:
  static engine::Scene* scene();
  static SaveYomi* create();
  ~SaveYomi() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;

  // --- SaveDogs
  void initDogsBinding() override;
  float speakingTime() override;
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch) override;
  int getDogType() override { return 4; }
  // The layout's zoom, and Yomi steps down (in) or up (out) a little.
  void zoomIn(float factor) override;
  void zoomOut(float factor) override;

  // --- touches
  void onTapeTouched(engine::Node* node, engine::Touch* touch);
  void onTapeMoveEnded(engine::Node* node, QXMoveEvent* event);
  void onClickTape(engine::Node* node, engine::Touch* touch);
  void onClickMico(engine::Node* node, engine::Touch* touch);

  // --- steps
  enum Step {
    kReady = 0,
    kBadDogAttack = 1,
    kDoctorSay = 2,
    kShowMicrophone = 3,
    kBadDogGone = 4,
    kZoomInAndShowCureTool = 5,
    kCureYomi = 6,
    kCureYomiDone = 7,
    kWait = 8,
  };
  void changeStateToDoctorSay() { step_ = kDoctorSay; }
  void changeStateToshowMicrophone() { step_ = kShowMicrophone; }
  void changeStateToBadDogGone() { step_ = kBadDogGone; }
  void changStateToYomiZoomInAndShowCureTool() { step_ = kZoomInAndShowCureTool; }
  void changStateToCureYomi();
  void changStateToCureYomiDone() { step_ = kCureYomiDone; }
  int getStep() const { return step_; }

  QXLayerJson* getTapeStrip() const { return tapes_; }
  // The strip's plaster "0" … "8"; null when the strip lacks it.
  QXSprite* getTape(int index) const;

  static constexpr int kTapeCount = 9;
  static constexpr int kHurtSpotCount = 3;
  // Hurt spots: user tag kHurtSpotUserTag, node tags kFirstHurtSpotTag + 0, 1, 2; a covered spot's
  // node tag is kCoveredTag. Applied plasters: user tag kPlasterUserTag and, in the node tag, the
  // frames left until they shine (0 once shining).
  static constexpr int kHurtSpotUserTag = 1000;
  static constexpr int kPlasterUserTag = 1001;
  static constexpr int kFirstHurtSpotTag = 100;
  static constexpr int kCoveredTag = 10086;
  static constexpr int kShineFrames = 200;
  static constexpr int kSoundWaveTag = 1008611;
  // How near an uncovered scratch a plaster must be dropped, in Yomi's skeleton space.
  static constexpr float kStickReach = 40;  // a fingertip

 private:
  void initTapes();
  void state_badDogEmbowelYomi();
  void state_doctorSay();
  void state_showMicrophone();
  void state_badDogGone();
  void state_yomiZoomInAndShowCureTool();
  void state_cureYomi();
  void state_cureYomiDone();
  void playMicoAni();
  void sendBadDogsAway();
  void startShining(QXSprite* plaster);
  BoneDot* uncoveredSpotNear(engine::Vec2 point) const;
  void hintThePlasters();
  void stickPlaster(QXSprite* tape, BoneDot* spot);
  void onLeave(float dt);
  void stopWhimper();

  engine::RefPtr<QXLayerJson> tapes_;
  int step_ = kReady;
  int whimperSound_ = -1;
};
