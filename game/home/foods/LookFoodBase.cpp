/*
 * Lets the child drag one food to the puppy's mouth and eats it away bite by bite. `initFood`
 * needs the layout and the bar item set beforehand; it builds a hidden plate layer and, for bitten
 * kinds, copies the picture into an erasing canvas. Moving the layer tests the mouth, schedules a
 * bite and looks for leftovers, while letting go sends the layer back to the plate. The canvas
 * doubles as the sign that there is something to bite: once it is dropped, the base's move and
 * release handlers return early.
 */
#include "game/home/foods/LookFoodBase.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Numbers.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/ActivityLog.h"
#include "game/framework/QXGraphics.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXPen.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookBase.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr int kPlateTouchPriority = -120;
constexpr int kOutZOrder = 300, kOnPlateZOrder = 100, kCanvasZOrder = 10000, kCrumbsZOrder = 1000;
constexpr float kPenSize = 1.5f;
constexpr float kFlySeconds = 0.2f, kChewSeconds = 0.5f, kPopSeconds = 0.3f;
constexpr long kCleanCheckMillis = 300;
constexpr uint32_t kFoodAlpha = 0x0A000000;  // alpha 10 and more: still food
constexpr int kFlyTag = 301;
constexpr const char* kCrumbs = "game/dining/food3.plist";

// A node's position is given in its parent's space, so the conversion goes through the parent;
// without one the position is taken as it is.
Vec2 worldPositionOf(engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Drinks and the stack are not bitten away.
bool isBitten(int type) { return type != 4 && type != 7 && type != 8; }
}  // namespace

LookFoodBase::~LookFoodBase() = default;

// --- preparing

void LookFoodBase::initFood() {
  // Clearing first lets a second call replace the old plate layer instead of leaving two in the
  // layout.
  putAway();
  finished_ = false;
  if (!layout_ || !item_) return;
  const int type = getBaseType();
  engine::RefPtr<QXSprite> sprite = QXSprite::create(QXUtils::stringAddInt("game/dining/food", type, 1) + ".png");
  if (!sprite) return;
  plate_ = QXLayer::create();
  engine::Size size = sprite->getContentSize();
  plate_->setName("plateFood");
  plate_->setContentSize(size);
  plate_->setAnchorPoint({0.5f, 0.5f});
  // With the centre as anchor, positions given to this layer, such as the plate spot, are where
  // the middle of the food goes.
  plate_->ignoreAnchorPointForPosition(false);
  sprite->setPosition({size.width / 2, size.height / 2});
  // `getFoodSprite` finds the picture again by this tag.
  sprite->setTag(type);
  plate_->addChild(sprite);
  plate_->moveAble = true;
  plate_->setNewTouchPriority(kPlateTouchPriority);
  plate_->swallowsTouches = true;
  plate_->noClickMoveEffect();
  plate_->setInvisibleTouchAble(true);
  plate_->setRelativeMove(true);
  plate_->setPosition(layout_->convertToNodeSpace(worldPositionOf(item_)));
  // `getPlateSpot` falls back on this saved position when the layout has no "plate" layer.
  plate_->saveCurrentPosition();
  plate_->setVisible(false);
  layout_->addChild(plate_, kOutZOrder);
  if (isBitten(type)) {
    QXUtils::randomize();
    initCanvas(sprite, QXUtils::stringAddInt("game/dining/bite", 1 + static_cast<int>(QXUtils::randomInt(3)), 1) + ".png");
  }
  installCallbacks();
}

void LookFoodBase::installCallbacks() {
  plate_->setOnTouchAble(this, &LookFoodBase::onFoodAble);
  plate_->setOnMoving(this, &LookFoodBase::onFoodMoving);
  plate_->setOnTouchEnded(this, &LookFoodBase::onFoodEnded);
}

