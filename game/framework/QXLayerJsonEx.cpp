/*
 * Builds an autoreleased layout layer by running initFromJsonFile on it.
 */
#include "game/framework/QXLayerJsonEx.h"

QXLayerJsonEx* QXLayerJsonEx::create(const std::string& file) {
  return engine::createAutoreleasedWith<QXLayerJsonEx>(&QXLayerJsonEx::initFromJsonFile, file);
}
