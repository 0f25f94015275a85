#include "game/rescue/SaveBase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/TitleRoute.h"
#include "game/app/Welcome.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"

namespace {
constexpr int kScreenTouchPriority = -100;
constexpr int kMenuTouchPriority = -125;
constexpr int kTopTouchPriority = -128;
constexpr int kMenuZOrder = 100;
constexpr int kPhotoZOrder = 5000;
constexpr int kSnapshotZOrder = 10000;
constexpr float kMargin = 10;
constexpr float kMoreGamesSeconds = 0.2f;
constexpr float kCureDelaySeconds = 1.0f;
constexpr float kPurgeDelaySeconds = 1.0f;
constexpr float kBackFadeSeconds = 1.0f;
constexpr long kPhotoIntervalMillis = 3000;
constexpr int kHostMailAction = 2;
constexpr const char* kAlbumName = "Quibbet";
constexpr const char* kSocialAppId = "quibbet-zevuz";
constexpr const char* kMailSubject = "Quibbet Zevuz";
constexpr const char* kMailBody =
    "Look at the best app for you!\n\nIt's the most fun Kids game.\n\n"
    "Get Quibbet Zevuz here: market://details?id=qx.quibbetzevuz";
constexpr const char* kRatingMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";
constexpr int kHorizontalTags[] = {SaveBase::kHomeTag};
constexpr int kVerticalTags[] = {kZQMusicItemTag, SaveBase::kCameraTag, SaveBase::kRateTag};
}  // namespace

SaveBase::~SaveBase() = default;

bool SaveBase::init() {
  if (!QXLayer::init()) return false;
  initPopupMenu();
  initSnapshotLayer();
  clickAble = true;
  swallowsTouches = false;
  noClickMoveEffect();
  setNewTouchPriority(kScreenTouchPriority);
  setOnClick(this, &SaveBase::onScreenClick);
  setOnTouchAble(this, &SaveBase::onScreenClick);
  initBackKeyToolbar();
  return true;
}

void SaveBase::initPopupMenu() {
  popupMenu_ = ZQPopupMenu::create(this, &SaveBase::onButtonClick);
  if (!popupMenu_) return;
  addChild(popupMenu_, kMenuZOrder);
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  const float s = TO_SCALE_HEIGHT;
  const engine::Vec2 corner{origin.x + kMargin, window.height - origin.y - kMargin};

  auto add = [&](const char* file, int tag, engine::Vec2 at, engine::Vec2 anchor) -> QXSprite* {
    QXSprite* item = popupMenu_->addSpriteMenuItem(file, at.x, at.y, tag, s, "", "", 0, kMenuTouchPriority);
    if (item) item->setAnchorPoint(anchor);
    return item;
  };
  QXSprite* main = add("button/menu.png", kZQMainItemTag, corner, {0, 1});
  add("button/home.png", kHomeTag, corner, {0, 1});
  add("button/music_on.png", kZQMusicItemTag, corner, {0, 1});
  add("button/camera.png", kCameraTag, corner, {0, 1});
  add("button/rate.png", kRateTag, corner, {0, 1});
  popupMenu_->setMusicButtonFile("button/music_on.png", "button/music_off.png");
  popupMenu_->setHorizontalItemTags(kHorizontalTags, 1);
  popupMenu_->setVerticalItemTags(kVerticalTags, 3);

  float mainHeight = main ? main->boundingBox().size.height : 0;
  if (QXSprite* more = add("button/moregame.png", kMoreGamesTag, {corner.x, corner.y - mainHeight - kMargin}, {0, 1}))
    more->saveCurrentPosition();
  if (QXSprite* next = add("button/next.png", kNextTag, {window.width - origin.x - kMargin, corner.y}, {1, 1}))
    next->setVisible(GameManager::sharedGameManager()->isThisDogCureDone(GameManager::sharedGameManager()->getModelName()));
}

void SaveBase::initSnapshotLayer() {
  snapshot_ = ZQSnapshotLayer::create();
  if (!snapshot_) return;
  const float s = TO_SCALE_HEIGHT;
  snapshot_->addButton("button/snapshot/close.png", kZQSnapshotCloseTag, s, 0, 0, "", "", kTopTouchPriority);
  for (auto [file, tag] : {std::pair{"button/snapshot/facebook.png", kFacebookTag},
                           std::pair{"button/snapshot/email.png", kEmailTag},
                           std::pair{"button/snapshot/photos.png", kAlbumTag}})
    snapshot_->addButton(file, tag, 0.8f * s, 0, 0, "_", "selected", kTopTouchPriority);
  snapshot_->setOnButtonClick(this, &SaveBase::onSnapshotButtonClick);
  addChild(snapshot_, kSnapshotZOrder);
}

void SaveBase::initBackKeyToolbar() {
  backKeyToolbar_ = ZQToolbar::create(this, &SaveBase::onBackToWelcome);
  if (!backKeyToolbar_) return;
  if (QXSprite* back =
          backKeyToolbar_->addSpriteMenuItem("base/none.png", 0, 0, kZQBackKeyItemTag, 1, "", "", 0, kTopTouchPriority))
    back->setVisible(false);
  addChild(backKeyToolbar_);
}

