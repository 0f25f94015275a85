/*
 * Runs the house as one scene: a background layout and a tool layout each hold the current room's
 * layer, and the one puppy is a child of the scene itself. An arrow tap goes through changeRoom,
 * which ends the old room's play, adds the neighbour beside it in both layouts and slides them;
 * clickNextAndBackEnded then removes the old room and starts the new one. currentRoom_ and the
 * current layer pointers switch as soon as the neighbour is added, so steps meant for the old room
 * must run earlier. Every frame, update compares the touch the room waits for with the idle
 * hint's.
 */
#include "game/home/LookScene.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXUtils.h"
#include "game/home/HomeRooms.h"
#include "game/home/HomeRoute.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"
#include "game/home/rooms/OutDoorRoom.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kMusic = "sound/background4.mp3";
constexpr const char* kBackgroundLayout = "game/json/lookSceneBg.json";
constexpr const char* kToolLayout = "game/json/lookSceneTool.json";
constexpr int kLayoutTouchPriority = -100;
constexpr int kMenuTouchPriority = -125;
constexpr int kArrowTouchPriority = -99;
// The puppy rests at 50, between the background at -10 and the tools at 100; LookBase raises it to
// 101, just above the tools, while the room changes.
constexpr int kMenuZOrder = 1001, kToolLayoutZOrder = 100, kBackgroundZOrder = -10, kModelZOrder = 50;
constexpr int kArrowZOrder = 1000, kSnapshotZOrder = 10000, kIconZOrder = 5000;
// Half of a room's 1363 by 768, with 681.5 cut to 681, since rooms are anchored at their centre.
constexpr float kFirstRoomX = 681, kFirstRoomY = 384;
constexpr float kSettleSeconds = 0.2f;
constexpr float kArrowFadeSeconds = 0.1f;
constexpr float kArrowDrop = 56;
constexpr float kPurgeDelaySeconds = 1.0f;
constexpr long kCameraGuardMillis = 1500;

// During a slide a layout holds two rooms, so the type tells them apart; children that are not of
// the asked layer class are passed over.
template <typename Layer>
Layer* firstOfRoom(QXLayerJson* layout, int type) {
  if (!layout) return nullptr;
  for (engine::Node* child : layout->getChildren())
    if (auto* room = dynamic_cast<Layer*>(child); room && room->getRoomType() == type) return room;
  return nullptr;
}
}  // namespace

engine::Scene* LookScene::scene(ROOM_TYPE room) {
  LookScene* layer = create(room);
  return layer ? engine::Scene::createWith(layer, "LookScene") : nullptr;
}

LookScene* LookScene::create(ROOM_TYPE room) { return engine::createAutoreleased<LookScene>(room); }

LookScene::~LookScene() = default;

bool LookScene::init(ROOM_TYPE room) {
  if (!QXLayer::init() || !isRoomType(room)) return false;
  currentRoom_ = room;
  zCounter_ = 1;
  modelTaps_ = 0;
  QXUtils::playBackgroundMusic(kMusic);
  // The order matters: the menu and arrows must exist before the first room is added, because
  // applyRoomControls sets their visibility there, and building that room needs the puppy and both
  // layouts.
  initPopMenu();
  initLayouts();
  initModel();
  if (!model_) return false;
  initArrows();
  roomPosition_ = {kFirstRoomX, kFirstRoomY};
  addRoomAndBgIntoScene(roomPosition_, room);
  if (!currentActivity_ || !currentBackground_) return false;
  // The first room has no slide to wait for, so its hooks are told to set the puppy down instead
  // of walking it in.
  currentActivity_->onStartPlayGame(PositionSet);
  currentBackground_->onStartPlayGame(PositionSet);
  initSnapShotLayer();
  idleHint_ = QXIdleHint::attach(this);
  scheduleUpdate();
  return true;
}

void LookScene::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  runAction(engine::Sequence::create(engine::DelayTime::create(kPurgeDelaySeconds), engine::CallFunc::create([] {
                                       QZ_LOGD(kTag, "%s: %s", "onEnterTransitionDidFinish", "removeUnusedTextures...");
                                       engine::TextureCache::instance().removeUnusedTextures();
                                     })));
}

void LookScene::update(float) { followWantedTouch(); }

// --- the idle hint

NextTouch LookScene::wantedTouch() const {
  if (sliding_) return {};
  // The close button of a photo that shows goes before whatever the room itself waits for.
  if (engine::Node* close = shownCloseButton(snapshot_)) return {close};
  return currentActivity_ ? currentActivity_->nextTouch() : NextTouch{};
}

