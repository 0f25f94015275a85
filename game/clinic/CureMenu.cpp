// The clinic's corner menu, its photo with the share buttons, and the back key.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/SceneRouter.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/menukit/ZQToolbar.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kHomeTag = 107;
constexpr int kCameraTag = 109;
constexpr int kRateTag = 111;
constexpr int kMoreGamesTag = 125;
constexpr int kNextTag = 122;
constexpr int kShareTag = 104;
constexpr int kMailTag = 102;
constexpr int kAlbumTag = 110;
constexpr int kMenuZ = 100;
constexpr int kSnapshotZ = 10000;
constexpr int kPhotoIconZ = 5000;
constexpr int kMenuItemPriority = -1250;
constexpr int kSnapshotButtonPriority = -128;
constexpr int kBackItemPriority = -128;
constexpr float kMargin = 10;
constexpr float kMoreGamesSeconds = 0.2f;
constexpr long kPhotoIntervalMillis = 3000;
constexpr float kBackFadeSeconds = 1;
constexpr const char* kRatingMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";
constexpr const char* kMailSubject = "Quibbet Zevuz";
constexpr const char* kMailBody =
    "Look at the best app for you!\n\nIt's the most fun Kids game.\n\n"
    "Help the puppies in Quibbet Zevuz: market://details?id=qx.quibbetzevuz";
constexpr const char* kAlbum = "Quibbet";
constexpr const char* kFacebookAppId = "quibbet-zevuz";

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }
}  // namespace

void Cure::initPopMenu() {
  popupMenu_ = ZQPopupMenu::create(this, &Cure::onButtonClick);
  if (!popupMenu_) return;
  const float s = TO_SCALE_HEIGHT;
  const engine::Vec2 main{visibleOrigin().x + kMargin, winSize().height - visibleOrigin().y - kMargin};
  auto item = [&](const char* file, int tag, engine::Vec2 at, engine::Vec2 anchor = {0, 1}) {
    QXSprite* sprite = popupMenu_->addSpriteMenuItem(file, at.x, at.y, tag, s, "", "", 0, kMenuItemPriority);
    if (sprite) sprite->setAnchorPoint(anchor);
    return sprite;
  };
  QXSprite* mainItem = item("button/menu.png", kZQMainItemTag, main);
  for (auto [file, tag] : {std::pair{"button/home.png", kHomeTag}, std::pair{"button/music_on.png", kZQMusicItemTag},
                           std::pair{"button/camera.png", kCameraTag}, std::pair{"button/rate.png", kRateTag}})
    item(file, tag, main);
  popupMenu_->setMusicButtonFile("button/music_on.png", "button/music_off.png");
  popupMenu_->musicButtonStatus();
  const float mainHeight = mainItem ? mainItem->getContentSize().height * s : 0;
  if (QXSprite* more = item("button/moregame.png", kMoreGamesTag, {main.x, main.y - mainHeight - kMargin})) {
    more->saveCurrentPosition();
    moreGamePosition_ = more->getPosition();
  }
  if (QXSprite* next = item("button/next.png", kNextTag, {winSize().width - visibleOrigin().x - kMargin, main.y},
                            {1, 1}))
    next->setVisible(GameManager::sharedGameManager()->isThisDogCureDone(GameManager::sharedGameManager()->getModelName()));
  const int horizontal[] = {kHomeTag};
  const int vertical[] = {kZQMusicItemTag, kCameraTag, kRateTag};
  popupMenu_->setHorizontalItemTags(horizontal, 1);
  popupMenu_->setVerticalItemTags(vertical, 3);
  addChild(popupMenu_, kMenuZ);
}

void Cure::initSnapShotLayer() {
  snapshot_ = ZQSnapshotLayer::create();
  if (!snapshot_) return;
  snapshot_->setOnButtonClick(this, &Cure::onSnapshotButtonClick);
  const float s = TO_SCALE_HEIGHT;
  snapshot_->addButton("button/snapshot/close.png", kZQSnapshotCloseTag, s, 0, 0, "", "", kSnapshotButtonPriority);
  for (auto [file, tag] : {std::pair{"button/snapshot/facebook.png", kShareTag},
                           std::pair{"button/snapshot/email.png", kMailTag},
                           std::pair{"button/snapshot/photos.png", kAlbumTag}})
    snapshot_->addButton(file, tag, 0.8f * s, 0, 0, "_", "selected", kSnapshotButtonPriority);
  addChild(snapshot_, kSnapshotZ);
}

