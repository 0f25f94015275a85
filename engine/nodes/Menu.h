#pragma once
#include <vector>

#include "engine/core/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

// A layer of menu items that takes touches one by one (targeted, swallowing, priority −128 by
// default): a touch that begins on an enabled, visible item selects it, moving over another item
// selects that one instead, lifting the finger activates the selected item. Items are hit
// top-most first. Like every layer it fills the window and ignores its anchor; it starts at the
// window's centre, so an item at (0, 0) sits there (take the anchor into account, and its space
// is the parent's). Only one touch is tracked at a time.
class Menu : public Layer {
 public:
  static constexpr int kDefaultTouchPriority = -128;

  static Menu* create() { return createWithItems({}); }
  template <typename... Items>
  static Menu* create(MenuItem* first, Items*... rest) {
    return createWithItems({first, rest...});
  }
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool init() { return initWithItems({}); }
  bool initWithItems(const std::vector<MenuItem*>& items);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The item a touch is pressing, or null.
  MenuItem* getSelectedItem() const { return selected_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;

 private:
  MenuItem* itemForTouch(const Touch* touch);
  bool isShown() const;
  void select(MenuItem* item);

  RefPtr<MenuItem> selected_;
  bool tracking_ = false;
  bool enabled_ = true;
};

}  // namespace engine
