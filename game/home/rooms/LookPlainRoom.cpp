/*
 * Builds two simple pieces of the house: a room with nothing to do but see the puppy on its spot,
 * and the living room's backdrop with an animated fire. The room makes an empty layout in code and
 * registers a hidden node in it as "model"; when play starts, it places the puppy and sends
 * skeleton completions to the house scene.
 */
#include "game/home/rooms/LookPlainRoom.h"

#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/home/LookScene.h"
#include "game/pet/PetModel.h"

namespace {
// Where the puppy sits in each room, in room points.
constexpr engine::Vec2 kSpots[kRoomTypeCount] = {{681, 234}, {640, 250}, {620, 230}, {600, 220}, {700, 230}, {681, 170}};
}  // namespace

LookPlainRoom* LookPlainRoom::create(ROOM_TYPE room, PetModel* model) {
  return engine::createAutoreleased<LookPlainRoom>(room, model);
}

bool LookPlainRoom::init(ROOM_TYPE room, PetModel* model) {
  if (!initLookBase(room, model)) return false;
  layout_ = QXLayerJson::create();
  engine::RefPtr<QXSprite> spot = QXSprite::create();
  if (!layout_ || !spot) return false;
  layout_->setContentSize({kRoomWidth, kRoomHeight});
  // The room number indexes kSpots directly, so it must lie from 0 to kRoomTypeCount - 1.
  spot->setPosition(kSpots[room]);
  spot->setVisible(false);
  layout_->addChild(spot);
  layout_->addSubNode("model", spot);
  addChild(layout_);
  return true;
}

void LookPlainRoom::_onStartPlayGame(PositionType position) {
  initModelPositonStartPlayGame(position);
  // The puppy's own reactions (sitting down again after a tap) come from the house.
  if (LookScene* scene = getLookScene()) getModel()->setOnSkeletonCompleted(scene, &LookScene::onSkeletonCompleted);
}

LivingRoomBg* LivingRoomBg::create() { return engine::createAutoreleased<LivingRoomBg>(); }

bool LivingRoomBg::init() {
  if (!initLookBgBase(ROOM_LIVING)) return false;
  QXLayerJson* layout = QXLayerJson::create("game/json/livingRoom.json");
  if (!layout) return false;
  addChild(layout);
  if (engine::Node* spot = layout->getSubNodeByKey("model")) spot->setVisible(false);
  // The fire is optional: without the node or its skeleton the backdrop still loads, just without
  // flames.
  engine::Node* fire = layout->getSubNodeByKey("fire");
  QXSkeletonAnimation* flames = fire ? QXSkeletonAnimation::createWithFile("game/skeleton/piantou/Rorer/fire.json",
                                                                           "game/skeleton/piantou/Rorer/fire.atlas", 1)
                                     : nullptr;
  if (flames) {
    layout->replaceSubNode("fire", flames, true);
    // Scaled after the swap, so a scale taken over from the replaced node is reduced, not
    // overwritten.
    flames->setScale(flames->getScale() * 0.8f);
    flames->playAnimation("aniFire", true, 0);
  }
  return true;
}
