#pragma once
#include "game/clinic/treatments/PGloveBase.h"
#include "game/framework/QXVScrollLayer.h"

// Two parasites: the glove finds one, the tweezers pull both into the kidney tray, the cotton
// disinfects the bite between them and a plaster chosen from a scrolling list covers it; once it
// shines, a tap peels it off the healed skin.
class P005 : public PGloveBase {
 public:
  static P005* create();
  ~P005() override;

  void onGauzeTouchAble(engine::Node* node, engine::Touch* touch);
  bool onGauzeMoving(engine::Node* node, QXMoveEvent* event);
  void onGauzeEnded(engine::Node* node, QXMoveEvent* event);
  void onGauzeOkAble(engine::Node* node, engine::Touch* touch);
  void onGauzeOkEnded(engine::Node* node, QXMoveEvent* event);

  QXVScrollLayer* getPlasterList() const { return list_; }
  QXSprite* getDraggedPlaster() const { return dragged_; }
  // The plaster laid on the wound, once one is.
  QXSprite* getAppliedPlaster() const;
  bool isPlastered() const { return plastered_; }

  static constexpr int kPlasterCount = 9;
  static constexpr int kParasiteCount = 6;
  static constexpr int kWoundTag = 114;
  static constexpr int kAppliedTag = 115;
  static constexpr int kShineTag = 116;
  static constexpr float kPullOutTravel = 30;

 protected:
  std::string layoutPrefix() const override { return "game/json/P005"; }
  void buildDisease() override;
  // Several pieces: the zoom keeps them all in reach.
  engine::Vec2 zoomFocus(QXSprite*) const override { return middleOfTargets(); }
  float zoomAnchorDrop() const override { return 0; }
  std::string loadedSuffix(QXSprite* target) const override;
  std::string removedPicture(QXSprite* target) const override;
  void onPicked() override;
  void onTweezersDone() override;
  bool tweezersRefused() const override { return isCompleted() || tweezersDone_; }
  void onDisinfected() override;

 private:
  void drawTargets();
  void initToolScroll();
  void showCottonAfterTweezers();
  void moveInGauze();
  void moveOutGauze();
  // Where the card behind the list sits when the list is at `listX`.
  engine::Vec2 cardPosition(float listX) const;
  void createNewGauze(QXSprite* plaster);
  void applyPlaster(QXSprite* plaster);
  void startShine();

  engine::RefPtr<engine::Node> shelf_;  // on the clinic layer: holds the list and its card at the screen's scale
  engine::RefPtr<QXVScrollLayer> list_;
  engine::RefPtr<QXSprite> card_;  // behind the list, on the shelf
  engine::RefPtr<QXSprite> dragged_;  // on the clinic layer
  int listZ_ = 0;
  bool plastered_ = false;
};
