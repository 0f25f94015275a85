/*
 * Fills a scroll bar with dress items and turns taps and drags on them into clothes on the puppy.
 * A tap reaches onItemClick, which makes a full-size sprite and hands it to the model. A long
 * enough pull upward pauses the bar, leaves a copy in the item's place and swaps the item's
 * callbacks, so that the hidden original steers a separate piece until release. wearDress then
 * lets that piece fall or flies it to the puppy, where it goes through onItemClick as a tap does.
 * The dress kind travels in the nodes' user data, the dragged piece in the item's user object.
 */
#include "game/home/rooms/LookBedRoom.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXScrollItem.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kLayoutFile = "game/json/bedroom.json";
constexpr int kLayoutZOrder = 10, kPieceZOrder = 500;
constexpr int kLayoutTouchPriority = -100, kItemTouchPriority = -80;
constexpr float kItemPadding = 73;  // room around each icon in the bar
constexpr float kBarHeight = 200;
constexpr long kDressClickMillis = 100;
constexpr float kVoiceSeconds = 2;
constexpr float kPressedScale = 1.05f;
constexpr float kFlySeconds = 0.3f, kFallSeconds = 0.5f, kFallEaseRate = 2, kFallToY = -400;
constexpr float kPieceLingerSeconds = 1, kBarSpringSeconds = 0.5f;

// What each kind of dress is put on with, where on the puppy it goes and how it sounds.
struct Dress {
  int kind;
  const char* point;  // the puppy layout's sprite marking where the dress sits
  void (PetModel::*wear)(QXSprite*);
  const char* sound;
};
constexpr Dress kDresses[] = {
    {LookBedRoom::kHat, "hat", &PetModel::wearHat, "sfx_bedroom_2"},
    {LookBedRoom::kGlasses, "glass", &PetModel::wearGlass, "sfx_bedroom_2"},
    {LookBedRoom::kNecklace, "neck", &PetModel::wearNecklace, "sfx_bedroom_1"},
};

// Null for a kind that is not in the table: onItemClick then puts nothing on, and wearDress lets
// the piece fall.
const Dress* dressOfKind(int kind) {
  for (const Dress& dress : kDresses)
    if (dress.kind == kind) return &dress;
  return nullptr;
}

// The kind rides in the item's user data: the layout's tag becomes the item's index in the bar.
void setDressKind(QXBase* node, int kind) { node->setUserData2(reinterpret_cast<void*>(static_cast<intptr_t>(kind))); }
int dressKindOf(QXBase* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData2())); }

// The picture an item puts on: its icon's file name without any "icon_".
std::string fullSizePicture(const std::string& icon) {
  std::string file = icon;
  // Searches again after each cut, so every "icon_" in the path goes: "icon_a.png" becomes
  // "a.png". A name without it comes back unchanged, which lets onItemClick take a full-size piece
  // as well as a bar icon.
  for (size_t at = file.find("icon_"); at != std::string::npos; at = file.find("icon_")) file.erase(at, 5);
  return file;
}

const char* kVoices[] = {"P008_1", "P008_3", "P008_4"};
}  // namespace

// --- background

LookBedRoomBg* LookBedRoomBg::create() { return engine::createAutoreleased<LookBedRoomBg>(); }

bool LookBedRoomBg::init() {
  if (!initLookBgBase(ROOM_BEDROOM)) return false;
  addRoomPicture("game/background/bedroom.png");
  return true;
}

// --- building

LookBedRoom* LookBedRoom::create(PetModel* model) { return engine::createAutoreleased<LookBedRoom>(model); }

// Defined here, where the full QXHScrollLayer type is known; the header only declares it, and bar_
// has to release one.
LookBedRoom::~LookBedRoom() = default;

bool LookBedRoom::init(PetModel* model) {
  if (!initLookBase(ROOM_BEDROOM, model)) return false;
  if (!initToolLayout(kLayoutFile, kLayoutTouchPriority, kLayoutZOrder)) return false;
  for (const char* key : {"bg", "model"})
    if (engine::Node* node = layout_->getSubNodeByKey(key)) node->setVisible(false);
  initScrollbox();
  return true;
}

