/*
 * Carries a treatment from the glove's search through the work of the tweezers and the cotton.
 * initDisease puts the layout on the puppy and lets the subclass build targets and tools; a glove
 * move that reaches a target starts a timed sequence that brings in the first tool. From there
 * touch, move and end handlers drive each tool, and hooks such as onTweezersDone hand control to
 * the subclass. The targets' user tags, the holding and done flags and the tools' visibility are
 * shared state: they decide which moves count and what toolTouch points at.
 */
#include "game/clinic/treatments/PGloveBase.h"

#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/skeleton/Bone.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kGloveParticles = "game/treat/shoutao/shoutao_particle.plist";
constexpr const char* kTipParticles = "game/treat/shoutao/tip_particle.plist";
constexpr const char* kTweezersPicture = "game/treat/shoutao/tweezers.png";
constexpr const char* kCottonPicture = "game/treat/shoutao/cotton_01.png";
constexpr const char* kBoxPicture = "game/common/tray.png";
constexpr float kFollowSeconds = 0.01f;
constexpr float kToolSeconds = 0.2f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kFoundSeconds = 1;
constexpr float kHideAfterHome = 0.5f;
constexpr float kBoxBackDelay = 0.1f;
constexpr float kTipSize = 25;
constexpr float kTipInset = 10;
constexpr float kDropShare = 0.75f;
constexpr float kCottonTurn = -45;
// Zoomed twice on an anchor in this range, the room still fills the window: no edge shows.
constexpr float kZoomAnchorMin = 0.27f;
constexpr float kZoomAnchorMax = 0.73f;

engine::Director* director() { return engine::Director::getInstance(); }
engine::Size winSize() { return director()->getWinSize(); }
}  // namespace

PGloveBase::~PGloveBase() {
  // The bone-following actions call back into this treatment.
  if (layout_) layout_->stopAllActions();
  QXUtils::stopEffect(gloveSound_);
  QXUtils::stopEffect(rubSound_);
}

// Null counts as not removed, so loops that look for work left must test the pointer as well.
bool PGloveBase::isRemoved(const QXSprite* sprite) { return sprite && sprite->getUserTag() == 1; }

void PGloveBase::initDisease(PetModel* model) {
  layoutRef_ = QXLayerJson::create(initWithSelectModelDisease(layoutPrefix()));
  if (!layoutRef_ || !model) return;
  layout_ = layoutRef_.get();
  if (engine::Node* placeholder = layout_->getSubNodeByKey("model")) placeholder->removeFromParent();
  model->addChild(layout_, kLayoutZ);
  buildDisease();
}

QXSprite* PGloveBase::layoutSprite(const std::string& key) const {
  return layout_ ? layout_->getSubSpriteByKey(key) : nullptr;
}

void PGloveBase::takeWound() {
  wound_ = layoutSprite("disease_1");
  sanitizer_ = layoutSprite("sanitizer_1");
  if (wound_) targets_.push_back(wound_);
}

// Absolute scales keep a mirrored node's size positive: 100 wide at scale −0.5 gives 50.
engine::Size PGloveBase::scaledSize(engine::Node* node) const {
  engine::Size size = node->getContentSize();
  return {size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY())};
}

