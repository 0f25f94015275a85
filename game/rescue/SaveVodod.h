#pragma once
#include <vector>

#include "game/rescue/SaveBase.h"

class Doctor;
class QXSkeletonAnimation;
class QXSprite;
class SaveLadderLayer;
class SaveVododLayer;
struct QXMoveEvent;

// The rescue of Vodod: he leaps into a tree and cannot get down. The nurse explains; a tap brings
// a ladder in from the right, the child drags it against the tree and swipes upwards; the ladder
// settles, Vodod climbs down and waits happily for one more tap. Then on to the clinic. Clouds
// drift across the sky all the while.
class SaveVodod : public SaveBase {
 public:
  static engine::Scene* scene();
  static SaveVodod* create();
  ~SaveVodod() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  void didRefitToScreen() override;
  void onExit() override;
  void update(float dt) override;

  // --- handlers
  void onVododCompleted(QXSkeletonAnimation* node, int track);
  void onTreeBottomCompleted(QXSkeletonAnimation* node, int track);
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  bool onScreenWillMove(engine::Node* node, QXMoveEvent* event);
  void onLadderTouchAble(engine::Node* node, engine::Touch* touch);
  bool onLadderMove(engine::Node* node, QXMoveEvent* event);
  void onLadderTouchEnded(engine::Node* node, QXMoveEvent* event);
  void addCloud(float dt);

  enum Step {
    kOpening = 0,
    kJumpIntoTree = 2,
    kNurseSpeaks = 4,
    kWaitForTap = 5,
    kLadderWaits = 6,
    kLadderAgainstTree = 7,
    kLadderSettles = 8,
    kLadderSettlesAgain = 9,
    kClimbDown = 10,
    kHappy = 11,
    kFarewell = 12,
    kLeaving = 13,
  };
  int getStep() const { return step_; }
  void changeStateToWaitForTap();

  SaveVododLayer* getVododLayer() const { return vodod_; }
  SaveLadderLayer* getLadderLayer() const { return ladder_; }
  Doctor* getDoctor() const { return doctor_; }
  const std::vector<engine::RefPtr<QXSprite>>& getClouds() const { return clouds_; }

  // An upward swipe must go further than this to set the ladder up.
  static constexpr float kSwipeUp = 40;

 private:
  void initLayout();
  void initTrees();
  void initVodod();
  void initLadder();
  void initDoctor();
  QXSkeletonAnimation* addTree(const char* name, int zOrder);
  void onNurseArrived();
  void slideLadderIn();
  void startHappyBarking();
  void removeGoneClouds();
  void onLeave(float dt);
  void stopLoop(int& soundId);
  engine::Node* layoutNode(const char* key) const;
  QXSkeletonAnimation* vododSkeleton() const;
  QXSkeletonAnimation* ladderSkeleton() const;

  engine::RefPtr<QXSkeletonAnimation> treeTop_;
  engine::RefPtr<QXSkeletonAnimation> treeBottom_;
  engine::RefPtr<SaveVododLayer> vodod_;
  engine::RefPtr<SaveLadderLayer> ladder_;
  engine::RefPtr<Doctor> doctor_;
  std::vector<engine::RefPtr<QXSprite>> clouds_;
  int step_ = kOpening;
  int fearSound_ = -1, startSound_ = -1;
};
