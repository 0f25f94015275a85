/*
 * Runs the rescue of Rorer as a state machine: update() looks at state_ once a frame, while touch
 * callbacks and finished actions set the states it picks up. Control passes from the opening
 * animation through the fires, the nurse's speech, the spraying, the jump with its zoom and the
 * rubbing off of the stains to the closing voice and gotoCureScene(). The layout in sceneJson_
 * supplies positions by key and carries most of the sprites, so init() loads it before it runs the
 * builders. The extinguisher and the sponge are dragged in the same way and share reached_ and the
 * single particle_, which a new drag resets.
 */
#include "game/rescue/SaveRorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/skeleton/Bone.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RorerSprite.h"

using engine::Vec2;

namespace {
constexpr const char* kLayoutFile = "game/json/save_Rorer.json";
constexpr const char* kBlotPicture = "game/titlesgame/rorer/wuzi.png";
constexpr const char* kSprayParticle = "game/titlesgame/rorer/pengse.plist";
constexpr const char* kRubParticle = "game/titlesgame/rorer/spongia.plist";

constexpr float kRorerScale = 0.5f;
constexpr int kDoctorZOrder = 500;
constexpr int kSpongiaZOrder = 999;
constexpr int kParticleBehind = 100;

constexpr float kDoctorWaitSeconds = 1, kDoctorWalkSeconds = 0.7f, kDoctorEaseRate = 2;
constexpr float kNurseSpeakSeconds = 3;
constexpr float kFearPauseSeconds = 4;
constexpr float kSwaySeconds = 1, kSwayStep = 10;
// The spray box is measured from the lower left corner of the nozzle's world rectangle: it starts
// 80 to the left of it and is 160 wide, so it ends 80 to the right.
constexpr float kSprayReachLeft = 80, kSprayWidth = 160, kSprayHeight = 50;
constexpr float kFireShrinkSeconds = 2;
constexpr float kToolBackSeconds = 0.5f;
constexpr float kJumpRise = 200, kJumpSeconds = 0.3f;
constexpr float kZoomSeconds = 0.8f, kAfterZoomSeconds = 0.5f;
constexpr float kSpongiaInSeconds = 0.5f, kSpongiaMargin = 10;
// A stain that starts at opacity 255 needs 41 frames of 5 to come down to 50, and the next frame
// under the sponge clears it. Because fading stops at the floor, the uint8_t subtraction cannot
// wrap below zero.
constexpr uint8_t kBlotFade = 5, kBlotFloor = 50;
// Stored as a stain's user tag, this marks it as rubbed off; the hint and the count of finished
// stains both go by the tag.
constexpr float kBlotGone = 1;
constexpr float kLeaveDelaySeconds = 4;
constexpr float kCloudSeconds = 30;

Vec2 windowCentre() {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  return {window.width / 2, window.height / 2};
}

// Without a sprite or a skeleton the name is empty, which update() reads as "this animation is not
// playing".
std::string playingOn(RorerSprite* rorer) {
  QXSkeletonAnimation* skeleton = rorer ? rorer->getSkeleton() : nullptr;
  return skeleton ? skeleton->getPlayingAnimationName(0) : "";
}
}  // namespace

engine::Scene* SaveRorer::scene() {
  SaveRorer* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveRorer") : nullptr;
}

SaveRorer* SaveRorer::create() { return engine::createAutoreleased<SaveRorer>(); }

SaveRorer::~SaveRorer() = default;

bool SaveRorer::init() {
  if (!SaveBase::init()) return false;
  sceneJson_ = QXLayerJson::create(kLayoutFile);
  QXUtils::randomize();
  // Without the layout the layer still counts as created, but nothing is built on it. The builders
  // below use sceneJson_ largely unchecked, so they must not run before this line.
  if (!sceneJson_) return true;
  sceneJson_->setScale(TO_SCALE_HEIGHT);
  sceneJson_->setAnchorPoint({0.5f, 0.5f});
  sceneJson_->ignoreAnchorPointForPosition(false);
  // onScaleRorer() zooms relative to this saved scale and returns to it, so it has to be saved
  // after the fit to the screen height.
  sceneJson_->saveCurrentScale();
  sceneJson_->setPosition(windowCentre());
  sceneJson_->clickAble = true;
  // It covers the whole screen: the tools on it must still get their touches.
  sceneJson_->swallowsTouches = false;
  sceneJson_->noClickMoveEffect();
  sceneJson_->setOnTouchAble(this, &SaveRorer::onScreenTouchAble);
  addChild(sceneJson_);
  initRorer();
  initFires();
  initDoctor();
  initExtinguisher();
  initSpongia();
  return true;
}