// The hint's wait starts again only when the wanted touch changes.
void LookScene::followWantedTouch() {
  NextTouch now = wantedTouch();
  if (!idleHint_ || (now.target == wantedTarget_ && now.destination == wantedDestination_)) return;
  wantedTarget_ = now.target;
  wantedDestination_ = now.destination;
  idleHint_->point(now.target, now.destination);
}

void LookScene::remindOf(NextTouch touch) {
  if (!idleHint_ || !touch.target) return;
  // Brings the remembered touch up to date first. The next frame's call then finds no change and
  // leaves the hand on `touch`, even if that differs from what nextTouch gives, until the room's
  // wish changes.
  followWantedTouch();
  idleHint_->point(touch.target, touch.destination);
  idleHint_->remind();
}

// --- building

void LookScene::initPopMenu() {
  menu_ = ZQSceneMenu::createPopupMenu(this, &LookScene::onButtonClick, kMenuTouchPriority, TO_SCALE_HEIGHT);
  if (menu_) addChild(menu_, kMenuZOrder);
}

QXLayerJson* LookScene::makeHomeLayout(const char* file, int zOrder) {
  QXLayerJson* layout = QXLayerJson::create(file);
  if (!layout) return nullptr;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  layout->setScale(TO_SCALE_HEIGHT);
  layout->setAnchorPoint({0.5f, 0.5f});
  layout->ignoreAnchorPointForPosition(false);
  layout->setPosition({window.width / 2, window.height / 2});
  layout->noClickMoveEffect();
  layout->setNewTouchPriority(kLayoutTouchPriority);
  layout->swallowsTouches = false;
  layout->saveCurrentPosition();
  layout->saveCurrentScale();
  addChild(layout, zOrder);
  return layout;
}

void LookScene::initLayouts() {
  bgLayout_ = makeHomeLayout(kBackgroundLayout, kBackgroundZOrder);
  if (bgLayout_) {
    bgLayout_->setOnClick(this, &LookScene::onScreenClick);
    bgLayout_->setOnTouchAble(this, &LookScene::onScreenClick);
    // Needs the layout's scale and position, which makeHomeLayout has set by now, because the
    // origin is converted into the layout's own coordinates.
    noteVisibleOrigin();
  }
  toolLayout_ = makeHomeLayout(kToolLayout, kToolLayoutZOrder);
}

// The rooms built next span what the screen shows of them.
void LookScene::noteVisibleOrigin() {
  engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  GameManager::sharedGameManager()->homeOrigin = bgLayout_->convertToNodeSpace(origin);
}

void LookScene::didRefitToScreen() {
  if (bgLayout_) noteVisibleOrigin();
}

void LookScene::initModel() {
  GameManager* game = GameManager::sharedGameManager();
  model_ = PetModel::create(game->getModelNo());
  if (!model_) return;
  model_->setScale(modelScaleInRoom(ROOM_BATHROOM, model_->getModelNo()) * TO_SCALE_HEIGHT);
  model_->setZOrder(kModelZOrder);
  model_->saveCurrentPosition();
  model_->saveCurrentScale();
  // The z-order saved here, 50, is what onModelMoveEnd returns the puppy to after it was raised,
  // so it must be set before this call.
  model_->saveCurrentZOrder();
  if (QXSkeletonAnimation* skeleton = model_->getSkeleton()) skeleton->playAnimation("aniSit", true, 0);
  model_->setOnClikCallback(this, &LookScene::onModelClick);
  model_->setOnSkeletonCompleted(this, &LookScene::onSkeletonCompleted);
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size visible = director->getVisibleSize();
  model_->setPosition({origin.x + visible.width / 2, origin.y + visible.height / 2});
  // A child of the scene and not of a layout, so the slide does not carry it along while the rooms
  // pass.
  addChild(model_, kModelZOrder);
}

void LookScene::initArrows() {
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  // Each arrow hangs from its upper outer corner: the left one from {0, 1} at the visible left
  // side, the right one from {1, 1} at the right side. In a window 768 high with a screen factor
  // of 1, their top edge lies at 384 - 56 = 328.
  auto arrow = [&](const char* file, const char* name, engine::Vec2 anchor, float x,
                   void (LookScene::*onClick)(engine::Node*, engine::Touch*)) {
    engine::RefPtr<QXButton> button = QXButton::create(file);
    if (!button) return button;
    button->setName(name);
    button->setAnchorPoint(anchor);
    // A little below the middle: the open menu's column reaches down to the middle.
    button->setPosition({x, window.height * 0.5f - kArrowDrop * TO_SCALE_HEIGHT});
    button->setScale(TO_SCALE_HEIGHT);
    button->screenHold = ScreenHold::NearestSide;
    button->setNewTouchPriority(kArrowTouchPriority);
    button->swallowsTouches = true;
    button->clickSoundName = "sfx_room";
    button->setOnClick(this, onClick);
    addChild(button, kArrowZOrder);
    return button;
  };
  backButton_ = arrow("button/left.png", "back", {0, 1}, origin.x, &LookScene::onClickBackScene);
  nextButton_ = arrow("button/right.png", "next", {1, 1}, window.width - origin.x, &LookScene::onClickNextScene);
}

