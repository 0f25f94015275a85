/*
 * Follows one touch across a set of items and activates the item under it on release.
 * onTouchBegan() claims the touch only when it hits a usable item, after which moves pass through
 * select(), which keeps the selected() and unselected() calls paired. Ending, cancelling and
 * leaving the scene all clear both tracking_ and the selection.
 */
#include "engine/nodes/Menu.h"

#include "engine/core/Director.h"

namespace engine {

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  return createAutoreleasedWith<Menu>(&Menu::initWithItems, items);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  Size win = Director::getInstance()->getWinSize();
  setPosition({win.width / 2, win.height / 2});
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kDefaultTouchPriority);
  setTouchEnabled(true);
  int z = 0;
  // Rising z puts later items on top; null entries are skipped.
  for (MenuItem* item : items)
    if (item) addChild(item, z++);
  return true;
}

// A hidden ancestor hides the menu too, so the whole parent chain is checked.
bool Menu::isShown() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
  // The reverse walk finds the top-most item only if the children are in drawing order.
  sortAllChildren();
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    Size size = item->getContentSize();
    if (Rect({}, size).containsPoint(item->convertTouchToNodeSpace(touch))) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
  if (tracking_ || !enabled_ || !isShown()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  tracking_ = true;
  select(item);
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (tracking_) select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
  (void)touch;
  if (!tracking_) return;
  tracking_ = false;
  // Held here because select(nullptr) drops the menu's reference and the callback may remove the
  // item. No member is used after activate().
  RefPtr<MenuItem> item = selected_;
  select(nullptr);
  if (item) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
  (void)touch;
  tracking_ = false;
  select(nullptr);
}

void Menu::onExit() {
  tracking_ = false;
  select(nullptr);
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  if (child && child == selected_.get()) select(nullptr);
  Layer::removeChild(child, cleanup);
}

}  // namespace engine
