/*
 * Lets the player take a toy from a scrolling bar, by a tap or by pulling it out, and keeps at
 * most one toy in play. An icon's tag is its index in kToys, which yields both its pictures and
 * the layer that plays it. A press saves the icon and bar positions, a pull past kPullOutDistance
 * pauses scrolling and shows a drag sprite, and the release or tap ends in activeToy. The paused
 * scroll doubles as the mark that a toy has been pulled out. LivingRoomBg draws the backdrop from
 * the same layout file.
 */
#include "game/home/rooms/LivingRoom.h"

#include <optional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXScrollItem.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/toys/ToyAudioLayer.h"
#include "game/home/toys/ToyBallLayer.h"
#include "game/home/toys/ToyCarLayer.h"
#include "game/home/toys/ToyClubLayer.h"
#include "game/home/toys/ToyGuitarLayer.h"
#include "game/home/toys/ToyMusicboxLayer.h"
#include "game/home/toys/ToyPaperplaneLayer.h"
#include "game/home/toys/ToyShockBoxLayer.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kLayoutFile = "game/json/livingRoom.json";
constexpr int kBarZOrder = 10000, kDragZOrder = 10000;
constexpr int kBarTouchPriority = -100, kIconTouchPriority = -90;
constexpr int kPlayToyVoiceTag = 201;
constexpr float kBarHeight = 200, kBarY = 100, kIconGap = 50, kIconLift = -40;
constexpr float kPlayToyVoiceDelay = 3, kBarBackSeconds = 0.1f;
constexpr long kTapGuardMillis = 300;
constexpr int kPaperplane = 8;

// The toy kinds by icon tag: the pictures' stem and the layer that plays the toy.
struct ToyKind {
  const char* stem;
  ToyBaseLayer* (*create)(LivingRoom*, QXSprite*);
};
// Wraps each toy's own create in one common signature, so that different classes fit the same
// function pointer in the table.
template <typename Toy>
ToyBaseLayer* make(LivingRoom* room, QXSprite* sprite) { return Toy::create(room, sprite); }
// The order is the tag order: inserting or moving a row changes which toy a tag means. kPaperplane
// must stay the index of the paperplane row, 8. Rows 3 and 4 share a layer but have their own
// pictures.
constexpr ToyKind kToys[LivingRoom::kToyCount] = {
    {"ball", make<ToyBallLayer>},         {"audio", make<ToyAudioLayer>},       {"toycar", make<ToyCarLayer>},
    {"frisbee", make<ToyClubLayer>},      {"club", make<ToyClubLayer>},         {"shockbox", make<ToyShockBoxLayer>},
    {"guitar", make<ToyGuitarLayer>},     {"musicbox", make<ToyMusicboxLayer>}, {"paperplane", make<ToyPaperplaneLayer>},
};
const ToyKind* toyKind(int tag) { return tag >= 0 && tag < LivingRoom::kToyCount ? &kToys[tag] : nullptr; }

QXSprite* asIcon(engine::Node* node) { return dynamic_cast<QXSprite*>(node); }
}  // namespace

// While true, neither a tap nor a pull starts another toy. Being static it outlives the room, so
// both the destructor and initWithPetModel reset it; a throw cut short by leaving would otherwise
// block the next room's bar.
bool LivingRoom::s_throwing = false;

// --- background

LivingRoomBg* LivingRoomBg::create() { return engine::createAutoreleased<LivingRoomBg>(); }

bool LivingRoomBg::init() {
  if (!initLookBgBase(ROOM_LIVING)) return false;
  QXLayerJson* layout = QXLayerJson::create(kLayoutFile);
  if (!layout) return false;
  addChild(layout);
  if (engine::Node* spot = layout->getSubNodeByKey("model")) spot->setVisible(false);
  engine::Node* fire = layout->getSubNodeByKey("fire");
  // The fire is optional: without its node or skeleton the room still loads, whereas a missing
  // layout fails init.
  QXSkeletonAnimation* flames = fire ? QXSkeletonAnimation::createWithFile("game/skeleton/piantou/Rorer/fire.json",
                                                                           "game/skeleton/piantou/Rorer/fire.atlas", 1)
                                     : nullptr;
  if (flames) {
    layout->replaceSubNode("fire", flames, true);
    // Scales relative to what the skeleton has after the replacement, so a scale of 0.5 becomes
    // 0.4.
    flames->setScale(flames->getScale() * 0.8f);
    flames->playAnimation("aniFire", true, 0);
  }
  return true;
}

