/*
 * Runs the washing of the puppy with four tools that the child drags over it. Shampoo puts foam
 * bubbles on the head or body and marks dirt as lathered, the spray rinses lathered dirt away and
 * brings out water drops, and towel and dryer take drops away; foam also goes under spray, towel
 * and dryer. Progress lives in the user tags of the dirt and drop sprites and in the two foam
 * vectors, which playCleanEffect reads when towel or dryer is put down. The tool layout has to be
 * loaded before the drops, gel and tools, since these look their sprites up in it. Apart from the
 * wash, a timer sends up floating bubbles that pop when tapped.
 */
#include "game/home/rooms/LookBathRoom.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kLayoutFile = "game/json/bathroom.json";
constexpr const char* kFoamPicture = "game/bathroom/bubble.png";
constexpr const char* kGelJson = "game/skeleton/bathroom/gel.json";
constexpr const char* kGelAtlas = "game/skeleton/bathroom/gel.atlas";
constexpr int kHeadFoamTag = 9529, kBodyFoamTag = 9532;
constexpr int kSecondPromptTag = 200;
constexpr int kLayoutZOrder = 10, kInUseZOrder = 1000, kFoamZOrder = 10, kParticleZOrder = 100;
constexpr int kFloatingZOrder = 1001;
constexpr int kToolTouchPriority = -10, kLayoutTouchPriority = -100, kBubbleTouchPriority = -80;
constexpr float kWaveSeconds = 10, kReleaseSeconds = 1.5f;
constexpr int64_t kFoamBatchMillis = 100, kFoamSoundMillis = 1000;
constexpr int kFoamPerBatch = 8;
constexpr float kHeadMargin = 50;
const Vec2 kFoamOffset{100, -120};
const Vec2 kTowelOffset{0, 0}, kDryerOffset{110, -60}, kSprayOffset{200, 50};
const Vec2 kShowerStart{-20, 50}, kShowerFollow{-20, 30};
const Vec2 kDryerNozzle{-20, 180};
// The tools in the order of a wash.
constexpr std::pair<const char*, int> kWash[] = {{"shampoo", LookBathRoom::kShampoo},
                                                 {"spray", LookBathRoom::kSpray},
                                                 {"towel", LookBathRoom::kTowel},
                                                 {"hair", LookBathRoom::kHairDryer}};

// A layer's own rectangle in world space (a QX layer's content rectangle grows with its children).
engine::Rect worldRectOf(engine::Node* node) {
  return node->nodeToWorldTransform().applyToRect({{0, 0}, node->getContentSize()});
}

// A node's position is given in its parent's space, so the parent does the conversion. Without a
// parent the position is used as it is.
Vec2 worldPositionOf(engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The offset is added after the conversion into the tool's own space, so it turns with a tilted
// tool. It moves the tested point, not the tool: with the dryer's {110, -60}, a node at local
// {-50, 100} is tested as {60, 40}.
bool inToolArea(QXSprite* tool, engine::Node* node, Vec2 offset) {
  Vec2 p = tool->convertToNodeSpace(worldPositionOf(node)) + offset;
  return engine::Rect{{0, 0}, tool->getContentSize()}.containsPoint(p);
}

// Subtracting two draws from the same range spreads the result to both sides of zero: draws of 70
// and 30 give 40, draws of 30 and 70 give -40.
float randomSpread(long range) { return static_cast<float>(QXUtils::randomInt(range) - QXUtils::randomInt(range)); }
}  // namespace

// --- background

LookBathRoomBg* LookBathRoomBg::create() { return engine::createAutoreleased<LookBathRoomBg>(); }

bool LookBathRoomBg::init() {
  if (!initLookBgBase(ROOM_BATHROOM)) return false;
  addRoomPicture("game/background/bathroom.png");
  return true;
}

// --- building

LookBathRoom* LookBathRoom::create(PetModel* model) { return engine::createAutoreleased<LookBathRoom>(model); }

LookBathRoom::~LookBathRoom() = default;