// Moves the item sprites out of the layout and into the slots of a new scroll bar. Without
// "scrollBg" the room still opens, only with bar_ null, which is why the touch handlers test it.
void LookBedRoom::initScrollbox() {
  engine::Node* scrollBg = layout_->getSubNodeByKey("scrollBg");
  if (!scrollBg) {
    QZ_LOGW(kTag, "%s: %s", "initScrollbox", "the bedroom layout has no \"scrollBg\"");
    return;
  }
  std::vector<QXScrollItem*> items;
  for (int n = 1; n <= kItemCount; ++n) {
    const std::string key = QXUtils::stringAddInt("", n, 3);
    // The reference keeps the sprite alive between leaving the layout and entering its slot.
    engine::RefPtr<QXSprite> item(layout_->getSubSpriteByKey(key));
    if (!item) continue;
    setDressKind(item, item->getTag());
    layout_->removeSubNode(key, false);
    if (QXScrollItem* slot = QXScrollItem::create(item, item->getContentSize().width + kItemPadding,
                                                  item->getContentSize().height))
      items.push_back(slot);
  }
  int barZOrder = 0;
  // This layout node only lends the bar its z-order, and is removed once that has been read.
  if (engine::Node* layer = layout_->getSubNodeByKey("layer")) {
    barZOrder = layer->getZOrder();
    layout_->removeSubNode("layer", true);
  }

  bar_ = QXHScrollLayer::create();
  if (!bar_) return;
  bar_->setPaging(false);
  bar_->setNewTouchPriority(kItemTouchPriority);
  // The bar spans the part of the room the screen shows (the house stores its visible left edge).
  const float left = GameManager::sharedGameManager()->homeOrigin.x;
  // The same margin is left out on both sides: with left at 100 the bar starts at x 100 and is
  // kRoomWidth - 200 wide.
  bar_->initWithItems(items, {left, 0, kRoomWidth - 2 * left, kBarHeight}, std::nullopt, false,
                      static_cast<engine::Ref*>(this), nullptr, 255, engine::Color3B::white(), true, true, true, 0);
  scrollBg->addChild(bar_, barZOrder);
  bar_->setPosition(bar_->getMaxPosition(), 0);
  bar_->setFirstPageLoaded(true);

  // Done once the bar is built, so the saved values are the resting ones. onItemTouchEnded goes
  // back to the saved scale, and creatNewSpriteOnScrollSide places its copy by all three.
  for (QXScrollItem* slot : items) {
    auto* item = static_cast<QXSprite*>(slot->getContentQXBase());
    setupItem(item);
    item->saveCurrentPosition();
    item->saveCurrentZOrder();
    item->saveCurrentScale();
  }
}

// The switches and callbacks every item in the bar has, the first ones and their copies alike.
void LookBedRoom::setupItem(QXSprite* item) {
  item->noClickMoveEffect();
  item->moveAble = true;
  item->clickAble = true;
  item->moveAbleX = true;
  item->moveAbleY = true;
  item->setNewTouchPriority(kItemTouchPriority);
  item->setOnWillMoveTo(this, &LookBedRoom::onItemWillMoveTo);
  item->setOnTouchAble(this, &LookBedRoom::onItemTouchAble);
  item->setOnTouchEnded(this, &LookBedRoom::onItemTouchEnded);
  item->setOnClick(this, &LookBedRoom::onItemClick);
}

// --- the activity

void LookBedRoom::_onStartPlayGame(PositionType position) {
  initModelPositonStartPlayGame(position);
  QXUtils::playEffect("P008_2");
  PetModel* model = getModel();
  // The puppy's own reactions (sitting down again after a tap) come from the house.
  if (LookScene* scene = getLookScene()) model->setOnSkeletonCompleted(scene, &LookScene::onSkeletonCompleted);
  model->loadModelSaveDress();
}

// Both fields are cleared together, so that animations ending after the room is left no longer
// call the scene through this room's registration.
void LookBedRoom::_onEndedPlayGame() {
  getModel()->skeletonCompletedTarget = nullptr;
  getModel()->skeletonCompletedCallback = nullptr;
}

void LookBedRoom::_onStartScreenShot() { setScrollBgVisible(false); }

void LookBedRoom::_onEndedScreenShot() { setScrollBgVisible(true); }

void LookBedRoom::setScrollBgVisible(bool visible) {
  if (engine::Node* scrollBg = layout_->getSubNodeByKey("scrollBg")) scrollBg->setVisible(visible);
}

// --- items in the bar

void LookBedRoom::onItemTouchAble(engine::Node* node, engine::Touch* touch) {
  // Remembered for the whole drag: onItemWillMoveTo lets an item out only if its touch started
  // inside the bar. The touch is converted to the space of the bar's parent before the test.
  touchBeganInBar_ = bar_ && bar_->getParent() &&
                     bar_->getTouchRect().containsPoint(bar_->getParent()->convertTouchToNodeSpace(touch));
  // Stops a shrink still running from the last release, which would otherwise pull against this
  // scaling up.
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(0.1f, kPressedScale));
}

