/*
 * Sets up a room's background layer at the room's size, placed by its centre like the activity
 * layer it pairs with, and adds pictures to it as centred sprites with mirrored sides.
 */
#include "game/home/LookBgBase.h"

#include "game/framework/QXSprite.h"

bool LookBgBase::initLookBgBase(ROOM_TYPE room) {
  if (!QXLayer::init()) return false;
  roomType_ = room;
  setContentSize({kRoomWidth, kRoomHeight});
  setAnchorPoint({0.5f, 0.5f});
  ignoreAnchorPointForPosition(false);
  return true;
}

void LookBgBase::addRoomPicture(const char* file) {
  if (QXSprite* picture = QXSprite::create(file)) {
    picture->setPosition({kRoomWidth / 2, kRoomHeight / 2});
    // The room carries on past a wide screen's sides.
    picture->setMirroredEdges(engine::Sprite::kEdgeLeft | engine::Sprite::kEdgeRight);
    addChild(picture);
  }
}
