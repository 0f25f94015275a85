#include "game/rescue/SaveKuby.h"

#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/rescue/Doctor.h"

namespace {
constexpr const char* kLayoutFile = "game/json/save_Kuby.json";
constexpr const char* kLockLayoutFile = "game/json/save_Kuby_lock.json";
constexpr const char* kFolder = "game/skeleton/piantou/Kuby/";
// No loading-scene set carries these two: the scene registers them itself.
constexpr const char* kOwnSounds[] = {"sound/sfx_save2_02_1.mp3", "sound/sfx_save2_09.mp3"};

constexpr int kDoctorZOrder = 500;
constexpr float kDoctorStartX = -300;
constexpr float kDoctorWalkSeconds = 0.7f;
constexpr float kDoctorEaseRate = 2;
constexpr float kDoctorVoiceDelay = 0.3f;
constexpr float kKnockDelay = 1;
constexpr float kBoxEnableDelay = 0.2f;
constexpr int kKubySpeech = 2;

constexpr int kCarZOrder = 50;
constexpr int kCageZOrder = 1;
constexpr int kLockZOrder = 100;
constexpr engine::Vec2 kCarOffset{280, 200};
constexpr engine::Vec2 kCageOffset{-270, -257};
constexpr engine::Vec2 kBoxOffset{-360, -260};
constexpr engine::Vec2 kDirectionOffset{-370, -150};
constexpr engine::Vec2 kFingerOffset{-350, -380};
constexpr int kIdleTrack = 0, kOnceTrack = 1, kShakeTrack = 2;  // loops, "aniCar" and "aniOpen", the shaking box
constexpr float kDropDelay = 1;

constexpr int kBoxTouchPriority = -200;
constexpr float kBoxPickSeconds = 0.2f, kBoxPickRise = 20;
constexpr float kBoxBackSeconds = 0.1f;
constexpr float kFlySeconds = 0.5f, kFlyHeight = 100, kFlyTurn = -90;
constexpr engine::Vec2 kFlyBy{-1000, 50};
constexpr float kCageEnableDelay = 0.3f;

constexpr int kKeyTouchPriority = -200, kScrewdriverTouchPriority = -201;
constexpr float kWiggle = 5, kWiggleSeconds = 0.2f, kWigglePause = 0.5f;
constexpr float kRattle = 8, kRattleSeconds = 0.05f;
constexpr int kClickEvery = 15;
constexpr int64_t kTickMillis = 499;
constexpr float kPlateTurn = 30;
constexpr float kOpenCageDelay = 1;
constexpr float kFirstBarkDelay = 1, kSecondBarkDelay = 2;

engine::FiniteTimeAction* call(SaveKuby* scene, void (SaveKuby::*method)()) {
  return engine::CallFunc::create(scene, method);
}
}  // namespace

engine::Scene* SaveKuby::scene() {
  SaveKuby* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveKuby") : nullptr;
}

SaveKuby* SaveKuby::create() { return engine::createAutoreleased<SaveKuby>(); }

SaveKuby::~SaveKuby() = default;

bool SaveKuby::init() {
  if (!SaveBase::init()) return false;
  for (const char* sound : kOwnSounds) QXUtils::addEffectOnce(sound);
  sceneJson_ = QXLayerJson::create(kLayoutFile);
  if (sceneJson_) {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    sceneJson_->setScale(TO_SCALE_HEIGHT);
    sceneJson_->setAnchorPoint({0.5f, 0.5f});
    sceneJson_->ignoreAnchorPointForPosition(false);
    sceneJson_->setPosition({window.width / 2, window.height / 2});
    sceneJson_->saveCurrentPosition();
    sceneJson_->saveCurrentScale();
    sceneJson_->clickAble = true;
    // It covers the whole screen: the box and the cage on it must still get their touches.
    sceneJson_->swallowsTouches = false;
    sceneJson_->noClickMoveEffect();
    sceneJson_->setOnTouchAble(this, &SaveKuby::onScreenTouchAble);
    addChild(sceneJson_);
  }
  QXUtils::randomize();
  initDoctor();
  initAnimations();
  initLayerItems();
  return true;
}

