/*
 * Answers the questions the home shares about rooms and nodes: which room comes next or before,
 * how large the puppy stands there, and whether a node can be seen or touched. The room functions
 * check the type and then read constant tables by it; the touch and view tests work on a node's
 * box in world space.
 */
#include "game/home/HomeTypes.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQSnapshotLayer.h"

namespace {
// Indexed by the room being left, in enum order, which is not the walking order: the living room
// (2) leads to the bedroom (4), and that to outdoor (3). kBack is the exact inverse, so a change
// in one needs its match in the other.
constexpr ROOM_TYPE kNext[kRoomTypeCount] = {ROOM_DINING, ROOM_LIVING, ROOM_BEDROOM,
                                             ROOM_BOOK,   ROOM_OUTDOOR, ROOM_BATHROOM};
constexpr ROOM_TYPE kBack[kRoomTypeCount] = {ROOM_BOOK,    ROOM_BATHROOM, ROOM_DINING,
                                             ROOM_BEDROOM, ROOM_LIVING,   ROOM_OUTDOOR};
// Rows by room type, columns Vodod, Kuby, Buck, Cara, Yomi, Rorer.
constexpr float kModelScale[kRoomTypeCount][6] = {
    {0.75f, 0.68f, 0.72f, 0.71f, 0.70f, 0.78f}, {0.65f, 0.62f, 0.68f, 0.60f, 0.66f, 0.70f},
    {0.65f, 0.62f, 0.68f, 0.60f, 0.66f, 0.70f}, {0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f},
    {0.65f, 0.62f, 0.68f, 0.60f, 0.66f, 0.70f}, {0.33f, 0.30f, 0.40f, 0.28f, 0.32f, 0.38f},
};
}  // namespace

ROOM_TYPE nextRoomOf(ROOM_TYPE room) { return isRoomType(room) ? kNext[room] : ROOM_BATHROOM; }
ROOM_TYPE backRoomOf(ROOM_TYPE room) { return isRoomType(room) ? kBack[room] : ROOM_BATHROOM; }

float modelScaleInRoom(int room, int modelNo) {
  if (!isRoomType(room) || modelNo < 1 || modelNo > 6) return 1;
  // Model 3 in the book room reads row 5, column 2: 0.40.
  return kModelScale[room][modelNo - 1];
}

engine::Rect withinFingertip(const engine::Node* node) {
  return grownByFingertip(QXUtils::calculateAABBInWorld(node));
}

engine::Node* shownCloseButton(const ZQSnapshotLayer* photo) {
  QXSprite* close = photo ? photo->getCloseButton() : nullptr;
  return close && QXUtils::isVisibleInParent(close) ? close : nullptr;
}

bool inView(const engine::Node* node) {
  if (!node || !node->isRunning() || !QXUtils::isVisibleInParent(node)) return false;
  engine::Director* director = engine::Director::getInstance();
  const engine::Rect visible{director->getVisibleOrigin(), director->getVisibleSize()};
  const engine::Rect box = QXUtils::calculateAABBInWorld(node);
  return visible.containsPoint({box.getMidX(), box.getMidY()});
}
