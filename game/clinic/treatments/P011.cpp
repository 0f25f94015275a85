/*
 * Takes a puppy's temperature and treats a cold or a fever. The tray tool itself is dragged to the
 * mouth; state_check then swaps it for a separate thermometer and counts down while the mercury
 * rises. The random illness_ decides the rest: showResult sets the state and the puppy's look, and
 * CureToolMoveIn brings either the pill box or the ice bag. state_curing watches their distances,
 * while held_, measuring_, cooling_, cooled_ and done_ keep the touch callbacks and the timed
 * steps from interfering with one another.
 */
#include "game/clinic/treatments/P011.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/nodes/ProgressTimer.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kThermometer = "game/treat/wenduji/thermometer_01.png";
constexpr const char* kMercury = "game/treat/wenduji/thermometer_02.png";
constexpr const char* kPillBoxFile = "game/json/electrocardiogram_0_0.json";
constexpr const char* kIceBag = "game/treat/wenduji/Ice_bag.png";
constexpr const char* kTray = "game/common/tray.png";
constexpr const char* kRedness = "game/treat/wenduji/hongyun.png";
constexpr int kToolZ = 250;
// One below the tools, so the ice bag is drawn in front of the tray it is laid on.
constexpr int kTrayZ = 249;
constexpr int kThermometerZ = 10250;
constexpr int kRednessZ = 1000;
constexpr int kSparkleZ = 1000;
constexpr int kIceBagPriority = -1000;
constexpr int kRednessActionTag = 1008612;
constexpr float kHeldAngle = 220;
constexpr float kMoveSeconds = 0.3f;
constexpr float kMercurySeconds = 3;
constexpr float kSquashSeconds = 2.5f;
constexpr float kPillBackSeconds = 0.2f;
constexpr float kFollowInterval = 1.0f / 60;
const engine::Vec2 kHintOffset{30, 30};
const engine::Vec2 kInMouth{25, -10};
const engine::Vec2 kPillOffset{-50, 50};

engine::Director* director() { return engine::Director::getInstance(); }
engine::Vec2 origin() { return director()->getVisibleOrigin(); }
// These two read the node's current scale, so setScale must come before any position worked out
// from them.
float scaledWidth(engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float scaledHeight(engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }
}  // namespace

P011* P011::create() { return engine::createAutoreleased<P011>(); }

P011::~P011() = default;

engine::Node* P011::diseaseNode(const char* key) const { return disease_ ? disease_->getSubNodeByKey(key) : nullptr; }

QXLayerJson* P011::getDiseaseLayer() {
  if (!disease_) disease_ = QXLayerJson::create(initWithSelectModelDisease("game/json/P011"));
  // Keeps a focus that is already set: showResult moves it to the head for a fever.
  if (disease_ && !focusNode_) focusNode_ = disease_->getSubNodeByKey("mouth");
  return disease_;
}

void P011::initCheckTool() {
  thermometer_ = engine::Sprite::create(kThermometer);
  if (!thermometer_ || !cure_) return;
  thermometer_->setName("thermometer");
  thermometer_->setScale(TO_SCALE_HEIGHT);
  thermometer_->setVisible(false);
  if (engine::Sprite* column = engine::Sprite::create(kMercury)) {
    mercury_ = engine::ProgressTimer::create(column);
    mercury_->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the bottom and change along y alone make the column grow upwards from its
    // foot.
    mercury_->setMidpoint({0, 0});
    mercury_->setBarChangeRate({0, 1});
    mercury_->setAnchorPoint({0, 0});
    mercury_->setPosition({0, 0});
    mercury_->setPercentage(0);
    // As a child, the column turns, moves and hides with the thermometer.
    thermometer_->addChild(mercury_, 2);
  }
  cure_->addChild(thermometer_, kThermometerZ);
}

