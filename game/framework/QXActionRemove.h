#pragma once
#include "engine/actions/InstantActions.h"

// Takes the node it runs on out of its parent, stopping the node's actions and timers; a node
// that has already left its parent is left alone. Meant for the end of a sequence.
class QXActionRemove final : public engine::ActionInstant {
 public:
  static QXActionRemove* create();
  bool init() { return true; }
  void update(float t) override;
  QXActionRemove* clone() const override { return create(); }
};
