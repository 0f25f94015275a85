/*
 * Brings clicks from two kinds of items, image items on a menu node and touchable sprites on the
 * toolbar itself, together in onMenuClick(), which passes them to the owner's handler. The back
 * key takes the same path by way of a reserved item, so the owner sees it as an ordinary click.
 * The music item is handled here first: the mute state is switched and the picture renewed before
 * the owner is told. The menu key bypasses the items and goes to the host, with a pause between
 * calls that all toolbars share.
 */
#include "game/menukit/ZQToolbar.h"

#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kDefaultMusicOn = "button/music_def_on.png";
constexpr const char* kDefaultMusicOff = "button/music_def_off.png";
constexpr int kHostMenuAction = 16;
constexpr int64_t kMenuKeyGuardMillis = 1000;
}  // namespace

int64_t ZQToolbar::s_keyMenuClickedTime = 0;

ZQToolbar* ZQToolbar::create(engine::Ref* target, ZQMenuHandler handler) {
  return engine::createAutoreleased<ZQToolbar>(target, handler);
}

bool ZQToolbar::init(engine::Ref* target, ZQMenuHandler handler) {
  if (!QXLayer::init()) return false;
  setKeypadEnabled(true);
  screenHold = ScreenHold::Children;  // its items keep to the screen's sides
  clickTarget_ = target;
  clickHandler_ = handler;
  // Must exist before items are added or looked up, as addMenuItem() and getItemByTag() use it
  // without a check.
  menu_ = engine::Menu::create();
  menu_->setTag(kZQToolbarMenuTag);
  // With the menu at the origin, item positions are in the toolbar's own coordinates.
  menu_->setPosition(0, 0);
  addChild(menu_, 1);
  return true;
}

// --- items

engine::MenuItemImage* ZQToolbar::createMenuItem(const std::string& normalFile, const std::string& selectedFile,
                                                 float x, float y, int tag, float scale,
                                                 const std::string& disabledFile,
                                                 engine::MenuItem::Callback callback) {
  // The item comes back without a parent; a caller other than addMenuItem() has to add it to a
  // menu.
  engine::MenuItemImage* item =
      engine::MenuItemImage::create(normalFile, selectedFile, disabledFile, std::move(callback));
  if (!item) return nullptr;
  item->setScale(scale);
  item->setTag(tag);
  item->setPosition(x, y);
  return item;
}

engine::MenuItemImage* ZQToolbar::addMenuItem(const std::string& normalFile, const std::string& selectedFile,
                                              float x, float y, int tag, float scale,
                                              const std::string& disabledFile, int zOrder) {
  // The menu node is our child, so its items never outlive this toolbar.
  engine::MenuItemImage* item =
      createMenuItem(normalFile, selectedFile, x, y, tag, scale, disabledFile,
                     [this](engine::Ref* sender) { onMenuClick(static_cast<engine::Node*>(sender)); });
  if (item) menu_->addChild(item, zOrder);
  return item;
}

QXSprite* ZQToolbar::addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale,
                                       const std::string& selectedSuffix, const std::string& selectedSuffix2,
                                       int zOrder, int touchPriority) {
  // Without its picture (the cache has logged it) the item is an empty sprite: an invisible
  // back-key item and the music switch, which loads its own pictures, still work.
  QXSprite* sprite = QXSprite::create(file);
  if (!sprite) sprite = QXSprite::create();
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  sprite->setTag(tag);
  sprite->screenHold = ScreenHold::NearestSide;
  sprite->setSelectedSpriteSuffix(selectedSuffix, selectedSuffix2, false);
  sprite->swallowsTouches = true;
  sprite->touchPriority = touchPriority;
  sprite->setOnClick(this, &ZQToolbar::onSpriteItemClick);
  addChild(sprite, zOrder);
  return sprite;
}

engine::Node* ZQToolbar::getItemByTag(int tag) const {
  // The two kinds of items have different parents. If a tag is used in both, the menu's item wins.
  if (engine::Node* item = menu_->getChildByTag(tag)) return item;
  return getChildByTag(tag);
}

// --- clicks

void ZQToolbar::onSpriteItemClick(engine::Node* node, engine::Touch*) { onMenuClick(node); }

void ZQToolbar::onMenuClick(engine::Node* item) {
  if (!item) return;
  engine::RefPtr<engine::Node> keep(item);  // the owner may remove the item
  if (item->getTag() == kZQMusicItemTag) {
    // The new state is the opposite of the music's alone and is then set for music and effects
    // together. If the music plays while the effects are muted, a click mutes both.
    bool mute = !QXUtils::getIsBGMusicMute();
    QXUtils::setIsMusicAndEffectMute(mute);
    musicButtonStatus();
  }
  notifyOwner(item);
}

void ZQToolbar::notifyOwner(engine::Node* item) {
  if (clickTarget_ && clickHandler_) (clickTarget_->*clickHandler_)(item);
}

// --- music picture

void ZQToolbar::setMusicButtonFile(const std::string& onFile, const std::string& offFile) {
  musicOnFile_ = onFile;
  musicOffFile_ = offFile;
}

void ZQToolbar::musicButtonStatus() {
  engine::Node* item = getItemByTag(kZQMusicItemTag);
  if (!item) return;
  // Each name falls back by itself, so an owner may set just one of the two pictures.
  std::string file = QXUtils::getIsBGMusicMute() ? (musicOffFile_.empty() ? kDefaultMusicOff : musicOffFile_)
                                                : (musicOnFile_.empty() ? kDefaultMusicOn : musicOnFile_);
  // A sprite item loads the picture into itself, while a menu item gets a new normal image and
  // keeps its selected one. If that picture cannot be made, the menu item keeps the one it has.
  if (auto* sprite = dynamic_cast<QXSprite*>(item)) {
    sprite->loadSpriteTexture(file, false);
  } else if (auto* image = dynamic_cast<engine::MenuItemSprite*>(item)) {
    if (engine::Sprite* picture = engine::Sprite::create(file)) image->setNormalImage(picture);
  }
}

void ZQToolbar::onEnter() {
  QXLayer::onEnter();
  // The mute state is global and may have changed while this toolbar was off the screen.
  musicButtonStatus();
}

// --- keys

void ZQToolbar::keyBackClicked() {
  // Without an item 3103 the key does nothing here.
  if (engine::Node* item = getItemByTag(kZQBackKeyItemTag)) onMenuClick(item);
}

void ZQToolbar::keyMenuClicked() {
  QZ_LOGD(kTag, "%s: %s", "keyMenuClicked", "android on menu button click.");
  int64_t now = QXUtils::millisecond();
  // The time is static, so when several toolbars get the same key press only the first one calls
  // the host. After a call at 5000 ms, a press at 5400 is dropped and one at 6000 goes through. A
  // dropped press does not move the time, so repeated pressing cannot hold the key off for good.
  if (now - s_keyMenuClickedTime < kMenuKeyGuardMillis) return;
  s_keyMenuClickedTime = now;
  QXUtils::callaction_void(kHostMenuAction, "");
}
