#pragma once
#include "engine/core/Ref.h"
#include "game/clinic/PCureBase.h"

namespace engine {
// Forward declarations are enough here because the header holds these types only through pointers
// or RefPtr; code that calls into them must include their own headers.
class ProgressTimer;
class Sprite;
}  // namespace engine
class QXLayerJson;
class QXSprite;

// The temperature check: the child puts the thermometer into the puppy's mouth and the mercury
// rises. A fever is cooled with an ice bag on the head, a cold is treated with a pill.
class P011 : public PCureBase {
 public:
  // Healthy is zero and also the initial value of illness_, so getIllness() reports it until
  // another value is assigned.
  enum Illness { Healthy = 0, Cold = 1, Fever = 2 };

  static P011* create();
  ~P011() override;

  int getToolNo() override { return 4; }
  void onToolRestored() override;
  void onToolTouchAble(QXSprite* tool, engine::Touch* touch) override;
  void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event) override;
  bool onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) override;
  // The empty body makes touches that arrive through this callback do nothing in this treatment.
  void onScreenTouchAble(engine::Node*, engine::Touch*) override {}
  QXLayerJson* getDiseaseLayer() override;
  void initCheckTool() override;
  float checkToolMoveOut() override;
  void initCureTool() override;
  float CureToolMoveIn() override;
  float CureToolMoveOut() override;
  void state_ready() override;
  void state_check() override;
  void state_curing() override;
  void state_readyToDone() override;

  Illness getIllness() const { return illness_; }
  bool isMeasuring() const { return measuring_; }
  // The pointer is borrowed and is null until the timer exists, so test it and do not delete it.
  engine::ProgressTimer* getMercury() const { return mercury_; }
  QXSprite* getIceBag() const { return iceBag_; }
  QXLayerJson* getPillBox() const { return pillBox_; }

  static constexpr float kMouthDistance = 100;
  static constexpr float kTreatDistance = 50;
  static constexpr float kTrayDistance = 150;
  static constexpr int kMeasureFrames = 200;
  static constexpr int kSquashActionTag = 1008611;
  static constexpr int kParticlesTag = 10086;

 protected:
  // The thermometer into the mouth; then the pill into it, or the ice bag onto the head and
  // into its tray.
  NextTouch toolTouch() const override;

 private:
  void startMeasuring();
  void showResult();
  void onBoxTouchAble(engine::Node* box, engine::Touch* touch);
  bool onBoxWillMoveTo(engine::Node* box, QXMoveEvent* event);
  void onBoxTouchEnded(engine::Node* box, QXMoveEvent* event);
  void placePill(engine::Touch* touch);
  void onIceBagTouchAble(engine::Node* bag, engine::Touch* touch);
  void icebagMoveEnd(engine::Node* bag, QXMoveEvent* event);
  void onCooled();
  void followRedness();
  void sparkle(engine::Node* at, int tag);
  engine::Node* diseaseNode(const char* key) const;

  engine::RefPtr<QXLayerJson> disease_;
  engine::RefPtr<engine::Sprite> thermometer_;
  engine::ProgressTimer* mercury_ = nullptr;  // a child of the big thermometer
  engine::RefPtr<QXLayerJson> pillBox_;
  // A plain pointer that does not keep the pill alive; it is usable only while pillBox_ still
  // holds the sprite.
  QXSprite* pill_ = nullptr;  // in the box
  engine::RefPtr<QXSprite> iceBag_;
  engine::RefPtr<QXSprite> tray_;
  engine::RefPtr<QXSprite> redness_;
  Illness illness_ = Healthy;
  bool held_ = false;
  bool measuring_ = false;
  int counter_ = 0;
  bool cooling_ = false;
  bool cooled_ = false;
  bool done_ = false;
};