void LookScene::initSnapShotLayer() {
  snapshot_ = ZQSceneMenu::createPhotoFrame(this, &LookScene::onSnapshotButtonClick, TO_SCALE_HEIGHT);
  if (snapshot_) addChild(snapshot_, kSnapshotZOrder);
}

// --- rooms

LookBase* LookScene::findActivity(int type) const { return firstOfRoom<LookBase>(toolLayout_, type); }
LookBgBase* LookScene::findBackground(int type) const { return firstOfRoom<LookBgBase>(bgLayout_, type); }

void LookScene::addRoomAndBgIntoScene(engine::Vec2 point, int type) {
  const HomeRoom* room = homeRoom(type);
  if (!room || !bgLayout_ || !toolLayout_) return;
  ROOM_TYPE roomType = static_cast<ROOM_TYPE>(type);
  LookBase* activity = room->createActivity(model_);
  LookBgBase* background = room->createBackground(model_);
  // Both layers are made before any state changes, so a failure leaves the current room, its
  // pointers and the controls as they were.
  if (!activity || !background) {
    QZ_LOGE(kTag, "%s: %s %d", "addRoomAndBgIntoScene", "the room could not be built", type);
    return;
  }
  currentRoom_ = roomType;
  applyRoomControls();
  ++zCounter_;
  GameManager::sharedGameManager()->currentRoom = type;
  activity->setPosition(point);
  activity->setLookScene(this);
  toolLayout_->addChild(activity, zCounter_);
  background->setPosition(point);
  bgLayout_->addChild(background, zCounter_);
  currentActivity_ = activity;
  currentBackground_ = background;
}

// Arrows at the ends of the walk hide; the way back to the pet selection shows in the book room.
void LookScene::applyRoomControls() {
  if (backButton_) backButton_->setVisible(currentRoom_ != ROOM_BATHROOM);
  if (nextButton_) nextButton_->setVisible(currentRoom_ != ROOM_BOOK);
  if (engine::Node* choose = menu_ ? menu_->getItemByTag(ZQSceneMenu::kNextTag) : nullptr)
    choose->setVisible(currentRoom_ == ROOM_BOOK);
}

void LookScene::onClickNextScene(engine::Node*, engine::Touch*) { changeRoom(DirecNext); }
void LookScene::onClickBackScene(engine::Node*, engine::Touch*) { changeRoom(DirecBack); }

void LookScene::changeRoom(DirecHome direction) {
  if (!QXUtils::canClick(kRoomChangeGuardMillis)) return;
  if (!findActivity(currentRoom_)) return;  // nothing to leave from: stay
  QXUtils::stopAllEffect();
  // Stays set until clickNextAndBackEnded; meanwhile wantedTouch gives no target, so the hint does
  // not point into moving rooms.
  sliding_ = true;
  setBackAndNextButtonEnable(false);
  // Comes before the neighbour is built: the layers to end are looked up by currentRoom_, which a
  // successful build changes.
  doEndedPlayCurrentGame();
  creatNewHomeIntoScene(direction);
  // The rooms lie kRoomWidth apart in the layout, at the scale it was placed with (the window may
  // have changed shape since).
  float shift = (direction == DirecNext ? -kRoomWidth : kRoomWidth) * bgLayout_->getScaleX();
  // Comes after the new room is added, so that the pictures of both rooms are held.
  holdBackdropEdges();
  // Going next at a layout scale of 0.5 gives a shift of -681.5. Both layouts move by it in the
  // same time, but only this sequence carries the callback, 0.2 s after the move, when the tool
  // layout has arrived too.
  bgLayout_->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, {shift, 0}),
                                                engine::DelayTime::create(kSettleSeconds),
                                                engine::CallFunc::create(this, &LookScene::clickNextAndBackEnded)));
  toolLayout_->runAction(engine::MoveBy::create(kSlideSeconds, {shift, 0}));
}

