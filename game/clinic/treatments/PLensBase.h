#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "game/clinic/PBase.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSpriteAni.h"
#include "game/menukit/ZQModalDialog.h"

namespace engine {
class FiniteTimeAction;
}


// Two fingers pressed together on a tool: it starts once both fingers of one move lie on the
// tool and keeps the distance they started at.
class Squeeze {
 public:
  // Starts when not started and the first two touches lie in `worldRect`; true while started.
  bool follow(const engine::TouchList& touches, engine::Rect worldRect);
  // The distance between the first two touches (0 with fewer than two).
  static float distance(const engine::TouchList& touches);
  bool isStarted() const { return started_; }
  float startDistance() const { return startDistance_; }
  void reset() { started_ = false; }

 private:
  bool started_ = false;
  float startDistance_ = 0;
};

// The magnifying lens of the clinic, shared by its four treatments: pulled out of the tray it
// starts the clinic's magnifier, which follows it and alone shows the disease; held over the
// disease it finds it, lets go of the finger and hands over to the treatment's own game.
class PLensBase : public PBase {
 public:
  int getToolNo() override { return 2; }
  void onToolRestored() override;
  void onToolTouchAble(QXSprite* tool, engine::Touch* touch) override;
  void onToolMoveOut(QXSprite* tool, QXMoveEvent* event) override;
  bool onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) override;
  void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event) override;
  // The first finger of a squeeze takes the hint away.
  void multiTouchesBegan(const engine::TouchList& touches) override;

  bool isFound() const { return found_; }
  // The magnifier has stopped and the disease shows on the puppy itself.
  bool isRevealed() const { return revealed_; }
  QXLayerJson* getDiseaseLayer() const { return disease_; }
  // The close-up of the pop-up games, once it is shown.
  QXLayerJson* getPopup() const { return popup_; }

  static constexpr float kHandSeconds = 0.5f;
  static constexpr float kFallSeconds = 0.5f;
  static constexpr float kFallY = -400;

 protected:
  // The lens over the disease, at this move.
  virtual bool isDiseaseUnderLens(QXMoveEvent* event) = 0;
  // The point (scene-layout space) that the scene zooms on, or false to keep the anchor.
  virtual bool zoomPoint(QXMoveEvent* event, engine::Vec2& point) = 0;
  // Always: the magnifier stops, the lens goes home, the tray slides out.
  virtual void playFindDiseaseAni();
  // A lens let go without a find also zooms the puppy back.
  virtual bool zoomsOutModelOnRelease() const { return false; }
  bool isUnderway() const override { return found_; }

  // Loads the layout, drops its placeholder "model" and puts it on the puppy.
  void loadDisease(const std::string& file, int zOrder);
  // The layout's nodes whose keys start with "disease", in layout order.
  std::vector<engine::Node*> diseaseNodes() const;
  // The lens's world position lies in the world rectangle of the layout's "check".
  bool lensInCheck() const;
  // Shows or hides the disease nodes while the magnifier draws, until the find reveals them.
  void showDiseaseInMagnifier(bool visible);
  // The animated hand that shows the two-finger squeeze, neither clickable nor movable, added
  // to `parent`; it stays until a finger comes down.
  void showHand(engine::Node* parent, engine::Vec2 position, float rotation, int zOrder);
  void removeHand();
  // Falls eased in to (its x, y) over `seconds`.
  static engine::FiniteTimeAction* fallTo(engine::Node* node, float y, float seconds, float rate);
  static engine::Vec2 worldOf(const engine::Node* node);
  // The tray of tools back, after `delay` seconds.
  void moveToolsInAfter(float delay);

  // Replaces the layout's node by particles waiting off the puppy (they move with their emitter).
  void replaceByParticles(const std::string& key, const std::string& plist);
  // The disease nodes onto the middle of the puppy's mouth, or back off the puppy.
  void putDiseaseOnMouth(bool onMouth);

  // --- the pop-up games: a close-up layout shown in a modal dialog over the clinic
  // The pop-up of the file with the puppy's picture in its sprite `key`, not yet shown.
  QXLayerJson* createPopup(const std::string& file, const std::string& key, const std::string& picture);
  // A pop-up tool: no click-move effect, its place saved, above the dialog's own touches.
  static void makePopupTool(QXSprite* tool);
  // Shows the pop-up in a dialog on the clinic; its timeline or call comes `delay` later.
  void showPopup(float delay, engine::FiniteTimeAction* then);
  void closePopup();

  engine::RefPtr<QXLayerJson> disease_;
  engine::RefPtr<QXLayerJson> popup_;
  engine::RefPtr<ZQModalDialog> dialog_;
  engine::RefPtr<QXSpriteAni> hand_;

 private:
  void onLensPulsed();

  bool found_ = false;
  bool revealed_ = false;
};
