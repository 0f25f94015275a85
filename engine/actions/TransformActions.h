#pragma once
#include "engine/actions/Action.h"

namespace engine {

// Scales to an absolute scale; the start is the node's scale when the action starts.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override { return create(duration_, scaleX_, scaleY_); }

 protected:
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;  // what update() reads, first
  float scaleX_ = 1, scaleY_ = 1;  // the argument: the end scale, or the factor for ScaleBy
};

// Multiplies the start scale by a factor.
class ScaleBy final : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
  static ScaleBy* create(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override { return create(duration_, scaleX_, scaleY_); }
  // Null when a factor is zero.
  ActionInterval* reverse() const override;
};

// Turns to an angle in degrees (clockwise) the short way round; the rotation ends exactly on the
// angle given, even when that means starting from an equivalent one (350° read as −10°).
class RotateTo final : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override { return create(duration_, degrees_); }

 private:
  float degrees_ = 0;
  float turn_ = 0;  // signed, at most half a turn
};

class RotateBy final : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override { return create(duration_, degrees_); }
  ActionInterval* reverse() const override { return create(duration_, -degrees_); }

 private:
  float degrees_ = 0;
  float from_ = 0;
};

}  // namespace engine