// In the layout's own points: the layout's scale already fits it to the screen.
engine::Vec2 SaveKuby::carPosition() const {
  engine::Size size = sceneJson_ ? sceneJson_->getContentSize() : engine::Size{};
  return {size.width * 0.5f + kCarOffset.x, size.height * 0.5f + kCarOffset.y};
}

// The nurse walks in from the left to the middle of the layout, where her bubble reads clearly
// above the car.
void SaveKuby::initDoctor() {
  if (!sceneJson_) return;
  doctor_ = Doctor::create();
  if (!doctor_) return;
  doctor_->setPosition({kDoctorStartX, sceneJson_->getContentSize().height / 2});
  doctor_->saveCurrentPosition();
  sceneJson_->addChild(doctor_, kDoctorZOrder);
}

void SaveKuby::initAnimations() {
  if (!sceneJson_) return;
  const engine::Vec2 at = carPosition();
  car_ = QXSkeletonAnimation::createWithFile(std::string(kFolder) + "Kubypt.json",
                                             std::string(kFolder) + "Kubypt.atlas", 1);
  if (car_) {
    car_->setName("car");
    car_->setSlotsToSetupPose();
    car_->setOnSkeletonCompleted(this, &SaveKuby::boxAnimationCompleted);
    car_->setPosition(at);
    sceneJson_->addChild(car_, kCarZOrder);
    car_->playAnimation("aniCaridle", true, kIdleTrack);
  }
  cageSkeleton_ = QXSkeletonAnimation::createWithFile(std::string(kFolder) + "kuby.json",
                                                      std::string(kFolder) + "kuby.atlas", 1);
  if (cageSkeleton_) {
    cageSkeleton_->setName("kuby");
    cageSkeleton_->setSlotsToSetupPose();
    cageSkeleton_->setOnSkeletonCompleted(this, &SaveKuby::cageAnimationCompleted);
    cageSkeleton_->setPosition(at + kCageOffset);
    sceneJson_->addChild(cageSkeleton_, kCageZOrder);
    cageSkeleton_->playAnimation("aniLongzi", true, kIdleTrack);
    cageSkeleton_->setVisible(false);
  }
}

void SaveKuby::initLayerItems() {
  if (!sceneJson_) return;
  const engine::Vec2 at = carPosition();
  box_ = sceneJson_->getSubSpriteByKey("box");
  if (box_) {
    box_->moveAble = true;
    box_->setEnabled(false, true);
    box_->setVisible(false);
    box_->setInvisibleTouchAble(true);
    // Before the layout, which sees every touch and would send the nurse away once more.
    box_->touchPriority = kBoxTouchPriority;
    box_->swallowsTouches = true;
    box_->setPosition(at + kBoxOffset);
    box_->saveCurrentPosition();
    box_->setOnTouchAble(this, &SaveKuby::onBoxTouchAble);
    box_->setOnWillMoveTo(this, &SaveKuby::onBoxWillMoveTo);
    box_->setOnTouchEnded(this, &SaveKuby::onBoxTouchEnded);
  }
  cage_ = sceneJson_->getSubSpriteByKey("cage");
  if (cage_) {
    cage_->moveAble = true;
    cage_->setEnabled(false, true);
    cage_->setVisible(false);
    cage_->setInvisibleTouchAble(true);
    cage_->setPosition(at + kCageOffset);
    cage_->setOnTouchAble(this, &SaveKuby::onCageTouchAble);
  }
  direction_ = sceneJson_->getSubNodeByKey("direction");
  if (direction_) direction_->setPosition(at + kDirectionOffset);
  finger_ = sceneJson_->getSubNodeByKey("finger");
  if (finger_) finger_->setPosition(at + kFingerOffset);
}