engine::Vec2 PGloveBase::worldOf(engine::Node* node) const {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 PGloveBase::clinicPoint(engine::Vec2 world) const {
  return cure_ ? cure_->convertToNodeSpace(world) : world;
}

// --- glove

// The square a fingertip covers, or an empty one without a finger.
engine::Rect PGloveBase::fingertip(QXMoveEvent* event) {
  if (!event || !event->touch) return {};
  engine::Vec2 at = event->touch->getLocation();
  const float size = scaled(kFingertip);
  return {at.x - size / 2, at.y - size / 2, size, size};
}

// The glove finds under its middle or under the finger that holds it.
bool PGloveBase::findTarget(QXSprite* glove, QXMoveEvent* event) {
  engine::Vec2 world = worldOf(glove);
  engine::Rect finger = fingertip(event);
  for (QXSprite* target : targets_) {
    if (!target || isRemoved(target)) continue;
    engine::Rect area = target->getContentRectInWorld();
    if (!area.containsPoint(world) && !(event && area.intersectsRect(finger))) continue;
    found_ = underway_ = true;
    // Has to come before the sequence below is started, which it would cancel too.
    glove->stopAllActions();
    QXUtils::playEffect("sfx_toolfinish");
    QXUtils::playEffect("sfx_dog_3");
    QXLayerJsonEx* scene = cure_ && zoomsIn() ? cure_->getSceneJson() : nullptr;
    if (scene) {
      // The anchor is the focus as a share of the scene, held inside the zoom range. In a scene
      // 1000 by 1000 a focus at (100, 500) gives (0.1, 0.4) after the default drop of 0.1, and x
      // is then raised to 0.27. A scene without size is skipped, as its size is the divisor.
      engine::Vec2 at = scene->convertToNodeSpace(zoomFocus(target));
      engine::Size size = scene->getContentSize();
      if (size.width > 0 && size.height > 0)
        QXUtils::setNodeAnchorPoint(scene, {std::clamp(at.x / size.width, kZoomAnchorMin, kZoomAnchorMax),
                                            std::clamp(at.y / size.height - zoomAnchorDrop(), kZoomAnchorMin,
                                                       kZoomAnchorMax)});
    }
    // The glove vanishes at once and the sparkle shows; a second later the zoom and the first tool
    // follow. The steps run on the glove itself, so stopping its actions within that second
    // cancels the tool's entry.
    glove->runAction(engine::Sequence::create(engine::CallFunc::create(this, &PGloveBase::playParticle),
                                              engine::DelayTime::create(kFoundSeconds),
                                              engine::CallFunc::create(this, &PGloveBase::toolImpactCallBack)));
    return true;
  }
  return false;
}

// The middle of the box around the targets, not their average: x at 100, 120 and 400 gives 250.
// Null and removed targets are left out, and with none left the result is (0, 0).
engine::Vec2 PGloveBase::middleOfTargets() const {
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (QXSprite* target : targets_) {
    if (!target || isRemoved(target)) continue;
    engine::Vec2 p = worldOf(target);
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    minY = any ? std::min(minY, p.y) : p.y;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// The order follows the work: a held piece goes to the tray, otherwise the tweezers go to the
// first target left. The cotton gets its turn only when the tweezers are missing, hidden, done or
// without a target.
NextTouch PGloveBase::toolTouch() const {
  if (tweezers_ && tweezers_->isVisible() && !tweezersDone_) {
    if (holding_) return {tweezers_, box_};
    for (QXSprite* target : targets_)
      if (target && !isRemoved(target)) return {tweezers_, target};
  }
  if (cotton_ && cotton_->isVisible() && !cottonDone_) return {cotton_, wound_};
  return {};
}

void PGloveBase::onToolTouchAble(QXSprite* tool, engine::Touch*) {
  if (!tool || !tool->isEnabled()) return;
  tool->loadSpriteTextureAddSuffix("_", "1", false);
  if (isCompleted()) return;
  addParticleInSprite(tool, kGloveParticles, kGloveParticleTag);
  QXUtils::stopEffect(gloveSound_);
  gloveSound_ = QXUtils::playEffect("sfx_glove_1", true);
}

bool PGloveBase::onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) {
  if (!tool || !tool->isEnabled() || isCompleted() || found_) return false;
  // Refuses the very move that finds the target, so the drag doesn't carry the glove on while the
  // sequence runs.
  return !findTarget(tool, event);
}

void PGloveBase::onToolTouchEnded(QXSprite* tool, QXMoveEvent*) {
  if (!tool) return;
  tool->loadSpriteTextureRemoveSuffix("_", false);
  // Read before found_ is cleared below: after a find the glove is neither sent back nor counted
  // as a miss.
  if (!found_ && !isCompleted()) {
    restoreToolStatus();
    missed();
  }
  found_ = false;
  removeParticle(kGloveParticleTag, tool);
  QXUtils::stopEffect(gloveSound_);
  gloveSound_ = -1;
}

void PGloveBase::onToolRestored() {
  PBase::onToolRestored();
  if (tool_) tool_->setVisible(true);
}

void PGloveBase::playParticle() {
  if (tool_) tool_->setVisible(false);
  if (cure_) cure_->playFoundDiseaseEffect();
  // The sparkle goes on the clinic layer, not on the glove, which has just been hidden;
  // toolImpactCallBack removes it from there by its tag.
  if (engine::Node* spot = tipParticleSpot(tool_)) addParticleInworld(spot, kTipParticles, kTipParticleTag);
}

void PGloveBase::toolImpactCallBack() {
  if (tool_) tool_->setVisible(false);
  if (cure_) {
    if (zoomsIn()) cure_->zoomInScene(true);
    cure_->moveToolsOutofScene();
  }
  slideIn(firstTool());
  for (QXSprite* target : targets_)
    if (target && !isRemoved(target)) target->setVisible(true);
  removeParticle(kTipParticleTag, cure_);
}

// --- tools

QXSprite* PGloveBase::makeTool(const std::string& picture, const std::string& name, int z, bool fromLeft,
                               float scale) {
  QXSprite* tool = QXSprite::create(picture);
  if (!tool || !cure_) return nullptr;
  tool->setName(name);
  // Scaled before it is measured, as the parking place depends on the scaled size. In a window
  // 1000 wide a tool 100 wide waits at x = 1100 on the right, or at −50 on the left.
  tool->setScale(scaled(scale));
  tool->setVisible(false);
  engine::Size size = scaledSize(tool);
  engine::Size win = winSize();
  tool->setPosition(fromLeft ? engine::Vec2{-size.width / 2, win.height / 2}
                             : engine::Vec2{win.width + size.width, win.height / 2});
  tool->saveCurrentPosition();
  tool->screenHold = ScreenHold::NearestSide;  // it waits, and parks, by a side
  tool->moveAble = true;
  tool->setNewTouchPriority(kToolPriority);
  tool->swallowsTouches = false;
  tool->noClickMoveEffect();
  cure_->addChild(tool, z);
  return tool;
}

void PGloveBase::makeTweezers() {
  tweezers_ = makeTool(kTweezersPicture, "tweezers", kToolZ, false);
  if (!tweezers_) return;
  tweezers_->setOnTouchAble(this, &PGloveBase::onTweezersTouchAble);
  tweezers_->setOnWillMoveTo(this, &PGloveBase::onTweezersMoving);
  tweezers_->setOnTouchEnded(this, &PGloveBase::onTweezersEnded);
}

void PGloveBase::makeBox() {
  box_ = QXSprite::create(kBoxPicture);
  if (!box_ || !cure_) return;
  box_->setName("glove_box");
  box_->setScale(scaled(1));
  box_->setPosition({-scaledSize(box_).width / 2, winSize().height / 2});
  box_->saveCurrentPosition();
  box_->screenHold = ScreenHold::NearestSide;
  cure_->addChild(box_);
}

void PGloveBase::makeCotton() {
  cotton_ = makeTool(kCottonPicture, "cotton", kCottonZ, false);
  if (!cotton_) return;
  cotton_->setRelativeMove(true);
  cotton_->setOnTouchAble(this, &PGloveBase::onCottonTouchAble);
  cotton_->setOnWillMoveTo(this, &PGloveBase::onCottonMoving);
  cotton_->setOnTouchEnded(this, &PGloveBase::onCottonEnded);
}

void PGloveBase::slideIn(QXSprite* tool) {
  // Visibility tells whether a tool is already in. In a window 1000 wide a tool 100 wide slides
  // from 1100 to 900; without this test a second call would push it on to 700.
  if (!tool || tool->isVisible()) return;
  tool->setVisible(true);
  tool->runAction(engine::MoveBy::create(kSlideSeconds, {-2 * scaledSize(tool).width, 0}));
  QXUtils::playEffect("sfx_general_09");
}

void PGloveBase::parkAtRight(QXSprite* tool) {
  // The same x that slideIn ends at, so a dropped tool waits where it first came in. The rotation
  // undoes the tilt the cotton gets while held.
  engine::Size win = winSize();
  tool->runAction(engine::Spawn::create(
      engine::MoveTo::create(kToolSeconds, {win.width - scaledSize(tool).width, win.height / 2}),
      engine::RotateTo::create(kToolSeconds, 0)));
}

void PGloveBase::sendHome(QXSprite* tool) {
  if (!tool) return;
  tool->stopAllActions();
  // The Hide at the end matters beyond looks: slideIn ignores a visible tool, so without it the
  // tool couldn't come in again.
  tool->runAction(engine::Sequence::create(engine::MoveTo::create(kToolSeconds, tool->getSavedPosition()),
                                           engine::DelayTime::create(kHideAfterHome), engine::Hide::create()));
}

// --- bones

void PGloveBase::followBone(engine::Node* sprite, const std::string& bone, float scale) {
  if (!sprite || !layout_) return;
  // The loop runs on the layout, so stopping the sprite's own actions doesn't end it. It holds
  // bare pointers to this treatment and the sprite, and both must live until the layout's actions
  // stop; the destructor sees to that for the treatment. Skeleton and bone are looked up on each
  // tick, and a tick that finds no bone changes nothing.
  layout_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kFollowSeconds), engine::CallFunc::create([this, sprite, bone, scale] {
        QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
        const engine::Bone* b = skeleton ? skeleton->findBone(bone) : nullptr;
        if (!b) return;
        sprite->setPosition(skeleton->getBoneWorldPosition(b));
        sprite->setRotation(b->rotation);
        if (scale > 0) {
          sprite->setScaleX(b->getWorldScaleX() * scale);
          sprite->setScaleY(b->getWorldScaleY() * scale);
        }
      }))));
}

