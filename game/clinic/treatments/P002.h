#pragma once
#include "game/clinic/treatments/P001.h"

// Wood splinters in the paws, pulled out with the tweezers like the glass shards; the scene
// stays as it is, so the paws stay in reach.
class P002 : public P001 {
 public:
  static P002* create();

 protected:
  std::string layoutPrefix() const override { return "game/json/P002"; }
  std::string loadedSuffix(QXSprite*) const override { return "02"; }
  std::string removedPicture(QXSprite*) const override { return "game/treat/shoutao/nail.png"; }
  const char* boneStem() const override { return "wood"; }
  // The paws stand on the room's bottom edge: zoomed, they would leave the screen.
  bool zoomsIn() const override { return false; }
};