bool LookBathRoom::init(PetModel* model) {
  if (!initLookBase(ROOM_BATHROOM, model)) return false;
  // Fills layout_, which the steps below read through tool() and drop(), so a failure has to end
  // init here.
  if (!initToolLayout(kLayoutFile, kLayoutTouchPriority, kLayoutZOrder)) return false;

  if (engine::Node* spot = layout_->getSubNodeByKey("model")) spot->setVisible(false);
  model->saveCurrentPosition();
  model->saveCurrentScale();
  schedule(&LookBathRoom::startBubbleWave, kWaveSeconds);
  initWaterDrops();
  layout_->removeSubNode("bg", true);
  initGel();
  // _onEndedPlayGame takes this hook off the model again.
  model->setOnSkeletonCompleted(this, &LookBathRoom::onSkeletonCompleted);
  initTools();
  return true;
}

// May give null when the layout has no such key; initGel, initTools and addModelBodyBubble check
// for that.
QXSprite* LookBathRoom::tool(const char* key) const { return layout_->getSubSpriteByKey(key); }

// Picks the hint for the child in three stages: on to the next room once the puppy is clean,
// nothing while the second prompt is pending, otherwise the next tool of the wash and the puppy to
// drag it to. After the spray is put down nextWash_ is 2, so the hint shows the towel.
NextTouch LookBathRoom::nextTouch() const {
  if (cleanVoicePlayed_) return onToNextRoom();
  if (getActionByTag(kSecondPromptTag)) return {};  // the voice is still telling what to do
  return {tool(kWash[nextWash_].first), getModel()};
}

QXSprite* LookBathRoom::drop(int number) const {
  return layout_->getSubSpriteByKey(QXUtils::stringAddInt("water", number, 3));
}

void LookBathRoom::initWaterDrops() {
  for (int n = 1; n <= kDropCount; ++n) {
    if (QXSprite* water = drop(n)) {
      // The tag is the drop's state, which the spray and the drying tools test and set. The
      // position and rotation saved here are the ones cleanModelWater restores after a drop has
      // slid away.
      water->setUserTag(kDropHidden);
      water->saveCurrentPosition();
      water->saveCurrentRotate();
      water->setVisible(false);
    }
  }
}

void LookBathRoom::initGel() {
  QXSprite* shampoo = tool("shampoo");
  if (!shampoo) return;
  gel_ = QXSkeletonAnimation::createWithFile(kGelJson, kGelAtlas, 1);
  if (!gel_) return;
  engine::Size size = shampoo->getContentSize();
  // The gel sits just inside the far corner of the bottle: for a bottle of 100 by 200 at {85,
  // 190}. As a child of the bottle it moves and tilts along with it.
  gel_->setPosition({size.width - 15, size.height - 10});
  gel_->setRotation(-110);
  gel_->setVisible(false);
  shampoo->addChild(gel_);
}

void LookBathRoom::initTools() {
  const std::pair<const char*, int> tools[] = {{"shampoo", kShampoo}, {"spray", kSpray}, {"towel", kTowel},
                                              {"hair", kHairDryer}};
  for (auto [key, tag] : tools) {
    QXSprite* sprite = tool(key);
    if (!sprite) continue;
    // The tag tells the tools apart in pickUp, onToolMoving and putDown, which cast it back to int
    // for their switches.
    sprite->setUserTag(static_cast<float>(tag));
    sprite->setNewTouchPriority(kToolTouchPriority);
    sprite->swallowsTouches = true;
    sprite->setRelativeMove(true);
    sprite->setOnTouchAble(this, &LookBathRoom::onToolTouchAble);
    sprite->setOnMoving(this, &LookBathRoom::onToolMoving);
    sprite->setOnTouchEnded(this, &LookBathRoom::onToolTouchEnded);
    // These four saved values are the tool's resting state. putDown returns to them, and pickUp
    // works out its tilt from the saved rotation, so repeated use does not add up to a growing
    // angle.
    sprite->saveCurrentPosition();
    sprite->saveCurrentRotate();
    sprite->saveCurrentScale();
    sprite->saveCurrentZOrder();
  }
}

