#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Changes the opacity to a value (0–255) from whatever it is at the start.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override { return create(duration_, to_); }

 protected:
  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

class FadeIn final : public FadeTo {
 public:
  static FadeIn* create(float duration);
  bool init(float duration) { return FadeTo::init(duration, 255); }
  FadeIn* clone() const override { return create(duration_); }
  ActionInterval* reverse() const override;
};

class FadeOut final : public FadeTo {
 public:
  static FadeOut* create(float duration);
  bool init(float duration) { return FadeTo::init(duration, 0); }
  FadeOut* clone() const override { return create(duration_); }
  ActionInterval* reverse() const override { return FadeIn::create(duration_); }
};

// Changes the colour to a value from whatever it is at the start.
class TintTo final : public ActionInterval {
 public:
  static TintTo* create(float duration, Color3B color);
  bool init(float duration, Color3B color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override { return create(duration_, to_); }

 private:
  Color3B to_, from_;
};

// Adds a signed amount to each channel; the result is clamped to 0–255.
class TintBy final : public ActionInterval {
 public:
  static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
  bool init(float duration, int deltaRed, int deltaGreen, int deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override { return create(duration_, delta_[0], delta_[1], delta_[2]); }
  ActionInterval* reverse() const override { return create(duration_, -delta_[0], -delta_[1], -delta_[2]); }

 private:
  int delta_[3] = {0, 0, 0};
  Color3B from_, to_;
};

}  // namespace engine
