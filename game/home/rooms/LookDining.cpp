/*
 * Builds the food bar and decides which food is out of it, leaving the feeding itself to the food
 * objects. Each icon layer is paired with one LookFoodBase through its user data. A tap has the
 * food fly to the plate, while a pull upward brings out its own layer, which follows the finger
 * until release. foods_ owns the objects; plateFood_ and handledFood_ only point into it, and
 * noFoodOut_ tells which of the two is in use. busy_ holds back new choices while an unfinished
 * food pops back into the bar.
 */
#include "game/home/rooms/LookDining.h"

#include <optional>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/foods/LookFoods.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kLayoutFile = "game/json/LookDining.json";
constexpr int kLayoutZOrder = 10, kBarBackgroundZOrder = 200;
constexpr int kBarTouchPriority = -100, kItemTouchPriority = -90;
constexpr float kIconScale = 0.6f, kIconLift = 20, kItemGap = 50, kBarHeight = 200;
constexpr float kPullOutDistance = 50;  // layout points up from where the finger went down on the bar
constexpr long kHoldGuardMillis = 500, kTapMillis = 200;
// How long busy_ stays set after putBack returns an unfinished food.
constexpr float kPopSeconds = 0.3f;

// Foods of these types stop following the finger once their layer overlaps the mouth.
bool isDrink(int type) { return type == 4 || type == 8; }
}  // namespace

// --- background

LookDiningBg* LookDiningBg::create() { return engine::createAutoreleased<LookDiningBg>(); }

bool LookDiningBg::init() {
  if (!initLookBgBase(ROOM_DINING)) return false;
  addRoomPicture("game/background/dining/bg01.png");
  return true;
}

// --- building

LookDining* LookDining::create(PetModel* model) { return engine::createAutoreleased<LookDining>(model); }

LookDining::~LookDining() = default;

bool LookDining::init(PetModel* model) {
  if (!initLookBase(ROOM_DINING, model)) return false;
  layout_ = QXLayerJson::create(kLayoutFile);
  if (!layout_) return false;
  addChild(layout_, kLayoutZOrder);
  initFoodScroll();
  model->saveCurrentPosition();
  model->saveCurrentScale();
  model->setOnSkeletonCompleted(this, &LookDining::onSkeletonComplete);
  return true;
}

// A type whose picture fails to load is skipped, so a position in the result does not give the
// type; the tag does.
std::vector<QXSprite*> LookDining::getFoodArray(int count) const {
  std::vector<QXSprite*> icons;
  for (int type = 1; type <= count; ++type) {
    QXSprite* icon = QXSprite::create(QXUtils::stringAddInt("game/dining/food", type, 1) + ".png");
    if (!icon) continue;
    icon->setTag(type);
    icon->setScale(kIconScale);
    engine::Size size = icon->getContentScaleSize();
    // A size of 120 by 60 puts the icon at (60, 50): half the width, and half the height plus the
    // lift of 20.
    icon->setPosition({size.width / 2, size.height / 2 + kIconLift});
    icons.push_back(icon);
  }
  return icons;
}

// The icons of types 3 and 7 are made of several parts; the extra ones get the same scale as the
// icon, so they fit together.
void LookDining::addComposeFood(QXLayer* layer, QXSprite* sprite) const {
  if (sprite->getTag() == 3) LookFoodP003::addUnderPart(layer, sprite, kIconScale);
  if (sprite->getTag() == 7) LookFoodP007::addPieces(layer, sprite, kIconScale);
}

