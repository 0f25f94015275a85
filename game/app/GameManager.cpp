/*
 * Carries the jump type and model number between scenes in one shared object, and keeps each
 * puppy's progress as boolean flags in the engine settings. The setters for both kinds of flag go
 * through recordProgress, which writes a flag once and flushes it. Resetting for tests touches
 * only the fields in memory, not the saved flags.
 */
#include "game/app/GameManager.h"

#include "engine/core/Settings.h"

namespace {
const char* const kModelNames[] = {"Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"};
}

const char* jumpTypeName(JumpType type) {
  switch (type) {
    case JumpNone: return "JumpNone";
    case JumpRescue: return "JumpRescue";
    case JumpHome: return "JumpHome";
    case JumpClinic: return "JumpClinic";
    case JumpHomeAfterCure: return "JumpHomeAfterCure";
    case JumpWelcome: return "JumpWelcome";
    case JumpBookRoomCure: return "JumpBookRoomCure";
    case JumpBookRoomRescue: return "JumpBookRoomRescue";
    case JumpChoosePet: return "JumpChoosePet";
    case JumpBookRoom: return "JumpBookRoom";
  }
  return "unknown JumpType";
}

GameManager* GameManager::sharedGameManager() {
  static GameManager* manager = engine::createAutoreleased<GameManager>();
  // The object is autoreleased, so without this one retain the pool would free it while the static
  // pointer still refers to it.
  static bool retained = (manager->retain(), true);  // lives until the process ends
  (void)retained;
  return manager;
}

// Number 3 reads index 2, "Buck"; 0 or 7 gives an empty string.
std::string GameManager::modelName(int number) {
  if (number < 1 || number > 6) return "";
  return kModelNames[number - 1];
}

void GameManager::recordProgress(const std::string& key) {
  engine::Settings& settings = engine::Settings::instance();
  if (settings.getBool(key, false)) return;
  settings.setBool(key, true);
  settings.flush();
}

void GameManager::cureThisDogDone(const std::string& name) { recordProgress(name); }

bool GameManager::isThisDogCureDone(const std::string& name) const {
  return engine::Settings::instance().getBool(name, false);
}

// The prefix keeps washing apart from the cure: "isCleanBuck" beside "Buck".
void GameManager::cleanThisDogDone(const std::string& name) { recordProgress("isClean" + name); }

bool GameManager::isThisDogCleanDone(const std::string& name) const {
  return engine::Settings::instance().getBool("isClean" + name, false);
}

void GameManager::storeDog(const std::string&, PetModel*) {}
PetModel* GameManager::restoreDog(const std::string&) const { return nullptr; }

void GameManager::resetForTesting() {
  jumpType_ = JumpNone;
  modelNo_ = 2;
  firstIntoBookroom_ = true;
  homeOrigin = {};
  currentRoom = 0;
}