// --- building

LivingRoom* LivingRoom::create(PetModel* model) {
  return engine::createAutoreleasedWith<LivingRoom>(&LivingRoom::initWithPetModel, model);
}

LivingRoom::~LivingRoom() { s_throwing = false; }

bool LivingRoom::initWithPetModel(PetModel* model) {
  if (!initLookBase(ROOM_LIVING, model)) return false;
  initBgLayerJson();
  if (!layout_) return false;
  // Needs layout_, from which it removes the "layer" node, so it runs after the layout has loaded
  // and been checked.
  initToyBar();
  s_throwing = false;
  return true;
}

// The room's own copy of the layout keeps only the puppy's spot; the backdrop draws the rest.
void LivingRoom::initBgLayerJson() {
  layout_ = QXLayerJson::create(kLayoutFile);
  if (!layout_) return;
  for (const char* key : {"background", "background2", "fire"}) layout_->removeSubNode(key, true);
  if (engine::Node* spot = layout_->getSubNodeByKey("model")) spot->setVisible(false);
  addChild(layout_);
}

QXScrollItem* LivingRoom::createScrollItem(const std::string& file, int tag) {
  QXSprite* icon = QXSprite::create(file);
  if (!icon) return nullptr;  // the sprite has said which picture is missing
  icon->setTag(tag);
  if (const ToyKind* kind = toyKind(tag)) icon->setName(std::string(kind->stem) + "icon");
  const engine::Size size = icon->getContentSize();
  // An icon of 150 by 120 sits at (75, 20) in an item 200 wide, so the whole gap of 50 falls to
  // its right.
  icon->setPosition({size.width / 2, size.height / 2 + kIconLift});
  return QXScrollItem::create(icon, size.width + kIconGap, size.height);
}

void LivingRoom::initToyBar() {
  std::vector<QXScrollItem*> items;
  for (int tag = 0; tag < kToyCount; ++tag)
    if (QXScrollItem* item = createScrollItem("game/livingroom/" + std::string(kToys[tag].stem) + "icon.png", tag))
      items.push_back(item);
  bar_ = QXHScrollLayer::create();
  if (!bar_) return;
  bar_->setPaging(false);
  bar_->setNewTouchPriority(kBarTouchPriority);
  // The icons lie inside the bar and need the same touches, so the bar must not keep them to
  // itself.
  bar_->swallowsTouches = false;
  // The strip spans the part of the room the screen shows (the house stores its visible left edge).
  const float left = GameManager::sharedGameManager()->homeOrigin.x;
  // The left margin is taken off both sides: with left at 100, the strip starts at 100 and is 200
  // narrower than the room.
  bar_->initWithItems(items, {left, 0, kRoomWidth - 2 * left, kBarHeight}, std::nullopt, false,
                      static_cast<engine::Ref*>(this), nullptr, 180, engine::Color3B::white(), true, true, true, 0);
  bar_->setFirstPageLoaded(true);
  bar_->setPosition(bar_->getMaxPosition(), 0);
  addChild(bar_, kBarZOrder);
  bar_->setPositionY(kBarY);
  layout_->removeSubNode("layer", true);

  for (QXScrollItem* item : items) {
    auto* icon = static_cast<QXSprite*>(item->getContentQXBase());
    icon->moveAble = true;
    icon->setNewTouchPriority(kIconTouchPriority);
    icon->setOnTouchAble(this, &LivingRoom::onItemTouchAble);
    icon->setOnMoving(this, &LivingRoom::onItemMoving);
    icon->setOnWillMoveTo(this, &LivingRoom::onItemWillMoveTo);
    icon->setOnTouchEnded(this, &LivingRoom::onItemTouchEnd);
    icon->setOnClick(this, &LivingRoom::onItemClick);
    // Gives restoreActiveToy a valid place to return the icon to, even before its first press.
    icon->saveCurrentPosition();
  }
}

