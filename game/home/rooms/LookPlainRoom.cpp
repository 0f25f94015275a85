#include "game/home/rooms/LookPlainRoom.h"

#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"
#include "game/home/LookScene.h"
#include "game/pet/PetModel.h"

namespace {
// Where the puppy sits in each room, in room points.
constexpr engine::Vec2 kSpots[kRoomTypeCount] = {{681, 234}, {640, 250}, {620, 230}, {600, 220}, {700, 230}, {681, 170}};

// Only the outdoor room still waits for its own backdrop.
const char* pictureOf(ROOM_TYPE room) {
  return room == ROOM_OUTDOOR ? "game/background/background/background1.png" : nullptr;
}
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

LookPictureBg* LookPictureBg::create(ROOM_TYPE room) { return engine::createAutoreleased<LookPictureBg>(room); }

bool LookPictureBg::init(ROOM_TYPE room) {
  if (!initLookBgBase(room) || !pictureOf(room)) return false;
  addRoomPicture(pictureOf(room));
  return true;
}

