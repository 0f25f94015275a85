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
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/menukit/ZQToolbar.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kMenuZ = 100;
constexpr int kSnapshotZ = 10000;
constexpr int kPhotoIconZ = 5000;
constexpr int kMenuItemPriority = -1250;
constexpr long kPhotoIntervalMillis = 3000;
constexpr float kBackFadeSeconds = 1;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }
}  // namespace

void Cure::initPopMenu() {
  popupMenu_ = ZQSceneMenu::createPopupMenu(this, &Cure::onButtonClick, kMenuItemPriority, TO_SCALE_HEIGHT);
  if (!popupMenu_) return;
  GameManager* game = GameManager::sharedGameManager();
  // The next button is decided once, when the menu is built: it shows only if this puppy is
  // already recorded as treated.
  if (engine::Node* next = popupMenu_->getItemByTag(ZQSceneMenu::kNextTag))
    next->setVisible(game->isThisDogCureDone(game->getModelName()));
  addChild(popupMenu_, kMenuZ);
}

// The photo frame sits at z 10000, above both the menu at 100 and the photo's icon at 5000.
void Cure::initSnapShotLayer() {
  snapshot_ = ZQSceneMenu::createPhotoFrame(this, &Cure::onSnapshotButtonClick, TO_SCALE_HEIGHT);
  if (snapshot_) addChild(snapshot_, kSnapshotZ);
}

void Cure::initBackKey() {
  backKeyBar_ = ZQSceneMenu::createBackKeyBar(this, &Cure::onBackToWelcome);
  if (backKeyBar_) addChild(backKeyBar_);
}

void Cure::moveMoreGameItem() { ZQSceneMenu::moveMoreGameItem(popupMenu_); }

// Home and next set leaving_ before they change scene, and the back key uses the same flag, so
// after the first exit further presses are ignored and no second scene change starts.
void Cure::onButtonClick(engine::Node* item) {
  if (!item || leaving_) return;
  QXUtils::playEffect("button");
  switch (item->getTag()) {
    case kZQMainItemTag: moveMoreGameItem(); break;
    case ZQSceneMenu::kHomeTag:
      leaving_ = true;
      Middle::gotoMiddleScene(JumpWelcome);
      break;
    case ZQSceneMenu::kCameraTag:
      // Presses that canClick rejects for the 3000 ms interval do nothing, not even play the
      // camera sound.
      if (QXUtils::canClick(kPhotoIntervalMillis)) screenShot();
      break;
    case ZQSceneMenu::kRateTag:
      QXUtils::promptForRating("", GameApplication::kRatingMessage, GameApplication::kStoreLink, false);
      break;
    case ZQSceneMenu::kMoreGamesTag:
      QXUtils::showMoreGameDialog(GameApplication::kServiceKey, GameApplication::kStoreSearchLink);
      break;
    case ZQSceneMenu::kNextTag:
      leaving_ = true;
      gotoLookScene();
      break;
    default: break;
  }
}

// Prepares the screen for the picture: the menu is hidden and the icon added before snapShow, and
// the icon is removed right after, so it belongs to the photo only. The menu stays hidden until
// the close button of the photo frame is pressed.
void Cure::screenShot() {
  QXUtils::playEffect("camera");
  if (popupMenu_) popupMenu_->setVisible(false);
  engine::RefPtr<QXSprite> icon(QXSprite::create("appIcon.png"));
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint({1, 0});
    // The icon is anchored at its lower right corner and inset by the visible origin: a window
    // 1000 wide with the origin (50, 20) puts that corner at (950, 20).
    icon->setPosition({winSize().width - visibleOrigin().x, visibleOrigin().y});
    addChild(icon, kPhotoIconZ);
  }
  if (snapshot_) snapshot_->snapShow(this, engine::Rect{}, true, false);
  if (icon) icon->removeFromParent();
}

void Cure::onSnapshotButtonClick(engine::Node* button, engine::Touch*) {
  if (!button) return;
  QXUtils::playEffect("button");
  // Sharing gets the first chance at the tag. A share button ends here and leaves the photo and
  // the frame's state alone, so the photo is released only on close.
  if (ZQSceneMenu::shareLastPhoto(button->getTag()) || button->getTag() != kZQSnapshotCloseTag) return;
  QXUtils::releaseLastScreenShot();
  if (popupMenu_) popupMenu_->setVisible(true);
}

// Straight to the title scene with a white fade, without the loading scene.
void Cure::onBackToWelcome(engine::Node* item) {
  if (!item || item->getTag() != kZQBackKeyItemTag || leaving_) return;
  engine::Scene* title = SceneRouter::createScene({Destination::Title, 0, EffectSet::None});
  // The flag is set only once the title scene exists; if creating it fails, the clinic stays
  // usable and the key can be pressed again.
  if (!title) return;
  leaving_ = true;
  QXUtils::showScene(title, kBackFadeSeconds);
}
