#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/ScreenRefit.h"

// Receives the joystick's direction (a unit vector, or its x part alone with only-X).
using KQJoyStickHandler = void (engine::Ref::*)(engine::Vec2 direction);

// An on-screen joystick: a round base picture with a knob that follows the finger within the
// radius, reporting the direction from the centre to the finger to a bound target while it is
// dragged and once more when it is let go. It takes touches that begin on the base before almost
// anything else (priority −1000) and keeps them to itself.
class KQJoyStick : public engine::Sprite, public engine::TargetedTouchDelegate {
 public:
  static constexpr int kTouchPriority = -1000;

  // Autoreleased; null when the base picture cannot be loaded.
  static KQJoyStick* createWithFile(const std::string& baseFile, const std::string& knobFile);
  bool initWithFiles(const std::string& baseFile, const std::string& knobFile);

  // The target is not retained: it is the scene that owns the joystick.
  void bindingControl(engine::Ref* target, KQJoyStickHandler onMoving, KQJoyStickHandler onEnd);
  template <typename T>
  void bindingControl(T* target, void (T::*onMoving)(engine::Vec2), void (T::*onEnd)(engine::Vec2)) {
    bindingControl(static_cast<engine::Ref*>(target), static_cast<KQJoyStickHandler>(onMoving),
                   static_cast<KQJoyStickHandler>(onEnd));
  }
  void unBindingControl();

  // The knob glides back to the centre in 0.1 s.
  void rebackJoyStick();

  int getRaduis() const { return radius_; }
  void setRaduis(int radius) { radius_ = radius; }
  bool getOnlyAllowX() const { return onlyX_; }
  void setOnlyAllowX(bool onlyX) { onlyX_ = onlyX; }
  bool getDisableJoyStick() const { return disabled_; }
  void setDisableJoyStick(bool disabled) { disabled_ = disabled; }

  ScreenHold screenHold = ScreenHold::Layout;
  bool isTouching() const { return touching_; }
  engine::Sprite* getKnob() const { return knob_; }

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;

  void onEnter() override;
  void onExit() override;

 private:
  engine::Vec2 centre() const { return {getContentSize().width * 0.5f, getContentSize().height * 0.5f}; }
  void follow(engine::Touch* touch);
  void report(KQJoyStickHandler handler, engine::Vec2 direction);

  engine::Sprite* knob_ = nullptr;  // a child, so owned by the tree
  int radius_ = 0;
  bool onlyX_ = false;
  bool disabled_ = false;
  bool touching_ = false;
  engine::Ref* target_ = nullptr;
  KQJoyStickHandler onMoving_ = nullptr;
  KQJoyStickHandler onEnd_ = nullptr;
};