// Ends a touch that did not pull the item out. After a pull, onItemHideTouchEnded has taken this
// callback's place.
void LookBedRoom::onItemTouchEnded(engine::Node* node, QXMoveEvent*) {
  auto* item = dynamic_cast<QXSprite*>(node);
  if (!item) return;
  if (bar_ && bar_->isScrollPaused()) bar_->resumeScroll();
  item->runAction(engine::ScaleTo::create(0.2f, item->getSavedScale()));
}

// Serves both a tapped bar item and a piece that has flown onto the puppy, so it relies only on
// the node's kind and file name. The touch is null in the second case and must stay unused.
void LookBedRoom::onItemClick(engine::Node* node, engine::Touch*) {
  auto* item = dynamic_cast<QXSprite*>(node);
  if (!item || !QXUtils::canClick(kDressClickMillis)) return;
  QXUtils::playEffect("sfx_general_01");
  playDressEffect();
  const Dress* dress = dressOfKind(dressKindOf(item));
  if (!dress) return;
  PetModel* model = getModel();
  // The model gets a new sprite; the tapped icon stays in the bar and a flown piece stays with the
  // layout.
  engine::RefPtr<QXSprite> piece(QXSprite::create(fullSizePicture(item->getSpriteFileName())));
  if (!piece) return;  // the sprite has said which picture is missing
  (model->*dress->wear)(piece);
  QXUtils::playEffect(dress->sound);
  // Asks the model what it wears after the call, so the activity is logged only if this picture
  // really ended up in its slot, and once per room object.
  if (!dressedAnnounced_ && model->getSlotPath(dress->point) == piece->getSpriteFileName()) {
    dressedAnnounced_ = true;
    ActivityLog::finished("LookBedRoom");
  }
}

void LookBedRoom::playDressEffect() {
  if (voicePlaying_) return;
  // The 3 has to match the number of entries in kVoices. The flag set below keeps further voices
  // out for two seconds, however fast the child taps.
  QXUtils::playEffect(kVoices[QXUtils::randomInt(3)]);
  voicePlaying_ = true;
  runAction(engine::Sequence::create(engine::DelayTime::create(kVoiceSeconds),
                                     engine::CallFunc::create([this] { voicePlaying_ = false; })));
}

// Decides on each move whether the item may follow the finger. Until it has been pulled up by more
// than the scaled distance the bar keeps scrolling and the answer is false; crossing that line
// pauses the bar, which also keeps this block from running twice in one drag.
bool LookBedRoom::onItemWillMoveTo(engine::Node* node, QXMoveEvent* event) {
  auto* item = dynamic_cast<QXSprite*>(node);
  if (!item || !bar_) return false;
  if (touchBeganInBar_ && event->touchOffset.y > scaled(kPullOutDistance) && !bar_->isScrollPaused()) {
    QXUtils::playEffect("sfx_general_01");
    bar_->pauseScroll();
    // The copy is made first, while the item is still visible and has its bar callbacks; the next
    // call changes both.
    creatNewSpriteOnScrollSide(item);
    creatSpriteIntoWholeLayer(item, event->touch);
  }
  return bar_->isScrollPaused();
}

// A copy takes the pulled item's place in the bar, so the bar never runs out.
void LookBedRoom::creatNewSpriteOnScrollSide(QXSprite* item) {
  engine::RefPtr<QXSprite> copy(dynamic_cast<QXSprite*>(item->clone(false, false)));
  if (!copy || !item->getParent()) return;
  copy->setName(item->getName());
  setupItem(copy);
  setDressKind(copy, dressKindOf(item));
  copy->setPosition(item->getSavedPosition());
  // The resting scale is set just long enough to be saved, then the current one takes over. An
  // item resting at 1 and pressed to 1.05 gives a copy that saves 1, appears at 1.05 and shrinks
  // to 1, so the swap does not show.
  copy->setScale(item->getSavedScale());
  copy->saveCurrentPosition();
  copy->saveCurrentScale();
  copy->setScale(item->getScale());
  item->getParent()->addChild(copy, item->getSavedZOrder());
  // Saved only now, because addChild is what gives the copy its z-order.
  copy->saveCurrentZOrder();
  copy->runAction(engine::ScaleTo::create(0.2f, copy->getSavedScale()));
}