// A missing key gives the origin, so callers get a usable position without checking.
Vec2 SaveRorer::layoutPosition(const char* key) const {
  engine::Node* node = sceneJson_ ? sceneJson_->getSubNodeByKey(key) : nullptr;
  return node ? node->getPosition() : Vec2{};
}

void SaveRorer::initRorer() {
  engine::Node* box = sceneJson_->getSubNodeByKey("xiangzi");
  // Two sprites share the box's place: rorer_ plays the story, while frightened_ stays hidden
  // until the fires start and is hidden again at the jump.
  for (engine::RefPtr<RorerSprite>* which : {&rorer_, &frightened_}) {
    *which = RorerSprite::create();
    if (!*which) continue;
    (*which)->setScale(kRorerScale);
    if (box) (*which)->setPosition(box->getPosition());
    sceneJson_->addChild(*which, box ? box->getZOrder() : 0);
  }
  if (frightened_) frightened_->setVisible(false);
}

// Swaps the numbered markers of the layout for live fires. They enter fires_ in number order, and
// both the hint and the choice of a target follow that order.
void SaveRorer::initFires() {
  for (int n = 1; n <= kFireCount; ++n) {
    std::string key = "fire_" + std::to_string(n);
    engine::Node* marker = sceneJson_->getSubNodeByKey(key);
    if (!marker) {
      QZ_LOGW("QXUtils", "%s: %s", "SaveRorer::initFires", ("no marker " + key).c_str());
      // A missing marker just means one fire fewer; the rest of the rescue works from fires_, not
      // from kFireCount.
      continue;
    }
    FireSprite* fire = FireSprite::create();
    if (!fire) continue;
    fire->setName(key);  // the marker's name, for whoever looks the fire up
    fire->setPosition(marker->getPosition());
    fire->setScaleX(marker->getScaleX());
    fire->setScaleY(marker->getScaleY());
    fire->setVisible(false);
    fires_.push_back(fire);
    sceneJson_->addChild(fire, marker->getZOrder());
    // The marker goes last, since its position, scale and z-order are copied to the fire first.
    sceneJson_->removeSubNode(key, true);
  }
}

void SaveRorer::initDoctor() {
  if (!sceneJson_) return;
  doctor_ = Doctor::create();
  if (!doctor_) return;
  doctor_->setPosition(layoutPosition("doctor_start"));
  doctor_->saveCurrentPosition();
  sceneJson_->addChild(doctor_, kDoctorZOrder);
}

void SaveRorer::initExtinguisher() {
  extinguisher_ = sceneJson_->getSubSpriteByKey("extinguisher");
  if (!extinguisher_) return;
  extinguisher_->moveAble = true;
  // Wide screens show its edge from the start: it takes no touch before it comes in.
  extinguisher_->setEnabled(false);
  extinguisher_->screenHold = ScreenHold::NearestSide;  // it waits, then sways, at the right edge
  extinguisher_->noClickMoveEffect();
  // This is the place moveOutExtinguisher() sends it back to.
  extinguisher_->saveCurrentPosition();
  extinguisher_->setOnTouchAble(this, &SaveRorer::onExtinguisherAble);
  extinguisher_->setOnWillMoveTo(this, &SaveRorer::onExtinguisherMove);
  extinguisher_->setOnTouchEnded(this, &SaveRorer::onExtinguisherEnd);
}

void SaveRorer::initSpongia() {
  spongia_ = sceneJson_->getSubSpriteByKey("spongia");
  if (!spongia_) return;
  spongia_->moveAble = true;
  spongia_->setEnabled(false);  // until it comes in for the stains
  spongia_->screenHold = ScreenHold::NearestSide;
  spongia_->noClickMoveEffect();
  spongia_->saveCurrentPosition();
  spongia_->setOnTouchAble(this, &SaveRorer::onSpongiaAble);
  spongia_->setOnWillMoveTo(this, &SaveRorer::onSpongiaMove);
  spongia_->setOnTouchEnded(this, &SaveRorer::onSpongiaEnd);
  // Above the zoom: the sponge keeps its size while the garden grows around Rorer.
  spongia_->removeFromParentAndCleanup(false);
  addChild(spongia_, kSpongiaZOrder);
}