// --- arrival and the nurse

void SaveKuby::onEnterTransitionDidFinish() {
  SaveBase::onEnterTransitionDidFinish();
  if (sceneJson_) sceneJson_->clickAble = false;
  if (car_) {
    car_->clearAllAnimation();
    car_->playAnimation("aniCar", false, kOnceTrack);
  }
  QXUtils::playEffect("sfx_save2_01");
  runAction(engine::Sequence::create(engine::DelayTime::create(kDropDelay), call(this, &SaveKuby::boxDropSound)));
}

void SaveKuby::onExit() {
  // Looping effects would outlive the scene.
  stopLoop(knockSound_);
  stopLoop(rattleSound_);
  SaveBase::onExit();
}

void SaveKuby::stopLoop(int& soundId) {
  if (soundId != -1) QXUtils::stopEffect(soundId);
  soundId = -1;
}

void SaveKuby::boxAnimationCompleted(QXSkeletonAnimation* node, int track) {
  if (node != car_ || track != kOnceTrack) return;
  car_->clearAllAnimation();
  car_->playAnimation("aniBoxidle", true, kShakeTrack);
  if (doctor_ && sceneJson_) {
    engine::Size size = sceneJson_->getContentSize();
    doctor_->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(kDoctorWalkSeconds, {size.width / 2, size.height / 2}),
                                kDoctorEaseRate),
        call(this, &SaveKuby::showDoctorSpeak)));
  } else {
    showDoctorSpeak();
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kDoctorVoiceDelay),
                                     call(this, &SaveKuby::playDoctorSound)));
  QXUtils::playEffect("sfx_dog_4");
  runAction(engine::Sequence::create(engine::DelayTime::create(kKnockDelay),
                                     call(this, &SaveKuby::boxPengPengEffect)));
}

void SaveKuby::showDoctorSpeak() {
  if (doctor_) doctor_->onPlayMoveIn(kKubySpeech);
  if (sceneJson_) sceneJson_->clickAble = true;
  hintTheNurse(doctor_);
}

void SaveKuby::onScreenTouchAble(engine::Node*, engine::Touch*) {
  if (doctor_) doctor_->onPlayMoveOut();
  runAction(engine::Sequence::create(engine::DelayTime::create(kBoxEnableDelay),
                                     call(this, &SaveKuby::setBoxEnable)));
}

// The layout's finger and arrow show the lift; the hand, when the child waits, makes it from
// where the finger stands, and the finger gives way to it: one hand at a time.
void SaveKuby::setBoxEnable() {
  if (!box_) return;
  box_->setEnabled(true, true);
  if (finger_) hint(spotAt(sceneJson_, finger_->getPosition()), direction_);
  if (!isScheduled(&SaveKuby::oneHandAtATime)) schedule(&SaveKuby::oneHandAtATime);
}

void SaveKuby::oneHandAtATime(float) {
  if (finger_ && getIdleHint() && getIdleHint()->isShowing()) finger_->setVisible(false);
}

// --- lifting the box

void SaveKuby::onBoxTouchAble(engine::Node*, engine::Touch* touch) {
  if (!box_ || !box_->isEnabled()) return;
  if (sceneJson_) sceneJson_->clickAble = false;
  if (touch && box_->getParent()) touchStart_ = box_->getParent()->convertTouchToNodeSpace(touch);
  box_->setVisible(true);
  box_->stopAllActions();
  box_->runAction(engine::MoveTo::create(kBoxPickSeconds,
                                         {box_->getPositionX(), box_->getSavedPosition().y + kBoxPickRise}));
  if (direction_) direction_->setVisible(false);
  if (finger_) {
    finger_->stopAllActions();
    finger_->setVisible(false);
  }
  if (cageSkeleton_) cageSkeleton_->setVisible(true);
  if (car_) {
    car_->clearAllAnimation();
    car_->setVisible(false);
  }
  stopLoop(knockSound_);
}

