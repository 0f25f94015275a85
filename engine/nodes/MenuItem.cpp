/*
 * Keeps the pressed and enabled state of a menu item, runs its callback, and shows the matching
 * picture. MenuItemSprite keeps its pictures as child nodes, and changes of state or picture end
 * in showState(), which makes one of them visible. MenuItemImage only loads sprites from files and
 * hands them on.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/nodes/Sprite.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) { return createAutoreleased<MenuItem>(std::move(callback)); }

bool MenuItem::init(Callback callback) {
  anchorPoint_ = {0.5f, 0.5f};
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove the item: keep it alive until the call returns.
  RefPtr<MenuItem> keep(this);
  // Called through a copy, so the callback may replace callback_ while it is running.
  Callback callback = callback_;
  callback(this);
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!normal || !MenuItem::init(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Swaps the child held in `slot`, one of the three picture members. The old node is removed with
// cleanup, and the new one has its anchor and position set to the origin so that it lines up with
// the item's rectangle.
void MenuItemSprite::replace(Node*& slot, Node* image) {
  if (image == slot) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    image->setAnchorPoint({0, 0});
    image->setPosition({0, 0});
    addChild(image);
  }
  showState();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replace(normal_, image);
  // Only the normal picture sets the size, so the touch area stays the same when another one
  // shows.
  if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replace(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image); }

void MenuItemSprite::selected() {
  // The base call comes first because showState() reads the flag it sets.
  MenuItem::selected();
  showState();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  showState();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showState();
}

void MenuItemSprite::showState() {
  // Disabled outranks selected: a disabled item that is also selected shows the disabled picture,
  // or the normal one if there is none.
  Node* shown = normal_;
  if (!enabled_ && disabled_) shown = disabled_;
  else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
  // During init() some slots are still null, so they are skipped.
  for (Node* image : {normal_, selectedImage_, disabled_})
    if (image) image->setVisible(image == shown);
}

// --- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  return createAutoreleased<MenuItemImage>(normalFile, selectedFile, disabledFile, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, Callback callback) {
  Sprite* normal = Sprite::create(normalFile);
  Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
  Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
  // The normal sprite is tested first; a null for either of the others is passed on as an absent
  // picture.
  return normal && MenuItemSprite::init(normal, selected, disabled, std::move(callback));
}

}  // namespace engine