void P011::initCureTool() {
  if (!cure_) return;
  engine::Size visible = director()->getVisibleSize();
  const float s = TO_SCALE_HEIGHT;
  pillBox_ = QXLayerJson::create(kPillBoxFile);
  if (pillBox_) {
    pillBox_->setName("pillbox");
    pillBox_->setScale(s);
    pillBox_->setAnchorPoint({0.5f, 0.5f});
    pillBox_->ignoreAnchorPointForPosition(false);
    // One drawn width left of the screen, measured to the box's centre: with the origin at 0 and a
    // width of 200, the centre is at -200 and the right edge at -100. CureToolMoveOut returns to
    // this place.
    pillBox_->setPosition({origin().x - scaledWidth(pillBox_), visible.height / 3 + origin().y});
    pillBox_->saveCurrentPosition();
    // The box itself never follows a drag: onBoxWillMoveTo refuses the move and puts the pill by
    // the finger instead.
    pillBox_->moveAble = true;
    pillBox_->noClickMoveEffect();
    pillBox_->setOnTouchAble(this, &P011::onBoxTouchAble);
    pillBox_->setOnWillMoveTo(this, &P011::onBoxWillMoveTo);
    pillBox_->setOnTouchEnded(this, &P011::onBoxTouchEnded);
    pill_ = pillBox_->getSubSpriteByKey("pill");
    if (pill_) {
      pill_->saveCurrentPosition();
      pill_->setVisible(false);
    }
    cure_->addChild(pillBox_, kToolZ);
  }
  iceBag_ = QXSprite::create(kIceBag);
  if (iceBag_) {
    iceBag_->setName("icebag");
    iceBag_->setScale(s);
    iceBag_->moveAble = true;
    iceBag_->noClickMoveEffect();  // it may stop following mid-drag, and must not stay greyed
    iceBag_->setNewTouchPriority(kIceBagPriority);
    iceBag_->swallowsTouches = true;
    iceBag_->setPosition({origin().x + visible.width + scaledWidth(iceBag_), visible.height / 3 + origin().y});
    iceBag_->saveCurrentPosition();
    iceBag_->setOnTouchAble(this, &P011::onIceBagTouchAble);
    iceBag_->setOnTouchEnded(this, &P011::icebagMoveEnd);
    cure_->addChild(iceBag_, kToolZ);
  }
  // Waiting off screen, the cure tools cannot be picked up.
  if (pillBox_) pillBox_->setEnabled(false, true);
  if (iceBag_) iceBag_->setEnabled(false);
  tray_ = QXSprite::create(kTray);
  if (tray_) {
    tray_->setName("icetray");
    tray_->setScale(s);
    // Starts below the screen's lower edge; onCooled raises it once the ice bag has done its work.
    tray_->setPosition({visible.width / 2 + origin().x, origin().y - scaledHeight(tray_)});
    tray_->saveCurrentPosition();
    cure_->addChild(tray_, kTrayZ);
  }
}

void P011::state_ready() {
  PCureBase::state_ready();
  measuring_ = cooling_ = cooled_ = done_ = held_ = false;
  // startMeasuring leaves illness_ alone for a healthy puppy, so an old Cold or Fever must be
  // wiped here.
  illness_ = Healthy;
}

void P011::onToolRestored() {
  PBase::onToolRestored();
  // Undoes the tilt given in onToolTouchAble.
  if (tool_) tool_->setRotation(0);
}

// --- examination

void P011::onToolTouchAble(QXSprite* tool, engine::Touch*) {
  // Only while examining: once the result is known, the tray tool has nothing more to do.
  CureState state = getCureState();
  if (!tool || measuring_ || (state != Inactive && state != Check)) return;
  held_ = true;
  tool->setRotation(kHeldAngle);
  changeCureStateToReadyToCheck();
  if (engine::Node* mouth = diseaseNode("mouth")) showHint(worldPosition(mouth) + scaled(kHintOffset));
  QXUtils::playEffect("sfx_general_11");
}

bool P011::onToolWillMoveTo(QXSprite* tool, QXMoveEvent*) {
  return held_ && tool && tool->moveAble && getCureState() != CureDone;
}

void P011::onToolTouchEnded(QXSprite* tool, QXMoveEvent*) {
  // startMeasuring clears held_, so a release during the measurement takes the second branch: it
  // frees the active disease and leaves the tool parked at the mouth. A release before that is a
  // miss and restores the tool.
  bool wasHeld = held_;
  held_ = false;
  if (wasHeld && tool && tool->moveAble) {
    restoreToolStatus();
    hideHint();
  } else if (!wasHeld && cure_ && cure_->getActiveDisease() == this) {
    cure_->setActiveDisease(nullptr);
  }
}