void PGloveBase::followBoneWhole(engine::Node* sprite, const std::string& bone) {
  if (!sprite || !layout_) return;
  layout_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::DelayTime::create(kFollowSeconds),
                               engine::CallFunc::create([this, sprite, bone] { updateSpriteWithBone(bone, sprite); }))));
}

// --- particles

void PGloveBase::addParticleInSprite(engine::Node* sprite, const std::string& particles, int tag) {
  if (!sprite) return;
  engine::ParticleSystem* system = engine::ParticleSystem::create(particles);
  if (!system) return;
  // A child is placed in the sprite's own unscaled space, hence the content size and not
  // scaledSize.
  engine::Size size = sprite->getContentSize();
  system->setPosition({size.width / 2, size.height / 2});
  system->setTag(tag);
  sprite->addChild(system, -1);
}

void PGloveBase::addParticleInworld(engine::Node* sprite, const std::string& particles, int tag) {
  if (!sprite || !cure_) return;
  engine::ParticleSystem* system = engine::ParticleSystem::create(particles);
  if (!system) return;
  system->setPosition(clinicPoint(worldOf(sprite)));
  system->setTag(tag);
  cure_->addChild(system, sprite->getZOrder());
}

void PGloveBase::removeParticle(int tag, engine::Node* holder) {
  if (!holder) return;
  // Each add leaves another system under the tag, so one lookup may not be enough. Removing the
  // system is what lets the next lookup move on and the loop end.
  while (auto* system = dynamic_cast<engine::ParticleSystem*>(holder->getChildByTag(tag))) {
    system->stopSystem();
    system->removeFromParent();
  }
}

