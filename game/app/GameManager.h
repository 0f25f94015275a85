#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class PetModel;

// Destinations of the next pass through the loading scene.
enum JumpType : int {
  JumpNone = 0,
  JumpRescue = 2,
  JumpHome = 4,
  JumpClinic = 5,
  JumpHomeAfterCure = 6,
  JumpWelcome = 9,
  JumpBookRoomCure = 10,
  JumpBookRoomRescue = 11,
  JumpChoosePet = 12,
  JumpBookRoom = 13,
};

// The value's name as written here ("JumpClinic"), for log lines; "unknown JumpType" otherwise.
const char* jumpTypeName(JumpType type);

// The player's choices carried between scenes, and the persisted progress of each puppy.
class GameManager : public engine::Ref {
 public:
  static GameManager* sharedGameManager();
  bool init() { return true; }

  JumpType getJumpType() const { return jumpType_; }
  void setJumpType(JumpType type) { jumpType_ = type; }
  int getModelNo() const { return modelNo_; }
  void setModelNo(int number) { modelNo_ = number; }
  // "Vodod", "Kuby", "Buck", "Cara", "Yomi" or "Rorer" for model numbers 1–6.
  std::string getModelName() const { return modelName(modelNo_); }
  static std::string modelName(int number);

  // Sets a progress flag (a puppy treated or washed, a first rescue, visit or photo) and writes
  // it to disk at once, so that a game killed right after keeps it. Nothing when already set.
  static void recordProgress(const std::string& key);
  void cureThisDogDone(const std::string& name);
  bool isThisDogCureDone(const std::string& name) const;
  void cleanThisDogDone(const std::string& name);
  bool isThisDogCleanDone(const std::string& name) const;

  bool getIsFirstIntoBookroom() const { return firstIntoBookroom_; }
  void setIsFirstIntoBookroom(bool first) { firstIntoBookroom_ = first; }

  // Puppies are never kept between rooms: storing keeps nothing and restoring gives none, so
  // every room builds its own model.
  void storeDog(const std::string& name, PetModel* model);
  PetModel* restoreDog(const std::string& name) const;
  void cleanStoredDog() {}

  engine::Vec2 homeOrigin;
  int currentRoom = 0;

  // Back to a fresh start (tests).
  void resetForTesting();

 private:
  JumpType jumpType_ = JumpNone;
  int modelNo_ = 2;
  bool firstIntoBookroom_ = true;
};
