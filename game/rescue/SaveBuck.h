#pragma once
#include <string>

#include "game/rescue/SaveBase.h"

class Doctor;
class LayerExpand;
class QXSkeletonAnimation;
class QXSprite;
struct QXMoveEvent;

// The rescue of Buck: he lies hurt under the falling leaves. The nurse explains; at the child's
// tap the ambulance backs in and slides its stretcher out, the child drags Buck onto it, then
// gives first aid with the glove (it uncovers the wound), the bandage and the breathing mask,
// and taps the stretcher to push it into the ambulance, which drives him to the clinic.
class SaveBuck : public SaveBase {
 public:
  static engine::Scene* scene();
  static SaveBuck* create();
  ~SaveBuck() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  void update(float dt) override;

  // --- set-up
  void initCarSkeleton();
  void initDogSkeleton();
  void initStrSkeleton();
  void initDoctor();
  void initEvent();

  // --- steps
  void onPlayDropLeafAnimation();
  void intoPlaySoundState();
  void onStarDoctorSpeak();
  void intoCarMoveState();
  void intoClickDogState();
  void intoSaveDogState();
  void onShowArrowPrompt();
  void zoomInScreen();
  void zoomOutScreen();
  void onPlayDogVoice();

  // --- callbacks
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  void onSkeletonCarCompleted(QXSkeletonAnimation* node, int track);
  void onDogTouchAble(engine::Node* node, engine::Touch* touch);
  void onDogTouchEnded(engine::Node* node, QXMoveEvent* event);
  bool onDogWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onGloveTouchAble(engine::Node* node, engine::Touch* touch);
  void onGloveMoving(engine::Node* node, QXMoveEvent* event);
  void onToolTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onBandMoving(engine::Node* node, QXMoveEvent* event);
  void onRespiratorMoving(engine::Node* node, QXMoveEvent* event);
  void onStrTouchAble(engine::Node* node, engine::Touch* touch);
  void onStrTouchEnded(engine::Node* node, QXMoveEvent* event);

  // Puts `node` (a child of the layout) where the skeleton's bone is; with the flag it also
  // takes the bone's scale and rotation.
  void updateSpriteWithBone(QXSkeletonAnimation* skeleton, const std::string& boneName, engine::Node* node,
                            bool withScaleAndRotation);

  enum Step {
    kNotStarted = -1,
    kNurseExplains = 0,
    kCarDrivesIn = 1,
    kDragBuck = 2,
    kGlove = 3,
    kBandage = 4,
    kRespirator = 5,
    kPushStretcher = 6,
    kDriveOff = 7,
  };
  int getStep() const { return step_; }

  LayerExpand* getDogLayer() const { return dogLayer_; }
  QXSkeletonAnimation* getCar() const { return car_; }
  QXSkeletonAnimation* getBuck() const { return buck_; }
  QXSkeletonAnimation* getStretcher() const { return stretcher_; }
  QXSkeletonAnimation* getLeaves() const { return leaves_; }
  Doctor* getDoctor() const { return doctor_; }
  QXSprite* getWound() const { return wound_; }
  QXSprite* getBandage() const { return bandage_; }
  QXSprite* getRespirator() const { return respirator_; }
  QXSprite* getArrow() const { return arrow_; }
  QXSprite* getFinger() const { return finger_; }
  QXLayer* getStretcherArea() const { return stretcherArea_; }

  static constexpr int kDogVoiceTag = 1999;
  // Buck slides towards this point short of the stretcher's "dog" bone, and settles on the
  // stretcher at this offset from it.
  static constexpr float kDragStopShort = 100;
  static constexpr float kOnStretcherX = -120, kOnStretcherY = 80;
  static constexpr float kZoomScale = 1.5f;
  static constexpr float kZoomRise = 80;

 private:
  void initLayerJson();
  void initPrompt();
  void initLeaves();
  void onCarGone();
  // Buck and what he wears disappear once the stretcher has taken him into the van.
  void hideOnceInside(engine::Node* node);
  // The stretcher's "dog" bone in world space.
  engine::Vec2 stretcherBoneInWorld() const;
  // A tool's use ends its drag: its used picture and resting scale, drawn with Buck.
  void settleTool(QXSprite* tool);
  // The tool the first-aid step wants (none outside them), and the hand from it to its place.
  QXSprite* toolOfStep() const;
  void hintTheTool();

  engine::RefPtr<QXSkeletonAnimation> leaves_;
  engine::RefPtr<LayerExpand> dogLayer_;
  engine::RefPtr<QXSkeletonAnimation> car_;
  engine::RefPtr<QXSkeletonAnimation> buck_;
  engine::RefPtr<QXSkeletonAnimation> stretcher_;
  engine::RefPtr<Doctor> doctor_;
  engine::RefPtr<QXSprite> wound_;
  engine::RefPtr<QXSprite> bandage_;
  engine::RefPtr<QXSprite> respirator_;
  engine::RefPtr<QXSprite> arrow_;
  engine::RefPtr<QXSprite> finger_;
  engine::RefPtr<QXLayer> stretcherArea_;
  int step_ = kNotStarted;
  int dogVoice_ = -1;
};
