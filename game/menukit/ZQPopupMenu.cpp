/*
 * Keeps two rows of toolbar items folded under a main item and slides them out and back. Rows hold
 * tags, not nodes, and each step looks the items up again, so one that has left the bar is simply
 * skipped. The opened_ flag is changed before the main item's picture is refreshed, because the
 * picture is chosen from it. Changing a row or the main item folds without animation, taking
 * position and depth from the main item.
 */
#include "game/menukit/ZQPopupMenu.h"

#include <string>
#include <string_view>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/framework/QXActionRemove.h"
#include "game/framework/QXSprite.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kFoldSeconds = 0.2f;
// Longer than the 0.2 s fold, so an item being removed is already out of sight.
constexpr float kRemoveDelaySeconds = 0.5f;
constexpr const char* kOpenedSuffix = "_opened";

// Where the extension starts (the end when there is none in the last path element).
size_t extensionAt(const std::string& file) {
  // A dot in a folder name is no extension: "a.b/menu" gives 8, the end of the string.
  size_t dot = file.rfind('.'), slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file.size();
  return dot;
}

bool hasOpenedSuffix(const std::string& file) {
  std::string_view stem(file.data(), extensionAt(file));
  return stem.ends_with(kOpenedSuffix);
}

// Only the exact "_opened" marker is added or taken away, so underscores that belong to the
// file's own name survive the round trip.
std::string withOpenedSuffix(const std::string& file, bool opened) {
  // "button/menu.png" becomes "button/menu_opened.png" and back again. A name already in the
  // wanted state is returned as it is, so repeated calls never stack the marker.
  if (hasOpenedSuffix(file) == opened) return file;
  size_t at = extensionAt(file);
  if (opened) return file.substr(0, at) + kOpenedSuffix + file.substr(at);
  size_t length = std::char_traits<char>::length(kOpenedSuffix);
  return file.substr(0, at - length) + file.substr(at);
}

}  // namespace

ZQPopupMenu* ZQPopupMenu::create(engine::Ref* target, ZQMenuHandler handler) {
  return engine::createAutoreleased<ZQPopupMenu>(target, handler);
}

void ZQPopupMenu::onMenuClick(Node* item) {
  // The menu toggles before the click is passed on, so the owner's handler already sees the new
  // isOpened(). The toggle itself does not notify, which keeps the owner from hearing one click
  // twice.
  if (item && item == getItemByTag(mainItemTag_)) toggleMenu();
  ZQToolbar::onMenuClick(item);
}

// --- rows

std::vector<int> ZQPopupMenu::copyTags(const int* tags, int count) {
  if (!tags || count <= 0) return {};
  return std::vector<int>(tags, tags + count);
}

void ZQPopupMenu::setMainItemTag(int tag) {
  if (opened_) closeMenu(false, true);  // the old main item gives up its opened picture
  mainItemTag_ = tag;
  // The rows now belong under the new main item, so they take over its position and depth.
  foldRowAtOnce(horizontalTags_);
  foldRowAtOnce(verticalTags_);
}

void ZQPopupMenu::setHorizontalItemTags(const int* tags, int count) {
  horizontalTags_ = copyTags(tags, count);
  foldRowAtOnce(horizontalTags_);
}

void ZQPopupMenu::setVerticalItemTags(const int* tags, int count) {
  verticalTags_ = copyTags(tags, count);
  foldRowAtOnce(verticalTags_);
}

// --- opening and closing

void ZQPopupMenu::openMenu(bool notify) {
  Node* main = getItemByTag(mainItemTag_);
  // Without a main item there is no point to unfold from, and the menu stays closed.
  if (opened_ || !main) return;
  opened_ = true;
  engine::Rect box = main->boundingBox();
  Vec2 position = main->getPosition();
  engine::Size window = engine::Director::getInstance()->getWinSize();
  // The step is the main item's scaled size plus the space. A main item 60 wide at x = 40 in an
  // 800 wide window, with a space of 10, steps by +70 and puts the row at 110 and 180; at x = 760
  // the step is -70.
  float space = static_cast<float>(buttonSpace_);
  // Towards the middle of the screen; an item on a middle line unfolds towards positive x or y.
  Vec2 horizontal{position.x > window.width * 0.5f ? -(space + box.size.width) : space + box.size.width, 0};
  Vec2 vertical{0, position.y > window.height * 0.5f ? -(space + box.size.height) : space + box.size.height};
  unfoldRow(horizontalTags_, main, horizontal);
  unfoldRow(verticalTags_, main, vertical);
  refreshMainItem();
  if (notify) notifyOwner(main);
}