// Wraps each icon in a layer, each layer in a slot, and gives the slots to the bar. If the layout
// lacks either node, the room opens without a bar: bar_ stays null and foods_ empty.
void LookDining::initFoodScroll() {
  QXSprite* background = layout_->getSubSpriteByKey("scrollBg");
  engine::Node* place = layout_->getSubNodeByKey("scrollLayer");
  if (!background || !place) {
    QZ_LOGE(kTag, "%s: %s", "LookDining::initFoodScroll", "the layout has no bar.");
    return;
  }
  std::vector<engine::RefPtr<QXScrollItem>> items;
  for (QXSprite* icon : getFoodArray(kFoodCount)) {
    engine::Size size = icon->getContentScaleSize();
    QXLayer* layer = QXLayer::create();
    layer->setName(QXUtils::stringAddInt("food", icon->getTag(), 1));
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setContentSize(size);
    // Carries the food type to addFoodObject; such small whole numbers survive the trip through
    // float exactly.
    layer->setUserTag(static_cast<float>(icon->getTag()));
    // The anchor is in the middle, so a y of half the height puts the lower edge at 0.
    layer->setPosition({0, size.height / 2});
    layer->addChild(icon);
    addComposeFood(layer, icon);
    if (QXScrollItem* item = QXScrollItem::create(layer, size.width + kItemGap, size.height)) items.emplace_back(item);
  }
  bar_ = QXHScrollLayer::create();
  bar_->setNewTouchPriority(kBarTouchPriority);
  bar_->swallowsTouches = false;
  bar_->setPaging(false);
  bar_->setFirstPageLoaded(true);
  bar_->setPosition(place->getPosition());
  // The strip spans what is seen of the room: the screen may be narrower than the room.
  const float hidden = GameManager::sharedGameManager()->homeOrigin.x;
  std::vector<QXScrollItem*> strip(items.begin(), items.end());
  bar_->initWithItems(strip, {hidden, 0, kRoomWidth - 2 * hidden, kBarHeight}, std::nullopt, false,
                      static_cast<engine::Ref*>(this), nullptr, 255, engine::Color3B::white(), false, false, false, 0);
  // Runs after the bar has taken its slots, because addFoodLayerEvent saves the position that
  // onFoodTouchEnded later restores.
  for (QXScrollItem* item : strip) {
    auto* layer = dynamic_cast<QXLayer*>(item->getContentNode());
    addFoodLayerEvent(layer);
    addFoodObject(layer);
  }
  background->addChild(bar_, place->getZOrder());
  background->setZOrder(kBarBackgroundZOrder);
}

void LookDining::addFoodLayerEvent(QXLayer* layer) {
  layer->setNewTouchPriority(kItemTouchPriority);
  layer->swallowsTouches = true;
  layer->saveCurrentPosition();
  layer->setRelativeMove(true);
  layer->setOnTouchAble(this, &LookDining::onFoodTouchAble);
  layer->setOnWillMoveTo(this, &LookDining::onFoodTouchMoving);
  layer->setOnTouchEnded(this, &LookDining::onFoodTouchEnded);
  layer->setOnClick(this, &LookDining::onFoodClick);
}

// An unknown type gives null; its icon then has no food, and the touch handlers pass over it.
LookFoodBase* LookDining::createFoodObject(int type) const {
  switch (type) {
    case 1: return LookFoodP001::create();
    case 2: return LookFoodP002::create();
    case 3: return LookFoodP003::create();
    case 4: return LookFoodP004::create();
    case 5: return LookFoodP005::create();
    case 6: return LookFoodP006::create();
    case 7: return LookFoodP007::create();
    case 8: return LookFoodP008::create();
    default: return nullptr;
  }
}

// Links the two both ways. The layer holds only a plain pointer, so the entry in foods_ is what
// keeps the food alive for foodOf.
void LookDining::addFoodObject(QXLayer* layer) {
  LookFoodBase* food = layer ? createFoodObject(static_cast<int>(layer->getUserTag())) : nullptr;
  if (!food) return;
  food->setLayer(layer);
  layer->setUserData2(food);
  foods_.emplace_back(food);
}

// Searched by type rather than by index, since an icon that failed to load leaves no entry.
LookFoodBase* LookDining::getFood(int type) const {
  for (const auto& food : foods_)
    if (food->getBaseType() == type) return food;
  return nullptr;
}