// --- lifecycle

void SaveRorer::onEnterTransitionDidFinish() {
  SaveBase::onEnterTransitionDidFinish();
  if (sceneJson_) sceneJson_->clickAble = false;
  state_ = kIntro;
  QXUtils::playEffect("sfx_save6_1");
  if (rorer_) rorer_->playSkeleton("aniPao", false, 0);
  // The state and the opening animation are set before the updates start: the kIntro case ends as
  // soon as track 0 plays something other than "aniPao".
  scheduleUpdate();
  // The first cloud comes at once, as the schedule below would make one only after its first
  // interval.
  addClound(0);
  schedule(&SaveRorer::addClound, kCloudEverySeconds);
}

void SaveRorer::onExit() {
  // Looping effects would outlive the scene.
  for (int* sound : {&fireSound_, &dogSound_, &spraySound_}) stopLoop(*sound);
  unscheduleUpdate();
  unschedule(&SaveRorer::addClound);
  SaveBase::onExit();
}

// An id of -1 means that no sound is held. Resetting it makes a second call harmless, so several
// exits can stop the same sound.
void SaveRorer::stopLoop(int& soundId) {
  if (soundId != -1) QXUtils::stopEffect(soundId);
  soundId = -1;
}

// Cases that start something change state_ first, so the next frame does not start it again.
// States without a case wait for a touch or an action's callback to move them on.
void SaveRorer::update(float) {
  switch (state_) {
    case kIntro:
      if (playingOn(rorer_) != "aniPao") startFires();
      break;
    case kFire:
      // startFires() starts "aniFear" at the end of an earlier frame's switch, so the nurse's part
      // begins on a later frame, once that animation is seen on track 0.
      if (playingOn(rorer_) == "aniFear") {
        if (engine::Node* soot = sceneJson_ ? sceneJson_->getSubNodeByKey("xiangzi_1") : nullptr)
          soot->setVisible(true);
        intoPlaySoundState();
      }
      break;
    case kSpraying:
      // Drag steps only choose the target; the fire is released here. Leaving kSpraying at once
      // keeps the two-second shrink from being restarted every frame.
      if (targetFire_) {
        state_ = kFireGoingOut;
        releaseFire();
      }
      break;
    case kAllFiresOut:
      state_ = kJumping;
      startJump();
      break;
    case kCleaning:
      onCheckBlotFinished();
      break;
    case kClean:
      state_ = kZoomingOut;
      onScaleRorer(false);
      break;
    case kClosingVoice: {
      state_ = kLeaving;
      // The delay normally runs on Rorer, with the layer standing in when he is missing. Whatever
      // that node was still doing is stopped first.
      engine::Node* clock = rorer_ ? static_cast<engine::Node*>(rorer_) : this;
      clock->stopAllActions();
      clock->runAction(engine::Sequence::create(engine::DelayTime::create(kLeaveDelaySeconds),
                                                engine::CallFunc::create([this] { gotoCureScene(); })));
      break;
    }
    default:
      break;
  }
  // This follows the switch, so stains made by startJump() are put on their bones within the same
  // frame, and then follow the animation on every later one.
  if (!blots_.empty()) updateBlotPostion();
  removeClound();
}

// --- the fires flare up, the nurse explains

void SaveRorer::startFires() {
  state_ = kFire;
  for (FireSprite* fire : fires_) {
    fire->setVisible(true);
    if (QXSkeletonAnimation* flames = fire->getSkeleton()) flames->playAnimation("aniFire", true, 0);
  }
  fireSound_ = QXUtils::playEffect("sfx_save6_2", true);
  dogSound_ = QXUtils::playEffect("sfx_dog_4", true);
  if (rorer_) {
    rorer_->stopAllActions();
    // The whimper sounds at once and then every 4 seconds, until startJump() stops Rorer's
    // actions.
    rorer_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create(this, &SaveRorer::onPlayDogFearSound),
                                 engine::DelayTime::create(kFearPauseSeconds))));
    rorer_->playSkeleton("aniFear", true, 0);
  }
  if (frightened_) {
    frightened_->setVisible(true);
    frightened_->playSkeleton("aniFeardog", true, 0);
  }
}

