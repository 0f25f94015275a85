#pragma once
#include <cstdint>

#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayer.h"

namespace engine {
class LayerColor;
}

enum ZQModalDialogAnimationType {
  ZQModalDialogAnimationPop = 1,   // grows past its size, shrinks below it, settles
  ZQModalDialogAnimationZoom = 2,  // grows with a slight overshoot
};

// Shows any framework node as a modal dialog: a dark mask over the whole window, the content
// popping or zooming in, every touch outside the content taken by the dialog (and reported as a
// click outside), and the reverse on close. From showing until hidden again it fences every new
// touch in: only the dialog and the nodes inside it are asked, whatever their priorities.
class ZQModalDialog : public QXLayer, public engine::TouchScope {
 public:
  static constexpr int kTouchPriority = -99999;
  static constexpr int kContentTouchPriority = -127;
  static constexpr uint8_t kMaskOpacity = 150;

  // Null without content.
  static ZQModalDialog* create(QXBase* content);
  ~ZQModalDialog() override;

  virtual void doShowAnimation(int type);
  virtual void doCloseAnimation(int type);
  virtual bool init(QXBase* content);
  virtual void show(ZQModalDialogAnimationType type) { show(static_cast<int>(type)); }
  // Nothing while the dialog is visible.
  virtual void show(int type);
  // Nothing unless the dialog is showing; `remove` takes it out of its parent afterwards.
  virtual void close(bool remove);

  bool isShowing() const { return content_->isEnabled(); }
  void setOnClickOutside(engine::Ref* target, QXTouchHandler handler) { setOnClick(target, handler); }
  template <typename T>
  void setOnClickOutside(T* target, void (T::*handler)(engine::Node*, engine::Touch*)) {
    setOnClick(target, handler);
  }

  QXBase* getContent() const { return content_; }
  engine::LayerColor* getMaskLayer() const { return mask_; }

  // The whole window, except where the showing content would take the touch itself.
  bool containsTouchLocation(engine::Touch* touch) override;

  void setVisible(bool visible) override;
  void onEnter() override;
  void onExit() override;
  // Also the idle hint, which watches every touch without taking one: a touch in the dialog is
  // the child acting, and takes its hand away.
  bool admits(const engine::TargetedTouchDelegate* delegate) const override {
    return holds(delegate) || dynamic_cast<const QXIdleHint*>(delegate);
  }
  bool admits(const engine::StandardTouchDelegate* delegate) const override { return holds(delegate); }

 private:
  // Open while the dialog is visible in the running scene.
  void updateTouchScope();
  template <typename Delegate>
  bool holds(const Delegate* delegate) const {
    for (auto* node = dynamic_cast<const engine::Node*>(delegate); node; node = node->getParent())
      if (node == this) return true;
    return false;
  }
  void coverWindowWithMask();
  void startMaskFade(float perSecond);
  void onMaskFade(float dt);

  QXBase* content_ = nullptr;
  engine::RefPtr<engine::Node> contentNode_;  // content_'s node, also a child
  engine::LayerColor* mask_ = nullptr;  // a child
  int animationType_ = 0;
  uint8_t contentOpacity_ = 255;
  // Kept apart from the mask's byte opacity so that small steps at high frame rates add up.
  float maskOpacity_ = 0;
  float maskSpeed_ = 0;  // opacity per second, signed
};