// A mirrored edge carries a picture on past its side, which is where the neighbouring room lies
// during the slide. The walk goes through both layouts down to the last child, switches off each
// edge setting that is not zero and notes it for releaseBackdropEdges to put back.
void LookScene::holdBackdropEdges() {
  std::function<void(engine::Node*)> hold = [&](engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite && sprite->getMirroredEdges()) {
      heldEdges_.emplace_back(sprite, sprite->getMirroredEdges());
      sprite->setMirroredEdges(0);
    }
    for (engine::Node* child : node->getChildren()) hold(child);
  };
  for (QXLayerJson* layout : {bgLayout_.get(), toolLayout_.get()})
    if (layout) hold(layout);
}

void LookScene::releaseBackdropEdges() {
  for (auto& [sprite, edges] : heldEdges_) sprite->setMirroredEdges(edges);
  heldEdges_.clear();
}

void LookScene::doEndedPlayCurrentGame() {
  if (LookBase* activity = findActivity(currentRoom_)) activity->onEndedPlayGame();
  if (LookBgBase* background = findBackground(currentRoom_)) background->onEndedPlayGame();
}

void LookScene::creatNewHomeIntoScene(DirecHome direction) {
  // The position runs on in layout coordinates: from the first room at 681, next leads to 2044,
  // and back from there to 681 again. The layouts move the opposite way by the same width, so the
  // new room ends up where the old one stood.
  roomPosition_.x += direction == DirecNext ? kRoomWidth : -kRoomWidth;
  creatNowHome(roomPosition_, direction);
}

void LookScene::creatNowHome(engine::Vec2 point, DirecHome direction) {
  LookBase* activity = findActivity(currentRoom_);
  if (!activity) return;
  addRoomAndBgIntoScene(point, direction == DirecNext ? activity->getNextRoomType() : activity->getBackRoomType());
}

void LookScene::clickNextAndBackEnded() {
  sliding_ = false;
  setBackAndNextButtonEnable(true);
  removeLastRoomFromScene();
  releaseBackdropEdges();
  // The room left behind takes its pictures with it: kept until the next room is built, they
  // would be held beside that one.
  engine::TextureCache::instance().removeUnusedTextures();
  // Comes after the slide because a room that places the puppy converts its spot to world space,
  // and that point is final only once the layouts stand still.
  doStartPlayCurrentGame();
}

void LookScene::removeLastRoomFromScene() {
  for (QXLayerJson* layout : {bgLayout_.get(), toolLayout_.get()}) {
    for (engine::Node* child : layout->getChildren()) {
      auto* activity = dynamic_cast<LookBase*>(child);
      auto* background = dynamic_cast<LookBgBase*>(child);
      int type = activity ? activity->getRoomType() : background ? background->getRoomType() : currentRoom_;
      if (type != currentRoom_) {
        child->removeFromParentAndCleanup(true);
        // Removing a child changes the list being walked, so the loop must stop here. One removal
        // per layout is enough, as a slide leaves one old room in each; children that are not
        // rooms count as the current type and stay.
        break;
      }
    }
  }
}

void LookScene::doStartPlayCurrentGame() {
  if (currentActivity_) currentActivity_->onStartPlayGame(PositionMove);
  if (currentBackground_) currentBackground_->onStartPlayGame(PositionMove);
}

// Fades and blocks the arrows without touching their visible flag. applyRoomControls sets that
// flag when the new room is added, so after the fade-in a room at either end of the walk still
// lacks one arrow.
void LookScene::setBackAndNextButtonEnable(bool enable) {
  for (QXButton* arrow : {backButton_.get(), nextButton_.get()}) {
    if (!arrow) continue;
    arrow->setEnabled(enable);
    arrow->clickAble = enable;
    arrow->runAction(enable ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(kArrowFadeSeconds))
                            : engine::FadeOut::create(kArrowFadeSeconds));
  }
}

void LookScene::showNextAndBackButton() {
  if (backButton_) backButton_->setVisible(true);
  if (nextButton_) nextButton_->setVisible(true);
}

void LookScene::hideNextAndBackButton() {
  if (backButton_) backButton_->setVisible(false);
  if (nextButton_) nextButton_->setVisible(false);
}

void LookScene::setCameraNode(bool show) {
  if (menu_) menu_->setVisible(show);
  if (show) {
    // Goes back to what the room calls for instead of showing everything: in the bathroom the back
    // arrow stays hidden.
    applyRoomControls();
    return;
  }
  hideNextAndBackButton();
  if (engine::Node* choose = menu_ ? menu_->getItemByTag(ZQSceneMenu::kNextTag) : nullptr) choose->setVisible(false);
}

// --- menu and photo

void LookScene::onScreenClick(engine::Node*, engine::Touch*) {
  if (menu_ && menu_->isOpened()) {
    menu_->closeMenu(true, false);
    moveMoreGameButton();
  }
}