bool SaveKuby::onBoxWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (!box_ || !box_->isEnabled() || !event || !event->touch || !box_->getParent()) return false;
  engine::Vec2 at = box_->getParent()->convertTouchToNodeSpace(event->touch);
  const float savedY = box_->getSavedPosition().y;
  if (at.y > touchStart_.y) {
    box_->stopAllActions();  // the finger lifts it from now on
    box_->setPositionY(savedY + (at.y - touchStart_.y));
  }
  if (box_->getPositionY() - savedY < kLiftHeight) return false;
  QXUtils::playEffect("sfx_save2_03");
  box_->setEnabled(false, true);
  box_->stopAllActions();
  box_->runAction(engine::Spawn::create(engine::JumpBy::create(kFlySeconds, kFlyBy, kFlyHeight, 1),
                                        engine::RotateBy::create(kFlySeconds, kFlyTurn)));
  runAction(engine::Sequence::create(engine::DelayTime::create(kCageEnableDelay),
                                     call(this, &SaveKuby::setCageEnable)));
  return false;
}

void SaveKuby::onBoxTouchEnded(engine::Node*, QXMoveEvent*) {
  if (!box_ || !box_->isEnabled()) return;
  if (box_->getPositionY() - box_->getSavedPosition().y >= kLiftHeight) return;
  box_->stopAllActions();
  box_->runAction(engine::Sequence::create(engine::MoveTo::create(kBoxBackSeconds, box_->getSavedPosition()),
                                           call(this, &SaveKuby::restoreBoxShakeAnimation)));
  remindHint();
}

void SaveKuby::restoreBoxShakeAnimation() {
  if (car_) {
    car_->setVisible(true);
    car_->playAnimation("aniBoxidle", true, kShakeTrack);
  }
  if (box_) box_->setVisible(false);
  if (cage_) cage_->setVisible(false);
  if (cageSkeleton_) cageSkeleton_->setVisible(false);
  // The finger and the arrow come back with the box, so the lift can be shown again.
  if (direction_) direction_->setVisible(true);
  if (finger_) finger_->setVisible(true);
}

void SaveKuby::setCageEnable() {
  unschedule(&SaveKuby::oneHandAtATime);
  if (cage_) cage_->setEnabled(true, true);
  if (box_) box_->setEnabled(false, true);
  hint(cageSkeleton_);
}

// --- the lock

void SaveKuby::onCageTouchAble(engine::Node*, engine::Touch*) {
  if (cage_ && cage_->isEnabled()) showLockDialog();
}

void SaveKuby::showLockDialog() {
  if (!lockDialog_) initLockDialog();
  if (!lockDialog_) return;
  lockDialog_->show(ZQModalDialogAnimationZoom);
  targetSector_ = static_cast<int>(QXUtils::randomInt(8));
  if (screwdriver_) screwdriver_->setEnabled(false, true);
  keyShakePrompt();
  hint(key_);
}

void SaveKuby::initLockDialog() {
  if (!sceneJson_) return;
  lockJson_ = QXLayerJson::create(kLockLayoutFile);
  if (!lockJson_) return;
  engine::Size size = sceneJson_->getContentSize();
  lockJson_->setAnchorPoint({0.5f, 0.5f});
  lockJson_->ignoreAnchorPointForPosition(false);
  lockJson_->setPosition({size.width / 2, size.height / 2});
  key_ = lockJson_->getSubSpriteByKey("key");
  if (key_) {
    key_->moveAble = true;
    key_->moveEffect = false;
    key_->swallowsTouches = true;
    key_->setNewTouchPriority(kKeyTouchPriority);
    key_->setEnabled(true, true);
    key_->setOnTouchAble(this, &SaveKuby::onLockTouchAble);
    key_->setOnWillMoveTo(this, &SaveKuby::onLockWillMoveTo);
    key_->setOnTouchEnded(this, &SaveKuby::onLockTochEnded);
    key_->saveCurrentRotate();
    lastKeyRotation_ = key_->getRotation();
  }
  screwdriver_ = lockJson_->getSubSpriteByKey("screwdriver");
  if (screwdriver_) {
    screwdriver_->clickAble = true;
    screwdriver_->setNewTouchPriority(kScrewdriverTouchPriority);
    screwdriver_->setOnTouchAble(this, &SaveKuby::onScrewdriverTouchAble);
    screwdriver_->saveCurrentPosition();
    screwdriver_->saveCurrentRotate();
  }
  lockPlate_ = lockJson_->getSubNodeByKey("lockBg2");
  lockDialog_ = ZQModalDialog::create(lockJson_);
  if (lockDialog_) sceneJson_->addChild(lockDialog_, kLockZOrder);
}