// Turns the picture into an erasable copy. If the mask or the canvas fails, the sprite stays
// visible and can still be dragged, but no bite happens.
void LookFoodBase::initCanvas(QXSprite* sprite, const std::string& maskFile) {
  engine::Size box = sprite->boundingBox().size;
  // The canvas refuses sizes past any picture's; a layout's absurd scale must get that far.
  const int width = engine::saturatedInt(std::ceil(box.width)), height = engine::saturatedInt(std::ceil(box.height));
  canvas_ = QXCanvas::create();
  QXPen* pen = QXPen::create(maskFile);
  if (canvas_) canvas_->setCanvasSize(width, height);
  if (!pen || !canvas_ || !canvas_->getRender()) {
    canvas_.reset();  // the food stays whole: logged by the pen or the canvas
    return;
  }
  canvas_->ignoreAnchorPointForPosition(false);
  canvas_->setAnchorPoint({0.5f, 0.5f});
  canvas_->setPosition(sprite->getPosition());
  canvas_->setTouchDrawOffset({0, 0});
  canvas_->setTouchDrawOutside(true);
  // The finger must not erase anything itself: bites come from `eatFood`, which hands the canvas a
  // touch of its own.
  canvas_->setTouchDrawEnabled(false);
  pen->setPenSize(kPenSize);
  pen->setPenEraserMode(true);
  canvas_->setPen(pen);

  // From now on the canvas shows the food.
  const Vec2 at = sprite->getPosition();
  // The sprite is drawn in the canvas's own coordinates, so it moves to the canvas centre for the
  // drawing and back afterwards. It is then hidden, or the whole picture would show through the
  // bitten holes.
  sprite->setVisible(true);
  sprite->setPosition({static_cast<float>(width) / 2, static_cast<float>(height) / 2});
  canvas_->beginRenderVisit();
  canvas_->getRender()->drawNode(sprite);
  canvas_->endRenderVisit();
  sprite->setPosition(at);
  sprite->setVisible(false);
  plate_->addChild(canvas_, kCanvasZOrder);

  cells_.clear();
  // A 100 × 90 picture gives 7 columns and 6 rows, 42 cells. The last column starts at 96 and has
  // its centre at 104, outside the picture, so the first leftover pass removes those 6.
  for (int y = 0; y < height; y += kCellSize)
    for (int x = 0; x < width; x += kCellSize)
      cells_.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(kCellSize),
                          static_cast<float>(kCellSize));
  pixels_ = canvas_->getCanvasImageNew();
}

// The crumbs hang in the layout and not on the plate layer, so they are stopped separately.
// Stopping the layer's actions also cancels a bite or a flight still pending.
void LookFoodBase::putAway() {
  stopParticles();
  dropCanvas();
  if (!plate_) return;
  plate_->stopAllActions();
  plate_->removeFromParentAndCleanup(true);
  plate_.reset();
}

void LookFoodBase::dropCanvas() {
  cells_.clear();
  pixels_.reset();
  if (canvas_) canvas_->removeFromParentAndCleanup(true);
  canvas_.reset();
}

// --- touches on the plate layer

void LookFoodBase::onFoodAble(engine::Node*, engine::Touch*) {
  if (menu_ && menu_->isOpened()) menu_->closeMenu(true, false);
  // Caught on its way back to the plate: the finger has it now.
  if (plate_) plate_->stopActionByTag(kFlyTag);
}

void LookFoodBase::onFoodMoving(engine::Node*, QXMoveEvent* event) {
  if (drinking_ || !canvas_ || !plate_) return;
  // `flyToPlate` lowers the layer, so a new drag has to raise it again.
  plate_->setZOrder(kOutZOrder);
  eatImpactDetection();
  // A finished food has lost its canvas and its picture, so it must not go on to the bar test.
  if (checkEatFoodFinished()) return;
  backToBarIfOverIt(event);
}

void LookFoodBase::onFoodEnded(engine::Node*, QXMoveEvent*) {
  if (!plate_ || !canvas_) return;
  // Ends the stroke that `eatFood` began on the canvas.
  canvas_->doTouchEnded(nullptr);
  if (finished_) return;
  if (!overlapsMouth(plate_)) missedMouth();
  settleOnPlate();
}

void LookFoodBase::missedMouth() const {
  if (room_ && plate_ && plate_->isVisible()) room_->remindOf({plate_, getMouth()});
}

void LookFoodBase::settleOnPlate() {
  if (plate_ && plate_->isVisible()) flyToPlate();
  stopParticles();
}

void LookFoodBase::flyToPlate() {
  if (!plate_) return;
  plate_->setZOrder(kOnPlateZOrder);
  // Only an earlier flight is stopped; a bite sequence running on the same layer carries on.
  plate_->stopActionByTag(kFlyTag);
  engine::Action* fly = engine::Sequence::create(engine::MoveTo::create(kFlySeconds, getPlateSpot()),
                                                 engine::CallFunc::create(this, &LookFoodBase::onLandedOnPlate));
  fly->setTag(kFlyTag);
  plate_->runAction(fly);
}

