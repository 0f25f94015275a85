#pragma once
#include "engine/core/Ref.h"
#include "game/clinic/treatments/PXRayBase.h"

// The bone puzzle: after the X-ray has found the broken bone, a card with the bone's outline and
// its three pieces comes up; each piece fits only the outline of its own shape (same tag).
class P013 : public PXRayBase {
 public:
  static P013* create();

  void initDisease(PetModel* model) override;
  QXLayerJson* getDiseaseLayer() override;
  void initCureTool() override;
  float CureToolMoveIn() override;
  float CureToolMoveOut() override;

  int getPiecesPlaced() const { return placed_; }
  QXLayerJson* getBoneLayout() const { return bones_; }

  static constexpr float kSnapDistance = 40;  // a fingertip
  static constexpr int kPieces = 3;

 protected:
  // The next piece onto its outline.
  NextTouch toolTouch() const override;

 private:
  void boneMoveEned(engine::Node* piece, QXMoveEvent* event);
  // True when the piece lies close enough to the slot that shares its tag, and snaps it there.
  bool testBone(QXSprite* piece);

  engine::RefPtr<QXLayerJson> bones_;
  int placed_ = 0;
};