void SaveKuby::keyShakePrompt() {
  if (!key_) return;
  const float saved = key_->getSavedRotate();
  key_->stopAllActions();
  key_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::RotateTo::create(kWiggleSeconds, saved - kWiggle), engine::RotateTo::create(kWiggleSeconds, saved),
      engine::RotateTo::create(kWiggleSeconds, saved - kWiggle), engine::RotateTo::create(kWiggleSeconds, saved),
      engine::DelayTime::create(kWigglePause))));
}

void SaveKuby::onLockTouchAble(engine::Node*, engine::Touch*) {
  if (!key_ || !key_->isEnabled()) return;
  key_->stopAllActions();
  lastKeyRotation_ = key_->getRotation();
  turnedAngle_ = 0;
  if (!isScheduled(&SaveKuby::keyRotateCheck)) schedule(&SaveKuby::keyRotateCheck);
}

bool SaveKuby::onLockWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (!key_ || !key_->isEnabled() || !event || !event->touch || !key_->getParent()) return false;
  engine::Vec2 at = key_->getParent()->convertTouchToNodeSpace(event->touch);
  if (!key_->boundingBox().containsPoint(at)) return false;
  engine::Vec2 towards = at - key_->getPosition();
  float degrees = static_cast<float>(std::atan2(towards.y, towards.x) * 180 / std::numbers::pi);
  float rotation = -degrees - 90;
  turnedAngle_ += std::fabs(rotation - lastKeyRotation_);
  lastKeyRotation_ = rotation;
  key_->setRotation(rotation);
  if (static_cast<int>(turnedAngle_) % kClickEvery == 0) QXUtils::playEffect("sfx_save2_07");
  return false;
}

void SaveKuby::onLockTochEnded(engine::Node*, QXMoveEvent*) { turnedAngle_ = 0; }

bool SaveKuby::isKeyInSector(float rotation, int sector) {
  const int r = static_cast<int>(rotation);
  return 45 * sector - 270 < r && r <= 45 * sector - 225;
}

void SaveKuby::keyRotateCheck(float) {
  if (!key_) return;
  if (isKeyInSector(key_->getRotation(), targetSector_)) {
    if (++inSectorFrames_ <= kSectorFrames) return;
    if (!isScheduled(&SaveKuby::screwdriverShakeTimeCount)) schedule(&SaveKuby::screwdriverShakeTimeCount);
    shakeScrewdriver();
    if (screwdriver_) screwdriver_->setEnabled(true, true);
    return;
  }
  unschedule(&SaveKuby::screwdriverShakeTimeCount);
  if (screwdriver_) {
    if (screwdriver_->isEnabled()) hint(key_);  // out of the sector again: back to turning
    screwdriver_->setEnabled(false, true);
    screwdriver_->stopAllActions();
    screwdriver_->setRotation(screwdriver_->getSavedRotate());
  }
  stopLoop(rattleSound_);
  inSectorFrames_ = 0;
}

