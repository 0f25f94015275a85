#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "game/clinic/PBase.h"

namespace engine {
class FiniteTimeAction;
}
class QXLayerJson;
class QXSprite;

enum CureState : int {
  Invalid = 1000,
  Transit = 1001,
  Ready = 1002,
  Inactive = 1003,
  ReadyToCheck = 1004,
  Check = 1005,
  Quit = 1006,
  ReadyToCure = 1007,
  Curing = 1008,
  ReadyToDone = 1009,
  CureDone = 1010,
};

// A treatment that examines first and cures only an ill puppy, stepped once a frame: the check
// tool comes in, the examination decides, the cure tool comes in while the screen zooms on the
// spot, and the ending sends everything back. Timed phases run as actions on the clinic layer.
class PCureBase : public PBase {
 public:
  ~PCureBase() override;

  void initTool(QXSprite* tool, Cure* cure, PetModel* model) override;
  void initDisease(PetModel* model) override;
  void willGoToNextScene() override;

  // The disease layout, attached to the puppy.
  virtual QXLayerJson* getDiseaseLayer() = 0;
  virtual void addDiseaseLayerToModel();
  virtual void screenZoomIn();
  virtual void screenZoomOut();
  virtual float getZoomScale() { return 1.5f; }
  // The tool moves answer the seconds the caller waits.
  virtual void initCheckTool() {}
  virtual float checkToolMoveIn() { return 0; }
  virtual float checkToolMoveOut() { return 0; }
  virtual void initCureTool() {}
  virtual float CureToolMoveIn() { return 0; }
  virtual float CureToolMoveOut() { return 0; }
  virtual float cure_readyToStart();
  virtual void cure_curing() {}
  virtual float cure_readyToDone();
  virtual float cure_readyToDoneButHealth();
  virtual void state_ready();
  virtual void state_readyToCheck();
  virtual void state_check() {}
  virtual void state_quitCheck();
  virtual void state_readyToCure();
  virtual void state_curing() { cure_curing(); }
  virtual void state_readyToDone();
  virtual void step(float dt);

  CureState getCureState() const { return state_; }
  void changeCureStateToInvaild() { state_ = Invalid; }
  void changeCureStateToTransit() { state_ = Transit; }
  void changeCureStateToReady() { state_ = Ready; }
  void changeCureStateToInactive() { state_ = Inactive; }
  void changeCureStateToReadyToCheck() { state_ = ReadyToCheck; }
  void changeCureStateToCheck() { state_ = Check; }
  void changeCureStateToQuit() { state_ = Quit; }
  void changeCureStateToReadyToCure() { state_ = ReadyToCure; }
  void changeCureStateToCuring() { state_ = Curing; }
  void changeCureStateToReadyToDone() { state_ = ReadyToDone; }
  void changeCureStateToCureDone() { state_ = CureDone; }

  void scheduleStep();
  void unScheduleStep();
  static float GetDistance(engine::Node* a, engine::Node* b);
  // Where the node's position lies in the world.
  static engine::Vec2 worldPosition(engine::Node* node);
  // Moves a so that its world position becomes b's plus the offset.
  static void SetNode1PositionDependOnNode2(engine::Node* a, engine::Node* b, engine::Vec2 offset);
  void updateBone(const std::string& bone, engine::Node* node) { updateSpriteWithBone(bone, node); }
  // Where updateBone puts a node: in the puppy's space.
  engine::Vec2 bonePostion(const std::string& bone);
 protected:
  // Past waiting for the tray tool: the check or the cure is on.
  bool isUnderway() const override;
  // The tray tool onto the spot the check looks at.
  NextTouch trayTouch() const override;

  // Runs on the clinic layer: after `seconds`, the state becomes `next`.
  void changeStateAfter(float seconds, CureState next);
  // The steps as one sequence on the clinic layer.
  void runOnCure(engine::FiniteTimeAction* action);

  engine::Vec2 focusPoint_;
  engine::Node* focusNode_ = nullptr;  // in the disease layout
  bool healthy_ = true;

 private:
  CureState state_ = Invalid;
  bool stepping_ = false;
  float savedLayoutScale_ = 1;
};