void SaveBase::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  QXUtils::playBackgroundMusic(kMusicFile);
  scheduleOnce(&SaveBase::onPurgeTextures, kPurgeDelaySeconds);
}

void SaveBase::onPurgeTextures(float) {
  QZ_LOGD("QXUtils", "%s: %s", "SaveBase", "removeUnusedTextures...");
  engine::TextureCache::instance().removeUnusedTextures();
}

// --- leaving

void SaveBase::gotoCureScene() {
  if (cureScheduled_ || leaving_) return;
  cureScheduled_ = true;
  scheduleOnce(&SaveBase::beginCure, kCureDelaySeconds);
}

void SaveBase::beginCure(float) {
  if (leaving_) return;
  leaving_ = true;
  engine::Settings& settings = engine::Settings::instance();
  if (!settings.getBool(kFirstSavedKey, false)) settings.setBool(kFirstSavedKey, true);
  bool fromBookRoom = GameManager::sharedGameManager()->getJumpType() == JumpBookRoomRescue;
  Middle::gotoMiddleScene(fromBookRoom ? JumpBookRoom : JumpClinic);
}

void SaveBase::onBackToWelcome(engine::Node*) {
  if (leaving_) return;
  engine::Scene* title = createTitleScene();
  if (!title) return;
  leaving_ = true;
  QXUtils::showScene(title, kBackFadeSeconds);
}

// --- menu

void SaveBase::onScreenClick(engine::Node*, engine::Touch*) {
  if (popupMenu_ && popupMenu_->isOpened()) popupMenu_->closeMenu(true, false);
}

void SaveBase::onButtonClick(engine::Node* sender) {
  if (!sender) return;
  QXUtils::playEffect("button");
  switch (sender->getTag()) {
    case kZQMainItemTag:
      moveMoreGameButton();
      break;
    case kHomeTag:
      if (leaving_) break;
      leaving_ = true;
      Middle::gotoMiddleScene(JumpWelcome);
      break;
    case kCameraTag:
      if (QXUtils::canClick(kPhotoIntervalMillis)) screenShot(nullptr);
      break;
    case kRateTag:
      QXUtils::promptForRating("", kRatingMessage, GameApplication::kStoreLink, false);
      break;
    case kMoreGamesTag:
      QXUtils::showMoreGameDialog(GameApplication::kServiceKey, Welcome::kStoreSearchLink);
      break;
    case kNextTag:
      gotoCureScene();
      break;
    default:  // the music switch: the menu has already switched
      break;
  }
}

void SaveBase::moveMoreGameButton() {
  if (!popupMenu_) return;
  auto* more = dynamic_cast<QXSprite*>(popupMenu_->getItemByTag(kMoreGamesTag));
  engine::Node* main = popupMenu_->getItemByTag(kZQMainItemTag);
  if (!more || !main) return;
  engine::Vec2 saved = more->getSavedPosition();
  more->stopAllActions();
  if (popupMenu_->isOpened()) {
    float step = main->boundingBox().size.height + kMargin;
    engine::Vec2 below{saved.x, saved.y - step * popupMenu_->getVerticalItemCount()};
    more->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kMoreGamesSeconds, below)));
  } else {
    more->runAction(engine::MoveTo::create(kMoreGamesSeconds, saved));
  }
}

// --- photo

void SaveBase::screenShot(const char* framePicture) {
  if (!snapshot_) return;
  QXUtils::playEffect("camera");
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Rect photo;
  engine::RefPtr<QXSprite> frame = framePicture ? QXSprite::create(framePicture) : nullptr;
  if (frame) {
    frame->setAnchorPoint({0, 0});
    frame->setScale(director->getVisibleSize().width / frame->getContentSize().width);
    frame->setPosition(origin);
    addChild(frame, kPhotoZOrder);
    photo = frame->boundingBox();
  }
  engine::RefPtr<QXSprite> icon = QXSprite::create("appIcon.png");
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint({1, 0});
    icon->setPosition(window.width - origin.x, origin.y);
    addChild(icon, kPhotoZOrder);
  }
  if (popupMenu_) popupMenu_->setVisible(false);
  snapshot_->snapShow(this, photo, false, true);
  if (icon) icon->removeFromParent();
  if (frame) {
    frame->removeFromParent();
    engine::TextureCache::instance().removeTexture(frame->getTexture());
  }
}

void SaveBase::onSnapshotButtonClick(engine::Node* sender, engine::Touch*) {
  if (!sender) return;
  QXUtils::playEffect("button");
  switch (sender->getTag()) {
    case kFacebookTag:
      QXUtils::facebookUploadPhoto(QXUtils::saveLastScreenShot(true, false), "", kSocialAppId);
      break;
    case kEmailTag: {
      std::string path = QXUtils::saveLastScreenShot(true, false);
      QXUtils::callaction_void(kHostMailAction, std::string("|") + kMailSubject + "|" + kMailBody + "|" + path);
      break;
    }
    case kAlbumTag:
      if (QXUtils::canClick(kPhotoIntervalMillis)) QXUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
      break;
    case kZQSnapshotCloseTag:
      QXUtils::releaseLastScreenShot();
      if (popupMenu_) popupMenu_->setVisible(true);
      break;
    default:
      break;
  }
}
