/*
 * Turns a dragged plate into eating, in three patterns built on the plate and progress state
 * inherited from LookFoodBase. A drink locks its bowl at the mouth and then counts sips on a
 * timer, which a pinch can hasten; a stack stays draggable and loses one tagged piece per bite;
 * the cupcake only adds a sprite beneath its food. Drag events test for the mouth, and a release
 * tests again with nearMouth. The last sip or piece calls markFinished, and much of the rest runs
 * from delayed actions, so callbacks have to allow for a plate that has changed meanwhile.
 */
#include "game/home/foods/LookFoods.h"

#include "engine/actions/Actions.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

using engine::Vec2;

namespace {
constexpr int kOutZOrder = 300, kAtMouthZOrder = 100;
constexpr float kToMouthSeconds = 0.2f, kSipSeconds = 1.5f, kSipSplashSeconds = 0.5f;
constexpr float kDrinkEndSeconds = 1.2f, kPinchDrinkEndSeconds = 0.7f;
constexpr float kChewSeconds = 0.5f;
constexpr int kBeingEatenTag = -1;
}  // namespace

// --- the cupcake's case

void LookFoodP003::initFood() {
  LookFoodBase::initFood();
  if (QXSprite* food = getFoodSprite()) addUnderPart(plate_, food, 1);
}

// The position is copied from `food` without conversion, so `parent` must use the same coordinate
// space as the food's own parent. If the picture cannot be made, the food simply has no part
// beneath it.
void LookFoodP003::addUnderPart(engine::Node* parent, engine::Node* food, float scale) {
  QXSprite* under = QXSprite::create("game/dining/food3_02.png");
  if (!under) return;
  under->setScale(scale);
  under->setPosition(food->getPosition());
  parent->addChild(under, food->getZOrder() - 1);
}

// --- drinks

void LookFoodDrink::initFood() {
  LookFoodBase::initFood();
  clearPinch();
}

void LookFoodDrink::onFoodAble(engine::Node* node, engine::Touch* touch) {
  LookFoodBase::onFoodAble(node, touch);
  clearPinch();
}

void LookFoodDrink::onFoodMoving(engine::Node*, QXMoveEvent* event) {
  // Once drinking_ is set, late drag events must not pull the bowl off the mouth or raise it from
  // kAtMouthZOrder to kOutZOrder again.
  if (drinking_ || !plate_ || !plate_->isVisible()) return;
  plate_->setZOrder(kOutZOrder);
  if (overlapsMouth(plate_)) {
    moveToMouth();
    return;
  }
  backToBarIfOverIt(event);
}

void LookFoodDrink::onFoodEnded(engine::Node*, QXMoveEvent*) {
  if (!plate_ || drinking_) return;
  if (plate_->isVisible() && nearMouth(plate_)) {
    moveToMouth();
    return;
  }
  missedMouth();
  settleOnPlate();
}

// The bowl's top left corner at the middle of the mouth.
void LookFoodDrink::moveToMouth() {
  QXLayer* mouth = getMouth();
  if (!mouth || !layout_) return;
  plate_->stopAllActions();
  // Set before the move starts, so a drag or release during those 0.2 s cannot start a second
  // move. It also opens multiTouchesMoved to pinches.
  drinking_ = true;
  plate_->moveAble = false;
  plate_->swallowsTouches = false;
  plate_->setZOrder(kAtMouthZOrder);
  engine::Rect world = mouth->getContentRectInWorld();
  Vec2 low = layout_->convertToNodeSpace({world.getMinX(), world.getMinY()});
  Vec2 high = layout_->convertToNodeSpace({world.getMaxX(), world.getMaxY()});
  engine::Size bowl = plate_->getContentSize();
  // Half the bowl is added to x and taken from y, which suits a plate placed by its middle. With
  // the mouth's middle at (400, 300) and a bowl of 200 by 100, the target is (500, 250), putting
  // the top left corner at (400, 300).
  Vec2 target{(low.x + high.x) / 2 + bowl.width / 2, (low.y + high.y) / 2 - bowl.height / 2};
  plate_->runAction(engine::Sequence::create(engine::MoveTo::create(kToMouthSeconds, target),
                                             engine::CallFunc::create(this, &LookFoodDrink::onMoveToMouseDone)));
}

