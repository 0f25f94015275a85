#pragma once
#include "engine/actions/InstantActions.h"

// Sets the user tag of the QX node it runs on (nothing for other nodes), so a sequence can mark
// the moment a phase of an animation is reached.
class QXActionSetUserTag final : public engine::ActionInstant {
 public:
  static QXActionSetUserTag* create(float value);
  bool init(float value) {
    value_ = value;
    return true;
  }
  void update(float t) override;
  QXActionSetUserTag* clone() const override { return create(value_); }
  float getValue() const { return value_; }

 private:
  float value_ = 0;
};
