#pragma once
#include "game/framework/QXLayer.h"
#include "game/home/HomeTypes.h"

// The background layer of a room: what stands behind the puppy. Rooms override the underscored
// hooks; the public ones forward to them.
class LookBgBase : public QXLayer {
 public:
  bool initLookBgBase(ROOM_TYPE room);

  void onStartPlayGame(PositionType position) { _onStartPlayGame(position); }
  void onEndedPlayGame() { _onEndedPlayGame(); }
  void onStartScreenShot() { _onStartScreenShot(); }
  void onEndedScreenShot() { _onEndedScreenShot(); }
  ROOM_TYPE getRoomType() const { return roomType_; }

 protected:
  virtual void _onStartPlayGame(PositionType) {}
  virtual void _onEndedPlayGame() {}
  virtual void _onStartScreenShot() {}
  virtual void _onEndedScreenShot() {}

  // A picture centred in the room; nothing (logged by the sprite) when it cannot be read.
  void addRoomPicture(const char* file);

 private:
  ROOM_TYPE roomType_ = ROOM_BATHROOM;
};
