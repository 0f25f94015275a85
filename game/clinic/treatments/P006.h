#pragma once
#include "engine/core/Ref.h"
#include "game/clinic/treatments/PLensBase.h"

class QXSprite;

// Six tufts of overgrown fur that only the lens shows, cut one by one with a clipper that two
// fingers squeeze shut.
class P006 : public PLensBase {
 public:
  static P006* create();

  void initDisease(PetModel* model) override;
  void setWholeDiseaseVisible(bool visible) override { showDiseaseInMagnifier(visible); }
  void multiTouchesMoved(const engine::TouchList& touches) override;
  void multiTouchesEnded(const engine::TouchList& touches) override;

  QXSprite* getClipper() const { return clipper_; }
  bool isClipperClosed() const { return closed_; }
  bool isBusy() const { return busy_; }
  int getCutCount() const { return cuts_; }

  static constexpr int kTufts = 6;
  static constexpr float kCutDelay = 0.5f;
  static constexpr float kNextTuftSeconds = 0.3f;

 protected:
  bool isDiseaseUnderLens(QXMoveEvent*) override { return lensInCheck(); }
  bool zoomPoint(QXMoveEvent* event, engine::Vec2& point) override;
  bool zoomsOutModelOnRelease() const override { return true; }
  void playFindDiseaseAni() override;
  // While the squeeze hand shows, it is the hint.
  NextTouch toolTouch() const override { return {busy_ || hand_ ? nullptr : clipper_}; }

 private:
  void bringClipperIn();
  void onClipperIn();
  void cut();
  void onCut();
  void onClipperMoved() { busy_ = false; }
  engine::Node* tuft(int number) const;

  QXSprite* clipper_ = nullptr;  // in the layout
  Squeeze squeeze_;
  bool closed_ = false;
  // Starts set, so a squeeze before the clipper has come in cuts nothing; onClipperIn() is the
  // first to clear it.
  bool busy_ = true;
  int cuts_ = 0;
};