void LookFoodBase::onLandedOnPlate() {
  // Set on landing and not on release, so a food on its first way out of the bar is not sent
  // straight back while the finger is still over it.
  fromPlate_ = true;
  QXUtils::playEffect("sfx_dining_1");
}

void LookFoodBase::backToBarIfOverIt(QXMoveEvent* event) {
  if (!fromPlate_ || !item_ || !plate_ || !event || !event->touch) return;
  // Only the height counts, wherever the finger is sideways: with the item's top at 120, a finger
  // at 110 puts the food back and one at 130 does not.
  const float itemTop = item_->convertToWorldSpace({0, item_->getContentSize().height}).y;
  if (event->touch->getLocation().y > itemTop) return;
  item_->setVisible(true);
  plate_->setVisible(false);
  fromPlate_ = false;
  stopParticles();
}

Vec2 LookFoodBase::getPlateSpot() const {
  QXLayer* plate = layout_ ? layout_->getSubLayerByKey("plate") : nullptr;
  if (!plate || !plate->getParent()) return plate_ ? plate_->getSavedPosition() : Vec2{};
  engine::Size size = plate->getContentSize();
  // The plate's position is taken as its lower left corner: a 200 × 80 plate at (100, 50) gives
  // (200, 90), or (200, 130) for type 8.
  Vec2 spot = plate->getPosition() + Vec2{size.width / 2, getBaseType() == 8 ? size.height : size.height / 2};
  return layout_->convertToNodeSpace(plate->getParent()->convertToWorldSpace(spot));
}

// --- eating

QXLayer* LookFoodBase::getMouth() const { return model_ ? model_->getModelRectLayer("rect_mouth") : nullptr; }

Vec2 LookFoodBase::mouthCentre() const { return model_ ? model_->getModelRectMiddlePointWorld("rect_mouth") : Vec2{}; }

bool LookFoodBase::overlapsMouth(engine::Node* node) const {
  QXLayer* mouth = getMouth();
  QXBase* food = QXBase::convertToQXBase(node);
  return mouth && food && mouth->getContentRectInWorld().intersectsRect(food->getContentRectInWorld());
}

bool LookFoodBase::nearMouth(engine::Node* node) const {
  QXLayer* mouth = getMouth();
  QXBase* food = QXBase::convertToQXBase(node);
  return mouth && food && withinFingertip(mouth).intersectsRect(food->getContentRectInWorld());
}

bool LookFoodBase::isPuppyPlaying(const char* animation) const {
  QXSkeletonAnimation* dog = model_ ? model_->getSkeleton() : nullptr;
  return dog && dog->getAnimationName(0) == animation;
}

void LookFoodBase::playPuppy(const char* animation) const {
  if (QXSkeletonAnimation* dog = model_ ? model_->getSkeleton() : nullptr) dog->playAnimation(animation, false, 0);
}

void LookFoodBase::eatImpactDetection() {
  // Moves arrive far more often than bites should, so while the puppy plays "aniEat" no new bite
  // starts. The cheap tests come before the copy of the whole canvas.
  if (!overlapsMouth(plate_) || isPuppyPlaying("aniEat")) return;
  pixels_ = canvas_->getCanvasImageNew();
  if (!mouthIsOnFood()) return;
  QXUtils::playEffect("sfx_dining_2");
  playPuppy("aniEat");
  // The hole appears 0.5 s after the contact and the crumbs stop at 1 s. Running on the plate
  // layer, the sequence ends with it in `putAway`.
  plate_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kChewSeconds), engine::CallFunc::create(this, &LookFoodBase::eatFood),
      engine::DelayTime::create(kChewSeconds), engine::CallFunc::create(this, &LookFoodBase::stopParticles)));
}

// The mouth's front corner, where the puppy's teeth meet the food first.
bool LookFoodBase::mouthIsOnFood() const {
  QXLayer* mouth = getMouth();
  if (!mouth || !mouth->getParent()) return false;
  // The lower right corner, with the width scaled: a mouth at (300, 200), 60 wide at scale 0.5,
  // gives (330, 200).
  Vec2 corner = mouth->getPosition() + Vec2{mouth->getContentSize().width * mouth->getScaleX(), 0};
  return showsFood(canvas_->convertToNodeSpace(mouth->getParent()->convertToWorldSpace(corner)));
}

