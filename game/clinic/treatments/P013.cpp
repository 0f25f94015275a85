/*
 * Loads a puzzle card, slides it up into the clinic and checks each dropped piece against the
 * slots. initCureTool only builds the card and wires its pieces; CureToolMoveIn adds it to the
 * clinic layer, so it has to run afterwards. A drop arrives in boneMoveEned, where testBone
 * decides whether the piece is counted or sent back. A piece's moveAble flag says it is still to
 * be placed, and toolTouch reads the same flag.
 */
#include "game/clinic/treatments/P013.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr int kBoneLayoutZ = 250;
constexpr int kPiecePriority = -1002;
constexpr float kSlideSeconds = 0.3f;
constexpr float kBackSeconds = 0.2f;
constexpr int kLayouts = 3;

engine::Director* director() { return engine::Director::getInstance(); }
engine::Vec2 worldOf(engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
// Pieces repeat their number and slots carry it once: for i = 1 the piece is "bone_11" and the
// slot "bone_1". The number only finds the sprite; the tags decide what fits where.
std::string pieceKey(int i) { return "bone_" + std::to_string(i) + std::to_string(i); }
std::string slotKey(int i) { return "bone_" + std::to_string(i); }
}  // namespace

P013* P013::create() { return engine::createAutoreleased<P013>(); }

void P013::initDisease(PetModel* model) {
  placed_ = 0;
  PXRayBase::initDisease(model);
}

QXLayerJson* P013::getDiseaseLayer() {
  if (disease_) return disease_;
  disease_ = QXLayerJson::create(initWithSelectModelDisease("game/json/P013"));
  if (!disease_) return nullptr;
  chooseVariant(3);
  return disease_;
}

void P013::initCureTool() {
  QXUtils::randomize();
  bones_ = QXLayerJson::create("game/json/bone_" + std::to_string(QXUtils::randomInt(kLayouts)) + ".json");
  if (!bones_) return;
  bones_->setName("bones");
  bones_->setAnchorPoint({0.5f, 0.5f});
  bones_->ignoreAnchorPointForPosition(false);
  bones_->setScale(TO_SCALE_HEIGHT);
  // Made touchable before they join the running scene, which registers them as they are.
  for (int i = 0; i < kPieces; ++i) {
    QXSprite* piece = bones_->getSubSpriteByKey(pieceKey(i));
    if (!piece) continue;
    piece->clickAble = false;
    piece->moveAble = true;
    piece->setNewTouchPriority(kPiecePriority);
    piece->swallowsTouches = true;
    // A missed drop sends the piece back here, so the place is saved before any drag.
    piece->saveCurrentPosition();
    piece->setOnMoveEnded(this, &P013::boneMoveEned);
  }
}

float P013::CureToolMoveIn() {
  if (!bones_ || !cure_) return 0;
  engine::Vec2 origin = director()->getVisibleOrigin();
  float height = bones_->getContentSize().height * bones_->getScaleY();
  bones_->stopAllActions();
  // With its anchor in the middle, a card 400 high starts centred 400 below the visible bottom,
  // its top edge 200 out of sight, and stops centred 200 above it, its lower edge on the bottom.
  bones_->setPosition({director()->getWinSize().width * 0.5f + origin.x, origin.y - height});
  if (!bones_->getParent()) cure_->addChild(bones_, kBoneLayoutZ);
  bones_->runAction(engine::MoveTo::create(kSlideSeconds, {bones_->getPositionX(), origin.y + height / 2}));
  QXUtils::playEffect("sfx_general_09");
  return kSlideSeconds;
}

float P013::CureToolMoveOut() {
  if (!bones_) return 0;
  engine::Vec2 origin = director()->getVisibleOrigin();
  float height = bones_->getContentSize().height * bones_->getScaleY();
  bones_->runAction(engine::MoveTo::create(
      kSlideSeconds, {bones_->getPositionX(), origin.y + director()->getWinSize().height + height}));
  QXUtils::playEffect("sfx_general_09");
  return kSlideSeconds;
}

void P013::boneMoveEned(engine::Node* node, QXMoveEvent*) {
  auto* piece = dynamic_cast<QXSprite*>(node);
  // A placed piece has moveAble off, so a late event for it can't raise placed_ twice.
  if (!piece || !piece->moveAble) return;
  if (!testBone(piece)) {
    piece->restoreSavedPosition(kBackSeconds);
    missed();
    return;
  }
  QXUtils::playEffect("sfx_X-ray_4");
  if (++placed_ == kPieces) celebrate();
}

NextTouch P013::toolTouch() const {
  if (getCureState() != Curing || !bones_) return PXRayBase::toolTouch();
  for (int i = 0; i < kPieces; ++i) {
    QXSprite* piece = bones_->getSubSpriteByKey(pieceKey(i));
    if (!piece || !piece->moveAble) continue;
    for (int j = 0; j < kPieces; ++j)
      if (engine::Node* slot = bones_->getSubNodeByKey(slotKey(j)); slot && slot->getTag() == piece->getTag())
        return {piece, slot};
  }
  return {};
}

bool P013::testBone(QXSprite* piece) {
  for (int i = 0; i < kPieces; ++i) {
    engine::Node* slot = bones_->getSubNodeByKey(slotKey(i));
    if (!slot || slot->getTag() != piece->getTag()) continue;
    engine::Vec2 target = worldOf(slot);
    // Both points are in world space, so the reach follows the card's scale: at 0.5 it is 20, not
    // 40.
    if ((worldOf(piece) - target).length() > kSnapDistance * bones_->getScale()) return false;
    piece->stopAllActions();
    piece->setPosition(piece->getParent()->convertToNodeSpace(target));
    piece->moveAble = false;
    return true;
  }
  return false;
}
