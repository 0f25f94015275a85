/*
 * Builds a tweezers treatment with four pieces: each piece found in the layout becomes a target
 * tied to its own bone.
 */
#include "game/clinic/treatments/P001.h"

#include "game/framework/QXSprite.h"

P001* P001::create() { return engine::createAutoreleased<P001>(); }

void P001::buildDisease() {
  for (int i = 1; i <= kPieceCount; ++i) {
    QXSprite* piece = layoutSprite("disease_" + std::to_string(i));
    if (!piece) continue;
    targets_.push_back(piece);
    // With the stem "cut", piece 3 follows cut03.
    followBone(piece, boneStem() + std::string("0") + std::to_string(i), 0);
  }
  makeTweezers();
  makeBox();
}

void P001::onTweezersDone() {
  finishTreatment();
  onRestoreTweezers(true);
}