void SaveRorer::onPlayDogFearSound() { QXUtils::playEffect("sfx_save5_2"); }

void SaveRorer::intoPlaySoundState() {
  state_ = kNurse;
  // The story does not depend on the nurse's figure: without it the speech starts directly. With
  // it, she waits 1 second and walks for 0.7 before speaking.
  if (!doctor_) {
    onStarDoctorSpeak();
    return;
  }
  doctor_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kDoctorWaitSeconds),
      engine::EaseOut::create(engine::MoveTo::create(kDoctorWalkSeconds, layoutPosition("doctor_end")),
                              kDoctorEaseRate),
      engine::CallFunc::create(this, &SaveRorer::onStarDoctorSpeak)));
}

void SaveRorer::onStarDoctorSpeak() {
  QXUtils::playEffect("P002_10");
  if (doctor_) doctor_->onPlayMoveIn(6);
  if (sceneJson_) sceneJson_->clickAble = true;
  // Taps count only when this delay ends and onSoundMoveDone() sets nurseFinished_, so the
  // explanation cannot be skipped in its first 3 seconds.
  runAction(engine::Sequence::create(engine::DelayTime::create(kNurseSpeakSeconds),
                                     engine::CallFunc::create(this, &SaveRorer::onSoundMoveDone)));
}

void SaveRorer::onSoundMoveDone() {
  nurseFinished_ = true;
  hintTheNurse(doctor_);
}

void SaveRorer::onScreenTouchAble(engine::Node*, engine::Touch*) {
  // moveInExtinguisher() leaves kNurse, so a second tap does nothing.
  if (state_ != kNurse || !nurseFinished_) return;
  moveInExtinguisher();
  if (doctor_) doctor_->onPlayMoveOut();
}

// --- spraying

void SaveRorer::moveInExtinguisher() {
  state_ = kExtinguisherIn;
  if (!extinguisher_ || !extinguisher_->getParent()) return;
  extinguisher_->setEnabled(true);
  engine::Director* director = engine::Director::getInstance();
  // This is the world x at which the tool's right edge touches the visible right edge. With a
  // window 1136 wide, an origin of 50 and a tool 200 wide it is 1136 - 50 - 100 = 986.
  float x = director->getWinSize().width - director->getVisibleOrigin().x -
            0.5f * extinguisher_->getContentScaleSize().width;
  float y = extinguisher_->getParent()->convertToWorldSpace(extinguisher_->getPosition()).y;
  // The layout is scaled, so the world point has to be turned into its own coordinates before an
  // action can use it.
  Vec2 target = sceneJson_->convertToNodeSpace({x, y});
  extinguisher_->stopAllActions();
  // It glides in, then sways 10 units out and back in a two-second cycle, until a touch or
  // moveOutExtinguisher() stops its actions.
  extinguisher_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveTo::create(kSwaySeconds, target),
                               engine::MoveTo::create(kSwaySeconds, target + Vec2{kSwayStep, 0}))));
  hintTheFire();
}

// An extinguisher still swaying sways by the new edge.
void SaveRorer::didRefitToScreen() {
  // Running actions tell a swaying tool from one the child has already taken, because the touch
  // stops them. Without this test a refit would pull the tool back to the edge.
  if (state_ == kExtinguisherIn && extinguisher_ && extinguisher_->getNumberOfRunningActions() > 0)
    moveInExtinguisher();
}

void SaveRorer::moveOutExtinguisher() {
  if (!extinguisher_) return;
  extinguisher_->stopAllActions();
  // Put away for good: every fire is out.
  extinguisher_->moveAble = false;
  hint(nullptr);
  extinguisher_->runAction(engine::MoveTo::create(kToolBackSeconds, extinguisher_->getSavedPosition()));
}