// --- the activity

void LivingRoom::_onStartPlayGame(PositionType position) {
  initModelPositonStartPlayGame(position);
  QXUtils::playEffect("P006_1");
  engine::Action* later = runAction(engine::Sequence::create(engine::DelayTime::create(kPlayToyVoiceDelay),
                                                             engine::CallFunc::create([] { playPlayToyEffect(); })));
  // The tag lets a press on an icon or the end of the visit cancel the spoken reminder.
  later->setTag(kPlayToyVoiceTag);
  if (bar_) bar_->setClipEnabled(false);
  getModel()->setOnSkeletonCompleted(this, &LivingRoom::onModelSkeletonCompleted);
}

void LivingRoom::_onEndedPlayGame() {
  stopActionByTag(kPlayToyVoiceTag);  // the prompt belongs to this visit
  restoreActiveToy();
  if (bar_) bar_->setClipEnabled(true);
  // Undoes the hook set in _onStartPlayGame, so the puppy's animations no longer call into this
  // room after the visit.
  getModel()->skeletonCompletedTarget = nullptr;
  getModel()->skeletonCompletedCallback = nullptr;
  getModel()->loadModelSaveDress();
}

void LivingRoom::onModelSkeletonCompleted(engine::Node* model, int track) {
  QXSkeletonAnimation* dog = getModel()->getSkeleton();
  // Reads track 0 whatever track is reported. Without a skeleton the name is empty, so the branch
  // that uses `dog` cannot be reached and the event goes on to the scene.
  const std::string finished = dog ? dog->getAnimationName(0) : "";
  if (finished == "aniHappy" || finished == "aniStand" || finished == "aniJump")
    dog->playAnimation("aniSit", true, 0);
  else if (getLookScene())
    getLookScene()->onSkeletonCompleted(model, track);
}

// Tag 2 gives "game/livingroom/toycar.png", the toy's own picture, while the bar shows
// toycaricon.png. A tag outside the table gives an empty name.
std::string LivingRoom::mappingFileName(int tag) {
  const ToyKind* kind = toyKind(tag);
  return kind ? "game/livingroom/" + std::string(kind->stem) + ".png" : "";
}

void LivingRoom::playDogHappyEffect() {
  if (QXUtils::randomInt(2) != 0) QXUtils::playEffect("P006_3");
}

void LivingRoom::playPlayToyEffect() { QXUtils::playEffect("P006_4"); }

// --- choosing a toy

void LivingRoom::onItemTouchAble(engine::Node* node, engine::Touch*) {
  // Saved at the press, before a drag can scroll the bar, so barBackToSavedPosition can undo any
  // scrolling that came before the pull.
  if (bar_) savedBarPosition_ = bar_->getPosition();
  if (QXSprite* icon = asIcon(node)) icon->saveCurrentPosition();
  stopActionByTag(kPlayToyVoiceTag);
}

void LivingRoom::onItemMoving(engine::Node*, QXMoveEvent*) {}

void LivingRoom::onItemClick(engine::Node* node, engine::Touch*) {
  QXSprite* icon = asIcon(node);
  if (icon && !s_throwing && QXUtils::canClick(kTapGuardMillis)) activeToy(icon);
}