// --- the activity

void LookBathRoom::_onStartPlayGame(PositionType position) {
  PetModel* model = getModel();
  model->setModelLayerDirtVisible(true);
  initModelPositonStartPlayGame(position);
  model->hideModelDress();
  QXUtils::playEffect("P003_1");
  // The second prompt waits three seconds as a tagged action, so pickUp can cancel it when the
  // shampoo is taken earlier and nextTouch can tell that it is still pending.
  engine::Action* prompt = engine::Sequence::create(engine::DelayTime::create(3),
                                                    engine::CallFunc::create([] { QXUtils::playEffect("P003_2"); }));
  prompt->setTag(kSecondPromptTag);
  runAction(prompt);
  // A puppy that has not been washed yet keeps the child here without the buttons; playCleanEffect
  // shows the next button once the wash is done.
  if (!GameManager::sharedGameManager()->isThisDogCleanDone(model->getModelName()) && getLookScene())
    getLookScene()->hideNextAndBackButton();
  nextWash_ = 0;
}

void LookBathRoom::_onEndedPlayGame() {
  for (int n = 1; n <= kDropCount; ++n)
    if (QXSprite* water = drop(n)) water->setVisible(false);
  PetModel* model = getModel();
  model->setModelLayerDirtVisible(false);
  // The bubbles are children of the puppy's head and body layers, not of this room, so they would
  // stay on the puppy if they were not removed here.
  for (auto* foam : {&headFoam_, &bodyFoam_}) {
    for (auto& bubble : *foam) bubble->removeFromParentAndCleanup(true);
    foam->clear();
  }
  model->loadModelSaveDress();
  model->skeletonCompletedTarget = nullptr;
  model->skeletonCompletedCallback = nullptr;
}

// --- tools

void LookBathRoom::onToolTouchAble(engine::Node* node, engine::Touch*) {
  auto* sprite = dynamic_cast<QXSprite*>(node);
  if (sprite) pickUp(sprite);
}

// Starts what belongs to the one tool, then does the steps common to the four: the in-use picture,
// a small lift and a high z-order. An unknown tag returns early and leaves the sprite as it was.
void LookBathRoom::pickUp(QXSprite* sprite) {
  QXSkeletonAnimation* dog = getModel()->getSkeleton();
  const float rotation = sprite->getSavedRotate();
  switch (static_cast<int>(sprite->getUserTag())) {
    case kShampoo:
      // The child has already reached for the first tool, so the pending prompt is dropped.
      stopActionByTag(kSecondPromptTag);
      sprite->runAction(engine::RotateTo::create(0.2f, rotation + 110));
      break;
    case kHairDryer:
      sprite->runAction(engine::RotateTo::create(0.2f, rotation - 30));
      // This stream is a child of the dryer and follows it by itself. The shower below is a child
      // of the room, so onToolMoving has to move it.
      startParticles(dryerParticles_, "particles/dryer.plist", sprite, kDryerNozzle, kParticleZOrder);
      // Plays once as a lead-in; onSkeletonCompleted then goes on with the looping "aniWindcycle".
      // "aniWipe" for spray and towel is handled the same way.
      if (dog) dog->playAnimation("aniWind", false, 0);
      // The handle is kept because putDown needs it to stop the sound.
      dryerSound_ = QXUtils::playEffect("sfx_bathroom_4", true);
      break;
    case kSpray:
      sprite->runAction(engine::RotateTo::create(0.2f, rotation + 15));
      startParticles(showerParticles_, "particles/shower2.plist", this, roomPointOf(sprite, kShowerStart),
                     kParticleZOrder);
      if (dog) dog->playAnimation("aniWipe", false, 0);
      spraySound_ = QXUtils::playEffect("sfx_bathroom_2", true);
      break;
    case kTowel:
      towelSound_ = QXUtils::playEffect("sfx_bathroom_3", true);
      if (dog) dog->playAnimation("aniWipe", false, 0);
      break;
    default:
      return;
  }
  sprite->loadSpriteTextureAddSuffix("_", "01", false);
  sprite->runAction(engine::MoveBy::create(0.2f, {0, 20}));
  sprite->setZOrder(kInUseZOrder);
}

