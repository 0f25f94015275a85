#pragma once
#include <string>

#include "game/framework/QXLayerJson.h"

// A layout layer of its own type, built the same way (the clinic's scene layout).
class QXLayerJsonEx : public QXLayerJson {
 public:
  static QXLayerJsonEx* create(const std::string& file);
};
