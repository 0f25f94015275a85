#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/clinic/treatments/PLensBase.h"

namespace engine {
class ParticleSystem;
}

// Germs in the puppy's mouth that only the lens shows; in a close-up of the mouth the child
// brushes the tooth white and the four bits of tartar off.
class P008 : public PLensBase {
 public:
  static P008* create();

  void initDisease(PetModel* model) override;
  void setWholeDiseaseVisible(bool visible) override { putDiseaseOnMouth(visible); }

  QXSprite* getBrush() const { return brush_; }
  int getBrushingCount() const { return brushing_; }

  // Every this many brushing moves in the mouth make a bubble.
  static constexpr int kMovesPerBubble = 5;
  static constexpr int kTartarPieces = 4;
  static constexpr int kTartarTag = 100;
  static constexpr int kFallenTag = 101;

 protected:
  bool isDiseaseUnderLens(QXMoveEvent*) override { return lensInCheck(); }
  bool zoomPoint(QXMoveEvent* event, engine::Vec2& point) override;
  bool zoomsOutModelOnRelease() const override { return true; }
  void playFindDiseaseAni() override;
  // The brush onto the next bit of tartar, then over the stain.
  NextTouch toolTouch() const override;

 private:
  void onBrushTouchAble(engine::Node* brush, engine::Touch* touch);
  bool onBrushWillMoveTo(engine::Node* brush, QXMoveEvent* event);
  void onBrushTouchEnded(engine::Node* brush, QXMoveEvent* event);
  void putBrushAt(engine::Touch* touch);
  void brush(engine::Vec2 world, engine::Vec2 finger);
  void makeBubble();
  void checkCompleted();
  void stopBrushingSound();
  void playMove();

  QXSprite* brush_ = nullptr;  // in the pop-up
  engine::RefPtr<engine::ParticleSystem> magic_;
  int brushing_ = 0;
  int64_t lastBrushSound_ = 0;
  int brushSoundId_ = -1;
};