void LookFoodDrink::onMoveToMouseDone() {
  if (!plate_) return;
  // The delay comes first, so timed sips fall 1.7, 3.2 and 4.7 s after moveToMouth, and
  // onDrinkFinished follows at 5.9 s. Repeats beyond the third sip return early in
  // onClickDrinkSpriteEx. The captured reference keeps the food alive as long as the action holds
  // it.
  plate_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kSipSeconds), engine::CallFunc::create([keep = engine::RefPtr<LookFoodDrink>(this)] {
        keep->onClickDrinkSpriteEx(kDrinkEndSeconds);
      }))));
}

void LookFoodDrink::onClickDrinkSpriteEx(float endSeconds) {
  // Three sips empty it: there is no fourth stage picture.
  if (!plate_ || sips_ >= kSips) return;
  ++sips_;
  // The count is raised before the picture is chosen, so the first sip loads stage 1 and the full
  // bowl keeps its unsuffixed picture.
  if (QXSprite* drink = getFoodSprite()) drink->loadSpriteTextureAddSuffix("_", QXUtils::stringAddInt("", sips_, 2), false);
  startParticles();
  QXUtils::playEffect("sfx_dining_3");
  plate_->runAction(engine::Sequence::create(engine::DelayTime::create(kSipSplashSeconds),
                                             engine::CallFunc::create(static_cast<LookFoodBase*>(this), &LookFoodBase::stopParticles)));
  if (sips_ < kSips) return;
  markFinished();
  // The closing wait runs on item_, so stopping the plate's actions does not cancel it.
  if (item_)
    item_->runAction(engine::Sequence::create(engine::DelayTime::create(endSeconds), engine::Show::create(),
                                              engine::CallFunc::create(this, &LookFoodDrink::onDrinkFinished)));
}

// Pinch sips share sips_ with the timed ones: two timed sips and one pinch empty the bowl. A pinch
// that takes the last sip finishes after 0.7 s instead of 1.2 s.
void LookFoodDrink::onClickDrinkSprite() {
  // One sip per chew, however many events the pinch brings.
  if (sips_ >= kSips || isPuppyPlaying("aniEat")) return;
  QXUtils::playEffect("sfx_dining_3");
  playPuppy("aniEat");
  onClickDrinkSpriteEx(kPinchDrinkEndSeconds);
}

void LookFoodDrink::onDrinkFinished() {
  putAway();
  cheer();
}

// The first move with two fingers only records their distance. If that was 300 and a later move
// gives 290, pinching_ is set and stays set even if the fingers open to 350, until clearPinch
// runs.
void LookFoodDrink::multiTouchesMoved(const engine::TouchList& touches) {
  if (!drinking_ || touches.size() < 2) return;
  const float distance = (touches[0]->getLocation() - touches[1]->getLocation()).length();
  if (!pinchStarted_) {
    pinchStarted_ = true;
    pinchStartDistance_ = distance;
    return;
  }
  if (distance <= pinchStartDistance_) pinching_ = true;
  if (pinching_) onClickDrinkSprite();
}

void LookFoodDrink::multiTouchesEnded(const engine::TouchList&) { clearPinch(); }

void LookFoodDrink::clearPinch() {
  pinchStarted_ = false;
  pinching_ = false;
}

// --- the stack

void LookFoodP007::initFood() {
  LookFoodBase::initFood();
  if (QXSprite* food = getFoodSprite()) addPieces(plate_, food, 1);
}

