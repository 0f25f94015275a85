#pragma once
#include "engine/core/Ref.h"
#include "game/clinic/PCureBase.h"

class QXLayerJson;
class QXSkeletonAnimation;
class QXSprite;

// The heart check: the child drags an electrode onto the puppy's heart and a monitor shows the
// beat; an ill puppy is then fed the pills of a box, one by one.
class P010 : public PCureBase {
 public:
  static P010* create();
  ~P010() override;

  int getToolNo() override { return 3; }
  void onToolTouchAble(QXSprite* tool, engine::Touch* touch) override;
  void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event) override;
  bool onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) override;
  void onScreenTouchAble(engine::Node*, engine::Touch*) override {}
  QXLayerJson* getDiseaseLayer() override;
  void initCheckTool() override;
  float checkToolMoveIn() override { return 0; }
  float checkToolMoveOut() override;
  void initCureTool() override;
  float CureToolMoveIn() override;
  float CureToolMoveOut() override;
  void state_ready() override;
  void state_check() override;
  void state_quitCheck() override;
  void state_curing() override;
  void state_readyToDone() override;

  QXSprite* getElectrode() const { return electrode_; }
  QXSkeletonAnimation* getMonitor() const { return monitor_; }
  QXLayerJson* getPillBox() const { return pillBox_; }

  // Closer than this the electrode sits on the heart, and a pill is eaten.
  static constexpr float kHeartDistance = 40;  // a fingertip
  static constexpr float kMouthDistance = 100;

 private:
  void initElectrocardiogram();
  void showResult();
  void giveBackTool();
  void placeElectrode(engine::Vec2 world);
  void onPillTouchAble(engine::Node* pill, engine::Touch* touch);
  void onPillMoveEnded(engine::Node* pill, QXMoveEvent* event);
  engine::Node* pills() const;
  // Where the monitor waits, above the screen over the puppy, in the clinic layer.
  engine::Vec2 monitorAbove() const;

  engine::RefPtr<QXLayerJson> disease_;
  engine::RefPtr<QXSkeletonAnimation> monitor_;
  engine::RefPtr<QXSprite> electrode_;
  engine::RefPtr<QXLayerJson> pillBox_;
  QXSprite* pill_ = nullptr;  // the pill being dragged, a child of the box
  bool touching_ = false;
  int beepId_ = -1;
  int resultId_ = -1;
};
