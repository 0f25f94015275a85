/*
 * Assembles the scenes' popup menu, photo frame and back key bar, and carries out the photo
 * frame's share, mail and album buttons. The builders pass the caller's target and handler on, so
 * clicks reach the caller, which can hand a photo button's tag to shareLastPhoto. Items are
 * identified by tag throughout: moveMoreGameItem finds its buttons that way and relies on the
 * position saved when the menu was built. Buttons that need a host service are left out when the
 * host does not offer it.
 */
#include "game/menukit/ZQSceneMenu.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Settings.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQSnapshotLayer.h"

namespace {
constexpr float kMargin = 10;
constexpr float kMoreGamesSeconds = 0.2f;
constexpr long kAlbumIntervalMillis = 3000;
constexpr const char* kAlbum = "Quibbet";
constexpr const char* kMailSubject = "Quibbet Zevuz";
constexpr const char* kMailBody =
    "Look at the best app for you!\n\nIt's the most fun Kids game.\n\n"
    "Help the puppies in Quibbet Zevuz: market://details?id=qx.quibbetzevuz";
// The social network's application identifier is configuration: a setting, with the shipped value.
constexpr const char* kSocialAppIdKey = "socialAppId";
constexpr const char* kSocialAppId = "quibbet-zevuz";
const int kRow[] = {ZQSceneMenu::kHomeTag};
// The rate item must stay last: without rating, the menu is given a count of 2, which cuts off
// just that entry.
const int kColumn[] = {kZQMusicItemTag, ZQSceneMenu::kCameraTag, ZQSceneMenu::kRateTag};
constexpr int kHostRatingAction = 23, kHostMoreGamesAction = 25, kHostShareAction = 8;
}  // namespace

ZQPopupMenu* ZQSceneMenu::createPopupMenu(engine::Ref* target, ZQMenuHandler handler, int touchPriority,
                                          float scale) {
  ZQPopupMenu* menu = ZQPopupMenu::create(target, handler);
  if (!menu) return nullptr;
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  // The visible area is taken to be centred in the window, with as much cut off at the top as at
  // the bottom. With a height of 768 and an origin y of 50, the corner lies at 768 - 50 - 10 =
  // 708.
  const engine::Vec2 corner{origin.x + kMargin, window.height - origin.y - kMargin};
  auto item = [&](const char* file, const char* name, int tag, engine::Vec2 at, engine::Vec2 anchor) {
    QXSprite* sprite = menu->addSpriteMenuItem(file, at.x, at.y, tag, scale, "", "", 0, touchPriority);
    if (sprite) {
      sprite->setAnchorPoint(anchor);
      sprite->setName(name);
    }
    return sprite;
  };
  // Main item and row items all start at the same corner with the same top left anchor, so the
  // folded rows lie exactly under the main item.
  QXSprite* main = item("button/menu.png", "menu", kZQMainItemTag, corner, {0, 1});
  item("button/home.png", "home", kHomeTag, corner, {0, 1});
  item("button/music_on.png", "music", kZQMusicItemTag, corner, {0, 1});
  item("button/camera.png", "camera", kCameraTag, corner, {0, 1});
  // A host that cannot rate or show the other games gets no button that would do nothing.
  bool rates = QXUtils::hostServes(kHostRatingAction);
  if (rates) item("button/rate.png", "rate", kRateTag, corner, {0, 1});
  menu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
  menu->musicButtonStatus();
  menu->setHorizontalItemTags(kRow, 1);
  menu->setVerticalItemTags(kColumn, rates ? 3 : 2);
  // The content size is unscaled, hence the factor. If the main item could not be made, the height
  // counts as 0 and the next button moves up.
  float mainHeight = main ? main->getContentSize().height * scale : 0;
  const engine::Vec2 underMain{corner.x, corner.y - mainHeight - kMargin};
  if (QXUtils::hostServes(kHostMoreGamesAction)) {
    // The saved position is the resting place moveMoreGameItem later measures from.
    if (QXSprite* more = item("button/moregame.png", "moregame", kMoreGamesTag, underMain, {0, 1}))
      more->saveCurrentPosition();
  }
  const engine::Vec2 farCorner{window.width - origin.x - kMargin, corner.y};
  // Anchored at its top right, so it extends inwards from the far corner. It starts hidden and has
  // to be made visible by whoever needs it.
  if (QXSprite* next = item("button/next.png", "menuNext", kNextTag, farCorner, {1, 1})) next->setVisible(false);
  return menu;
}

