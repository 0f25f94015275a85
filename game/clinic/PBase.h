#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine
class Cure;
class PetModel;
class QXSprite;
struct QXMoveEvent;

enum MoveStatus : int { MoveStatusIdle = 0, MoveStatusMovedOut = 1 };

// The touch a treatment waits for: a tap on `target`, or a drag of it to `destination`. While
// `underway` the treatment holds the scene, with or without a touch to wait for, and no other
// tool is shown.
struct NextTouch {
  engine::Node* target = nullptr;
  engine::Node* destination = nullptr;
  bool underway = false;
  bool operator==(const NextTouch&) const = default;
};

// One treatment of the clinic, bound to one tray tool: it builds its disease on the puppy, hears
// the touches the clinic forwards and finally declares itself completed, which puts a check mark
// on its tray slot. Owned by the clinic's treatment list.
class PBase : public engine::Ref {
 public:
  ~PBase() override;

  // The tray tool is back: idle, its z-order restored, enabled again unless completed, and the
  // clinic's active treatment cleared.
  virtual void onToolRestored();
  // The tool number 1–5.
  virtual int getToolNo() = 0;
  virtual bool init();
  // Stores the three (none retained: the clinic owns them and this) and builds the disease.
  virtual void initTool(QXSprite* tool, Cure* cure, PetModel* model);
  virtual void initDisease(PetModel* model) = 0;
  virtual void onToolTouchAble(QXSprite* tool, engine::Touch* touch);
  virtual void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event);
  // True lets the tray tool follow the finger.
  virtual bool onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event);
  virtual void onToolMoveOut(QXSprite* tool, QXMoveEvent* event);
  virtual void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  virtual void onScreenTouchEnded(engine::Node* node, QXMoveEvent* event);
  virtual bool onScreenWillMoveTo(engine::Node* node, QXMoveEvent* event);
  virtual void onSceneEnterTransitionDidFinish() {}
  // Shows the marks that only the magnifier reveals.
  virtual void setWholeDiseaseVisible(bool) {}
  virtual void multiTouchesBegan(const engine::TouchList&) {}
  virtual void multiTouchesMoved(const engine::TouchList&) {}
  virtual void multiTouchesEnded(const engine::TouchList&) {}
  virtual void multiTouchesCancelled(const engine::TouchList&) {}
  // The clinic is leaving.
  virtual void willGoToNextScene() {}
  // What the clinic's idle hand shows for this treatment now: its tray tool until it is
  // underway, then its own tools; nothing once completed.
  NextTouch nextTouch() const;

  void setMoveStatus(MoveStatus status) { moveStatus_ = status; }
  MoveStatus getMoveStatus() const { return moveStatus_; }
  bool isCompleted() const { return completed_; }
  QXSprite* getSpriteTool() const { return tool_; }
  // The class name the activity log announces when the treatment is completed.
  void setTreatmentName(std::string name) { name_ = std::move(name); }

  // Sends the tray tool home over 0.3 s, disabled meanwhile, then onToolRestored.
  void restoreToolStatus();
  // Declares the treatment done whatever the argument says.
  void setCompleted(bool completed);
  // Puts the clinic's magnifier under a lens dragged to the event's position.
  void setVisitModelPosition(QXMoveEvent* event);
  // prefix + "_" + the puppy's name + ".json".
  std::string initWithSelectModelDisease(const std::string& prefix) const;
  // Glues the node to the puppy's bone: position, scale and rotation.
  void updateSpriteWithBone(const std::string& bone, engine::Node* node);
  // A drop that missed its place: the idle hand shows the way at once.
  void missed();

  static constexpr float kRestoreSeconds = 0.3f;

 protected:
  // Past the tray tool: the treatment has found its disease, or its check has begun.
  virtual bool isUnderway() const { return false; }
  // The tray tool dragged onto the puppy.
  virtual NextTouch trayTouch() const;
  // Once underway: the touch its own tools wait for, none while they play by themselves.
  virtual NextTouch toolTouch() const { return {}; }

  QXSprite* tool_ = nullptr;
  Cure* cure_ = nullptr;
  PetModel* model_ = nullptr;

 private:
  MoveStatus moveStatus_ = MoveStatusIdle;
  bool completed_ = false;
  std::string name_;
};
