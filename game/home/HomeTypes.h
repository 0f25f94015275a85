#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class ZQSnapshotLayer;

// The rooms of the house, in the order the next arrow walks them: bathroom, dining room, living
// room, bedroom, outdoor, book room.
enum ROOM_TYPE : int {
  ROOM_BATHROOM = 0,
  ROOM_DINING = 1,
  ROOM_LIVING = 2,
  ROOM_OUTDOOR = 3,
  ROOM_BEDROOM = 4,
  ROOM_BOOK = 5,
};
inline constexpr int kRoomTypeCount = 6;

// How the puppy reaches its spot when a room's activity starts.
enum PositionType : int { PositionMove = 0, PositionSet = 1 };
enum DirecHome : int { DirecBack = 0, DirecNext = 1 };

// Every room (both its layers) is this wide; rooms stand side by side in the home's layouts.
inline constexpr float kRoomWidth = 1363;
inline constexpr float kRoomHeight = 768;

inline bool isRoomType(int type) { return type >= 0 && type < kRoomTypeCount; }

// The rooms the next and back arrows lead to (the links are circular; the arrows hide at the ends).
ROOM_TYPE nextRoomOf(ROOM_TYPE room);
ROOM_TYPE backRoomOf(ROOM_TYPE room);

// The puppy's scale in a room before the screen factor, by model number 1–6 (1 for others).
float modelScaleInRoom(int room, int modelNo);

// The touch a room waits for: a tap on `target`, or a drag from it to `destination`. No target
// while nothing the child could do would move the room on (a voice speaks, an animation runs).
struct NextTouch {
  engine::Node* target = nullptr;
  engine::Node* destination = nullptr;
};

// `node`'s box on the screen grown by a fingertip (world points).
engine::Rect withinFingertip(const engine::Node* node);
// The close button of a photo frame that shows, else null.
engine::Node* shownCloseButton(const ZQSnapshotLayer* photo);
// A child can see it: shown, and with its middle on the screen.
bool inView(const engine::Node* node);
