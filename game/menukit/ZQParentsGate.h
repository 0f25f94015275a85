#pragma once
#include <functional>
#include <set>

#include "game/framework/QXLayer.h"

namespace engine {
class DrawNode;
}
class ZQModalDialog;

// The grown-ups' check before anything that leaves the game: a card with two spots, a hand on
// each, in a modal dialog. Two fingers held on the card for three seconds pass it; a ring round
// each spot fills meanwhile and empties when a finger lifts. A tap beside the card closes it.
// A child tapping about never has two fingers down long enough; no reading is needed.
class ZQParentsGate : public QXLayer {
 public:
  static constexpr float kHoldSeconds = 3;
  static constexpr int kFingers = 2;
  static constexpr int kZOrder = 100000;  // above every scene's own dialogs

  // Shows the gate over the running scene; `pass` runs once, after a grown-up passed it. While a
  // gate shows, further requests are refused (a second tap on a button opens no second gate).
  static void ask(std::function<void()> pass);
  // The gate showing in the running scene, else null.
  static ZQParentsGate* showing();

  bool init(std::function<void()> pass);
  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch*) override {}
  void touchEnded(engine::Touch* touch) override { fingers_.erase(touch->getID()); }
  void touchCancelled(engine::Touch* touch) override { fingers_.erase(touch->getID()); }

 private:
  void onHold(float dt);
  void drawProgress();
  void onClickOutside(engine::Node*, engine::Touch*);
  void closeGate();

  std::function<void()> pass_;
  std::set<int> fingers_;
  float held_ = 0;
  ZQModalDialog* dialog_ = nullptr;     // the parent
  engine::DrawNode* progress_ = nullptr;  // a child
};
