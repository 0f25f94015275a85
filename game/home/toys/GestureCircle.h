#pragma once
#include <array>

#include "engine/core/Layer.h"

// A circle drawn with one finger around a centre: eight points on a ring of radius 100, walked
// clockwise from wherever the finger starts. Its target hears when the finger moves (moving),
// lifts (touched) and, when the whole ring was walked, done.
class GestureCircle : public engine::Layer {
 public:
  using Callback = void (engine::Ref::*)();

  struct CirclePoint {
    engine::Vec2 position;
    bool start = false;
    bool visited = false;
    CirclePoint* previous = nullptr;
    CirclePoint* next = nullptr;
  };

  template <typename T>
  static GestureCircle* createWithPoint(engine::Vec2 centre, T* target, void (T::*done)()) {
    return create(centre, static_cast<engine::Ref*>(target), static_cast<Callback>(done));
  }
  static GestureCircle* create(engine::Vec2 centre, engine::Ref* target, Callback done);
  bool initWithPoint(engine::Vec2 centre, engine::Ref* target, Callback done);

  template <typename T>
  void setOnTouched(void (T::*touched)()) { touched_ = static_cast<Callback>(touched); }
  template <typename T>
  void setOnMoving(void (T::*moving)()) { moving_ = static_cast<Callback>(moving); }

  // Two neighbouring points have been walked: the circle is under way.
  bool isTwoPointCross() const;
  bool circleDone() const;
  bool hasStartPoint() const;
  void resetCircle();
  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool isDisabled() const { return disabled_; }

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override { onTouchEnded(touch); }

  static constexpr int kPointCount = 8;
  static constexpr float kRadius = 100, kHitSize = 140;

 private:
  bool hits(const CirclePoint& point, engine::Vec2 location) const;
  void call(Callback callback) const;

  std::array<CirclePoint, kPointCount> points_;
  engine::Ref* target_ = nullptr;  // the toy that owns the circle
  Callback done_ = nullptr, touched_ = nullptr, moving_ = nullptr;
  bool disabled_ = false;
};