// --- tweezers

void PGloveBase::moveInBox() {
  if (!box_) return;
  box_->removeAllChildren();
  box_->loadSpriteTexture(kBoxPicture, false);
  // Also cancels the delayed exit set by the previous drop, which would otherwise pull the tray
  // away from a quickly picked next piece.
  box_->stopAllActions();
  box_->runAction(engine::MoveTo::create(kToolSeconds, {scaledSize(box_).width / 2, box_->getSavedPosition().y}));
  QXUtils::playEffect("sfx_general_09");
}

void PGloveBase::moveOutBox() {
  if (box_) box_->runAction(engine::MoveTo::create(kToolSeconds, box_->getSavedPosition()));
}

int PGloveBase::removedCount() const {
  return static_cast<int>(std::count_if(targets_.begin(), targets_.end(), [](QXSprite* t) { return isRemoved(t); }));
}

void PGloveBase::onTweezersTouchAble(engine::Node*, engine::Touch*) {
  tweezersHeld_ = true;
  removedAtTouch_ = removedCount();
  removeParticle(kTipParticleTag, cure_);
  QXUtils::playEffect("sfx_glove_5");
}

bool PGloveBase::onTweezersMoving(engine::Node*, QXMoveEvent* event) {
  if (!tweezers_ || tweezersRefused()) return false;
  engine::Rect body = tweezers_->getContentRectInWorld();
  const float inset = scaled(kTipInset), tipSize = scaled(kTipSize);
  // The tip sits at the upper left corner and sticks out of the picture. With sizes unscaled and
  // the corner at (300, 500), it covers x 290 to 315 and y 490 to 515.
  engine::Rect tip(body.getMinX() - inset, body.getMaxY() - inset, tipSize, tipSize);
  // The tweezers act at their tip and at the finger that holds them: a child looks at the finger.
  engine::Rect finger = event && event->touch ? fingertip(event) : tip;
  auto reaches = [&](engine::Rect area) { return area.intersectsRect(tip) || area.intersectsRect(finger); };
  for (QXSprite* target : targets_) {
    // holding_ turns true inside this loop, so of several targets in reach only the first is
    // picked.
    if (holding_ || !target || isRemoved(target) || !reaches(target->getContentRectInWorld())) continue;
    holding_ = true;
    heldTarget_ = target;
    target->setVisible(false);
    tweezers_->loadSpriteTextureAddSuffix("-", loadedSuffix(target), false);
    moveInBox();
    QXUtils::playEffect("sfx_magnifying_4");
    QXUtils::playEffect("sfx_dog_10");
    onPicked();
  }
  if (holding_ && box_) {
    engine::Rect drop = box_->getContentRectInWorld();
    // Only the left three quarters of the tray take a piece: of a tray spanning 0 to 200, that is
    // 0 to 150.
    drop.size.width *= kDropShare;
    if (reaches(drop)) {
      QXUtils::playEffect("sfx_glove_4");
      holding_ = false;
      // The tag marks the piece as done before the check below looks for what is left. heldTarget_
      // stays set until release, where the tag keeps the piece from being shown again.
      heldTarget_->setUserTag(1);
      tweezers_->loadSpriteTextureRemoveSuffix("-", false);
      if (QXSprite* piece = QXSprite::create(removedPicture(heldTarget_))) {
        engine::Size size = box_->getContentSize();
        piece->setPosition({size.width / 2, size.height / 2});
        box_->addChild(piece);
      }
      box_->runAction(engine::Sequence::create(engine::DelayTime::create(kBoxBackDelay),
                                               engine::CallFunc::create(this, &PGloveBase::moveOutBox)));
      // Null entries count as done here, unlike in removedCount, or a missing sprite would hold up
      // the end for good.
      if (std::all_of(targets_.begin(), targets_.end(), [](QXSprite* t) { return !t || isRemoved(t); })) {
        tweezersDone_ = true;
        onTweezersDone();
      }
    }
  }
  return true;
}

