#pragma once
#include "game/framework/QXScrollLayer.h"

// A scroll strip dragged sideways.
class QXHScrollLayer : public QXScrollLayer {
 public:
  static QXHScrollLayer* create();
  bool isHScrollbox() const override { return true; }
};
