#pragma once
#include "game/clinic/treatments/PGloveBase.h"

// A sore: the glove finds it, the cotton rubs disinfectant on it until the stain is deep, and a
// gauze pad dragged onto it covers it.
class P003 : public PGloveBase {
 public:
  static P003* create();

  void onGauzeTouchAble(engine::Node* node, engine::Touch* touch);
  bool onGauzeMoving(engine::Node* node, QXMoveEvent* event);
  void onGauzeEnded(engine::Node*, QXMoveEvent*);

  QXSprite* getGauze() const { return gauze_; }

 protected:
  std::string layoutPrefix() const override { return "game/json/P003"; }
  void buildDisease() override;
  float zoomAnchorDrop() const override { return 0.2f; }
  QXSprite* firstTool() const override { return cotton_; }
  bool cottonClearsTipParticle() const override { return true; }
  void onDisinfected() override;
  NextTouch toolTouch() const override;

 private:
  void makeGauze();

  engine::RefPtr<QXSprite> gauze_;
};