void SaveKuby::shakeScrewdriver() {
  const int64_t now = QXUtils::millisecond();
  if (now - lastTickTime_ > kTickMillis) {
    QXUtils::playEffect("sfx_save2_05");
    lastTickTime_ = now;
  }
  if (!screwdriver_ || screwdriver_->isEnabled()) return;
  hint(screwdriver_);
  rattleSound_ = QXUtils::playEffect("sfx_save2_09", true);
  const float saved = screwdriver_->getSavedRotate();
  screwdriver_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::RotateTo::create(kRattleSeconds, saved - kRattle),
      engine::RotateTo::create(2 * kRattleSeconds, saved + 2 * kRattle),
      engine::RotateTo::create(kRattleSeconds, saved - kRattle))));
}

void SaveKuby::screwdriverShakeTimeCount(float) {
  if (++rattleTicks_ != kRattleTicks) return;
  QXUtils::playEffect("sfx_save2_08");
  turnLockPlate(0.5f, 0.5f);
}

void SaveKuby::onScrewdriverTouchAble(engine::Node*, engine::Touch*) {
  if (screwdriver_ && screwdriver_->isEnabled()) turnLockPlate(0, 1);
}

void SaveKuby::turnLockPlate(float waitSeconds, float turnSeconds) {
  hint(nullptr);
  unschedule(&SaveKuby::keyRotateCheck);
  unschedule(&SaveKuby::screwdriverShakeTimeCount);
  stopRattle();
  if (key_) key_->setEnabled(false, true);
  if (screwdriver_) screwdriver_->setEnabled(false, true);
  if (!lockPlate_) {
    lockOpened();
    return;
  }
  lockPlate_->runAction(engine::Sequence::create(engine::DelayTime::create(waitSeconds),
                                                 engine::RotateBy::create(turnSeconds, kPlateTurn),
                                                 call(this, &SaveKuby::lockOpened)));
}

void SaveKuby::stopRattle() {
  if (screwdriver_) screwdriver_->stopAllActions();
  stopLoop(rattleSound_);
}

void SaveKuby::lockOpened() {
  unschedule(&SaveKuby::keyRotateCheck);
  unschedule(&SaveKuby::screwdriverShakeTimeCount);
  if (screwdriver_) screwdriver_->setEnabled(false, true);
  rattleTicks_ = 0;
  if (lockDialog_) lockDialog_->close(false);
  if (cage_) cage_->setEnabled(false, true);
  runAction(engine::Sequence::create(engine::DelayTime::create(kOpenCageDelay), call(this, &SaveKuby::changeCage)));
}

void SaveKuby::changeCage() {
  QXUtils::playEffect("sfx_save2_06");
  if (cageSkeleton_) {
    cageSkeleton_->clearAllAnimation();
    cageSkeleton_->playAnimation("aniOpen", false, kOnceTrack);
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kFirstBarkDelay), call(this, &SaveKuby::dogSound),
                                     engine::DelayTime::create(kSecondBarkDelay), call(this, &SaveKuby::dogSound)));
  // Without the cage's picture the rescue still ends.
  if (!cageSkeleton_) cageAnimationCompleted(nullptr, kOnceTrack);
}

void SaveKuby::cageAnimationCompleted(QXSkeletonAnimation* node, int track) {
  if (node != cageSkeleton_ || track != kOnceTrack) return;
  ActivityLog::finished("SaveKuby");
  gotoCureScene();
}

// --- sounds

void SaveKuby::boxDropSound() { QXUtils::playEffect("sfx_save2_02_1"); }

void SaveKuby::boxPengPengEffect() {
  // A box picked up before it began to knock stays quiet.
  if (car_ && !car_->isVisible()) return;
  knockSound_ = QXUtils::playEffect("sfx_save2_02", true);
}

void SaveKuby::playDoctorSound() { QXUtils::playEffect("P002_2"); }

void SaveKuby::dogSound() { QXUtils::playEffect("sfx_dog_1"); }