void Cure::initBackKey() {
  backKeyBar_ = ZQToolbar::create(this, &Cure::onBackToWelcome);
  if (!backKeyBar_) return;
  if (QXSprite* back =
          backKeyBar_->addSpriteMenuItem("base/none.png", 0, 0, kZQBackKeyItemTag, 1, "", "", 0, kBackItemPriority))
    back->setVisible(false);
  addChild(backKeyBar_);
}

// The more-games item sits below the main item and makes way for the vertical row.
void Cure::moveMoreGameItem() {
  engine::Node* more = popupMenu_ ? popupMenu_->getItemByTag(kMoreGamesTag) : nullptr;
  engine::Node* main = popupMenu_ ? popupMenu_->getItemByTag(kZQMainItemTag) : nullptr;
  if (!more || !main) return;
  more->stopAllActions();
  if (popupMenu_->isOpened()) {
    float drop = (main->getContentSize().height * main->getScaleY() + kMargin) * popupMenu_->getVerticalItemCount();
    more->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(kMoreGamesSeconds, moreGamePosition_ - engine::Vec2{0, drop})));
  } else {
    more->runAction(engine::MoveTo::create(kMoreGamesSeconds, moreGamePosition_));
  }
}

void Cure::onButtonClick(engine::Node* item) {
  if (!item || leaving_) return;
  QXUtils::playEffect("button");
  switch (item->getTag()) {
    case kZQMainItemTag: moveMoreGameItem(); break;
    case kHomeTag:
      leaving_ = true;
      Middle::gotoMiddleScene(JumpWelcome);
      break;
    case kCameraTag:
      if (QXUtils::canClick(kPhotoIntervalMillis)) screenShot();
      break;
    case kRateTag: QXUtils::promptForRating("", kRatingMessage, GameApplication::kStoreLink, false); break;
    case kMoreGamesTag: QXUtils::showMoreGameDialog(GameApplication::kServiceKey, GameApplication::kStoreLink); break;
    case kNextTag:
      leaving_ = true;
      gotoLookScene();
      break;
    default: break;
  }
}

void Cure::screenShot() {
  QXUtils::playEffect("camera");
  if (popupMenu_) popupMenu_->setVisible(false);
  engine::RefPtr<QXSprite> icon(QXSprite::create("appIcon.png"));
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint({1, 0});
    icon->setPosition({winSize().width - visibleOrigin().x, visibleOrigin().y});
    addChild(icon, kPhotoIconZ);
  }
  if (snapshot_) snapshot_->snapShow(this, engine::Rect{}, true, false);
  if (icon) icon->removeFromParent();
}

void Cure::onSnapshotButtonClick(engine::Node* button, engine::Touch*) {
  if (!button) return;
  QXUtils::playEffect("button");
  switch (button->getTag()) {
    case kShareTag: {
      std::string path = QXUtils::saveLastScreenShot(true, true);
      if (!path.empty()) QXUtils::facebookUploadPhoto(path, "", kFacebookAppId);
      break;
    }
    case kMailTag: {
      std::string path = QXUtils::saveLastScreenShot(true, true);
      if (!path.empty()) QXUtils::sendEMail("", kMailSubject, kMailBody, path);
      break;
    }
    case kAlbumTag:
      if (QXUtils::canClick(kPhotoIntervalMillis)) QXUtils::saveLastScreenShotToSystemAlbum(kAlbum, true, true);
      break;
    case kZQSnapshotCloseTag:
      QXUtils::releaseLastScreenShot();
      if (popupMenu_) popupMenu_->setVisible(true);
      break;
    default: break;
  }
}

// Straight to the title scene with a white fade, without the loading scene.
void Cure::onBackToWelcome(engine::Node* item) {
  if (!item || item->getTag() != kZQBackKeyItemTag || leaving_) return;
  engine::Scene* title = SceneRouter::createScene({Destination::Title, 0, EffectSet::None});
  if (!title) return;
  leaving_ = true;
  QXUtils::showScene(title, kBackFadeSeconds);
}