void LookBathRoom::onToolMoving(engine::Node* node, QXMoveEvent*) {
  auto* sprite = dynamic_cast<QXSprite*>(node);
  if (!sprite) return;
  switch (static_cast<int>(sprite->getUserTag())) {
    case kShampoo:
      // Move events may come in quick succession, so addModelBodyBubble limits its own rate.
      addModelBodyBubble(kFoamPerBatch);
      break;
    case kTowel:
      useDryerAndTowelCleanBabyBubble(sprite, kTowelOffset);
      cleanModelWater(sprite, kTowelOffset);
      break;
    case kHairDryer:
      useDryerAndTowelCleanBabyBubble(sprite, kDryerOffset);
      cleanModelWater(sprite, kDryerOffset);
      break;
    case kSpray:
      setBodyAndHeadWaterDrop(sprite, kSprayOffset);
      useDryerAndTowelCleanBabyBubble(sprite, kSprayOffset);
      useDryerCleanDirt(sprite, kSprayOffset);
      // Keeps the water at the spray head while the tool is dragged, as the particle system does
      // not hang on the tool.
      if (showerParticles_) showerParticles_->setPosition(roomPointOf(sprite, kShowerFollow));
      break;
    default:
      break;
  }
}

void LookBathRoom::onToolTouchEnded(engine::Node* node, QXMoveEvent*) {
  auto* sprite = dynamic_cast<QXSprite*>(node);
  if (!sprite) return;
  putDown(sprite);
  // The hint goes to the tool after the one just put down, whatever the order of use so far. After
  // the dryer, (3 + 1) % 4 gives 0, the shampoo again.
  for (size_t i = 0; i < std::size(kWash); ++i)
    if (kWash[i].second == static_cast<int>(sprite->getUserTag())) nextWash_ = (i + 1) % std::size(kWash);
}

void LookBathRoom::putDown(QXSprite* sprite) {
  // The tilt and lift from pickUp may still be running and would pull against the way back. The
  // tool also cannot be moved until the flight home has ended.
  sprite->stopAllActions();
  sprite->moveAble = false;
  switch (static_cast<int>(sprite->getUserTag())) {
    case kHairDryer:
      stopParticles(dryerParticles_);
      QXUtils::stopEffect(dryerSound_);
      // The wash can end with the dryer or the towel, as these are the tools that take the drops
      // away, so both check here whether the puppy is clean.
      playCleanEffect();
      break;
    case kSpray:
      stopParticles(showerParticles_);
      QXUtils::stopEffect(spraySound_);
      break;
    case kShampoo:
      QXUtils::stopEffect(foamSound_);
      // The hint about the water is given once, after the first use of the shampoo.
      if (!waterPromptPlayed_) {
        waterPromptPlayed_ = true;
        QXUtils::playEffect("P003_3");
      }
      stopGel();
      break;
    case kTowel:
      QXUtils::stopEffect(towelSound_);
      playCleanEffect();
      break;
    default:
      return;
  }
  if (QXSkeletonAnimation* dog = getModel()->getSkeleton()) {
    dog->setToSetupPose();
    dog->playAnimation("aniSit", true, 0);
  }
  sprite->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, sprite->getSavedPosition()),
                                          engine::RotateTo::create(0.5f, sprite->getSavedRotate()),
                                          engine::ScaleTo::create(0.5f, sprite->getSavedScale())));
  // Runs beside the flight home and lasts the same half second, so the tool becomes movable,
  // regains its normal picture and drops to its old z-order just as it arrives. A change to one
  // duration needs the same change to the other.
  sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([sprite] {
                                               sprite->moveAble = true;
                                               sprite->setEnabled(true);
                                               sprite->loadSpriteTextureRemoveSuffix("_", false);
                                               sprite->restoreSavedZOrder();
                                             })));
}