// The hand takes the extinguisher to where its spray, below the nozzle, meets the next fire.
void SaveRorer::hintTheFire() {
  if (fires_.empty() || !extinguisher_) return;
  engine::Rect fire = fires_.front()->getContentRectInWorld(), spray = sprayArea();
  engine::Rect body = extinguisher_->getContentRectInWorld();
  Vec2 there{fire.getMidX(), fire.getMidY()};
  // Adds the offset from the spray's middle to the tool's middle. With the tool at x 500, its
  // spray at 420 and the fire at 300, the hand goes to 380, which puts the spray on 300. Without a
  // nozzle it points at the fire itself.
  if (spray.size.width > 0) there += Vec2{body.getMidX() - spray.getMidX(), body.getMidY() - spray.getMidY()};
  hint(extinguisher_, spotAt(this, convertToNodeSpace(there)));
}

// Begins a drag: the sway ends, the spraying picture and particles appear, and reached_ is cleared
// so that onExtinguisherEnd() can judge this drag alone.
void SaveRorer::onExtinguisherAble(engine::Node*, engine::Touch*) {
  spraying_ = true;
  reached_ = false;
  extinguisher_->stopAllActions();
  extinguisher_->loadSpriteTextureAddSuffix("_", "1", false);
  playParticle(kSprayParticle, "pengtou");
  // Any earlier loop is stopped before its id is overwritten; otherwise nothing could stop it
  // later.
  stopLoop(spraySound_);
  spraySound_ = QXUtils::playEffect("sfx_save6_3", true);
}

// Gives the spray box in world coordinates. A nozzle whose corner is at (400, 300) sprays x 320 to
// 480 and y 300 to 350; a missing nozzle gives an empty rectangle, which callers detect by its
// zero width.
engine::Rect SaveRorer::sprayArea() const {
  QXSprite* nozzle = sceneJson_ ? sceneJson_->getSubSpriteByKey("pengtou") : nullptr;
  if (!nozzle) return {};
  engine::Rect at = nozzle->getContentRectInWorld();
  return {at.getMinX() - kSprayReachLeft, at.getMinY(), kSprayWidth, kSprayHeight};
}

bool SaveRorer::onExtinguisherMove(engine::Node*, QXMoveEvent*) {
  // While a fire shrinks, the drag goes on without a new scan, so targetFire_ still names that
  // fire when removeFire() runs.
  if (state_ == kFireGoingOut) return true;
  // From the jump on, a late drag step must not reach finishSpraying(), which would set the state
  // back and make Rorer jump again.
  if (state_ >= kJumping) return false;
  if (checkRemoveFireFinished()) {
    finishSpraying();
    return false;
  }
  state_ = kSpraying;
  scanFires();
  return true;
}

// The first fire in order that the spray meets is the target, none when it meets none. A fire
// under the spray stays the target however many drag steps come before it starts to go out.
void SaveRorer::scanFires() {
  engine::Rect spray = sprayArea();
  auto under = std::find_if(fires_.begin(), fires_.end(), [&spray](FireSprite* fire) {
    return spray.size.width > 0 && fire->getContentRectInWorld().intersectsRect(spray);
  });
  // The target is replaced at every scan: if a later step misses before the next update(), no fire
  // goes out. reached_ stays set for the whole drag, so a brief hit still counts as having found a
  // fire.
  targetFire_ = under == fires_.end() ? nullptr : *under;
  if (targetFire_) reached_ = true;
}

void SaveRorer::onExtinguisherEnd(engine::Node*, QXMoveEvent*) {
  // Cleared before anything else because removeFire() reads it: a fire that is still shrinking
  // after the release then ends the spraying itself.
  spraying_ = false;
  extinguisher_->loadSpriteTextureRemoveSuffix("_", false);
  removeParticle();
  if (state_ >= kJumping) return;
  if (checkRemoveFireFinished()) {
    finishSpraying();
    return;
  }
  stopLoop(spraySound_);
  if (!reached_) remindHint();  // it met no fire: the hand shows where to go at once
}

// Reached from a drag step, from the release or from the last fire's end, whichever first finds
// the fires gone. It only sets kAllFiresOut; the next update() starts the jump.
void SaveRorer::finishSpraying() {
  state_ = kAllFiresOut;
  for (int* sound : {&fireSound_, &dogSound_, &spraySound_}) stopLoop(*sound);
  moveOutExtinguisher();
}

void SaveRorer::releaseFire() {
  if (!targetFire_) return;
  FireSprite* fire = targetFire_;
  // The chosen fire takes 2 seconds to shrink to nothing, and its end calls removeFire(), which
  // moves the state on.
  fire->stopAllActions();
  // It shrinks down onto its base.
  QXUtils::setNodeAnchorPoint(fire, {0.5f, 0});
  fire->runAction(engine::Sequence::create(engine::ScaleTo::create(kFireShrinkSeconds, 0),
                                           engine::CallFunc::create(this, &SaveRorer::removeFire)));
}