void ZQPopupMenu::closeMenu(bool notify, bool instant) {
  // An instant fold also works on a closed menu, which puts the items back under a main item that
  // has moved since.
  if (!opened_ && !instant) return;
  opened_ = false;
  Node* main = getItemByTag(mainItemTag_);
  if (instant) {
    foldRowAtOnce(horizontalTags_);
    foldRowAtOnce(verticalTags_);
  } else {
    foldRow(horizontalTags_, main);
    foldRow(verticalTags_, main);
  }
  refreshMainItem();
  if (notify && main) notifyOwner(main);
}

void ZQPopupMenu::toggleMenu() {
  if (opened_) closeMenu(false, false);
  else openMenu(false);
}

void ZQPopupMenu::removeItem(int tag) {
  Node* item = getItemByTag(tag);
  if (!item) return;
  if (opened_) {
    closeMenu(true, false);
    // Has to come after closeMenu(), because folding stops all actions of the row's items and
    // would cancel the removal.
    item->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelaySeconds), QXActionRemove::create()));
  } else {
    item->removeFromParent();
  }
  // The tags go last, since folding finds the items through these lists.
  std::erase(horizontalTags_, tag);
  std::erase(verticalTags_, tag);
}

// --- moving the items

void ZQPopupMenu::unfoldRow(const std::vector<int>& tags, Node* main, Vec2 step) {
  Vec2 point = main->getPosition();
  for (int tag : tags) {
    Node* item = getItemByTag(tag);
    if (!item) continue;  // a missing item takes no place
    point += step;
    // An item may still be folding, and the Hide at the end of that sequence would make it vanish
    // from the open menu.
    item->stopAllActions();
    item->setVisible(true);
    item->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kFoldSeconds, point)));
  }
}

void ZQPopupMenu::foldRow(const std::vector<int>& tags, Node* main) {
  for (int tag : tags) {
    Node* item = getItemByTag(tag);
    if (!item) continue;
    item->stopAllActions();
    // With the main item gone there is nowhere to slide to, so the items just disappear.
    if (!main) {
      item->setVisible(false);
      continue;
    }
    item->runAction(engine::Sequence::create(engine::MoveTo::create(kFoldSeconds, main->getPosition()),
                                             engine::Hide::create()));
  }
}

void ZQPopupMenu::foldRowAtOnce(const std::vector<int>& tags) {
  Node* main = getItemByTag(mainItemTag_);
  for (size_t i = 0; i < tags.size(); ++i) {
    Node* item = getItemByTag(tags[i]);
    if (!item) continue;
    item->stopAllActions();
    item->setVisible(false);
    // Without a main item the folded items are hidden but keep their place and depth.
    if (!main) continue;
    item->setPosition(main->getPosition());
    // Folded items lie under the main item, the nearest one on top.
    int zOrder = main->getZOrder() - 1 - static_cast<int>(i);
    if (Node* parent = item->getParent()) parent->reorderChild(item, zOrder);
  }
}

void ZQPopupMenu::refreshMainItem() {
  auto* main = dynamic_cast<QXSprite*>(getItemByTag(mainItemTag_));
  // A main item that is no QXSprite, or has no picture file, keeps its look; opening and closing
  // still work.
  if (!main || main->getSpriteFileName().empty()) return;
  std::string file = withOpenedSuffix(main->getSpriteFileName(), opened_);
  if (file != main->getSpriteFileName()) main->loadSpriteTexture(file, false);
}