LookFoodBase* LookDining::foodOf(engine::Node* item) const {
  QXBase* qx = QXBase::convertToQXBase(item);
  return qx ? static_cast<LookFoodBase*>(qx->getUserData2()) : nullptr;
}

// --- starting and ending

void LookDining::_onStartPlayGame(PositionType position) {
  initModelPositonStartPlayGame(position);
  QXUtils::playEffect("P004_1");
  getModel()->loadModelSaveDress();
}

void LookDining::_onEndedPlayGame() {
  getModel()->skeletonCompletedTarget = nullptr;
  getModel()->skeletonCompletedCallback = nullptr;
}

// After eating, refusing or being happy the puppy goes back to sitting, in a loop; other endings
// go on to the house. Without a skeleton the name is empty, so the first branch, which uses dog,
// is not entered.
void LookDining::onSkeletonComplete(engine::Node* model, int track) {
  QXSkeletonAnimation* dog = getModel()->getSkeleton();
  std::string finished = dog ? dog->getAnimationName(0) : "";
  if (finished == "aniEat" || finished == "aniRefuse" || finished == "aniHappy")
    dog->playAnimation("aniSit", true, 0);
  else if (getLookScene())
    getLookScene()->onSkeletonCompleted(model, track);
}

// --- taking a food out of the bar

void LookDining::onFoodTouchAble(engine::Node* node, engine::Touch*) {
  // A second press soon after the last one only scrolls the bar.
  if (QXBase* item = QXBase::convertToQXBase(node)) item->moveAble = QXUtils::canClick(kHoldGuardMillis);
}

// canClick is read the other way round here. onFoodTouchAble called it when the finger went down,
// so a lift after 120 ms is turned down and counts as a tap, while one after 350 ms is accepted
// and ends here.
void LookDining::onFoodClick(engine::Node* node, engine::Touch*) {
  // A tap is a touch that ends within 200 ms of its own start; a long press sends nothing.
  if (QXUtils::canClick(kTapMillis) || busy_) return;
  LookFoodBase* food = foodOf(node);
  if (!food || refuseFinished(food)) return;
  // The plate holds one food, so another one goes back to the bar first. If takeOut then fails,
  // the plate stays empty.
  if (plateFood_ && plateFood_ != food) putBack(plateFood_);
  if (!takeOut(food)) return;
  food->flyToPlate();
  plateFood_ = food;
}

// Always answers false, because the icon does not move: the food's own layer follows the finger
// instead. noFoodOut_ turns false once takeOut succeeds, and from then on each move only steers.
// If busy_ blocks the pull, later moves of the same drag try again.
bool LookDining::onFoodTouchMoving(engine::Node* node, QXMoveEvent* event) {
  LookFoodBase* food = foodOf(node);
  if (!food || !event) return false;
  if (noFoodOut_ && event->touchOffset.y > scaled(kPullOutDistance)) {
    if (bar_) bar_->pauseScroll();
    handledFood_ = food;
    if (refuseFinished(food)) return false;
    // Busy means an earlier pop back is under way; the one this pull starts does not hold it up.
    if (!busy_) {
      if (plateFood_ && plateFood_ != food) putBack(plateFood_);
      if (takeOut(food)) noFoodOut_ = false;
    }
  }
  // Read after takeOut, which is where the layer comes from.
  QXLayer* plate = food->getBaseLayer();
  if (noFoodOut_ || food != handledFood_ || !plate) return false;
  // A drink already at the mouth stays there.
  if (isDrink(food->getBaseType()) && food->overlapsMouth(plate)) return false;
  plate->setPosition(layout_->convertToNodeSpace(event->touch->getLocation()));
  food->onFoodMoving(plate, event);
  return false;  // the icon itself stays in the bar
}

