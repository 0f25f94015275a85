/*
 * Runs the rescue as a step machine: update() calls the handler for step_, and a timed action, a
 * touch or a handler itself sets the next step. The one-shot handlers first set step_ to kWait, so
 * they run once while their animations play; the plaster step instead runs on every update until
 * dog_ has no children left. Scratches and applied plasters are both children of dog_, told apart
 * by user tag, and their node tags hold the progress. Sticking, shining and peeling each end in
 * hintThePlasters, which works the hint out afresh from those tags.
 */
#include "game/rescue/SaveYomi.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXSpriteAni.h"
#include "game/framework/QXUtils.h"
#include "game/framework/Shake.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"

namespace {
constexpr const char* kLayoutFile = "game/json/save_Yomi.json";
constexpr const char* kTapeFile = "game/json/save_Yomi_Tape.json";
constexpr const char* kFolder = "game/skeleton/piantou/Yomi/";
constexpr const char* kScratchPicture = "game/treat/shoutao/scratch.png";
constexpr const char* kShinePicture = "game/treat/shoutao/Band_aid/Band_aid_10.png";
constexpr const char* kSoundWavePrefix = "game/titlesgame/yomi/shengying_";

constexpr float kBadDogSeconds = 1;
constexpr float kSpeakingSeconds = 5;
constexpr float kMicoSeconds = 0.5f;
constexpr float kSoundWaveFrameSeconds = 0.5f;
constexpr unsigned kSoundWaveLoops = 2000;
constexpr float kBobSeconds = 0.5f, kBobHeight = 10;
constexpr float kMicoShakeSeconds = 2, kShakeStrength = 2;
constexpr float kScareDelaySeconds = 0.5f;
constexpr float kScaredShakeSeconds = 0.5f;
// The dogs start to run 1 s after the scare step begins, and the zoom step follows at 1 + 0.3 +
// 0.5 = 1.8 s. The scare step itself comes 0.5 s after the tap, so the zoom starts 2.3 s after it,
// just past the microphone's 2 s of shaking.
constexpr float kRunOffDelaySeconds = 1, kRunOffSeconds = 0.3f, kAfterRunOffSeconds = 0.5f;
constexpr float kZoom = 2.5f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kYomiStep = 30;
constexpr float kStripSeconds = 1;
constexpr float kStripScale = 0.7f;
constexpr float kStripMargin = 14;  // the card of plasters stands clear of the screen's edges
constexpr int kStripZOrder = 1000;
constexpr int kTapeRestZOrder = 100, kTapeRaisedZOrder = 1000;
constexpr int kToolTouchPriority = -200;
constexpr int kTapTouchPriority = -150;
constexpr float kTapeBackSeconds = 0.2f;
constexpr float kPlasterScale = 0.2f;
constexpr float kShineScale = 1.05f, kShineFadeSeconds = 0.5f;
constexpr int kShineTag = 1;
constexpr float kPeelDrop = 100, kPeelSeconds = 0.5f;
constexpr float kWellDelaySeconds = 0.5f;
constexpr float kLeaveDelaySeconds = 3;

std::string cutBone(int n) { return "cut0" + std::to_string(n); }

engine::Vec2 worldOf(engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Action* forever(engine::FiniteTimeAction* there, engine::FiniteTimeAction* back) {
  return engine::RepeatForever::create(engine::Sequence::create(there, back));
}

// Jitters the node, then runs `then` (if any); without the shake `then` runs at once.
void shake(engine::Node* node, float seconds, int mode, engine::FiniteTimeAction* then = nullptr) {
  if (!node) return;
  engine::FiniteTimeAction* jitter = Shake::create(seconds, kShakeStrength, mode);
  if (jitter && then) node->runAction(engine::Sequence::create(jitter, then));
  else if (jitter || then) node->runAction(jitter ? jitter : then);
}
}  // namespace

engine::Scene* SaveYomi::scene() {
  SaveYomi* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveYomi") : nullptr;
}

SaveYomi* SaveYomi::create() { return engine::createAutoreleased<SaveYomi>(); }

SaveYomi::~SaveYomi() = default;

bool SaveYomi::init() {
  if (!SaveDogs::init()) return false;
  initLayerJson(kLayoutFile);
  initDogs(std::string(kFolder) + "Yomi.json", std::string(kFolder) + "Yomi.atlas");
  initTapes();
  initDoctor();
  if (sceneJson_) sceneJson_->noClickMoveEffect();
  if (dog_) dog_->playAnimation("aniIdle2", true, 0);
  updateAllBoneDot();
  step_ = kReady;
  return true;
}

// Hangs a scratch on each of the bones cut01 to cut03, with node tags 100 to 102. The shine is
// made along with the scratch but stays hidden; startShining later moves that same sprite onto the
// plaster that covers the scratch.
void SaveYomi::initDogsBinding() {
  if (!dog_) return;
  for (int n = 1; n <= kHurtSpotCount; ++n) {
    BoneDot* spot = BoneDot::create(kScratchPicture, cutBone(n));
    if (!spot) return;
    spot->setUserTag(kHurtSpotUserTag);
    if (QXSprite* shine = QXSprite::create(kShinePicture)) {
      engine::Size size = spot->getContentSize();
      shine->setPosition(size.width / 2, size.height / 2);
      shine->setVisible(false);
      spot->addChild(shine, 1, kShineTag);
    }
    dog_->addChild(spot, 0, kFirstHurtSpotTag + n - 1);
  }
}

void SaveYomi::initTapes() {
  tapes_ = QXLayerJson::create(kTapeFile);
  if (!tapes_) return;
  engine::Director* director = engine::Director::getInstance();
  tapes_->setScale(kStripScale * TO_SCALE_HEIGHT);
  tapes_->setAnchorPoint({0.5f, 0});
  tapes_->ignoreAnchorPointForPosition(false);
  // Parked off the right edge: with the anchor in the middle, a card of width w at scale s has its
  // left edge at window width + w - s * w / 2, which is outside for a scale under 2. The place is
  // saved next because state_cureYomiDone slides the card back to it.
  tapes_->setPosition(director->getWinSize().width + tapes_->getContentSize().width,
                      director->getVisibleOrigin().y + kStripMargin);
  tapes_->saveCurrentPosition();
  tapes_->setName("tapes");
  tapes_->screenHold = ScreenHold::NearestSide;
  addChild(tapes_, kStripZOrder);
  for (int i = 0; i < kTapeCount; ++i) {
    QXSprite* tape = getTape(i);
    if (!tape) continue;
    // The card's plasters share this user tag with the applied ones, but they are children of the
    // card, so the loops over dog_'s children do not meet them.
    tape->setUserTag(kPlasterUserTag);
    tape->touchPriority = kToolTouchPriority;
    tape->noClickMoveEffect();
    tape->saveCurrentPosition();
    tape->setOnTouchAble(this, &SaveYomi::onTapeTouched);
    tape->setOnMoveEnded(this, &SaveYomi::onTapeMoveEnded);
  }
}

QXSprite* SaveYomi::getTape(int index) const {
  return tapes_ ? tapes_->getSubSpriteByKey(std::to_string(index)) : nullptr;
}

// --- lifecycle

void SaveYomi::onEnterTransitionDidFinish() {
  SaveDogs::onEnterTransitionDidFinish();
  // Until now step_ is kReady, for which update() has no handler, so the attack waits for the
  // scene transition to end.
  step_ = kBadDogAttack;
}

void SaveYomi::onExit() {
  // A looping whimper would outlive the scene.
  stopWhimper();
  SaveDogs::onExit();
}

// An id of -1 means no whimper to stop, so a second call does nothing: state_cureYomiDone ends the
// sound, and onExit calls again for a scene left early.
void SaveYomi::stopWhimper() {
  if (whimperSound_ != -1) QXUtils::stopEffect(whimperSound_);
  whimperSound_ = -1;
}

void SaveYomi::update(float dt) {
  SaveDogs::update(dt);
  switch (step_) {
    case kBadDogAttack: state_badDogEmbowelYomi(); break;
    case kDoctorSay: state_doctorSay(); break;
    case kShowMicrophone: state_showMicrophone(); break;
    case kBadDogGone: state_badDogGone(); break;
    case kZoomInAndShowCureTool: state_yomiZoomInAndShowCureTool(); break;
    case kCureYomi: state_cureYomi(); break;
    case kCureYomiDone: state_cureYomiDone(); break;
    default: break;
  }
}

// --- steps 1–2: the attack, the nurse

void SaveYomi::state_badDogEmbowelYomi() {
  step_ = kWait;
  QXUtils::playEffect("sfx_dog_4");
  for (const char* end : {"baddog_0_e", "baddog_1_e", "bg_shadow_e"}) moveToDestination(end, nullptr, kBadDogSeconds, true);
  // Timed beside the moves, so that a layout without the shadow still goes on.
  runAction(engine::Sequence::create(engine::DelayTime::create(kBadDogSeconds),
                                     engine::CallFunc::create(this, &SaveYomi::changeStateToDoctorSay)));
}

void SaveYomi::state_doctorSay() {
  step_ = kWait;
  QXUtils::playEffect("sfx_save4_1");
  doctorDismissible_ = true;
  onDoctorSpeakStart(nullptr);
}

float SaveYomi::speakingTime() {
  QXUtils::playEffect("P002_4");
  return kSpeakingSeconds;
}

void SaveYomi::onScreenTouchAble(engine::Node*, engine::Touch*) {
  // Only the first touch after the nurse appears counts. Without the flag a later touch would set
  // step_ back to kShowMicrophone and replay the rescue from there.
  if (!doctorDismissible_) return;
  doctorDismissible_ = false;
  if (doctor_) doctor_->onPlayMoveOut();
  hint(nullptr);
  step_ = kShowMicrophone;
}

// --- steps 3–4: the microphone scares the bad dogs

void SaveYomi::state_showMicrophone() {
  // Set before the fallback below, which moves on to kBadDogGone within the same call; the other
  // way round the scene would stay in kWait.
  step_ = kWait;
  QXSprite* mico = sceneJson_ ? sceneJson_->getSubSpriteByKey("mico_s") : nullptr;
  engine::Node* end = sceneJson_ ? sceneJson_->getSubNodeByKey("mico_e") : nullptr;
  if (!mico || !end) {
    QZ_LOGW("QXUtils", "%s: %s", __func__, "the layout has no microphone; the bad dogs leave by themselves");
    changeStateToBadDogGone();
    return;
  }
  mico->runAction(engine::Sequence::create(engine::MoveTo::create(kMicoSeconds, end->getPosition()),
                                           engine::CallFunc::create(this, &SaveYomi::playMicoAni)));
}

// Runs when the move begun in state_showMicrophone has ended, and relies on the check of
// sceneJson_ made there. The click handler is attached only here, so the microphone answers once
// it has arrived. The sound wave is added hidden, and onClickMico finds it again by its tag.
void SaveYomi::playMicoAni() {
  QXSprite* mico = sceneJson_->getSubSpriteByKey("mico_s");
  engine::Node* end = sceneJson_->getSubNodeByKey("mico_e");
  if (!mico || !end) return;
  if (QXSpriteAni* wave = QXSpriteAni::create(std::string(kSoundWavePrefix) + "1.png")) {
    wave->initAni(kSoundWavePrefix, 3, kSoundWaveFrameSeconds, kSoundWaveLoops, false, 1, 1);
    wave->setPosition(end->getPosition());
    wave->setVisible(false);
    sceneJson_->addChild(wave, mico->getZOrder(), kSoundWaveTag);
  }
  mico->touchPriority = kTapTouchPriority;
  mico->setOnClick(this, &SaveYomi::onClickMico);
  mico->addTouchDelegate();
  hint(mico);
  mico->runAction(forever(engine::MoveBy::create(kBobSeconds, {0, kBobHeight}),
                          engine::MoveBy::create(kBobSeconds, {0, -kBobHeight})));
}

void SaveYomi::onClickMico(engine::Node* node, engine::Touch*) {
  auto* mico = dynamic_cast<QXSprite*>(node);
  if (!mico || !mico->clickAble) return;
  // A second tap during the shaking would queue another scare: one at 1.9 s would set kBadDogGone
  // at 2.4 s, after the zoom had begun.
  mico->clickAble = false;
  hint(nullptr);
  if (auto* wave = dynamic_cast<QXSpriteAni*>(sceneJson_ ? sceneJson_->getChildByTag(kSoundWaveTag) : nullptr)) {
    wave->setVisible(true);
    wave->playAni(false, false, false);
  }
  // The bobbing stops first: the shake puts the microphone back where it began.
  mico->stopAllActions();
  shake(mico, kMicoShakeSeconds, shakeBoth, engine::RemoveSelf::create());
  QXUtils::playEffect("sfx_save4_2");
  runAction(engine::Sequence::create(engine::DelayTime::create(kScareDelaySeconds),
                                     engine::CallFunc::create(this, &SaveYomi::changeStateToBadDogGone)));
}

void SaveYomi::state_badDogGone() {
  step_ = kWait;
  if (sceneJson_) {
    QXSprite* fierce = sceneJson_->getSubSpriteByKey("baddog_0_s");
    QXSprite* scared = sceneJson_->getSubSpriteByKey("baddog_c");
    if (fierce && scared) {
      fierce->setVisible(false);
      // The scared picture takes over exactly where the fierce dog stands, so the swap does not
      // jump. From here on it is baddog_c that sendBadDogsAway moves, not baddog_0_s.
      scared->setPosition(fierce->getPosition());
      scared->setVisible(true);
    }
    shake(scared, kScaredShakeSeconds, shakeHorizontal);
    shake(sceneJson_->getSubNodeByKey("baddog_1_s"), kScaredShakeSeconds, shakeHorizontal);
  }
  QXUtils::playEffect("sfx_dog_10");
  runAction(engine::Sequence::create(
      engine::DelayTime::create(kRunOffDelaySeconds), engine::CallFunc::create(this, &SaveYomi::sendBadDogsAway),
      engine::DelayTime::create(kRunOffSeconds + kAfterRunOffSeconds),
      engine::CallFunc::create(this, &SaveYomi::changStateToYomiZoomInAndShowCureTool)));
}

void SaveYomi::sendBadDogsAway() {
  if (!sceneJson_) return;
  for (const char* key : {"baddog_c", "baddog_1_s", "bg_shadow_s"})
    if (QXSprite* node = sceneJson_->getSubSpriteByKey(key)) node->restoreSavedPosition(kRunOffSeconds);
}

// --- steps 5–7: the plasters

void SaveYomi::zoomIn(float factor) {
  SaveDogs::zoomIn(factor);
  if (dog_) dog_->runAction(engine::MoveBy::create(kZoomSeconds, {0, -kYomiStep}));
}

void SaveYomi::zoomOut(float factor) {
  SaveDogs::zoomOut(factor);
  if (dog_) dog_->runAction(engine::MoveBy::create(kZoomSeconds, {0, kYomiStep}));
}

void SaveYomi::state_yomiZoomInAndShowCureTool() {
  step_ = kWait;
  if (sceneJson_) sceneJson_->removeChildByTag(kSoundWaveTag);
  zoomIn(kZoom);
  if (dog_) dog_->playAnimation("aniIdle", true, 0);
  whimperSound_ = QXUtils::playEffect("sfx_dog_5", true);
  if (!tapes_) {
    changStateToCureYomi();
    return;
  }
  // The card's middle when its right edge is 14 inside the window: for a window 1000 wide and a
  // card 400 wide as scaled, 1000 - 200 - 14 = 786. The bounding box includes the card's scale,
  // which the content size does not.
  float x = engine::Director::getInstance()->getWinSize().width - tapes_->boundingBox().size.width / 2 - kStripMargin;
  tapes_->runAction(engine::Sequence::create(engine::MoveTo::create(kStripSeconds, {x, tapes_->getPositionY()}),
                                             engine::CallFunc::create(this, &SaveYomi::changStateToCureYomi)));
}

void SaveYomi::changStateToCureYomi() {
  step_ = kCureYomi;
  hintThePlasters();
}

// The next touch on the plasters: a shining one to peel off, else one from the card onto a
// scratch still bare; none once every scratch is done.
void SaveYomi::hintThePlasters() {
  if (!dog_) return;
  BoneDot *bare = nullptr, *shining = nullptr;
  for (engine::Node* child : dog_->getChildren()) {
    auto* dot = dynamic_cast<BoneDot*>(child);
    if (!dot) continue;
    if (!bare && dot->getUserTag() == kHurtSpotUserTag && dot->getTag() != kCoveredTag) bare = dot;
    // A peeled plaster stays a child of dog_ with node tag 0 until it has faded, so clickAble is
    // what keeps the hint off it.
    if (!shining && dot->getUserTag() == kPlasterUserTag && dot->getTag() == 0 && dot->clickAble) shining = dot;
  }
  if (shining) hint(shining);
  else hint(bare ? getTape(0) : nullptr, bare);
}

void SaveYomi::onTapeTouched(engine::Node* node, engine::Touch*) {
  if (!node || !node->getParent()) return;
  for (int i = 0; i < kTapeCount; ++i)
    if (QXSprite* tape = getTape(i); tape && tape->getParent()) tape->getParent()->reorderChild(tape, kTapeRestZOrder);
  node->getParent()->reorderChild(node, kTapeRaisedZOrder);
  QXUtils::playEffect("sfx_general_11");
}

// Returns the first bare scratch within reach in child order, not the nearest, and needs dog_ to
// be set. The limit is inclusive: a drop 24 across and 32 up from a scratch is exactly 40 away and
// sticks.
BoneDot* SaveYomi::uncoveredSpotNear(engine::Vec2 point) const {
  for (engine::Node* child : dog_->getChildren()) {
    auto* spot = dynamic_cast<BoneDot*>(child);
    if (spot && spot->getUserTag() == kHurtSpotUserTag && spot->getTag() != kCoveredTag &&
        spot->getPosition().distance(point) <= kStickReach)
      return spot;
  }
  return nullptr;
}

void SaveYomi::onTapeMoveEnded(engine::Node* node, QXMoveEvent*) {
  auto* tape = dynamic_cast<QXSprite*>(node);
  if (!tape || !dog_) return;
  // Goes from the card's space through world space into Yomi's, so the card's scale and the zoom
  // drop out and the reach of 40 is measured in her own units.
  BoneDot* spot = uncoveredSpotNear(dog_->convertToNodeSpace(worldOf(tape)));
  if (!spot) {
    tape->runAction(engine::MoveTo::create(kTapeBackSeconds, tape->getSavedPosition()));
    remindHint();
    return;
  }
  // The card's own plaster jumps home and stickPlaster puts a new one on the scratch, so the card
  // keeps its full set.
  tape->setPosition(tape->getSavedPosition());
  stickPlaster(tape, spot);
}

void SaveYomi::stickPlaster(QXSprite* tape, BoneDot* spot) {
  BoneDot* plaster = BoneDot::create(tape->getSpriteFileName(), spot->getBoneName());
  if (!plaster) return;
  plaster->setPosition(spot->getPosition());
  plaster->setUserTag(kPlasterUserTag);
  plaster->setAllowScale(false);
  // A plain pointer to the scratch. It holds until onClickTape takes the scratch away, which
  // clears it first.
  plaster->setUserData2(spot);
  plaster->setScale(kPlasterScale);
  plaster->touchPriority = kTapTouchPriority;
  plaster->swallowsTouches = true;
  plaster->noClickMoveEffect();
  plaster->setName("plaster_" + spot->getBoneName());
  // Marked only once a plaster exists, so a failed create leaves the scratch bare for another try.
  // The mark must precede hintThePlasters, which could otherwise point at this scratch again.
  spot->setTag(kCoveredTag);
  QXUtils::playEffect("sfx_save4_3");
  dog_->addChild(plaster, 0, kShineFrames);
  hintThePlasters();
}

void SaveYomi::state_cureYomi() {
  if (!dog_) return;
  bool oneStarted = false;
  for (engine::Node* child : dog_->getChildren()) {
    auto* plaster = dynamic_cast<BoneDot*>(child);
    if (!plaster || plaster->getUserTag() != kPlasterUserTag || plaster->getTag() == 0) continue;
    // Counts updates, not seconds: from 200 the tag reaches 1 after 199 updates and the shine
    // starts on the 200th, about 3.3 s at 60 updates a second. If two plasters are due together,
    // one waits at 1 for the next update.
    if (plaster->getTag() > 1) {
      plaster->setTag(plaster->getTag() - 1);
    } else if (!oneStarted) {
      oneStarted = true;
      plaster->setTag(0);
      startShining(plaster);
    }
  }
  // The cure is done when dog_ has no children: a scratch leaves at the tap, its plaster after the
  // 0.5 s peel. Another node hung on dog_ would hold the rescue in this step.
  if (!dog_->getChildren().empty()) return;
  for (int i = 0; i < kTapeCount; ++i)
    if (QXSprite* tape = getTape(i)) tape->moveAble = false;
  step_ = kWait;
  runAction(engine::Sequence::create(engine::DelayTime::create(kWellDelaySeconds),
                                     engine::CallFunc::create(this, &SaveYomi::changStateToCureYomiDone)));
}

void SaveYomi::startShining(QXSprite* plaster) {
  auto* spot = static_cast<BoneDot*>(plaster->getUserData2());
  // The RefPtr keeps the shine alive between leaving the scratch and joining the plaster, while no
  // parent holds it.
  if (engine::RefPtr<engine::Node> shine = spot ? spot->getChildByTag(kShineTag) : nullptr) {
    shine->removeFromParentAndCleanup(false);
    engine::Size size = plaster->getContentSize();
    shine->setPosition({size.width / 2, size.height / 2});
    shine->setVisible(true);
    shine->setScale(kShineScale);
    shine->runAction(forever(engine::FadeOut::create(kShineFadeSeconds), engine::FadeIn::create(kShineFadeSeconds)));
    plaster->addChild(shine);
  }
  plaster->setOnClick(this, &SaveYomi::onClickTape);
  plaster->addTouchDelegate();
  hintThePlasters();
}

void SaveYomi::onClickTape(engine::Node* node, engine::Touch*) {
  auto* plaster = dynamic_cast<BoneDot*>(node);
  if (!plaster || !plaster->clickAble) return;
  // Blocks a second tap during the peel, and has to be cleared before hintThePlasters looks for
  // the next plaster.
  plaster->clickAble = false;
  plaster->setAllowMoveWithBone(false);
  // The shine goes with the plaster as it fades.
  plaster->setCascadeOpacityEnabled(true);
  plaster->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveBy::create(kPeelSeconds, {0, -kPeelDrop}), engine::FadeOut::create(kPeelSeconds)),
      engine::RemoveSelf::create()));
  // The scratch goes at once, so the skin is already bare as the plaster falls. The pointer is
  // cleared first because the removal may free the scratch.
  if (auto* spot = static_cast<BoneDot*>(plaster->getUserData2())) {
    plaster->setUserData2(nullptr);
    spot->removeFromParent();
  }
  QXUtils::playEffect("sfx_save4_4");
  hintThePlasters();
}

void SaveYomi::state_cureYomiDone() {
  step_ = kWait;
  ActivityLog::finished("SaveYomi");
  stopWhimper();
  QXUtils::playEffect("sfx_dog_1");
  if (dog_) dog_->playAnimation("aniHappy", true, 0);
  zoomOut(kZoom);
  if (tapes_) tapes_->runAction(engine::MoveTo::create(kStripSeconds, tapes_->getSavedPosition()));
  // Three seconds let the card's 1 s slide and the 0.5 s step of zoomOut finish before the scene
  // changes.
  scheduleOnce(&SaveYomi::onLeave, kLeaveDelaySeconds);
  QXUtils::playEffect("P002_11");
}

void SaveYomi::onLeave(float) { gotoCureScene(); }