void SaveRorer::removeFire() {
  // Leaving kFireGoingOut lets the next drag step scan again, so a child who keeps holding the
  // tool can go straight on to the next fire.
  state_ = kFireOut;
  if (targetFire_) {
    targetFire_->setVisible(false);
    // Erasing keeps the order of the remaining fires, so the hint that follows points to the next
    // one by number.
    fires_.erase(std::remove(fires_.begin(), fires_.end(), targetFire_), fires_.end());
    targetFire_ = nullptr;
    hintTheFire();
  }
  // The last fire went out after the child let go: nothing is left to spray.
  if (!spraying_ && checkRemoveFireFinished()) finishSpraying();
}

// Keeps one effect at a time by removing the last one first. The new one joins the named node's
// parent, where that node's position is valid, with a z-order 100 lower so that it is drawn
// behind.
void SaveRorer::playParticle(const char* plistFile, const char* nodeName) {
  removeParticle();
  engine::Node* at = sceneJson_ ? sceneJson_->getSubNodeByKey(nodeName) : nullptr;
  if (!at || !at->getParent()) return;
  particle_ = engine::ParticleSystem::create(plistFile);
  if (!particle_) return;
  particle_->setPosition(at->getPosition());
  particle_->setPositionType(engine::ParticleSystem::PositionType::Relative);
  at->getParent()->addChild(particle_, at->getZOrder() - kParticleBehind);
}

void SaveRorer::removeParticle() {
  if (!particle_) return;
  particle_->removeFromParent();
  particle_ = nullptr;
}

// --- the jump and the zoom

void SaveRorer::startJump() {
  if (engine::Node* box = sceneJson_ ? sceneJson_->getSubNodeByKey("xiangzi") : nullptr) box->setVisible(true);
  if (frightened_) frightened_->setVisible(false);
  if (!rorer_) return;
  rorer_->playSkeleton("aniHappyidle", true, 0);
  Vec2 place = layoutPosition("rorer");
  // Two straight legs of 0.3 seconds make the leap, since both jumps have height 0. From (100,
  // 300) to (500, 100) the midpoint is (300, 200), so the top lies at (300, 400).
  Vec2 middle = (rorer_->getPosition() + place) / 2;
  rorer_->stopAllActions();  // and with them the frightened whimper
  rorer_->runAction(engine::Sequence::create(
      engine::JumpTo::create(kJumpSeconds, {middle.x, middle.y + kJumpRise}, 0, 1),
      engine::CallFunc::create(this, &SaveRorer::onJumping), engine::JumpTo::create(kJumpSeconds, place, 0, 1),
      engine::CallFunc::create(this, &SaveRorer::onJumpDone)));
  // The stains are made as the jump starts, so he already wears them in the air.
  createBlot();
}

// Changes the drawing depth at the top of the leap, between the two legs, so that he comes down at
// the depth of his landing place.
void SaveRorer::onJumping() {
  engine::Node* place = sceneJson_->getSubNodeByKey("rorer");
  if (place && rorer_) sceneJson_->reorderChild(rorer_, place->getZOrder());
}

void SaveRorer::onJumpDone() {
  // Only from this state on does update() test the sponge against the stains; the zoom and the
  // sponge's entry start together.
  state_ = kCleaning;
  onScaleRorer(true);
  moveInSpongia();
}