void P011::state_check() {
  if (measuring_) {
    // One step per call. At sixty calls a second the 200 steps last about 3.3 seconds, longer than
    // the mercury's three, so the column has settled before the result shows.
    if (--counter_ <= 0) showResult();
    return;
  }
  engine::Node* mouth = diseaseNode("mouth");
  if (tool_ && mouth && tool_->isVisible() && GetDistance(tool_, mouth) < scaled(kMouthDistance)) startMeasuring();
}

void P011::startMeasuring() {
  // Relies on state_check having found both tool_ and the mouth; they are used below without
  // another test.
  engine::Node* mouth = diseaseNode("mouth");
  if (QXSkeletonAnimation* puppy = model_ ? model_->getSkeleton() : nullptr) {
    puppy->clearAllAnimation();
    puppy->setToSetupPose();
  }
  QXUtils::playEffect("sfx_thermometer_1");
  QXUtils::playEffect("sfx_thermometer_2");
  hideHint();
  QXUtils::randomize();
  QXUtils::randomInt(4);  // one draw is thrown away before the reading's
  healthy_ = QXUtils::randomInt(4) == 0;
  // The column's height in percent: 60 for a healthy puppy, 80 for a fever, 40 for a cold. A
  // further draw picks the illness, with 0 meaning a cold.
  float reading = 60;
  if (!healthy_) {
    bool fever = QXUtils::randomInt(3) != 0;
    illness_ = fever ? Fever : Cold;
    reading = fever ? 80 : 40;
  }
  if (thermometer_ && cure_) {
    thermometer_->setVisible(true);
    thermometer_->setAnchorPoint({0, 0});
    thermometer_->setRotation(kHeldAngle);
    thermometer_->setPosition(cure_->convertToNodeSpace(worldPosition(mouth) + scaled(kInMouth)));
    if (mercury_) mercury_->runAction(engine::ProgressFromTo::create(kMercurySeconds, 0, reading));
  }
  tool_->moveAble = false;
  tool_->setVisible(false);
  held_ = false;
  SetNode1PositionDependOnNode2(tool_, mouth, {scaledWidth(tool_) / 2, scaledHeight(tool_) / 2});
  counter_ = kMeasureFrames;
  measuring_ = true;
}

void P011::showResult() {
  QXSkeletonAnimation* puppy = model_ ? model_->getSkeleton() : nullptr;
  measuring_ = false;
  if (healthy_) {
    changeCureStateToReadyToDone();
    if (puppy) puppy->playAnimation("aniSit", true, 0);
  } else {
    if (illness_ == Fever) {
      // The ice bag goes on the head, so the focus is already there when the state changes below.
      // A layer without that node keeps the old focus.
      if (engine::Node* head = diseaseNode("head")) focusNode_ = head;
    }
    changeCureStateToReadyToCure();
    cooled_ = false;
    if (illness_ == Fever) {
      if (puppy) puppy->playAnimation("aniHot", true, 0);
      redness_ = QXSprite::create(kRedness);
      if (redness_ && model_) {
        redness_->setScale(TO_SCALE_HEIGHT);
        model_->addChild(redness_, kRednessZ);
        followRedness();
        // Runs on the clinic layer, not on the redness, so removing the picture does not end it;
        // the tag lets onCooled and state_readyToDone stop it.
        engine::Action* follow = cure_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kFollowInterval), engine::CallFunc::create(this, &P011::followRedness))));
        if (follow) follow->setTag(kRednessActionTag);
      }
      QXUtils::playEffect("sfx_thermometer_4");
    } else {
      if (puppy) puppy->playAnimation("aniCool", true, 0);
      QXUtils::playEffect("sfx_thermometer_3");
    }
    if (cure_) cure_->playFoundDiseaseEffect();
  }
  if (thermometer_) thermometer_->setVisible(false);
  if (tool_) {
    tool_->setVisible(true);
    restoreToolStatus();
  }
}

void P011::followRedness() {
  if (redness_) updateBone("ill01", redness_);
}

float P011::checkToolMoveOut() {
  if (tool_) {
    // Gives back the movement that startMeasuring took away.
    tool_->moveAble = true;
    tool_->setVisible(true);
  }
  if (thermometer_) thermometer_->setVisible(false);
  measuring_ = false;
  restoreToolStatus();
  return kMoveSeconds;
}

// --- cure

