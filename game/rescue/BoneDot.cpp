/*
 * Loads the picture and stores the bone name only when that succeeds; a failed load makes the
 * initialisation fail.
 */
#include "game/rescue/BoneDot.h"

BoneDot* BoneDot::create(const std::string& picture, const std::string& boneName) {
  return engine::createAutoreleasedWith<BoneDot>(&BoneDot::initWith, picture, boneName);
}

bool BoneDot::initWith(const std::string& picture, const std::string& boneName) {
  if (!initWithFile(picture)) return false;
  boneName_ = boneName;
  return true;
}