// Zooming in brings Rorer to the middle of the screen; zooming out brings the whole garden back
// and then closes the rescue.
void SaveRorer::onScaleRorer(bool zoomIn) {
  engine::Node* place = sceneJson_ ? sceneJson_->getSubNodeByKey("rorer") : nullptr;
  if (zoomIn) {
    if (!place) return;
    engine::Size size = sceneJson_->getContentSize();
    // The anchor is Rorer's place as a fraction of the layout: (250, 300) in 1000 by 500 gives
    // (0.25, 0.6). Moving the layout to the window's centre then brings that point there, and the
    // scaling grows around it.
    QXUtils::setNodeAnchorPoint(sceneJson_, {place->getPositionX() / size.width, place->getPositionY() / size.height});
    sceneJson_->runAction(engine::Spawn::create(engine::MoveTo::create(kZoomSeconds, windowCentre()),
                                                engine::ScaleTo::create(kZoomSeconds, sceneJson_->getSavedScale() * kZoomScale)));
    return;
  }
  engine::FiniteTimeAction* done = engine::CallFunc::create(this, &SaveRorer::onPlayGameDone);
  // With no zoom to undo, the closing still has to come, so the layer itself waits half a second
  // and calls it.
  if (!sceneJson_ || sceneJson_->getScale() == sceneJson_->getSavedScale()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kAfterZoomSeconds), done));
    return;
  }
  QXUtils::setNodeAnchorPoint(sceneJson_, {0.5f, 0.5f});
  // Ends a zoom-in that may still be running, which would otherwise work against the way back.
  sceneJson_->stopAllActions();
  sceneJson_->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, sceneJson_->getSavedScale()),
                            engine::MoveTo::create(kZoomSeconds, windowCentre())),
      engine::DelayTime::create(kAfterZoomSeconds), done));
}

void SaveRorer::onPlayGameDone() {
  // The next update() starts the four-second wait before leaving, so the voice started below plays
  // during that wait.
  state_ = kClosingVoice;
  ActivityLog::finished("SaveRorer");
  onPlayFinishedSound();
}

void SaveRorer::onPlayFinishedSound() { QXUtils::playEffect("P002_11"); }

// --- the stains and the sponge

void SaveRorer::createBlot() {
  if (!rorer_) return;
  for (int n = 0; n < kBlotCount; ++n) {
    QXSprite* blot = QXSprite::create(kBlotPicture);
    if (!blot) return;
    rorer_->addChild(blot);
    blots_.push_back(blot);
  }
}

void SaveRorer::updateBlotPostion() {
  for (size_t i = 0; i < blots_.size(); ++i)
    updateSpriteWithBone("gua0" + std::to_string(i + 1), blots_[i], rorer_);
}

void SaveRorer::updateSpriteWithBone(const std::string& boneName, QXSprite* sprite, RorerSprite* rorerSprite) {
  QXSkeletonAnimation* skeleton = rorerSprite ? rorerSprite->getSkeleton() : nullptr;
  engine::Bone* bone = skeleton ? skeleton->findBone(boneName) : nullptr;
  // Without the bone the sprite keeps its last place and size.
  if (!bone || !sprite) return;
  sprite->setPosition(skeleton->getBoneWorldPosition(bone));
  sprite->setScaleX(bone->getWorldScaleX());
  sprite->setScaleY(bone->getWorldScaleY());
  sprite->setRotation(bone->rotation);
}

void SaveRorer::moveInSpongia() {
  if (!spongia_) return;
  spongia_->setEnabled(true);
  spongia_->stopAllActions();
  // The sponge hangs on the layer, not on the zoomed layout, so window units serve without
  // conversion. A window of 1000 and a sponge 150 wide give 1000 - 150 - 10 = 840.
  float x = engine::Director::getInstance()->getWinSize().width - spongia_->getContentScaleSize().width -
            kSpongiaMargin;
  spongia_->runAction(engine::MoveTo::create(kSpongiaInSeconds, {x, spongia_->getPositionY()}));
  hintTheStain();
}

void SaveRorer::moveOutSpongia() {
  if (!spongia_) return;
  spongia_->stopAllActions();
  spongia_->runAction(engine::MoveTo::create(kSpongiaInSeconds, spongia_->getSavedPosition()));
  hint(nullptr);
}

void SaveRorer::hintTheStain() {
  // Points at the first stain in list order that is not rubbed off; when none is left, the hint
  // stays as it is.
  auto left =
      std::find_if(blots_.begin(), blots_.end(), [](QXSprite* blot) { return blot->getUserTag() != kBlotGone; });
  if (left != blots_.end()) hint(spongia_, *left);
}

void SaveRorer::onSpongiaAble(engine::Node*, engine::Touch*) {
  reached_ = false;
  playParticle(kRubParticle, "spongia_particle");
}

bool SaveRorer::onSpongiaMove(engine::Node*, QXMoveEvent*) { return state_ != kClean; }

