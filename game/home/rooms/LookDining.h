#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

class LookFoodBase;
class QXHScrollLayer;
class QXSprite;
struct QXMoveEvent;

// The dining room's backdrop: the table and the cupboard.
class LookDiningBg : public LookBgBase {
 public:
  static LookDiningBg* create();
  bool init();
};

// The dining room: a bar along the bottom offers eight foods. A tap sends a food to the plate,
// a drag up pulls it out of the bar; from the plate the child feeds it to the puppy. A finished
// food's icon comes back to the bar; chosen again at once, the puppy refuses it.
class LookDining : public LookBase {
 public:
  static LookDining* create(PetModel* model);
  ~LookDining() override;
  bool init(PetModel* model);

  // --- the bar's items
  void onFoodTouchAble(engine::Node* node, engine::Touch* touch);
  bool onFoodTouchMoving(engine::Node* node, QXMoveEvent* event);
  void onFoodTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onFoodClick(engine::Node* node, engine::Touch* touch);

  std::vector<QXSprite*> getFoodArray(int count) const;
  void addComposeFood(QXLayer* layer, QXSprite* sprite) const;
  void addFoodLayerEvent(QXLayer* layer);
  LookFoodBase* createFoodObject(int type) const;
  void addFoodObject(QXLayer* layer);
  void initFoodScroll();
  // Busy while a bar item pops back in.
  void setNodeClickState(engine::Node* node);
  void onSkeletonComplete(engine::Node* model, int track);

  // Two fingers: the food being handled hears them.
  void addTouchDelegate() override;
  void onTouchesBegan(const engine::TouchList& touches) override;
  void onTouchesMoved(const engine::TouchList& touches) override;
  void onTouchesEnded(const engine::TouchList& touches) override;
  void onTouchesCancelled(const engine::TouchList& touches) override;

  LookFoodBase* getPlateFood() const { return plateFood_; }
  LookFoodBase* getHandledFood() const { return handledFood_; }
  LookFoodBase* getFood(int type) const;
  QXHScrollLayer* getFoodScroll() const { return bar_; }
  bool isBusy() const { return busy_; }

  // A food out of the bar onto the mouth; before any, one from the bar; once one is eaten up, on
  // to the next room.
  NextTouch nextTouch() const override;

  static constexpr int kFoodCount = 8;

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;

 private:
  LookFoodBase* foodOf(engine::Node* item) const;
  // The puppy says no to the food it has just finished.
  bool refuseFinished(LookFoodBase* food) const;
  void putBack(LookFoodBase* food);
  // Out of the bar onto a plate layer of its own; false when the food cannot be shown.
  bool takeOut(LookFoodBase* food);
  // The food two fingers act on: the one out of the bar, else the one on the plate.
  LookFoodBase* foodInHand() const;
  void passToFood(void (LookFoodBase::*handler)(const engine::TouchList&)) const;

  std::vector<engine::RefPtr<LookFoodBase>> foods_;  // by type − 1
  LookFoodBase* plateFood_ = nullptr;
  LookFoodBase* handledFood_ = nullptr;
  engine::RefPtr<QXHScrollLayer> bar_;
  bool noFoodOut_ = true;
  bool busy_ = false;
};