void PGloveBase::onTweezersEnded(engine::Node*, QXMoveEvent*) {
  tweezersHeld_ = false;
  // Let go holding a piece, or without having picked one: the hand shows the way.
  if (!tweezersDone_ && (holding_ || removedCount() == removedAtTouch_)) missed();
  // Cleared only after the test above, which needs to know whether a piece was still held.
  holding_ = false;
  if (!tweezers_) return;
  tweezers_->loadSpriteTextureRemoveSuffix("-", false);
  if (!isCompleted() && !tweezersDone_) parkAtRight(tweezers_);
  if (heldTarget_ && !isRemoved(heldTarget_)) heldTarget_->setVisible(true);
  heldTarget_ = nullptr;
  moveOutBox();
}

// --- cotton

void PGloveBase::onCottonTouchAble(engine::Node*, engine::Touch*) {
  if (!cotton_) return;
  cottonHeld_ = true;
  stainAtTouch_ = sanitizer_ ? sanitizer_->getOpacity() : 0;
  if (cottonClearsTipParticle()) removeParticle(kTipParticleTag, cure_);
  if (cottonShowsHeldPicture()) cotton_->loadSpriteTextureAddSuffix("_", "01", false);
  cotton_->runAction(engine::RotateTo::create(kToolSeconds, kCottonTurn));
  QXUtils::playEffect("sfx_glove_5");
}

