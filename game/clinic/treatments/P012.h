#pragma once
#include "engine/core/Ref.h"
#include "game/clinic/treatments/PXRayBase.h"

// The fractured leg: after the X-ray has found it, the child wraps it with gauze in three swipes,
// right, left and right again (diagonally for the hind leg); each wrap shows more bandage.
class P012 : public PXRayBase {
 public:
  static P012* create();

  void initDisease(PetModel* model) override;
  QXLayerJson* getDiseaseLayer() override;
  void initCureTool() override;
  float CureToolMoveIn() override;
  float CureToolMoveOut() override;
  void cure_curing() override;

  int getWraps() const { return wraps_; }
  QXSprite* getGauze() const { return gauze_; }

  static constexpr float kLeastSwipe = 50;
  static constexpr int kWrapsNeeded = 3;
 protected:
  // The gauze swiped the way of the next wrap.
  NextTouch toolTouch() const override;

 private:
  // Puts the end of the next swipe where the gauze would go.
  void aimSwipe();
  bool onCureToolWillMoving(engine::Node* gauze, QXMoveEvent* event);
  void changeCureToolToMoveable();
  // The way the next wrap must go: +1 right (and up for the hind leg), −1 left (and down).
  int nextWrapSign() const { return wraps_ % 2 == 0 ? 1 : -1; }
  engine::Vec2 wrapMove(int sign) const;
  engine::Vec2 gauzeStart() const;

  engine::RefPtr<QXSprite> gauze_;
  engine::RefPtr<engine::Node> swipeEnd_;  // an empty mark on the clinic layer
  int wraps_ = 0;
};