// Goes through world space, so it works for nodes at any depth. The offset is added in the room's
// space and does not turn with the node.
Vec2 LookBathRoom::roomPointOf(engine::Node* node, Vec2 offset) const {
  return convertToNodeSpace(worldPositionOf(node)) + offset;
}

void LookBathRoom::startParticles(engine::RefPtr<engine::ParticleSystem>& slot, const char* file, engine::Node* parent,
                                  Vec2 position, int zOrder) {
  // A slot holds one system at a time; an older one is taken down before the new one starts. If
  // the file cannot be loaded the slot stays empty, which stopParticles accepts.
  stopParticles(slot);
  slot = engine::ParticleSystem::create(file);
  if (!slot) return;
  slot->setPosition(position);
  parent->addChild(slot, zOrder);
}

void LookBathRoom::stopParticles(engine::RefPtr<engine::ParticleSystem>& slot) {
  if (!slot) return;
  slot->stopSystem();
  slot->removeFromParentAndCleanup(true);
  // Emptied last, because the slot's reference keeps the system alive while it is taken off its
  // parent.
  slot = nullptr;
}

// --- foam

void LookBathRoom::stopGel() {
  if (!gel_) return;
  gel_->setVisible(false);
  // Clearing the animation also means that "aniIdle" is no longer the current one, so the next
  // batch of foam starts the gel and its sounds afresh.
  gel_->clearAllAnimation();
}

void LookBathRoom::addModelBodyBubble(int count) {
  int64_t now = QXUtils::millisecond();
  // Limits the foam to one batch per 100 ms: after a batch at 0 ms, calls at 40 and 80 ms are
  // dropped and one at 120 ms gets through. The time is noted before the checks below, so a try
  // that misses the puppy counts too.
  if (now - lastFoamTime_ < kFoamBatchMillis) return;
  lastFoamTime_ = now;
  QXSprite* shampoo = tool("shampoo");
  // The test comes before the batch and lets a count equal to kMaxFoam pass, so the foam can end
  // up to one batch above that number.
  if (!shampoo || getFoamCount() > kMaxFoam) {
    stopGel();
    return;
  }
  // The offset is added in the parent's space, so the foam point keeps its distance from the
  // bottle's position while the bottle tilts.
  Vec2 foamPoint = shampoo->getParent()->convertToWorldSpace(shampoo->getPosition() + kFoamOffset);
  PetModel* model = getModel();
  QXLayer* head = model->getModelTopLayerHead();
  QXLayer* body = model->getModelTopLayerBody();
  // The margin widens the area at the far sides only, as the rectangle still starts at {0, 0}. A
  // head layer of 200 by 150 accepts points up to 250 by 200.
  auto inLayer = [&](QXLayer* layer, float margin) {
    if (!layer) return false;
    engine::Size size = layer->getContentSize();
    return engine::Rect{{0, 0}, {size.width + margin, size.height + margin}}.containsPoint(
        layer->convertToNodeSpace(foamPoint));
  };
  // The head is asked first, so it gets the foam where its area and the body's overlap.
  QXLayer* target = inLayer(head, kHeadMargin) ? head : inLayer(body, 0) ? body : nullptr;
  if (!target) {
    stopGel();
    return;
  }
  for (int i = 0; i < count; ++i) addBubbleIntoModel(target, foamPoint, target == head ? kHeadFoamTag : kBodyFoamTag);
  // While the gel is already running, more foam is added but the gel and its sounds are not
  // started again.
  if (!gel_ || gel_->getAnimationName(0) == "aniIdle") return;
  gel_->setVisible(true);
  gel_->playAnimation("aniIdle", true, 0);
  QXUtils::playEffect("sfx_dog_9");
  // Leaving and re-entering the puppy restarts the gel, so this sound has its own limit of about
  // once a second.
  if (now - lastFoamSoundTime_ > kFoamSoundMillis) {
    foamSound_ = QXUtils::playEffect("sfx_bathroom_6");
    lastFoamSoundTime_ = now;
  }
}