void LookFoodP007::addPieces(engine::Node* parent, engine::Node* food, float scale) {
  // Two at the bottom, two above them, one on top; in units of the piece's size.
  const struct {
    const char* picture;
    float x, y;
  } kStack[kPieces] = {{"game/dining/food7_01.png", -0.5f, 1},
                       {"game/dining/food7_02.png", 0.5f, 1},
                       {"game/dining/food7_02.png", -0.25f, 1.5f},
                       {"game/dining/food7_01.png", 0.25f, 1.5f},
                       {"game/dining/food7_02.png", 0, 2}};
  // For a piece of 100 by 80 at scale 1, the bottom pair sits at x -50 and +50, y +80 from the
  // food; the next pair at x -25 and +25, y +120; the top piece at x 0, y +160. The tag also
  // raises the z-order, so higher pieces cover lower ones.
  for (int tag = 1; tag <= kPieces; ++tag) {
    QXSprite* piece = QXSprite::create(kStack[tag - 1].picture);
    if (!piece) continue;
    piece->setScale(scale);
    engine::Size size = piece->getContentSize();
    piece->setPosition(food->getPosition() +
                       Vec2{kStack[tag - 1].x * size.width * scale, kStack[tag - 1].y * size.height * scale});
    piece->setTag(tag);
    parent->addChild(piece, food->getZOrder() + tag);
  }
}

QXSprite* LookFoodP007::topPiece() const {
  if (!plate_) return nullptr;
  // Searching from the highest tag down finds the top piece and steps over tags whose picture
  // could not be made.
  for (int tag = kPieces; tag >= 1; --tag)
    if (auto* piece = dynamic_cast<QXSprite*>(plate_->getChildByTag(tag))) return piece;
  return nullptr;
}

void LookFoodP007::onFoodMoving(engine::Node*, QXMoveEvent* event) {
  if (!plate_ || !plate_->isVisible()) return;
  plate_->setZOrder(kOutZOrder);
  QXSprite* piece = topPiece();
  if (piece && overlapsMouth(piece) && !isPuppyPlaying("aniEat")) eatPiece(piece);
  backToBarIfOverIt(event);
}

void LookFoodP007::eatPiece(QXSprite* piece) {
  // The new tag lies outside 1 to kPieces, so topPiece passes over this piece while it is still on
  // the plate being chewed.
  piece->setTag(kBeingEatenTag);
  QXUtils::playEffect("sfx_dining_2");
  playPuppy("aniEat");
  engine::RefPtr<QXSprite> eaten = piece;
  // The piece vanishes after 0.5 s and the particles started by onPieceEaten stop at 1 s. Both
  // captured references keep their objects alive until the callback has run.
  plate_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kChewSeconds), engine::CallFunc::create([keep = engine::RefPtr<LookFoodP007>(this), eaten] {
        eaten->removeFromParentAndCleanup(true);
        keep->onPieceEaten();
      }),
      engine::DelayTime::create(kChewSeconds), engine::CallFunc::create(static_cast<LookFoodBase*>(this), &LookFoodBase::stopParticles)));
}

void LookFoodP007::onPieceEaten() {
  startParticles();
  if (topPiece()) return;
  // The last piece is gone: the stack is eaten up.
  markFinished();
  cheer();
  if (item_) item_->setVisible(true);
  clearPlate();
}

void LookFoodP007::onFoodEnded(engine::Node*, QXMoveEvent*) {
  if (!plate_) return;
  if (finished_) {
    stopParticles();
    return;
  }
  // Let go a fingertip short of the mouth: the puppy still takes the top piece.
  QXSprite* piece = topPiece();
  if (piece && plate_->isVisible() && nearMouth(piece)) {
    // A release near the mouth during a chew neither takes a piece nor counts as a miss.
    if (!isPuppyPlaying("aniEat")) eatPiece(piece);
  } else {
    missedMouth();
  }
  settleOnPlate();
}
