#pragma once
#include "game/clinic/treatments/PGloveBase.h"

// Glass shards: the glove finds one of four shards in the puppy's coat, and the tweezers pull
// each out into the kidney tray.
class P001 : public PGloveBase {
 public:
  static P001* create();

  static constexpr int kPieceCount = 4;

 protected:
  std::string layoutPrefix() const override { return "game/json/P001"; }
  void buildDisease() override;
  // Several pieces: the zoom keeps them all in reach.
  engine::Vec2 zoomFocus(QXSprite*) const override { return middleOfTargets(); }
  float zoomAnchorDrop() const override { return 0; }
  std::string loadedSuffix(QXSprite*) const override { return "01"; }
  std::string removedPicture(QXSprite*) const override { return "game/treat/shoutao/glass.png"; }
  void onTweezersDone() override;
  // The bones the pieces sit on: this + 01 … 04.
  virtual const char* boneStem() const { return "cut"; }
};
