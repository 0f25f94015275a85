/*
 * Runs the parts a rescue scene shares: menu, photo, idle hint and the ways out. init builds the
 * menu, the photo frame and the back key bar, whose items call back into this class; the music
 * starts once the entering transition is over. The exits to the clinic or book room, the welcome
 * scene and the title share leaving_, so the first to set it wins and the others do nothing. The
 * menu, frame, bar and hint may each be null, and the code here checks before using them.
 */
#include "game/rescue/SaveBase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/TitleRoute.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/rescue/Doctor.h"

namespace {
constexpr int kScreenTouchPriority = -100;
constexpr int kMenuTouchPriority = -125;
constexpr int kMenuZOrder = 100;
constexpr int kPhotoZOrder = 5000;
constexpr int kSnapshotZOrder = 10000;
constexpr float kCureDelaySeconds = 1.0f;
constexpr float kPurgeDelaySeconds = 1.0f;
constexpr float kBackFadeSeconds = 1.0f;
constexpr long kPhotoIntervalMillis = 3000;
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
  idleHint_ = QXIdleHint::attach(this);
  return true;
}

void SaveBase::initPopupMenu() {
  popupMenu_ = ZQSceneMenu::createPopupMenu(this, &SaveBase::onButtonClick, kMenuTouchPriority, TO_SCALE_HEIGHT);
  if (!popupMenu_) return;
  addChild(popupMenu_, kMenuZOrder);
  GameManager* game = GameManager::sharedGameManager();
  // Next skips the rescue, so it shows only when the current puppy has been cured before.
  if (engine::Node* next = popupMenu_->getItemByTag(kNextTag))
    next->setVisible(game->isThisDogCureDone(game->getModelName()));
}

void SaveBase::initSnapshotLayer() {
  snapshot_ = ZQSceneMenu::createPhotoFrame(this, &SaveBase::onSnapshotButtonClick, TO_SCALE_HEIGHT);
  if (snapshot_) addChild(snapshot_, kSnapshotZOrder);
}

void SaveBase::initBackKeyToolbar() {
  backKeyToolbar_ = ZQSceneMenu::createBackKeyBar(this, &SaveBase::onBackToWelcome);
  if (backKeyToolbar_) addChild(backKeyToolbar_);
}

void SaveBase::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  QXUtils::playBackgroundMusic(kMusicFile);
  scheduleOnce(&SaveBase::onPurgeTextures, kPurgeDelaySeconds);
}

void SaveBase::onPurgeTextures(float) {
  QZ_LOGD("QXUtils", "%s: %s", "SaveBase", "removeUnusedTextures...");
  // Drops the textures that only the cache still holds; a picture needed again later has to be
  // loaded anew.
  engine::TextureCache::instance().removeUnusedTextures();
}

bool SaveBase::withinFingertip(const engine::Rect& target, engine::Vec2 touch) {
  // The box grows by the fingertip on every side: one from x 100 to 200 becomes 60 to 240, which
  // is why the width gains twice 40.
  engine::Rect near{target.getMinX() - kFingertip, target.getMinY() - kFingertip, target.size.width + 2 * kFingertip,
                    target.size.height + 2 * kFingertip};
  return near.containsPoint(touch);
}

// --- the idle hint

void SaveBase::hint(engine::Node* target, engine::Node* destination) {
  if (idleHint_) idleHint_->point(target, destination);
}

void SaveBase::remindHint() {
  if (idleHint_) idleHint_->remind();
}

// Without a doctor the target is null, which hint() takes as no hint.
void SaveBase::hintTheNurse(Doctor* doctor) { hint(doctor ? doctor->getNurse() : nullptr); }

engine::Node* SaveBase::spotAt(engine::Node* parent, engine::Vec2 at) {
  if (!spot_) spot_ = engine::Node::create();
  if (!spot_ || !parent) return nullptr;
  // A node can have just one parent, so the spot leaves the old one first; spot_ keeps it alive in
  // between. Since there is a single spot, a new call also moves whatever still points at the
  // earlier place.
  if (spot_->getParent() != parent) {
    spot_->removeFromParent();
    parent->addChild(spot_);
  }
  spot_->setPosition(at);
  return spot_;
}

// --- leaving

void SaveBase::gotoCureScene() {
  // cureScheduled_ keeps a second tap on Next from scheduling twice. leaving_ stays false during
  // the delay, so home or the back key can still win, and beginCure checks it again for that case.
  if (cureScheduled_ || leaving_) return;
  cureScheduled_ = true;
  scheduleOnce(&SaveBase::beginCure, kCureDelaySeconds);
}

void SaveBase::beginCure(float) {
  if (leaving_) return;
  leaving_ = true;
  GameManager::recordProgress(kFirstSavedKey);
  // A rescue opened from the book room returns there; any other goes on to the clinic.
  bool fromBookRoom = GameManager::sharedGameManager()->getJumpType() == JumpBookRoomRescue;
  Middle::gotoMiddleScene(fromBookRoom ? JumpBookRoom : JumpClinic);
}

void SaveBase::onBackToWelcome(engine::Node*) {
  if (leaving_) return;
  engine::Scene* title = createTitleScene();
  // leaving_ is set only once the title exists, so a failed creation leaves the scene usable and
  // the other exits open.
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
      QXUtils::promptForRating("", GameApplication::kRatingMessage, GameApplication::kStoreLink, false);
      break;
    case kMoreGamesTag:
      QXUtils::showMoreGameDialog(GameApplication::kServiceKey, GameApplication::kStoreSearchLink);
      break;
    case kNextTag:
      gotoCureScene();
      break;
    default:  // the music switch: the menu has already switched
      break;
  }
}

void SaveBase::moveMoreGameButton() { ZQSceneMenu::moveMoreGameItem(popupMenu_); }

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
    // Fitted by width, with the height following at the same factor: a 2048 wide frame on a 1024
    // wide visible area is scaled by 0.5.
    frame->setScale(director->getVisibleSize().width / frame->getContentSize().width);
    frame->setPosition(origin);
    addChild(frame, kPhotoZOrder);
    // Taken after scaling and placing, so it is the area the frame really covers. Without a frame,
    // photo stays a default Rect.
    photo = frame->boundingBox();
  }
  engine::RefPtr<QXSprite> icon = QXSprite::create("appIcon.png");
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint({1, 0});
    // With the anchor at its lower right corner, the icon ends at the right edge of a centred
    // visible area: window width 1136 and origin x 88 give 1048.
    icon->setPosition(window.width - origin.x, origin.y);
    addChild(icon, kPhotoZOrder);
  }
  // Hidden before the snapshot so the menu is not in the picture; it comes back when the photo
  // frame is closed.
  if (popupMenu_) popupMenu_->setVisible(false);
  snapshot_->snapShow(this, photo, false, true);
  if (icon) icon->removeFromParent();
  if (frame) {
    frame->removeFromParent();
    // The RefPtr still holds the frame after it left the scene, so its texture can be read here
    // and taken out of the cache.
    engine::TextureCache::instance().removeTexture(frame->getTexture());
  }
}

void SaveBase::onSnapshotButtonClick(engine::Node* sender, engine::Touch*) {
  if (!sender) return;
  QXUtils::playEffect("button");
  // Share buttons are dealt with first. Only the close button goes on to release the photo and
  // bring the menu back.
  if (ZQSceneMenu::shareLastPhoto(sender->getTag()) || sender->getTag() != kZQSnapshotCloseTag) return;
  QXUtils::releaseLastScreenShot();
  if (popupMenu_) popupMenu_->setVisible(true);
}