float P011::CureToolMoveIn() {
  // Only the tool for the illness found is enabled and slid in; the other stays disabled off
  // screen.
  if (illness_ == Cold && pillBox_) {
    pillBox_->setEnabled(true, true);
    pillBox_->runAction(
        engine::MoveTo::create(kMoveSeconds, {origin().x + scaledWidth(pillBox_) / 2, pillBox_->getPositionY()}));
  } else if (illness_ == Fever && iceBag_) {
    float x = origin().x + director()->getWinSize().width - scaledWidth(iceBag_) / 2;
    iceBag_->setEnabled(true);
    iceBag_->runAction(engine::MoveTo::create(kMoveSeconds, {x, iceBag_->getPositionY()}));
  }
  QXUtils::playEffect("sfx_general_09");
  return kMoveSeconds;
}

float P011::CureToolMoveOut() {
  if (pillBox_) pillBox_->setEnabled(false, true);
  if (iceBag_) iceBag_->setEnabled(false);
  if (illness_ == Cold && pillBox_) {
    pillBox_->runAction(engine::MoveTo::create(kMoveSeconds, pillBox_->getSavedPosition()));
  } else if (illness_ == Fever) {
    // Once the bag lies in the tray, its saved place is no longer the one from initCureTool:
    // icebagMoveEnd has set it below the screen, so bag and tray sink together.
    if (iceBag_) iceBag_->runAction(engine::MoveTo::create(kMoveSeconds, iceBag_->getSavedPosition()));
    if (tray_) tray_->runAction(engine::MoveTo::create(kMoveSeconds, tray_->getSavedPosition()));
    QXUtils::playEffect("sfx_general_09");
  }
  QXUtils::playEffect("sfx_general_09");
  return kMoveSeconds;
}

void P011::onBoxTouchAble(engine::Node*, engine::Touch* touch) {
  // An eaten pill leaves pill_ null, so a later touch cannot bring it back.
  if (illness_ != Cold || getCureState() != Curing || done_ || !pill_) return;
  if (engine::Node* off = pillBox_->getSubNodeByKey("off")) off->setVisible(false);
  if (engine::Node* on = pillBox_->getSubNodeByKey("on")) on->setVisible(true);
  pill_->setVisible(true);
  placePill(touch);
  QXUtils::playEffect("sfx_general_11");
}

bool P011::onBoxWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (pill_ && pill_->isVisible() && event && event->touch) placePill(event->touch);
  return false;  // the box stays where it is
}

void P011::placePill(engine::Touch* touch) {
  if (!pill_ || !pill_->getParent() || !touch) return;
  // The offset is added after the conversion, so it is in the box's own units: a finger at (200,
  // 100) inside the box puts the pill at (150, 150).
  pill_->setPosition(pill_->getParent()->convertToNodeSpace(touch->getLocation()) + kPillOffset);
}

void P011::onBoxTouchEnded(engine::Node*, QXMoveEvent*) {
  if (!pill_ || done_) return;
  // Ends a return still running from an earlier release. The pill stays visible until Hide, so
  // state_curing can still catch it on the way.
  pill_->stopAllActions();
  pill_->runAction(engine::Sequence::create(engine::MoveTo::create(kPillBackSeconds, pill_->getSavedPosition()),
                                            engine::Hide::create()));
  if (engine::Node* on = pillBox_->getSubNodeByKey("on")) on->setVisible(false);
  if (engine::Node* off = pillBox_->getSubNodeByKey("off")) off->setVisible(true);
}

void P011::onIceBagTouchAble(engine::Node*, engine::Touch*) { QXUtils::playEffect("sfx_general_11"); }

void P011::icebagMoveEnd(engine::Node*, QXMoveEvent*) {
  if (!iceBag_ || cooling_) return;  // it cools on the head
  engine::Size window = director()->getWinSize();
  // Before cooling, a dropped bag goes back to the right edge; afterwards only the tray is a goal,
  // and a miss returns it to the head.
  if (!cooled_) {
    iceBag_->runAction(engine::MoveTo::create(
        kMoveSeconds, {origin().x + window.width - scaledWidth(iceBag_) / 2, window.height / 3 + origin().y}));
    return;
  }
  if (tray_ && GetDistance(iceBag_, tray_) < scaled(kTrayDistance)) {
    // Prepared for CureToolMoveOut: the x where the bag was let go, and a height just below the
    // screen.
    iceBag_->setSavedPosition({iceBag_->getPositionX(), origin().y - scaledHeight(iceBag_)});
    iceBag_->setPosition(tray_->getPosition() + engine::Vec2{0, 50});
    iceBag_->moveAble = false;
    changeCureStateToReadyToDone();
    QXUtils::playEffect("sfx_general_11");
  } else {
    iceBag_->runAction(engine::MoveTo::create(kMoveSeconds, iceBag_->getSavedPosition()));
  }
}