void LookBathRoom::addBubbleIntoModel(QXLayer* layer, Vec2 worldPoint, int tag) {
  engine::RefPtr<QXSprite> bubble = QXSprite::create(kFoamPicture);
  if (!bubble) return;
  Vec2 point = layer->convertToNodeSpace(worldPoint) + Vec2{randomSpread(100), randomSpread(100)};
  bubble->setPosition(point);
  // The bubble grows from 0.2 to full size in 0.3 seconds. removeLayerVectorBubble waits for a
  // scale of exactly 1, so fresh foam is not wiped off while it is still growing.
  bubble->setScale(0.2f);
  bubble->setRotation(static_cast<float>(QXUtils::randomInt(360)));
  bubble->setUserTag(static_cast<float>(tag));
  bubble->setOpacity(0);
  layer->addChild(bubble, kFoamZOrder);
  bubble->runAction(engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1)));
  (tag == kHeadFoamTag ? headFoam_ : bodyFoam_).push_back(bubble);

  // Dirt is tested against the spot where this bubble landed after the random spread, not against
  // the bottle's foam point. Dirt that is already lathered or rinsed keeps its state.
  Vec2 world = layer->convertToWorldSpace(point);
  for (QXSprite* dirt : dirtSpots())
    if (dirt->getUserTag() == kDirtDirty && dirt->getContentRectInWorld().containsPoint(world))
      dirt->setUserTag(kDirtLathered);
}

// Gathers up to eight spots, four for the head and four for the body. Keys that the model lacks
// are skipped, so callers need no null check.
std::vector<QXSprite*> LookBathRoom::dirtSpots() const {
  std::vector<QXSprite*> spots;
  for (const char* part : {"dirthead", "dirtbody"})
    for (int n = 1; n <= 4; ++n)
      if (QXSprite* dirt = getModel()->getSubSpriteByKey(QXUtils::stringAddInt(part, n, 3))) spots.push_back(dirt);
  return spots;
}

void LookBathRoom::useDryerAndTowelCleanBabyBubble(QXSprite* tool, Vec2 offset) {
  // Head and body are treated separately, so one move can take a bubble from each.
  for (auto* foam : {&headFoam_, &bodyFoam_})
    if (!foam->empty()) removeLayerVectorBubble(*foam, tool, offset);
}

void LookBathRoom::removeLayerVectorBubble(std::vector<engine::RefPtr<QXSprite>>& foam, QXSprite* tool, Vec2 offset) {
  auto vanish = [](QXSprite* bubble) {
    bubble->stopAllActions();
    bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0), engine::RemoveSelf::create()));
  };
  // The last bubble goes wherever the tool is, without an area test, so a single leftover cannot
  // keep the vector from becoming empty, which playCleanEffect requires.
  if (foam.size() == 1) {
    vanish(foam.front());
    foam.clear();
    return;
  }
  for (auto it = foam.begin(); it != foam.end(); ++it) {
    QXSprite* bubble = it->get();
    if (bubble->getScale() == 1 && inToolArea(tool, bubble, offset)) {
      vanish(bubble);
      // The erase makes the iterator invalid, so the loop has to end here; that also limits a call
      // to one bubble. The sprite stays on its layer until its shrinking has finished.
      foam.erase(it);
      return;
    }
  }
}

// --- water and dirt

void LookBathRoom::useDryerCleanDirt(QXSprite* spray, Vec2 offset) {
  engine::Rect area = spray->getContentRectInWorld();
  for (QXSprite* dirt : dirtSpots()) {
    // Dirt without shampoo on it is passed over, so lathering has to come before rinsing. The
    // offset is added to the dirt's world position: dirt at {300, 250} is tested as {500, 300}.
    if (dirt->getUserTag() != kDirtLathered || !area.containsPoint(worldPositionOf(dirt) + offset)) continue;
    dirt->setUserTag(kDirtRinsed);
    dirt->stopAllActions();
    dirt->runAction(engine::FadeOut::create(0.3f));
  }
}

