#pragma once

class LookBase;
class LookBgBase;
class PetModel;

// The rooms of the house: how each room's two layers are made for the home's one puppy.
struct HomeRoom {
  LookBase* (*createActivity)(PetModel* model);
  LookBgBase* (*createBackground)(PetModel* model);
};

// Null for a type outside 0–5.
const HomeRoom* homeRoom(int type);
