#pragma once
#include "engine/core/Node.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

// A full-screen node that can take touches and the back and menu keys. Registration with the
// dispatchers happens while the layer is running, so a layer off stage gets nothing.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static Layer* create();
  bool init();

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  // Targeted mode only: a claimed touch is hidden from delegates after this one.
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // Targeted mode: claim by returning true.
  bool onTouchBegan(Touch* touch) override { (void)touch; return false; }

  void onEnter() override;
  void onExit() override;

 protected:
  // Subclasses with their own registration rules override these.
  virtual void registerWithTouchDispatcher();
  virtual void unregisterWithTouchDispatcher();

 private:
  void reregister();

  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool swallowsTouches_ = true;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
};

// A layer filled with one colour is drawn by the render library (LayerColor there).

}  // namespace engine