bool LookFoodBase::showsFood(Vec2 canvasPoint) const {
  // Alpha sits in the top byte, so comparing the whole colour compares alpha first: 0x09FFFFFF is
  // too faint, 0x0A000000 still counts.
  return QXGraphics::getImagePointColorFromBottom(pixels_, canvasPoint.x, canvasPoint.y) >= kFoodAlpha;
}

void LookFoodBase::eatFood() {
  // Called after a delay, when the canvas may already be gone. The mouth's place is read now, not
  // at the moment of contact.
  if (!canvas_ || !layout_) return;
  // One stamp of the bite mask where the mouth is (the canvas's offset is zero).
  auto* bite = new engine::Touch(-1, mouthCentre());
  bite->autorelease();
  canvas_->doTouchBegan(bite);
  if (!particles_) startParticles();
  QXUtils::playEffect("sfx_dog_6");
}

bool LookFoodBase::checkEatFoodFinished() {
  // The empty test comes first, so a food without cells neither counts as finished nor asks the
  // shared click clock.
  if (cells_.empty() || !canvas_ || !checkCanvasCleanFinished()) return false;
  finishBitten();
  return true;
}

bool LookFoodBase::checkCanvasCleanFinished() {
  if (!QXUtils::canClick(kCleanCheckMillis)) return false;  // the shared click clock throttles the pass
  if (cells_.size() <= kLeftoverCells) return true;
  // Every pass looks at every cell still showing food: stopping at the first one would keep the
  // cells behind it forever and the food would never end.
  pixels_ = canvas_->getCanvasImageNew();
  // A cell is judged by its centre alone: the one at (32, 16) goes once (40, 24) is transparent,
  // even if its corners still show food. Of 42 cells, 22 must go before the food is finished.
  std::erase_if(cells_, [this](const engine::Rect& cell) { return !showsFood({cell.getMidX(), cell.getMidY()}); });
  return cells_.size() <= kLeftoverCells;
}

void LookFoodBase::finishBitten() {
  canvas_->clear(0, 0, 0, 0);
  // Dropping the canvas first turns a bite still waiting in the sequence into a no-op. The emptied
  // plate layer itself stays until `putAway`.
  dropCanvas();
  markFinished();
  cheer();
  popBarItemBack();
  clearPlate();
  QXUtils::playEffect("P004_2");
}

// --- the end of a food

void LookFoodBase::markFinished() {
  finished_ = true;
  ActivityLog::finished(QXUtils::stringAddInt("LookFoodP", getBaseType(), 3));
}

void LookFoodBase::cheer() const {
  playPuppy("aniHappy");
  QXUtils::playEffect("sfx_dog_1");
}

void LookFoodBase::clearPlate() {
  if (!plate_) return;
  plate_->removeAllChildrenWithCleanup(true);
  plate_->moveAble = false;  // nothing left to pick up
}

void LookFoodBase::popBarItemBack() const {
  if (!item_) return;
  item_->stopAllActions();
  // Shrunk to nothing before it is shown, so the icon never flashes at full size.
  item_->setScale(0);
  item_->setVisible(true);
  item_->runAction(engine::ScaleTo::create(kPopSeconds, 1));
}

QXSprite* LookFoodBase::getFoodSprite() const {
  return plate_ ? dynamic_cast<QXSprite*>(plate_->getChildByTag(getBaseType())) : nullptr;
}

void LookFoodBase::startParticles() {
  if (!layout_) return;
  stopParticles();
  particles_ = engine::ParticleSystem::create(kCrumbs);
  if (!particles_) return;
  // The crumbs belong to the layout, so they stay where the mouth was instead of following the
  // dragged food.
  particles_->setPosition(layout_->convertToNodeSpace(mouthCentre()));
  layout_->addChild(particles_, kCrumbsZOrder);
}

void LookFoodBase::stopParticles() {
  if (!particles_) return;
  // The crumbs already out fall on; the system goes once they have.
  particles_->stopSystem();
  particles_->setAutoRemoveOnFinish(true);
  // Letting go here allows the next bite to start new crumbs, as `eatFood` does so only when none
  // are held.
  particles_.reset();
}