void P011::state_curing() {
  if (illness_ == Cold) {
    engine::Node* mouth = diseaseNode("mouth");
    if (!done_ && pill_ && pill_->isVisible() && mouth && GetDistance(pill_, mouth) < scaled(kTreatDistance)) {
      pill_->removeFromParent();
      pill_ = nullptr;
      pillBox_->moveAble = false;
      // The finger may still be down; with the callbacks gone, its further moves and its release
      // no longer reach the pill code.
      pillBox_->setOnTouchAble(nullptr, nullptr);
      pillBox_->setOnWillMoveTo(nullptr, nullptr);
      pillBox_->setOnTouchEnded(nullptr, nullptr);
      if (model_ && model_->getSkeleton()) model_->getSkeleton()->playAnimation("aniEat", false, 0);
      QXUtils::playEffect("sfx_electrocardiogram_5");
      sparkle(mouth, kParticlesTag);
      QXUtils::playEffect("sfx_general_08");
      done_ = true;
    }
    // Waits for the sparkle to remove itself from the clinic layer. If none could be created there
    // is nothing to find, and the state changes in this same call.
    if (done_ && cure_ && !cure_->getChildByTag(kParticlesTag)) changeCureStateToReadyToDone();
    return;
  }
  engine::Node* spot = diseaseNode("head_front");
  if (illness_ != Fever || !iceBag_ || !spot || cooled_ || cooling_ ||
      GetDistance(iceBag_, spot) >= scaled(kTreatDistance))
    return;
  iceBag_->moveAble = false;
  SetNode1PositionDependOnNode2(iceBag_, spot, {});
  // Saved on the head, so that a later drop away from the tray brings the bag back here.
  iceBag_->saveCurrentPosition();
  // Set until onCooled: a release during the squash is ignored, and the test above cannot start a
  // second one.
  cooling_ = true;
  engine::Action* squash = iceBag_->runAction(
      engine::Sequence::create(engine::ScaleTo::create(kSquashSeconds, TO_SCALE_HEIGHT, 0.5f * TO_SCALE_HEIGHT),
                               engine::CallFunc::create(this, &P011::onCooled)));
  if (squash) squash->setTag(kSquashActionTag);
  QXUtils::playEffect("sfx_thermometer_5");
  QXUtils::playEffect("sfx_general_11");
}

void P011::onCooled() {
  iceBag_->moveAble = true;
  cooled_ = true;
  cooling_ = false;
  if (cure_) cure_->stopActionByTag(kRednessActionTag);
  if (redness_) redness_->removeFromParent();
  redness_ = nullptr;
  if (tray_) {
    // Rises until its lower edge meets the screen's: a drawn height of 120 puts the centre 60
    // above the origin.
    tray_->runAction(engine::MoveTo::create(kMoveSeconds, {tray_->getPositionX(), origin().y + scaledHeight(tray_) / 2}));
    QXUtils::playEffect("sfx_general_09");
  }
  sparkle(diseaseNode("head_front"), 0);
  QXUtils::playEffect("sfx_general_08");
}

void P011::sparkle(engine::Node* at, int tag) {
  if (!at || !cure_) return;
  engine::ParticleSystem* particles = engine::ParticleSystem::create("particles/magic.plist");
  if (!particles) return;
  // The cold cure depends on this: the tagged particles leaving the layer are its signal to
  // finish.
  particles->setAutoRemoveOnFinish(true);
  particles->setPosition(cure_->convertToNodeSpace(worldPosition(at)));
  cure_->addChild(particles, kSparkleZ, tag);
}

void P011::state_readyToDone() {
  if (tool_) {
    // The tray tool can be neither dragged nor clicked once the treatment is over.
    tool_->moveAble = false;
    tool_->clickAble = false;
  }
  if (cure_) cure_->stopActionByTag(kRednessActionTag);
  PCureBase::state_readyToDone();
}
