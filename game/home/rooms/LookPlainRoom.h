#pragma once
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

// A room whose activity has not been built yet: the puppy sits on its spot and the arrows lead
// on, so the child can walk the whole house.
class LookPlainRoom : public LookBase {
 public:
  static LookPlainRoom* create(ROOM_TYPE room, PetModel* model);
  bool init(ROOM_TYPE room, PetModel* model);

 protected:
  void _onStartPlayGame(PositionType position) override;
};

// The living room's backdrop: the room layout with its fireplace burning.
class LivingRoomBg : public LookBgBase {
 public:
  static LivingRoomBg* create();
  bool init();
};