void LookBathRoom::setBodyAndHeadWaterDrop(QXSprite* spray, Vec2 offset) {
  Vec2 point = worldPositionOf(spray) + offset;
  PetModel* model = getModel();
  QXLayer* head = model->getModelTopLayerHead();
  QXLayer* body = model->getModelTopLayerBody();
  // One touch of the head or body is enough to bring out the hidden drops on both, not just those
  // near the spray.
  if (!(head && worldRectOf(head).containsPoint(point)) && !(body && worldRectOf(body).containsPoint(point))) return;
  for (int n = 1; n <= kDropCount; ++n) {
    QXSprite* water = drop(n);
    if (!water || water->getUserTag() != kDropHidden) continue;
    // Set before the delay below, so further moves of the spray do not start the same drop again.
    // The delay grows with the number: drop 1 appears after 0.06 seconds, drop 5 after 0.3.
    water->setUserTag(kDropShowing);
    water->setOpacity(0);
    water->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.06f * static_cast<float>(n)), engine::Show::create(),
        engine::Spawn::create(engine::FadeIn::create(1), engine::MoveBy::create(1, {0, -10}))));
  }
}

void LookBathRoom::cleanModelWater(QXSprite* tool, Vec2 offset) {
  const bool towel = static_cast<int>(tool->getUserTag()) == kTowel;
  for (int n = 1; n <= kDropCount; ++n) {
    QXSprite* water = drop(n);
    if (!water || water->getUserTag() != kDropShowing || !inToolArea(tool, water, offset)) continue;
    // The drop counts as gone from here on, although it takes another half second or so to leave.
    // playCleanEffect therefore does not have to wait for the movement.
    water->setUserTag(kDropHidden);
    water->stopAllActions();
    Vec2 saved = water->getSavedPosition();
    // Measured from the saved position, because the drop may still be sliding in. The towel wipes
    // it straight down, the dryer also blows it 90 to the side.
    Vec2 away = saved + (towel ? Vec2{0, -70} : Vec2{-90, -70});
    auto* leave = engine::Spawn::create(engine::MoveTo::create(0.5f, away), engine::FadeOut::create(0.5f),
                                        engine::RotateTo::create(0.5f, 30));
    // Hides the drop before putting it back, so the jump home is not seen and the spray can use it
    // again.
    auto* putBack = engine::CallFunc::create([water] {
      water->setVisible(false);
      water->restoreSavedPosition(0);
      water->restoreSavedRotate(0);
    });
    // Under the dryer a drop first trembles for 0.13 seconds before it leaves.
    if (towel)
      water->runAction(engine::Sequence::create(leave, putBack));
    else
      water->runAction(engine::Sequence::create(engine::RotateTo::create(0.05f, 15), engine::RotateTo::create(0.05f, -15),
                                                engine::RotateTo::create(0.03f, 0), leave, putBack));
  }
}

// Ends the wash once both foam vectors are empty, no dirt is still untouched by shampoo and each
// drop is hidden. Lathered dirt that has not been rinsed does not hold it back. cleanVoicePlayed_
// keeps this from happening twice and switches nextTouch to the next room.
void LookBathRoom::playCleanEffect() {
  if (cleanVoicePlayed_ || !headFoam_.empty() || !bodyFoam_.empty()) return;
  for (QXSprite* dirt : dirtSpots())
    if (dirt->getUserTag() == kDirtDirty) return;
  for (int n = 1; n <= kDropCount; ++n)
    if (QXSprite* water = drop(n); water && water->getUserTag() != kDropHidden) return;
  QXUtils::playEffect("P003_4");
  cleanVoicePlayed_ = true;
  GameManager::sharedGameManager()->cleanThisDogDone(getModel()->getModelName());
  if (getLookScene() && getLookScene()->getNextButton()) getLookScene()->getNextButton()->setVisible(true);
  ActivityLog::finished("LookBathRoom");
}