void LookScene::moveMoreGameButton() { ZQSceneMenu::moveMoreGameItem(menu_); }

void LookScene::onButtonClick(engine::Node* item) {
  if (!item) return;
  QXUtils::playEffect("button");
  switch (item->getTag()) {
    case kZQMainItemTag:
      moveMoreGameButton();
      break;
    case ZQSceneMenu::kHomeTag:
      Middle::gotoMiddleScene(JumpWelcome);
      break;
    case ZQSceneMenu::kCameraTag:
      if (QXUtils::canClick(kCameraGuardMillis)) screenShot();
      break;
    case ZQSceneMenu::kRateTag:
      QXUtils::promptForRating("", GameApplication::kRatingMessage, GameApplication::kStoreLink, false);
      break;
    case ZQSceneMenu::kMoreGamesTag:
      QXUtils::showMoreGameDialog(GameApplication::kServiceKey, GameApplication::kStoreSearchLink);
      break;
    case ZQSceneMenu::kNextTag:
      Middle::gotoMiddleScene(JumpChoosePet);
      break;
    default:
      break;
  }
}

void LookScene::screenShot() {
  QXUtils::playEffect("camera");
  // The controls go first, then the layers prepare and the icon comes in, because the photo shows
  // the nodes as they stand when snapShow runs. Closing the photo brings the controls back through
  // onSnapshotButtonClick.
  setCameraNode(false);
  if (currentActivity_) currentActivity_->onStartScreenShot();
  if (currentBackground_) currentBackground_->onStartScreenShot();
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::RefPtr<QXSprite> icon = QXSprite::create("appIcon.png");
  if (icon) {
    icon->setScale(TO_SCALE_HEIGHT);
    icon->setAnchorPoint({1, 0});
    icon->setPosition({director->getWinSize().width - origin.x, origin.y});
    addChild(icon, kIconZOrder);
  }
  if (snapshot_) snapshot_->snapShow(getParent() ? getParent() : this, engine::Rect{}, true, true);
  if (icon) icon->removeFromParentAndCleanup(true);
}

void LookScene::onSnapshotButtonClick(engine::Node* item, engine::Touch*) {
  // Only the close button gets past this line, to undo what screenShot set up; a tag that
  // shareLastPhoto takes ends here.
  if (!item || ZQSceneMenu::shareLastPhoto(item->getTag()) || item->getTag() != kZQSnapshotCloseTag) return;
  QXUtils::releaseLastScreenShot();
  setCameraNode(true);
  if (currentActivity_) currentActivity_->onEndedScreenShot();
  if (currentBackground_) currentBackground_->onEndedScreenShot();
}

// --- the puppy

void LookScene::onModelClick(engine::Node*, engine::Touch*) {
  QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
  if (!skeleton) return;
  std::string playing = skeleton->getAnimationName(0);
  // A tap counts only while the puppy sits or plays nothing; any other leaves modelTaps_ as it is.
  if (!playing.empty() && playing != "aniSit") return;
  // After five counted taps, the sixth gives 5 % 3 = 2 outdoors, the room's own animation, but 5 %
  // 2 = 1 elsewhere, which is aniHappy. The default case is therefore reached only outdoors.
  int every = currentRoom_ == ROOM_OUTDOOR ? 3 : 2;
  switch (modelTaps_ % every) {
    case 0:
      skeleton->playAnimation("aniStand", false, 0);
      break;
    case 1:
      QXUtils::playEffect("sfx_dog_1");
      skeleton->playAnimation("aniHappy", false, 0);
      break;
    default:
      if (auto* outdoor = dynamic_cast<OutDoorRoom*>(currentActivity_)) outdoor->onPlayDogAni(outdoor->getCurrentScene());
      break;
  }
  ++modelTaps_;
}

void LookScene::onSkeletonCompleted(engine::Node*, int) {
  QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
  if (!skeleton) return;
  std::string finished = skeleton->getAnimationName(0);
  // Outdoors, any finished one-shot except aniRun falls back to sitting. Elsewhere only the two
  // tap animations do, so a room that plays another one has to follow it up itself.
  if (currentRoom_ == ROOM_OUTDOOR) {
    if (!skeleton->isAnimationLoop(0) && skeleton->isSkeletonAniCompleted(0) && finished != "aniRun")
      skeleton->playAnimation("aniSit", true, 0);
  } else if (finished == "aniHappy" || finished == "aniStand") {
    skeleton->playAnimation("aniSit", true, 0);
  }
}

engine::Scene* createHomeScene(int room) {
  return isRoomType(room) ? LookScene::scene(static_cast<ROOM_TYPE>(room)) : nullptr;
}
