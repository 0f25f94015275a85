#pragma once
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {
class Touch;
}

// What a drag looks like at one callback. It lives for that one callback only: receivers read it
// (a will-move-to receiver may change movePosition) and must not keep the pointer.
struct QXMoveEvent {
  // The touch in the parent's space; for will-move-to and moving of a node that moves, where the
  // node is moved to.
  engine::Vec2 movePosition;
  engine::Vec2 moveOffset;       // touch − start, parent's space
  engine::Vec2 touchOffset;      // touch − start, world space
  engine::Vec2 maxTouchOffset;   // largest |touchOffset| per axis so far in this touch
  engine::Vec2 stepOffset;       // touch − previous touch, world space
  engine::Vec2 directionOffset;  // touch − where the drag last turned, world space
  int64_t duration = 0;          // ms since the touch began
  engine::Touch* touch = nullptr;
};