bool LivingRoom::onItemWillMoveTo(engine::Node* node, QXMoveEvent* event) {
  QXSprite* icon = asIcon(node);
  if (!icon || !bar_ || !event) return false;
  // A paused scroll means the toy is already out, so further moves only carry the drag sprite
  // along. Falling back under the distance does not put it back here; onItemTouchEnd decides that.
  if (bar_->isScrollPaused()) {
    if (dragSprite_) dragSprite_->setPosition(convertTouchToNodeSpace(event->touch));
  } else if (event->touchOffset.y > scaled(kPullOutDistance)) {
    bar_->pauseScroll();
    icon->setVisible(false);
    dragSprite_ = QXSprite::create(mappingFileName(icon->getTag()));
    if (dragSprite_) {
      dragSprite_->setPosition(convertTouchToNodeSpace(event->touch));
      addChild(dragSprite_, kDragZOrder);
    }
    QXUtils::playEffect("sfx_general_11");
  }
  return false;  // the icon itself stays in the bar
}

void LivingRoom::onItemTouchEnd(engine::Node* node, QXMoveEvent* event) {
  QXSprite* icon = asIcon(node);
  if (!icon || !bar_) return;
  const bool paused = bar_->isScrollPaused();
  // The distance is tested again at the release. With a limit of 60, pulling to 80 takes the toy
  // out, but sliding back to 40 before letting go returns it to the bar.
  const bool pulledOut = paused && event && event->touchOffset.y > scaled(kPullOutDistance);
  if (pulledOut && !s_throwing) {
    barBackToSavedPosition();
    activeToy(icon);
  } else {
    // Also reached when a throw is in progress: the icon goes back to its place, and only a
    // pulled-out one has to be shown again and the bar released.
    icon->setPosition(icon->getSavedPosition());
    if (paused) {
      icon->setVisible(true);
      barBackToSavedPosition();
    }
  }
  // Must stay last, because activeToy reads the drag sprite's position as the plane's starting
  // point.
  removeDragSprite();
}

void LivingRoom::barBackToSavedPosition() {
  bar_->runAction(engine::MoveTo::create(kBarBackSeconds, savedBarPosition_));
  bar_->resumeScroll();
}

void LivingRoom::removeDragSprite() {
  if (dragSprite_) dragSprite_->removeFromParentAndCleanup(true);
  dragSprite_ = nullptr;
}

void LivingRoom::activeToy(QXSprite* icon) {
  // Puts the previous toy away first, so that only one is in play. If the same icon is chosen
  // again, it is shown here and hidden once more below.
  restoreActiveToy();
  const ToyKind* kind = toyKind(icon->getTag());
  QXSprite* sprite = kind ? QXSprite::create(mappingFileName(icon->getTag())) : nullptr;
  if (!sprite) return;  // the sprite has said which picture is missing; the icon stays
  sprite->setTag(icon->getTag());
  sprite->setName("toy");
  Vec2 start{getContentSize().width / 2, getContentSize().height / 2};
  // The plane takes off from where the child let it go.
  if (icon->getTag() == kPaperplane) {
    // A pulled plane starts at the drag sprite and a tapped one at its icon. The two have
    // different parents, hence the way through world space.
    engine::Node* from = dragSprite_ ? static_cast<engine::Node*>(dragSprite_) : icon;
    if (from->getParent()) start = convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition()));
  }
  sprite->setPosition(start);
  ToyBaseLayer* toy = kind->create(this, sprite);
  if (!toy) {
    QZ_LOGW(kTag, "%s: %s %d", "LivingRoom::activeToy", "the toy cannot be played", icon->getTag());
    return;
  }
  addChild(toy);
  // Recorded only once the toy exists, and the icon is hidden only then, so a toy that fails to
  // start leaves no active state behind.
  activeToyLayer_ = toy;
  activeIcon_ = icon;
  icon->setVisible(false);
  QXUtils::playEffect("sfx_general_11");
}

void LivingRoom::restoreActiveToy() {
  if (activeIcon_) {
    activeIcon_->setVisible(true);
    activeIcon_->setPosition(activeIcon_->getSavedPosition());
  }
  if (activeToyLayer_) activeToyLayer_->removeFromParentAndCleanup(true);
  // Clearing both pointers makes a second call do nothing, which matters because activeToy and the
  // end of the visit both call this whether or not a toy is out.
  activeIcon_ = nullptr;
  activeToyLayer_ = nullptr;
}