void SaveRorer::onSpongiaEnd(engine::Node*, QXMoveEvent*) {
  removeParticle();
  stopLoop(rubSound_);
  // The reminder is limited to kCleaning, so letting go after the last stain brings no new hint.
  if (state_ == kCleaning && !reached_) remindHint();  // it met no stain
}

// A stain under the sponge fades a little every frame, held still or rubbed, until it is gone.
void SaveRorer::onCheckBlotFinished() {
  if (!spongia_) return;
  engine::Rect sponge = spongia_->getContentRectInWorld();
  int64_t now = QXUtils::millisecond();
  size_t gone = 0;
  for (QXSprite* blot : blots_) {
    if (blot->getUserTag() != kBlotGone && blot->getContentRectInWorld().intersectsRect(sponge)) {
      reached_ = true;
      // The test runs every frame, so the rubbing sound is held back until more than
      // kRubSoundMillis have passed since the last one. The stains share this clock, so two under
      // the sponge do not double it.
      if (now - lastRubTime_ > kRubSoundMillis) {
        rubSound_ = QXUtils::playEffect("sfx_save6_4");
        lastRubTime_ = now;
      }
      uint8_t opacity = blot->getOpacity2();
      if (opacity <= kBlotFloor) {
        blot->setOpacity2(0);
        // The tag is set before the hint is renewed; otherwise the search would find this same
        // stain again.
        blot->setUserTag(kBlotGone);
        hintTheStain();
      } else {
        blot->setOpacity2(static_cast<uint8_t>(opacity - kBlotFade));
      }
    }
    // Counts stains finished earlier as well as the one finished just now, so gone is recounted in
    // full every frame.
    if (blot->getUserTag() == kBlotGone) {
      blot->setVisible(false);
      ++gone;
    }
  }
  // An empty list passes too: with no stains the cleaning ends on its first check.
  if (gone < blots_.size()) return;
  state_ = kClean;
  // onSpongiaMove() refuses only in kClean, which the next update() leaves, so the sponge is also
  // made immovable here.
  spongia_->moveAble = false;
  moveOutSpongia();
}

// --- clouds

void SaveRorer::addClound(float) {
  if (!sceneJson_) return;
  engine::Node* lowest = sceneJson_->getSubNodeByKey("clound_1");
  engine::Node* highest = sceneJson_->getSubNodeByKey("clound_3");
  engine::Node* end = sceneJson_->getSubNodeByKey("clound_4");
  if (!lowest || !highest || !end) return;
  // The file numbers start at 1, so a random 0 is raised to 1; a 2 gives "clound02.png".
  long kind = std::max(1L, QXUtils::randomInt(4));
  char picture[64];
  std::snprintf(picture, sizeof picture, "game/titlesgame/common/clound%02ld.png", kind);
  QXSprite* cloud = QXSprite::create(picture);
  if (!cloud) return;
  long bottom = static_cast<long>(std::floor(lowest->getPositionY()));
  long top = static_cast<long>(std::floor(highest->getPositionY()));
  // randomInt answers 0 for an empty band: every cloud then drifts along the lowest line.
  cloud->setPosition(lowest->getPositionX(), static_cast<float>(bottom + QXUtils::randomInt(top - bottom)));
  sceneJson_->addChild(cloud, lowest->getZOrder());
  clouds_.push_back(cloud);
  cloud->stopAllActions();
  // The distance is the end marker's x plus half the cloud's width, covered in 30 seconds: an end
  // at 1200 and a cloud 200 wide give 1300. removeClound() may take the cloud away before the move
  // is over.
  cloud->runAction(engine::MoveBy::create(
      kCloudSeconds, {end->getPositionX() + cloud->getContentSize().width / 2, 0}));
}

void SaveRorer::removeClound() {
  engine::Node* end = sceneJson_ ? sceneJson_->getSubNodeByKey("clound_4") : nullptr;
  if (!end) return;
  // A cloud is dropped once its x comes within one marker width of the end: with the marker at
  // 1200 and 150 wide, from 1050 on.
  float reach = end->getPositionX() - end->getContentSize().width;
  // The list's RefPtr keeps the cloud alive while it leaves its parent; the erase then lets go of
  // it.
  std::erase_if(clouds_, [reach](const engine::RefPtr<QXSprite>& cloud) {
    if (cloud->getPositionX() < reach) return false;
    cloud->removeFromParent();
    return true;
  });
}
