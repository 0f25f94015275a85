#pragma once
#include "game/home/foods/LookFoodBase.h"

// The eight foods of the dining room's bar, by type 1–8.

template <int Type>
class LookFoodBitten : public LookFoodBase {
 public:
  int getBaseType() const override { return Type; }
};

class LookFoodP001 : public LookFoodBitten<1> {
 public:
  static LookFoodP001* create() { return engine::createAutoreleased<LookFoodP001>(); }
};
class LookFoodP002 : public LookFoodBitten<2> {
 public:
  static LookFoodP002* create() { return engine::createAutoreleased<LookFoodP002>(); }
};
class LookFoodP005 : public LookFoodBitten<5> {
 public:
  static LookFoodP005* create() { return engine::createAutoreleased<LookFoodP005>(); }
};
class LookFoodP006 : public LookFoodBitten<6> {
 public:
  static LookFoodP006* create() { return engine::createAutoreleased<LookFoodP006>(); }
};

// Bitten like the others, above a part that stays on the plate (the cupcake's paper case).
class LookFoodP003 : public LookFoodBitten<3> {
 public:
  static LookFoodP003* create() { return engine::createAutoreleased<LookFoodP003>(); }
  void initFood() override;
  // The part that stays, one z-order below the food sprite at its position.
  static void addUnderPart(engine::Node* parent, engine::Node* food, float scale);
};

// A drink: held to the mouth, the bowl stays there and the puppy sips every 1.5 s (a pinch on
// it sips too) until three sips have emptied it. Each sip shows the next stage picture.
class LookFoodDrink : public LookFoodBase {
 public:
  void initFood() override;
  void onFoodAble(engine::Node* node, engine::Touch* touch) override;
  void onFoodMoving(engine::Node* node, QXMoveEvent* event) override;
  void onFoodEnded(engine::Node* node, QXMoveEvent* event) override;
  void multiTouchesMoved(const engine::TouchList& touches) override;
  void multiTouchesEnded(const engine::TouchList& touches) override;
  void multiTouchesCancelled(const engine::TouchList& touches) override { multiTouchesEnded(touches); }

  void onMoveToMouseDone();
  // One sip, the last of which finishes the drink `endSeconds` later.
  void onClickDrinkSpriteEx(float endSeconds);
  // A sip asked for by a pinch: the puppy chews with it.
  void onClickDrinkSprite();
  void onDrinkFinished();
  int getSipCount() const { return sips_; }

  static constexpr int kSips = 3;

 private:
  void moveToMouth();
  void clearPinch();

  float pinchStartDistance_ = 0;
  bool pinchStarted_ = false;  // the start distance is recorded
  bool pinching_ = false;      // the fingers have closed since
};

class LookFoodP004 : public LookFoodDrink {
 public:
  static LookFoodP004* create() { return engine::createAutoreleased<LookFoodP004>(); }
  int getBaseType() const override { return 4; }
};
class LookFoodP008 : public LookFoodDrink {
 public:
  static LookFoodP008* create() { return engine::createAutoreleased<LookFoodP008>(); }
  int getBaseType() const override { return 8; }
};

// A stack of five pieces eaten one by one, the top one first.
class LookFoodP007 : public LookFoodBase {
 public:
  static LookFoodP007* create() { return engine::createAutoreleased<LookFoodP007>(); }
  int getBaseType() const override { return 7; }
  void initFood() override;
  void onFoodMoving(engine::Node* node, QXMoveEvent* event) override;
  void onFoodEnded(engine::Node* node, QXMoveEvent* event) override;

  // The five pieces (tags 1–5) around `food` in `parent`, at `scale`.
  static void addPieces(engine::Node* parent, engine::Node* food, float scale);
  static constexpr int kPieces = 5;

 private:
  QXSprite* topPiece() const;
  void eatPiece(QXSprite* piece);
  // The stack is eaten up with its last piece.
  void onPieceEaten();
};
