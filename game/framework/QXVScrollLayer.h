#pragma once
#include "game/framework/QXScrollLayer.h"

// A scroll strip dragged up and down.
class QXVScrollLayer : public QXScrollLayer {
 public:
  static QXVScrollLayer* create();
  bool isHScrollbox() const override { return false; }
};
