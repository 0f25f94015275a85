/*
 * Wraps a hurt spot in gauze, one swipe at a time. CureToolMoveIn places the gauze beside the spot
 * with an arrow pointing at it; a valid swipe plays one move, after which a new bandage picture
 * goes onto the puppy and wraps_ rises. cure_curing celebrates once the count is full. variant_
 * decides the bone, the direction and the picture, so the start, move and swipe tests must agree
 * on it.
 */
#include "game/clinic/treatments/P012.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kGauzePicture = "game/treat/x-ray/Gauze.png";
constexpr const char* kArrowPicture = "game/common/arrowtip.png";
constexpr int kGauzeZ = 250;
constexpr int kGauzePriority = -1002;
constexpr float kWrapSeconds = 0.3f;
constexpr float kArrowBob = 20;
constexpr float kArrowBobSeconds = 0.5f;
constexpr int kBuck = 3;

// Puppies drawn wider than the first get longer wraps.
bool wideLeg(int modelNo) { return modelNo == 2 || modelNo == 4 || modelNo == 5 || modelNo == 6; }
}  // namespace

P012* P012::create() { return engine::createAutoreleased<P012>(); }

void P012::initDisease(PetModel* model) {
  // Left full, the count would refuse swipes and end the cure at once.
  wraps_ = 0;
  PXRayBase::initDisease(model);
}

QXLayerJson* P012::getDiseaseLayer() {
  if (disease_) return disease_;
  disease_ = QXLayerJson::create(initWithSelectModelDisease("game/json/P012"));
  if (!disease_) return nullptr;
  // variant_ and focusNode_ are read only after this call; the early return above keeps a later
  // request from choosing again.
  chooseVariant(2);
  if (focusNode_) focusNode_->setPosition(bonePostion(variant_ == 0 ? "Bandage01" : "Bandage02"));
  return disease_;
}

void P012::initCureTool() {
  gauze_ = QXSprite::create(kGauzePicture);
  if (!gauze_) return;
  gauze_->setName("gauze");
  gauze_->setScale(TO_SCALE_HEIGHT);
  gauze_->moveAble = true;
  gauze_->clickEffect = false;
  gauze_->noClickMoveEffect();
  gauze_->setNewTouchPriority(kGauzePriority);
  gauze_->swallowsTouches = true;
  gauze_->setOnWillMoveTo(this, &P012::onCureToolWillMoving);
}

engine::Vec2 P012::gauzeStart() const {
  // Relative to the hurt spot and before scaling: variant 1 starts below and to the left of it,
  // for diagonal wraps.
  if (variant_ == 1) return {-60, -60};
  int modelNo = model_ ? model_->getModelNo() : 1;
  if (modelNo == kBuck) return {-150, 0};
  return {wideLeg(modelNo) ? -130.0f : -90.0f, 0};
}

engine::Vec2 P012::wrapMove(int sign) const {
  if (variant_ == 1) return {sign * 120.0f, sign * 120.0f};
  int modelNo = model_ ? model_->getModelNo() : 1;
  // Twice the starting distance in gauzeStart: 150 gives 300, 130 gives 260, 90 gives 180, and 60
  // gives 120 on the diagonal. Change the pairs together.
  float length = modelNo == kBuck ? 300 : wideLeg(modelNo) ? 260 : 180;
  return {sign * length, 0};
}

float P012::CureToolMoveIn() {
  if (!gauze_ || !cure_) return 0;
  // Beside the hurt spot, which the zoom has brought to the middle of the screen as far as it could.
  gauze_->setPosition(cure_->convertToNodeSpace(focusWorldPosition() + scaled(gauzeStart())));
  gauze_->setRotation(variant_ == 1 ? -50 : 0);
  if (!gauze_->getParent()) cure_->addChild(gauze_, kGauzeZ);
  // The arrow's tip, at the top of its picture, rests on the hurt spot and nods at it.
  if (QXSprite* arrow = QXSprite::create(kArrowPicture)) {
    arrow->setScale(TO_SCALE_HEIGHT);
    arrow->setRotation(225);
    arrow->setAnchorPoint({0.5f, 1});
    arrow->setPosition(cure_->convertToNodeSpace(focusWorldPosition()));
    engine::Vec2 away = scaled(engine::Vec2{kArrowBob, kArrowBob});
    // Out and back cancel, so the arrow does not drift however long it nods.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kArrowBobSeconds, away), engine::MoveBy::create(kArrowBobSeconds, away * -1))));
    cure_->addChild(arrow, kGauzeZ, kArrowTag);
  }
  return 0.2f;
}

float P012::CureToolMoveOut() {
  if (gauze_) gauze_->removeFromParent();
  if (cure_) cure_->removeChildByTag(kArrowTag);
  return 0;
}

// The gauze itself never follows the finger: a long enough swipe the right way wraps once.
bool P012::onCureToolWillMoving(engine::Node*, QXMoveEvent* event) {
  if (!gauze_ || !gauze_->moveAble || !event || wraps_ >= kWrapsNeeded) return false;
  engine::Vec2 offset = event->touchOffset;
  const float least = scaled(kLeastSwipe);
  // The diagonal variant needs both parts long enough and of the same sign: a swipe right and down
  // fails either way.
  if (std::fabs(offset.x) <= least || (variant_ == 1 && std::fabs(offset.y) <= least)) return false;
  int sign = nextWrapSign();
  if ((offset.x > 0 ? 1 : -1) != sign || (variant_ == 1 && (offset.y > 0 ? 1 : -1) != sign)) return false;
  QXUtils::playEffect("sfx_X-ray_3");
  if (cure_ && wraps_ == 0) cure_->removeChildByTag(kArrowTag);  // the child has found the spot
  // Locked until the move ends, so one long swipe cannot count twice.
  gauze_->moveAble = false;
  gauze_->runAction(engine::Sequence::create(engine::MoveBy::create(kWrapSeconds, wrapMove(sign)),
                                             engine::CallFunc::create(this, &P012::changeCureToolToMoveable)));
  return false;
}

void P012::changeCureToolToMoveable() {
  // wraps_ has not been raised yet, so after the last wrap this test fails and the gauze stays
  // locked.
  if (gauze_ && wraps_ < kWrapsNeeded - 1) gauze_->moveAble = true;
  if (model_) {
    std::string name = model_->getModelName();
    // Pictures count from 1 while variant_ and wraps_ count from 0: for a model named x, the first
    // wrap of variant 0 loads game/treat/x-ray/x_01/x1_1.png.
    std::string picture = "game/treat/x-ray/" + name + "_01/" + name + std::to_string(variant_ + 1) + "_" +
                          std::to_string(wraps_ + 1) + ".png";
    model_->setSlotTexture(variant_ == 1 ? "bd" : "bd02", picture);
  }
  ++wraps_;
}

void P012::cure_curing() {
  if (wraps_ >= kWrapsNeeded) celebrate();
}