// Slides the button out of the way of the unfolded column, or back up. It goes by isOpened(), so
// it must be called after the menu has changed state. A null menu, or one without this button, is
// left alone.
void ZQSceneMenu::moveMoreGameItem(ZQPopupMenu* menu) {
  auto* more = menu ? dynamic_cast<QXSprite*>(menu->getItemByTag(kMoreGamesTag)) : nullptr;
  engine::Node* main = menu ? menu->getItemByTag(kZQMainItemTag) : nullptr;
  if (!more || !main) return;
  more->stopAllActions();
  // Measuring from the saved position, not the current one, keeps quick opening and closing from
  // adding one drop to another.
  engine::Vec2 saved = more->getSavedPosition();
  if (!menu->isOpened()) {
    more->runAction(engine::MoveTo::create(kMoreGamesSeconds, saved));
    return;
  }
  // Makes room for the whole column, taking each item to be as tall as the main one. For a main
  // item 100 high at scale 0.5 and three items: (50 + 10) * 3 = 180.
  float drop = (main->getContentSize().height * main->getScaleY() + kMargin) * menu->getVerticalItemCount();
  engine::Vec2 lowered = saved - engine::Vec2{0, drop};
  more->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kMoreGamesSeconds, lowered)));
}

ZQSnapshotLayer* ZQSceneMenu::createPhotoFrame(engine::Ref* target, QXTouchHandler handler, float scale) {
  ZQSnapshotLayer* frame = ZQSnapshotLayer::create();
  if (!frame) return nullptr;
  if (QXSprite* close = frame->addButton("button/snapshot/close.png", kZQSnapshotCloseTag, scale, 0, 0, "",
                                         "", kPhotoTouchPriority))
    close->setName("closePhoto");
  // Named, like the close button, so journeys can tap them.
  struct Button {
    const char* file;
    int tag;
    const char* name;
  };
  // Only sharing depends on the host; the mail and album buttons are added in any case. A button
  // whose sprite cannot be made is skipped and the rest still appear.
  for (auto [file, tag, name] : {Button{"button/snapshot/facebook.png", kShareTag, "sharePhoto"},
                                 Button{"button/snapshot/email.png", kMailTag, "mailPhoto"},
                                 Button{"button/snapshot/photos.png", kAlbumTag, "albumPhoto"}})
    if (tag != kShareTag || QXUtils::hostServes(kHostShareAction))
      if (QXSprite* button = frame->addButton(file, tag, 0.8f * scale, 0, 0, "_", "selected", kPhotoTouchPriority))
        button->setName(name);
  frame->setOnButtonClick(target, handler);
  return frame;
}

// The result tells whether the tag was one of the three photo buttons, not whether anything was
// sent or saved. On false the caller still has to deal with the tag, for instance the close
// button's.
bool ZQSceneMenu::shareLastPhoto(int tag) {
  switch (tag) {
    case kShareTag: {
      std::string path = QXUtils::saveLastScreenShot(true, false);
      std::string appId = engine::Settings::instance().getString(kSocialAppIdKey, kSocialAppId);
      // An empty path means there is no picture to pass on, so nothing is uploaded, yet the tap
      // counts as handled.
      if (!path.empty()) QXUtils::facebookUploadPhoto(path, "", appId);
      return true;
    }
    case kMailTag: {
      std::string path = QXUtils::saveLastScreenShot(true, false);
      if (!path.empty()) QXUtils::sendEMail("", kMailSubject, kMailBody, path);
      return true;
    }
    case kAlbumTag:
      // A tap that canClick turns down saves nothing but still returns true, so the caller does
      // not take it for an unknown button.
      if (QXUtils::canClick(kAlbumIntervalMillis)) QXUtils::saveLastScreenShotToSystemAlbum(kAlbum, true, false);
      return true;
    default:
      return false;
  }
}

// The bar holds a single hidden item that carries the back key tag. If the item cannot be made,
// the caller still gets a bar, only an empty one; null means the bar itself failed.
ZQToolbar* ZQSceneMenu::createBackKeyBar(engine::Ref* target, ZQMenuHandler handler) {
  ZQToolbar* bar = ZQToolbar::create(target, handler);
  if (!bar) return nullptr;
  if (QXSprite* back =
          bar->addSpriteMenuItem("base/none.png", 0, 0, kZQBackKeyItemTag, 1, "", "", 0, kBackKeyTouchPriority))
    back->setVisible(false);
  return bar;
}