// The full-size piece under the finger; the pulled item, hidden, keeps the touch and steers it.
void LookBedRoom::creatSpriteIntoWholeLayer(QXSprite* item, engine::Touch* touch) {
  item->setVisible(false);
  item->setOnMoving(this, &LookBedRoom::onItemHideMoving);
  item->setOnWillMoveTo(this, &LookBedRoom::onItemHideWillMoveTo);
  item->setOnTouchEnded(this, &LookBedRoom::onItemHideTouchEnded);
  engine::RefPtr<QXSprite> piece(QXSprite::create(fullSizePicture(item->getSpriteFileName())));
  if (!piece) return;  // the sprite has said which picture is missing; the drop finds none
  // The piece takes no taps of its own; onDressIntoModel calls onItemClick for it directly.
  piece->clickAble = false;
  setDressKind(piece, dressKindOf(item));
  piece->setPosition(layout_->convertTouchToNodeSpace(touch));
  layout_->addChild(piece, kPieceZOrder);
  // This is the link that onItemHideMoving and wearDress follow. If the picture failed to load it
  // is not set, and both do nothing.
  item->setUserObject(piece);
}

// --- the piece under the finger

void LookBedRoom::onItemHideMoving(engine::Node* node, QXMoveEvent* event) {
  if (engine::Node* piece = dynamic_cast<engine::Node*>(node->getUserObject()))
    piece->setPosition(layout_->convertTouchToNodeSpace(event->touch));
}

bool LookBedRoom::onItemHideWillMoveTo(engine::Node*, QXMoveEvent*) { return true; }

// Settles the bar first, then the piece. The item is removed last, because wearDress still has to
// read the piece from it.
void LookBedRoom::onItemHideTouchEnded(engine::Node* node, QXMoveEvent*) {
  auto* item = dynamic_cast<QXSprite*>(node);
  if (!item) return;
  item->moveAble = false;
  if (bar_ && bar_->isScrollPaused()) {
    resetScrollPosition();
    bar_->resumeScroll();
  }
  wearDress(item);
  item->removeFromParentAndCleanup(true);  // its copy stays in the bar
}

void LookBedRoom::resetScrollPosition() {
  if (!bar_) return;
  const float x = bar_->getPositionX();
  const float low = bar_->getMinPosition(), high = bar_->getMaxPosition();
  // Springs back only from outside the range. With low at -600 and high at 0, an x of 40 returns
  // to 0, -650 returns to -600, and -300 stays.
  if (x < low || x > high)
    bar_->runAction(engine::MoveTo::create(kBarSpringSeconds, {x < low ? low : high, bar_->getPositionY()}));
}

void LookBedRoom::wearDress(QXSprite* item) {
  engine::RefPtr<QXSprite> piece(dynamic_cast<QXSprite*>(item->getUserObject()));
  item->setUserObject(nullptr);
  if (!piece || !piece->getParent()) return;
  engine::Node* parent = piece->getParent();
  PetModel* model = getModel();
  QXSprite* body = model->getModelSprite();
  const Dress* dress = dressOfKind(dressKindOf(piece));
  const Vec2 world = parent->convertToWorldSpace(piece->getPosition());
  // Only the piece's position point counts, not its outline: it is taken to world space and then
  // into the body's own space, where the untransformed rectangle applies.
  if (dress && body && body->getContentRectNotTransform().containsPoint(body->convertToNodeSpace(world))) {
    Vec2 target = parent->convertToNodeSpace(model->getDressMoldePointWorld(dress->point));
    QXSprite* flying = piece;
    // The action runs on the piece itself, so the plain pointer in the callback refers to a node
    // that is still there.
    piece->runAction(engine::Sequence::create(engine::MoveTo::create(kFlySeconds, target),
                                              engine::CallFunc::create([this, flying] { onDressIntoModel(flying); })));
    return;
  }
  // Falls straight down, x unchanged, gathering speed, and leaves the layout at the end.
  piece->runAction(engine::Sequence::create(
      engine::EaseIn::create(engine::MoveTo::create(kFallSeconds, {piece->getPositionX(), kFallToY}), kFallEaseRate),
      engine::RemoveSelf::create()));
}

// Even if onItemClick turns the call down, the flown piece is hidden and, a second later, removed.
void LookBedRoom::onDressIntoModel(QXSprite* piece) {
  onItemClick(piece, nullptr);
  piece->setVisible(false);
  piece->runAction(engine::Sequence::create(engine::DelayTime::create(kPieceLingerSeconds), engine::RemoveSelf::create()));
}