// --- floating bubbles

void LookBathRoom::startBubbleWave(float) {
  // Sets how many bubbles this wave still owes; releaseBubble counts them down and stops its own
  // timer. Four bubbles at 1.5 seconds each take 6 seconds, so such a wave is over before the next
  // one, 10 seconds on, resets the count.
  bubblesToRelease_ = 2 + static_cast<int>(QXUtils::randomInt(3));
  schedule(&LookBathRoom::releaseBubble, kReleaseSeconds);
}

void LookBathRoom::releaseBubble(float) {
  engine::Node* origin = layout_->getSubNodeByKey("bladder");
  std::string file = QXUtils::stringAddInt("game/bathroom/bubble/", 1 + static_cast<int>(QXUtils::randomInt(8)), 3) + ".png";
  engine::RefPtr<QXSprite> bubble = origin ? QXSprite::create(file) : nullptr;
  if (bubble) {
    bubble->clickAble = true;
    bubble->noClickMoveEffect();
    bubble->setVisible(false);
    bubble->setNewTouchPriority(kBubbleTouchPriority);
    bubble->swallowsTouches = true;
    bubble->setOnClick(this, &LookBathRoom::onClickMovingBladder);
    Vec2 start = origin->getPosition() + Vec2{randomSpread(200), randomSpread(80)};
    bubble->setPosition(start);
    layout_->addChild(bubble, kFloatingZOrder);
    const float top = layout_->getContentSize().height + 100;
    Vec2 target{start.x + randomSpread(400), top};
    // Scales the flight time to the length of the path, so bubbles rise at an even speed within a
    // given start height. A path 400 to the side takes 5 seconds: for a rise of 300 that reference
    // is 500 long, so a straight path of 300 takes 3 seconds.
    float reference = (Vec2{start.x + 400, top} - start).length();
    float seconds = reference > 0 ? 5 * (target - start).length() / reference : 5;
    bubble->setOpacity(0);
    bubble->runAction(engine::Sequence::create(engine::Show::create(), engine::FadeIn::create(0.3f),
                                               engine::MoveTo::create(seconds, target), engine::RemoveSelf::create()));
  }
  // Counts down even if no bubble could be made, so a missing node or picture cannot keep the
  // timer running.
  if (--bubblesToRelease_ <= 0) unschedule(&LookBathRoom::releaseBubble);
}

void LookBathRoom::onClickMovingBladder(engine::Node* node, engine::Touch*) {
  auto* bubble = dynamic_cast<QXSprite*>(node);
  if (!bubble) return;
  // A second tap must not pop the bubble again. Stopping the actions also drops the removal at the
  // end of the flight, so the new sequence brings its own.
  bubble->setEnabled(false);
  bubble->stopAllActions();
  // The bursts share one slot, so popping another bubble soon after cuts the earlier burst short.
  startParticles(burstParticles_, "particles/balloon.plist", layout_, bubble->getPosition(), kFloatingZOrder);
  QXUtils::playEffect("sfx_bathroom_5");
  bubble->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(0.2f, 2.8f), engine::FadeOut::create(0.2f)),
      engine::RemoveSelf::create()));
}

// --- the puppy

void LookBathRoom::onSkeletonCompleted(engine::Node* model, int track) {
  // The model's hook points at this room, so the event is handed on to the scene from here.
  if (getLookScene()) getLookScene()->onSkeletonCompleted(model, track);
  QXSkeletonAnimation* dog = getModel()->getSkeleton();
  if (!dog) return;
  // Read once before anything new is played, so both tests look at the animation that was there on
  // entry. The lead-ins go over into their looping forms, which run until putDown returns the
  // puppy to sitting.
  std::string finished = dog->getAnimationName(0);
  if (finished == "aniWind") dog->playAnimation("aniWindcycle", true, 0);
  if (finished == "aniWipe") dog->playAnimation("aniWipecycle", true, 0);
}