bool PGloveBase::onCottonMoving(engine::Node*, QXMoveEvent* event) {
  if (!cotton_ || isCompleted() || cottonDone_) return false;
  engine::Rect body = cotton_->getContentRectInWorld();
  const float tipSize = scaled(kTipSize);
  engine::Rect tip(body.getMinX(), body.getMaxY() - tipSize, tipSize, tipSize);
  // Like the tweezers, at its tip and at the finger.
  engine::Rect wound = wound_ ? wound_->getContentRectInWorld() : engine::Rect{};
  bool onWound = wound.intersectsRect(tip) || (event && event->touch && wound.intersectsRect(fingertip(event)));
  if (wound_ && sanitizer_ && onWound) {
    int64_t now = QXUtils::millisecond();
    if (now - lastRubSound_ > kRubSoundMillis) {
      rubSound_ = QXUtils::playEffect("sfx_glove_2");
      lastRubSound_ = now;
    }
    // Tested before the step is added: from opacity 0, forty moves on the wound reach 200, and the
    // forty-first finds it above 199 and ends the job. Progress depends on the number of moves,
    // not on time or distance.
    if (sanitizer_->getOpacity() > kSanitizerDone) {
      // Makes onCottonEnded return early; otherwise letting go would park the cotton by the puppy
      // again while it is leaving.
      cottonDone_ = true;
      QXUtils::stopEffect(rubSound_);
      rubSound_ = -1;
      engine::Size win = winSize();
      cotton_->stopAllActions();
      cotton_->runAction(engine::Spawn::create(
          engine::MoveTo::create(kToolSeconds, {win.width + scaledSize(cotton_).width, win.height / 2}),
          engine::RotateTo::create(kToolSeconds, 0)));
      onDisinfected();
      return false;
    }
    sanitizer_->setOpacity2(static_cast<uint8_t>(std::min(255, sanitizer_->getOpacity() + kSanitizerStep)));
  }
  return true;
}

void PGloveBase::onCottonEnded(engine::Node*, QXMoveEvent*) {
  if (!cotton_ || cottonDone_) return;
  cottonHeld_ = false;
  // Nothing here resets the stain between touches, so the next rub goes on from the opacity
  // reached.
  if (!sanitizer_ || sanitizer_->getOpacity() == stainAtTouch_) missed();  // it never rubbed the wound
  cotton_->loadSpriteTextureRemoveSuffix("_", false);
  parkAtRight(cotton_);
  QXUtils::stopEffect(rubSound_);
  rubSound_ = -1;
}

// --- the end

void PGloveBase::finishTreatment() {
  // Set before the clinic is looked at, so the treatment counts as completed even without one.
  // From then on the glove and the cotton refuse moves.
  setCompleted(true);
  if (!cure_) return;
  cure_->zoomOutScene();
  cure_->moveToolsIntoScene();
}

void PGloveBase::onRestoreTweezers(bool clear) {
  if (tool_) {
    // An action still running would go on moving the glove after it is put back.
    tool_->stopAllActions();
    tool_->setPosition(tool_->getSavedPosition());
    tool_->setVisible(true);
  }
  if (tweezers_) {
    tweezers_->loadSpriteTextureRemoveSuffix("-", false);
    sendHome(tweezers_);
  }
  if (clear) clearActive();
}

void PGloveBase::onRestoreCotton() {
  if (tool_) {
    tool_->stopAllActions();
    tool_->setPosition(tool_->getSavedPosition());
    tool_->setVisible(true);
  }
  sendHome(cotton_);
  clearActive();
}

void PGloveBase::clearActive() {
  // Another treatment may be the active one by now, and its place must not be wiped.
  if (cure_ && cure_->getActiveDisease() == this) cure_->setActiveDisease(nullptr);
}
