#pragma once
#include "game/home/HomeTypes.h"

class LookBase;
class LookBgBase;
class PetModel;

// The rooms of the house: how each room's two layers are made. A room whose activity has not
// been built yet still has its background, its spot for the puppy and its arrows.
struct HomeRoom {
  LookBase* (*createActivity)(ROOM_TYPE room, PetModel* model);
  LookBgBase* (*createBackground)(ROOM_TYPE room, PetModel* model);
};

// Null for a type outside 0–5.
const HomeRoom* homeRoom(int type);