// Leaves at once if the drag only scrolled, was refused or never got a food out. Otherwise the
// food hears of the release and becomes the plate's food, so foodInHand goes on giving the same
// one.
void LookDining::onFoodTouchEnded(engine::Node* node, QXMoveEvent* event) {
  if (QXBase* item = QXBase::convertToQXBase(node)) item->restoreSavedPosition(0);
  if (bar_ && bar_->isScrollPaused()) bar_->resumeScroll();
  if (noFoodOut_ || !handledFood_) return;
  handledFood_->onFoodEnded(handledFood_->getBaseLayer(), event);
  noFoodOut_ = true;
  plateFood_ = handledFood_;
}

// Prepares a food for a new serving. The objects last as long as the room, so the drink count and
// flags of an earlier serving are reset first. The layout and model are set before initFood, and
// the icon is hidden only once there is a layer to show instead.
bool LookDining::takeOut(LookFoodBase* food) {
  food->setJson(layout_);
  food->setModel(getModel());
  food->initDrinkNumber(0);
  food->setDrinkFlg(false);
  food->setFromPlate(false);
  food->initFood();
  QXLayer* plate = food->getBaseLayer();
  if (!plate) return false;  // no picture: the icon stays in the bar
  plate->setVisible(true);
  food->setPopupMenu(getLookScene() ? getLookScene()->getPopupMenu() : nullptr);
  if (food->getLayer()) food->getLayer()->setVisible(false);
  return true;
}

// Applies only while the finished food is still the plate's; after another has been taken out,
// this one may be chosen again. onFoodTouchMoving can ask on every move, so the sound and
// animation start only if the refusal is not already playing.
bool LookDining::refuseFinished(LookFoodBase* food) const {
  if (food != plateFood_ || !food->isFinished()) return false;
  QXSkeletonAnimation* dog = getModel()->getSkeleton();
  if (dog && dog->getAnimationName(0) != "aniRefuse") {
    QXUtils::playEffect("sfx_dog_3");
    dog->playAnimation("aniRefuse", false, 0);
  }
  return true;
}

void LookDining::putBack(LookFoodBase* food) {
  if (QXLayer* item = food->getLayer()) {
    item->stopAllActions();
    // A finished food's icon simply reappears. An unfinished one pops back, and busy_ holds off
    // other choices for 0.3 seconds.
    if (food->isFinished()) {
      item->setVisible(true);
    } else {
      busy_ = true;
      food->popBarItemBack();
      item->runAction(engine::Sequence::create(engine::DelayTime::create(kPopSeconds),
                                               engine::CallFuncN::create(this, &LookDining::setNodeClickState)));
    }
  }
  food->putAway();
  // With no plate food left, refuseFinished no longer turns this one down.
  if (plateFood_ == food) plateFood_ = nullptr;
}

// Flips the flag instead of clearing it, so it has to run exactly once for each time putBack sets
// busy_.
void LookDining::setNodeClickState(engine::Node*) { busy_ = !busy_; }

// --- two fingers

LookFoodBase* LookDining::foodInHand() const { return noFoodOut_ ? plateFood_ : handledFood_; }

void LookDining::addTouchDelegate() {
  LookBase::addTouchDelegate();
  registerStandardDelegate(this);
}

// Every finger that is down counts, whichever of them the event is about.
void LookDining::passToFood(void (LookFoodBase::*handler)(const engine::TouchList&)) const {
  engine::TouchList fingers = engine::Director::getInstance()->getTouchDispatcher()->activeTouches();
  if (fingers.size() >= 2 && foodInHand()) (foodInHand()->*handler)(fingers);
}

void LookDining::onTouchesBegan(const engine::TouchList&) { passToFood(&LookFoodBase::multiTouchesBegan); }
void LookDining::onTouchesMoved(const engine::TouchList&) { passToFood(&LookFoodBase::multiTouchesMoved); }
void LookDining::onTouchesEnded(const engine::TouchList&) { passToFood(&LookFoodBase::multiTouchesEnded); }
void LookDining::onTouchesCancelled(const engine::TouchList&) { passToFood(&LookFoodBase::multiTouchesCancelled); }
