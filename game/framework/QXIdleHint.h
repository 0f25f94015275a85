#pragma once
#include <climits>

#include "engine/core/Node.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {
class Sprite;
}

// A hand that shows the next touch when the child has done nothing for a while: it taps on what
// to touch, or slides from a tool to where the tool goes. The scene names the next touch as each
// step begins (and clears it when none is wanted); any touch anywhere takes the hand away and
// starts the wait again. It watches touches without ever taking one.
class QXIdleHint : public engine::Node, public engine::TargetedTouchDelegate {
 public:
  static constexpr float kIdleSeconds = 6;
  static constexpr int kZOrder = INT_MAX - 1;  // above the scene's own pictures, under nothing
  static constexpr int kTouchPriority = INT_MIN;  // sees every touch before anyone can swallow it

  // Added to `parent` (usually the scene's layer); null without one.
  static QXIdleHint* attach(engine::Node* parent);
  bool init();

  // The next touch: on `target`, or a drag from `target` to `destination`.
  void point(engine::Node* target, engine::Node* destination = nullptr);
  void clear();
  // A drop that missed: the hand shows where the tool goes at once, without the idle wait; the
  // next touch takes it away as usual.
  void remind();
  bool isShowing() const;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  bool onTouchBegan(engine::Touch* touch) override;

 private:
  void show();
  void hide();
  engine::Vec2 centreHere(engine::Node* node) const;
  float handScale() const;
  bool pointsDown(engine::Node* node) const;
  bool onScreen(engine::Node* node) const;

  engine::RefPtr<engine::Node> target_, destination_;
  engine::Sprite* hand_ = nullptr;  // a child
  float idle_ = 0;
};
