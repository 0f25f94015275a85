/*
 * Runs the rescue as steps that update looks at on every frame. Most state methods first set
 * kWait, start their actions, and leave it to the last callback to name the next step; the arrow
 * hint and the steering stay current over many frames. The claw's work is shared through flags:
 * busy_ while it goes down and up, caught_ and released_ as decided at the press, holding_ while
 * Cara hangs from it. After that the towel wipes the drops from drops_, and the scene leaves for
 * the cure once the list is empty.
 */
#include "game/rescue/SaveCara.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/KQSkeletonAnimation.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"

namespace {
constexpr const char* kLayoutFile = "game/json/save_Cara.json";
constexpr const char* kFolder = "game/skeleton/piantou/Cara/";
constexpr const char* kDropPicture = "game/bathroom/droplet.png";
constexpr const char* kTowelPicture = "game/bathroom/towel.png";
constexpr const char* kArrowPicture = "game/common/arrowtip.png";

constexpr float kWalkSeconds = 4;
constexpr float kFallMixSeconds = 0.2f;
constexpr float kSinkSeconds = 0.3f;
constexpr float kSplashEverySeconds = 2.0f;
constexpr float kWaterTimeScale = 0.5f;
constexpr float kSpeakingSeconds = 4.5f;
constexpr float kToolSeconds = 0.3f;
constexpr float kClawInSeconds = 2;
constexpr float kClawOutSeconds = 1;
constexpr float kControlMargin = 20;
constexpr float kClawX = 300;
constexpr float kClawRestAbove = 350;
constexpr float kClawReadyAbove = 100;
constexpr float kJoystickRadius = 90;
constexpr int kControlZOrder = 1000;
constexpr int kButtonTouchPriority = -150;
constexpr int kForegroundZOrder = 8;

// Counted in calls of update and not in seconds: 120 frames are two seconds at 60 frames a second.
constexpr int kHintFrames = 120;
constexpr float kHintStep = 50;
constexpr float kHintStepSeconds = 0.5f;
constexpr float kHintRotation = 245;
constexpr int kHintZOrder = 100;

// How far the claw goes down for each outcome of a press, before the screen scale is applied.
// onButtonTouch picks one, and lowerClaw goes back up by the same amount.
constexpr float kCatchDepth = 600, kMissDepth = 400, kReleaseDepth = 200, kLiftDepth = 300;
constexpr float kClawDownSeconds = 1, kClawWaitSeconds = 1, kClawUpSeconds = 0.5f;

constexpr float kDropScale = 0.3f;
constexpr uint8_t kDropFade = 5;
constexpr uint8_t kDropFloor = 30;
constexpr float kZoom = 2.2f;
constexpr float kTowelSeconds = 0.3f;
constexpr float kLeaveDelaySeconds = 3;

// Gives water05 for 5 and water012 for 12: two digits up to nine, then a fixed zero before the
// number.
std::string dropBone(int n) {
  // The bones after the ninth keep the leading zero: water010 … water022.
  char name[16];
  std::snprintf(name, sizeof name, n < 10 ? "water%02d" : "water0%d", n);
  return name;
}
}  // namespace

engine::Scene* SaveCara::scene() {
  SaveCara* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveCara") : nullptr;
}

SaveCara* SaveCara::create() { return engine::createAutoreleased<SaveCara>(); }

SaveCara::~SaveCara() = default;

bool SaveCara::init() {
  if (!SaveDogs::init()) return false;
  initLayerJson(kLayoutFile);
  initDogs(std::string(kFolder) + "Cara.json", std::string(kFolder) + "Cara.atlas");
  initWater();
  initDoctor();
  initControls();
  if (sceneJson_) sceneJson_->noClickMoveEffect();
  return true;
}

// The drops are children of the dog, so they go wherever she is carried, and drops_ lists those
// still to be wiped. They stay hidden until the towel is ready. If one cannot be made the rest are
// left out, and cleaning goes by what the list holds.
void SaveCara::initDogsBinding() {
  if (!dog_) return;
  for (int n = 1; n <= kDropCount; ++n) {
    BoneDot* drop = BoneDot::create(kDropPicture, dropBone(n));
    if (!drop) return;
    // The drop follows its bone's place but not its turning or size, so kDropScale keeps its
    // effect.
    drop->setAllowRotate(false);
    drop->setAllowScale(false);
    drop->setScale(kDropScale);
    drop->setVisible(false);
    dog_->addChild(drop);
    drops_.push_back(drop);
  }
}

void SaveCara::initWater() {
  if (!sceneJson_) return;
  water_ = QXSkeletonAnimation::createWithFile(std::string(kFolder) + "water.json",
                                               std::string(kFolder) + "water.atlas", 1);
  if (!water_) return;
  engine::Node* trap = sceneJson_->getSubNodeByKey("trap");
  if (trap) water_->setPosition(trap->getPosition());
  // Hidden until the nurse's step, when state_doctorSay shows it and starts the splashes.
  water_->setVisible(false);
  water_->setTimeScale(kWaterTimeScale);
  // Takes the trap's place and depth, so the water appears at the drain; without a trap it gets
  // depth 0.
  sceneJson_->addChild(water_, trap ? trap->getZOrder() : 0);
}

// Uses the bounding box, so the node must have its final scale before this is called. The height
// is the one the control is shown at, which makes the slide in and out purely sideways.
engine::Vec2 SaveCara::parkedLeft(engine::Node* node) const {
  engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  engine::Size size = node->boundingBox().size;
  return {origin.x - size.width, origin.y + size.height / 2 + kControlMargin};
}

engine::Vec2 SaveCara::parkedRight(engine::Node* node) const {
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size size = node->boundingBox().size;
  return {origin.x + director->getWinSize().width + size.width, origin.y + size.height / 2 + kControlMargin};
}

void SaveCara::initControls() {
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size window = director->getWinSize();
  const float s = TO_SCALE_HEIGHT;

  joystick_ = KQJoyStick::createWithFile("game/titlesgame/cara/yaokongqi.png", "game/titlesgame/cara/anniu.png");
  if (joystick_) {
    joystick_->setName("joystick");
    joystick_->setScale(s);
    joystick_->setPosition(parkedLeft(joystick_));
    joystick_->setOnlyAllowX(true);
    // Stays dead while it slides in and while the arrow hint runs; startSteering switches it on.
    joystick_->setDisableJoyStick(true);
    joystick_->setRaduis(static_cast<int>(kJoystickRadius * s));
    joystick_->screenHold = ScreenHold::NearestSide;
    addChild(joystick_, kControlZOrder);
  }
  button_ = QXSprite::create("game/titlesgame/cara/button.png");
  if (button_) {
    button_->setName("button");
    button_->setScale(s);
    button_->setPosition(parkedRight(button_));
    button_->saveCurrentPosition();
    button_->screenHold = ScreenHold::NearestSide;
    // The button does not register for touches by itself. startSteering adds it by hand, so it
    // cannot be pressed before the claw can be steered.
    button_->setAutoRegisterTouchDelegate(false, false);
    button_->swallowsTouches = true;
    button_->touchPriority = kButtonTouchPriority;
    button_->noClickMoveEffect();
    // Above the sewer's foreground, which joins this layer while the claw works.
    addChild(button_, kControlZOrder);
  }
  // The claw is a child of this layer and not of the scaled layout, so it has to be loaded at the
  // screen scale.
  claw_ = KQSkeletonAnimation::createWithFile(std::string(kFolder) + "jiazi.json", std::string(kFolder) + "jiazi.atlas",
                                              s);
  if (claw_) {
    claw_->setName("claw");
    // Kept for the end of the job, when state_hideSaveTool sends the claw back up to this height.
    clawRestY_ = (origin.y + window.height + kClawRestAbove) * s;
    // The callback is set before any catch, but onClampMoving ignores the claw's moves until
    // climpCatchCara saves its position.
    claw_->setOnSkeletonPositionChange(this, &SaveCara::onClampMoving);
    claw_->setPosition({origin.x + kClawX, clawRestY_});
    claw_->playAnimation("aniHelp3", true, 0);
    addChild(claw_);
  }
}

// --- lifecycle

void SaveCara::onEnterTransitionDidFinish() {
  SaveDogs::onEnterTransitionDidFinish();
  // The walk waits for the end of the transition, so none of it is played behind the scene change.
  step_ = kGoForAWalk;
}

void SaveCara::onExit() {
  // Looping effects would outlive the scene.
  for (int* sound : {&walkSound_, &clawSound_, &whimperSound_, &rubSound_}) stopLoop(*sound);
  SaveDogs::onExit();
}

// Takes the id by reference and resets it to -1, the mark for silence. Calling it twice is
// therefore harmless, and the sound can be started again later.
void SaveCara::stopLoop(int& soundId) {
  if (soundId != -1) QXUtils::stopEffect(soundId);
  soundId = -1;
}

void SaveCara::update(float dt) {
  SaveDogs::update(dt);
  // kWait has no case of its own and falls to the default, so nothing is started while a step's
  // actions are still running.
  switch (step_) {
    case kGoForAWalk: state_goForAWalk(); break;
    case kFallInSewer: state_fallInSewer(); break;
    case kDoctorSay: state_doctorSay(); break;
    case kShowSaveTool: state_showSaveTool(); break;
    case kShowSaveHint: state_showSaveHint(); break;
    case kPlayerPullCara: state_playerPullCaraToSavePlace(); break;
    case kHideSaveTool: state_hideSaveTool(); break;
    case kShowHandkerchief: state_showHandkerchief(); break;
    case kPlayerCleanCara: state_playerCleanCara(); break;
    case kCleanDogDone: state_cleanDogDone(); break;
    default: break;
  }
}

// --- steps 0–2: the walk, the fall, the nurse

void SaveCara::state_goForAWalk() {
  // Set first, so that the next frame does not start the walk again.
  step_ = kWait;
  if (!dog_ || !sceneJson_) return;
  dog_->playAnimation("aniWalk", true, 0);
  walkSound_ = QXUtils::playEffect("sfx_save5_7", true);
  engine::Node* trap = sceneJson_->getSubNodeByKey("trap");
  // She walks to the trap's x at her own height. Without a trap she walks on the spot for the same
  // four seconds and then falls all the same.
  float x = trap ? trap->getPositionX() : dog_->getPositionX();
  dog_->runAction(engine::Sequence::create(engine::MoveTo::create(kWalkSeconds, {x, dog_->getPositionY()}),
                                           engine::CallFunc::create(this, &SaveCara::changeStateToFallInSewer)));
}

void SaveCara::state_fallInSewer() {
  stopLoop(walkSound_);
  step_ = kWait;
  if (!dog_) return;
  // Blends the walk into the fall over 0.2 s, so that her pose does not snap.
  dog_->setAnimationMix("aniWalk", "aniDown", kFallMixSeconds);
  dog_->playAnimation("aniDown", false, 0);
}

void SaveCara::onDogsAnimationComplete(QXSkeletonAnimation* node, int track) {
  // Only the first end of "aniDown" on the dog herself counts; fallen_ keeps a second notice from
  // starting the sinking again.
  if (node != dog_ || fallen_ || node->getAnimationName(track) != "aniDown") return;
  fallen_ = true;
  // Not from inside the runtime's own notification: the tracks are cleared on the next frame.
  dog_->runAction(engine::CallFunc::create(this, &SaveCara::onFallEnded));
}

void SaveCara::onFallEnded() {
  dog_->clearAllAnimation();
  engine::Node* lower = sceneJson_ ? sceneJson_->getSubNodeByKey("trap_lower") : nullptr;
  // The fall animation is followed by a real move to the height of "trap_lower", where the claw
  // will look for her. Without that node she stays at her height.
  float y = lower ? lower->getPositionY() : dog_->getPositionY();
  dog_->runAction(engine::Sequence::create(engine::MoveTo::create(kSinkSeconds, {dog_->getPositionX(), y}),
                                           engine::CallFunc::create(this, &SaveCara::changeStateToDoctorSay)));
}

void SaveCara::state_doctorSay() {
  step_ = kWait;
  // From here a tap on the screen sends the nurse away, even while she is still speaking.
  doctorDismissible_ = true;
  if (water_) {
    water_->setVisible(true);
    // The first splash is played by hand, because the schedule only fires after its first two
    // seconds have passed.
    onWaterSplash(0);
    schedule(&SaveCara::onWaterSplash, kSplashEverySeconds);
  }
  QXUtils::playEffect("sfx_save5_1");
  onDoctorSpeakStart(nullptr);
}

void SaveCara::onWaterSplash(float) {
  if (!water_) return;
  water_->playAnimation("aniWater", false, 0);
  QXUtils::playEffect("sfx_save5_2");
}

// Has a side effect: asking for the length of the speech also starts it. A second call would play
// the voice again.
float SaveCara::speakingTime() {
  QXUtils::playEffect("P002_5");
  return kSpeakingSeconds;
}

void SaveCara::onScreenTouchAble(engine::Node*, engine::Touch*) {
  if (!doctorDismissible_) return;
  // Cleared at once, so further taps cannot move the nurse out again or throw the story back to
  // the tool step.
  doctorDismissible_ = false;
  if (doctor_) doctor_->onPlayMoveOut();
  hint(nullptr);
  step_ = kShowSaveTool;
}

// --- steps 3–6: the claw

void SaveCara::state_showSaveTool() {
  // Joystick and button arrive in 0.3 s, the claw in 2 s, and it is the claw's arrival that leads
  // on to the hint. Without a claw the hint follows at once.
  step_ = kWait;
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size window = director->getWinSize();
  if (joystick_) {
    engine::Size size = joystick_->boundingBox().size;
    // With the origin at 0 and a joystick 200 wide, it slides from x -200 to 0 + 100 + 20 = 120, a
    // margin of 20 from the edge.
    joystick_->runAction(engine::MoveTo::create(
        kToolSeconds, {origin.x + size.width / 2 + kControlMargin, origin.y + size.height / 2 + kControlMargin}));
  }
  if (button_) {
    engine::Size size = button_->boundingBox().size;
    button_->runAction(engine::MoveTo::create(kToolSeconds, {origin.x + window.width - size.width / 2 - kControlMargin,
                                                             origin.y + size.height / 2 + kControlMargin}));
  }
  if (claw_) {
    engine::Vec2 ready{origin.x + kClawX, (origin.y + window.height + kClawReadyAbove) * TO_SCALE_HEIGHT};
    claw_->runAction(engine::Sequence::create(engine::MoveTo::create(kClawInSeconds, ready),
                                              engine::CallFunc::create(this, &SaveCara::changeStateToShowSaveHint)));
  } else {
    changeStateToShowSaveHint();
  }
}

void SaveCara::state_showSaveHint() {
  // The tag tells the first frame from the later ones. The first puts up the arrow, sets the count
  // and plays the voice; once the arrow is up, each frame takes one off the count, and at zero the
  // arrow goes and steering begins.
  engine::Node* arrow = getChildByTag(kHintTag);
  if (!arrow) {
    engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    if (QXSprite* hint = QXSprite::create(kArrowPicture)) {
      hint->setPosition(origin.x + 320, origin.y + 180);
      hint->setRotation(kHintRotation);
      hint->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::MoveBy::create(kHintStepSeconds, {-kHintStep, -kHintStep}),
                                   engine::MoveBy::create(kHintStepSeconds, {kHintStep, kHintStep}))));
      addChild(hint, kHintZOrder, kHintTag);
    }
    hintFrames_ = kHintFrames;
    QXUtils::playEffect("P002_7");
    // Without its picture the hint still runs its time.
    if (getChildByTag(kHintTag)) return;
  }
  if (--hintFrames_ > 0) return;
  if (arrow) arrow->removeFromParent();
  startSteering();
}

void SaveCara::startSteering() {
  step_ = kPlayerPullCara;
  if (joystick_) {
    // The joystick is bound and the button registered together, so both controls come alive in the
    // same frame.
    joystick_->setDisableJoyStick(false);
    joystick_->bindingControl(this, &SaveCara::onJoystickMoving, &SaveCara::onJoystickEnd);
  }
  if (button_) {
    button_->setOnTouchAble(this, &SaveCara::onButtonTouch);
    button_->setOnTouchEnded(this, &SaveCara::onbuttonTouchEnd);
    button_->clickAble = true;
    button_->addTouchDelegate();
  }
  // The sewer's front joins this layer, so that the claw dips behind it.
  QXSprite* front = sceneJson_ ? sceneJson_->getSubSpriteByKey("bg_3") : nullptr;
  if (!front || front->getParent() == this) return;
  // Holds the sprite while it has no parent, between leaving the layout and joining this layer.
  engine::RefPtr<QXSprite> keep(front);
  // Position and scale are carried over by hand, since the layout's transform no longer applies:
  // the place goes through world space, and the scale is multiplied by the screen scale the layout
  // used to give.
  engine::Vec2 world = front->getParent()->convertToWorldSpace(front->getPosition());
  front->removeFromParentAndCleanup(false);
  front->setPosition(convertToNodeSpace(world));
  front->setScaleX(front->getScaleX() * TO_SCALE_HEIGHT);
  front->setScaleY(front->getScaleY() * TO_SCALE_HEIGHT);
  // Depth 8 lies above the claw, which was added without a depth, and far below joystick and
  // button at 1000.
  addChild(front, kForegroundZOrder);
}

// If the node is missing, the claw's own x is returned, so its distance from the place reads as
// zero and does not hold the claw back.
float SaveCara::layoutNodeWorldX(const char* key) const {
  engine::Node* node = sceneJson_ ? sceneJson_->getSubNodeByKey(key) : nullptr;
  if (!node || !node->getParent()) return claw_ ? claw_->getPositionX() : 0;
  return node->getParent()->convertToWorldSpace(node->getPosition()).x;
}

void SaveCara::state_playerPullCaraToSavePlace() {
  if (!claw_) return;
  float drain = layoutNodeWorldX("trap");
  // Beyond the band (where a window that changed shape can leave it) the claw only comes back.
  float from = std::fabs(claw_->getPositionX() - drain), to = std::fabs(claw_->getPositionX() + velocity_.x - drain);
  // A push is dropped only if it ends outside the band and does not bring the claw nearer. With a
  // band of 300 and the claw 310 right of the drain, a step to 312 is refused and one to 308 is
  // allowed.
  if (to > kClawBand && to >= from) velocity_ = {};
  bool moving = velocity_.x != 0 || velocity_.y != 0;
  // The id guards the loop: it is started once when the claw begins to move, not on every frame of
  // the movement.
  if (moving && clawSound_ == -1) clawSound_ = QXUtils::playEffect("sfx_save5_8", true);
  if (!moving) stopLoop(clawSound_);
  // While busy_ is set the running actions own the claw's position, so steering must not shift it
  // sideways on its way down or up.
  if (!busy_) claw_->setPosition(claw_->getPosition() + velocity_);
  hintTheClaw();
}

// While the claw works the hand shows the next touch: none while it goes down and up, the
// button once it hangs where it should go down, else the joystick's knob pushed towards there.
void SaveCara::hintTheClaw() {
  engine::Node* next = nullptr;
  float towards = 0;
  if (!busy_ && dog_ && dog_->getParent()) {
    engine::Vec2 place = holding_ ? catchPoint_ : dog_->getPosition();
    // Positive when the claw is to the right of the place. Free claw at 400 and Cara at 300: from
    // is 100 and towards becomes -1, left to her. Once she is held the sense turns round: 20 to
    // the right of where she was caught gives 1, further right.
    float from = claw_->getPositionX() - dog_->getParent()->convertToWorldSpace(place).x;
    bool there = holding_ ? std::fabs(from) > kReleaseDistance : std::fabs(from) < kCatchReach;
    // Held, she goes further from where she was caught; else the claw goes to her.
    towards = (from >= 0) == holding_ ? 1.0f : -1.0f;
    next = there ? static_cast<engine::Node*>(button_) : joystick_.get();
  }
  // Called on every frame, so the hint is set anew only on a change. The direction is compared as
  // well, because the joystick can stay the target while the side to push to flips.
  if (next == hinted_ && towards == hintedTowards_) return;
  hinted_ = next;
  hintedTowards_ = towards;
  if (next && next == joystick_) {
    engine::Vec2 push{towards * kJoystickRadius * TO_SCALE_HEIGHT, 0};
    hint(joystick_, spotAt(this, joystick_->getPosition() + push));
  } else {
    hint(next);
  }
}

// The velocity is a distance per frame, as the steering step adds it without the frame time: a
// direction of length 1 moves the claw by 2.
void SaveCara::onJoystickMoving(engine::Vec2 direction) { velocity_ = direction * 2; }

void SaveCara::onJoystickEnd(engine::Vec2) { velocity_ = {}; }

void SaveCara::onButtonTouch(engine::Node*, engine::Touch*) {
  // busy_ lasts until the claw is up again and released_ until the scene ends, so a press during a
  // run or after the release does nothing.
  if (busy_ || released_ || !claw_ || !dog_) return;
  busy_ = true;
  if (button_) button_->loadSpriteTextureAddSuffix("_", "1", false);
  const float s = TO_SCALE_HEIGHT;
  float clawX = claw_->getPositionX();
  if (!holding_) {
    float caraX = dog_->getParent()->convertToWorldSpace(dog_->getPosition()).x;
    // Decided by the claw's x at the moment of the press. Steering is off during the descent, so
    // the answer still holds when the claw arrives and onClawDown acts on it.
    caught_ = std::fabs(clawX - caraX) < kCatchReach;
    lowerClaw((caught_ ? kCatchDepth : kMissDepth) * s);
    return;
  }
  float caughtX = dog_->getParent()->convertToWorldSpace(catchPoint_).x;
  // She is let go only when carried further than kReleaseDistance from where she was caught, to
  // either side. Nearer than that the claw dips and comes up with her still in it.
  released_ = std::fabs(clawX - caughtX) > kReleaseDistance;
  lowerClaw((released_ ? kReleaseDepth : kLiftDepth) * s);
  if (released_ && sceneJson_) sceneJson_->removeSubNode("bg_3", true);
}

void SaveCara::onbuttonTouchEnd(engine::Node*, QXMoveEvent*) {
  if (button_) button_->loadSpriteTextureRemoveSuffix("_", false);
}

// One run takes 1 s down, 1 s at the bottom and 0.5 s up, 2.5 s in all. Both moves use the same
// depth, so the claw ends at the height it started from, and resetClimp then frees the controls.
void SaveCara::lowerClaw(float depth) {
  claw_->runAction(engine::Sequence::create(
      engine::CallFunc::create([] { QXUtils::playEffect("sfx_save5_4"); }),
      engine::MoveBy::create(kClawDownSeconds, {0, -depth}), engine::CallFunc::create(this, &SaveCara::onClawDown),
      engine::DelayTime::create(kClawWaitSeconds), engine::CallFunc::create([] { QXUtils::playEffect("sfx_save5_5"); }),
      engine::MoveBy::create(kClawUpSeconds, {0, depth}), engine::CallFunc::create(this, &SaveCara::resetClimp)));
}

void SaveCara::onClawDown() {
  // Three outcomes act here: a catch, a miss and a release. In the fourth, held but not far enough
  // along, nothing happens and she goes up again with the claw.
  if (!holding_)
    caught_ ? climpCatchCara() : climpCatchAir();
  else if (released_)
    releasCara();
}

void SaveCara::climpCatchCara() {
  claw_->playAnimation("aniHelp5", false, 0);
  dog_->playAnimation("aniHelp1", true, 0);
  // Saving the position is the switch that makes onClampMoving carry Cara. It is done at the
  // bottom, so she starts to move only with the claw's way up.
  claw_->savedCurrentPosition();
  // In the space of her parent, not the claw's. The release distance and the hint are both
  // measured from this point.
  catchPoint_ = dog_->getPosition();
  holding_ = true;
  // The splash goes together with the water it plays on; left scheduled it would have nothing to
  // animate.
  unschedule(&SaveCara::onWaterSplash);
  if (water_) {
    water_->removeFromParent();
    water_ = nullptr;
  }
  whimperSound_ = QXUtils::playEffect("sfx_dog_3", true);
}

void SaveCara::climpCatchAir() { claw_->playAnimation("aniHelp5", false, 0); }

// Called as the claw changes position. Once a catch has saved the claw's position, she is placed
// kCarryOffset below it, passing through world space because the two have different parents.
void SaveCara::onClampMoving(KQSkeletonAnimation* node, engine::Vec2 position) {
  if (!node || !node->isPositionSaved() || !dog_ || !dog_->getParent() || !node->getParent()) return;
  engine::Vec2 world = node->getParent()->convertToWorldSpace(position);
  dog_->setPosition(dog_->getParent()->convertToNodeSpace(world) - engine::Vec2{0, kCarryOffset});
}

void SaveCara::releasCara() {
  holding_ = false;
  claw_->playAnimation("aniHelp4", false, 0);
  dog_->playAnimation("aniHelp2", false, 0);
  // Must be cut here, at the bottom: the claw's position is still marked as saved, so the way up
  // would otherwise lift her again.
  claw_->setOnSkeletonPositionChange(nullptr, nullptr);
  stopLoop(whimperSound_);
}

void SaveCara::resetClimp() {
  busy_ = false;
  // The open idle is played after a miss or a release, while a claw that holds her keeps its
  // closed pose.
  if (!holding_ && claw_) claw_->playAnimation("aniHelp3", true, 0);
  if (released_) step_ = kHideSaveTool;
  if (caught_) {
    // Cleared so that the voice for a catch is played once, and not again after the later runs
    // that carry her.
    caught_ = false;
    QXUtils::playEffect("P002_8");
  }
}

void SaveCara::state_hideSaveTool() {
  step_ = kWait;
  hint(nullptr);
  // A joystick still pushed at the release would otherwise leave its last speed behind and the
  // motor sound running.
  velocity_ = {};
  stopLoop(clawSound_);
  if (joystick_) {
    joystick_->setDisableJoyStick(true);
    joystick_->runAction(engine::MoveTo::create(kToolSeconds, parkedLeft(joystick_)));
  }
  if (button_) button_->runAction(engine::MoveTo::create(kToolSeconds, parkedRight(button_)));
  if (claw_) {
    // The claw's return to its resting height takes 1 s and leads on to the towel, while the other
    // controls are gone after 0.3 s.
    claw_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kClawOutSeconds, {claw_->getPositionX(), clawRestY_}),
        engine::CallFunc::create(this, &SaveCara::changeStateToShowHandkerchief)));
  } else {
    changeStateToShowHandkerchief();
  }
}

// --- steps 7–9: the towel

void SaveCara::state_showHandkerchief() {
  step_ = kWait;
  QXUtils::playEffect("P002_9");
  zoomIn(kZoom);
  towel_ = QXSprite::create(kTowelPicture);
  if (!towel_) {
    changeStateToPlayerCleanCara();
    return;
  }
  float height = engine::Director::getInstance()->getWinSize().height;
  float width = towel_->getContentSize().width;
  towel_->setPosition(width / 2, height * 0.5f);
  // The place in view is saved first and the towel then moved out past the left edge, so the saved
  // place is the one it slides to now and returns to after an unfinished stroke.
  towel_->saveCurrentPosition();
  towel_->setPosition(-width, height * 0.5f);
  towel_->setName("towel");
  towel_->moveAble = true;
  towel_->noClickMoveEffect();
  towel_->setScale(TO_SCALE_HEIGHT);
  towel_->setOnTouchAble(this, &SaveCara::onTowelTouch);
  towel_->setOnMoving(this, &SaveCara::onTowelMoving);
  towel_->setOnTouchEnded(this, &SaveCara::onTowelRelease);
  addChild(towel_, kControlZOrder);
  towel_->runAction(engine::Sequence::create(engine::MoveTo::create(kTowelSeconds, {width / 2, height * 0.5f}),
                                             engine::CallFunc::create(this, &SaveCara::changeStateToPlayerCleanCara)));
}

void SaveCara::state_playerCleanCara() {
  step_ = kWait;
  // The drops appear only when the towel has arrived, and the hint leads to the first of them.
  for (BoneDot* drop : drops_) drop->setVisible(true);
  if (!drops_.empty()) hint(towel_, drops_.front());
}

void SaveCara::onTowelTouch(engine::Node*, engine::Touch*) {
  if (!towel_) return;
  // Each touch begins a new stroke: rubbing_ waits for the first move to start the sound, and
  // wiped_ records whether the stroke met a drop.
  rubbing_ = false;
  wiped_ = false;
  towel_->loadSpriteTextureAddSuffix("_", "01", false);
  QXUtils::playEffect("sfx_general_11");
}

void SaveCara::onTowelMoving(engine::Node*, QXMoveEvent*) {
  if (!towel_ || !dog_) return;
  if (!rubbing_) {
    rubbing_ = true;
    if (rubSound_ == -1) rubSound_ = QXUtils::playEffect("sfx_bathroom_3", true);
  }
  engine::Rect area{{0, 0}, towel_->getContentSize()};
  // The index goes up only when the drop stays. Erasing the second of three puts the third in its
  // place, so the same index has to be looked at again.
  for (size_t i = 0; i < drops_.size();) {
    BoneDot* drop = drops_[i];
    // The drop's place goes from the dog to the world and into the towel's own space, so the zoom
    // and the towel's scale need no extra sums.
    engine::Vec2 at = towel_->convertToNodeSpace(dog_->convertToWorldSpace(drop->getPosition()));
    if (!drop->isVisible() || !area.containsPoint(at)) {
      ++i;
      continue;
    }
    wiped_ = true;
    // Each move over a drop takes 5 off its opacity. A drop that starts at 255 is down to 35 after
    // 44 moves, and the next one removes it, because 30 is not above the floor.
    if (drop->getOpacity2() - kDropFade > kDropFloor) {
      drop->setOpacity2(static_cast<uint8_t>(drop->getOpacity2() - kDropFade));
      ++i;
    } else {
      // Out of the list first: a drop is counted once, whatever the towel does next.
      drops_.erase(drops_.begin() + static_cast<long>(i));
      drop->removeFromParent();
    }
  }
}

void SaveCara::onTowelRelease(engine::Node*, QXMoveEvent*) {
  // dried_ keeps the ending from being started a second time by another release while the towel
  // slides out.
  if (!towel_ || dried_) return;
  towel_->loadSpriteTextureRemoveSuffix("_", false);
  stopLoop(rubSound_);
  rubbing_ = false;
  // Ends a slide left over from an earlier release, which would pull against the new one.
  towel_->stopAllActions();
  // The end is tested on release, so when the last drop goes in the middle of a stroke the child
  // can still finish the movement.
  if (!drops_.empty()) {
    towel_->runAction(engine::MoveTo::create(kTowelSeconds, towel_->getSavedPosition()));
    hint(towel_, drops_.front());
    if (!wiped_) remindHint();  // it missed her: the hand shows where the towel goes at once
    return;
  }
  dried_ = true;
  hint(nullptr);
  // The towel can no longer be dragged, so nothing disturbs its way out, whose end brings on the
  // happy ending.
  towel_->moveAble = false;
  float height = engine::Director::getInstance()->getWinSize().height;
  towel_->runAction(engine::Sequence::create(
      engine::MoveTo::create(kTowelSeconds, {-towel_->getContentSize().width, height * 0.5f}),
      engine::CallFunc::create(this, &SaveCara::changeStateToCleanDogDone)));
}

void SaveCara::state_cleanDogDone() {
  step_ = kWait;
  ActivityLog::finished("SaveCara");
  QXUtils::playEffect("sfx_dog_2");
  if (dog_) dog_->playAnimation("happy", true, 0);
  zoomOut(kZoom);
  QXUtils::playEffect("P002_11");
  // Leaves three seconds for the happy animation and the closing voice before the scene changes.
  scheduleOnce(&SaveCara::onLeave, kLeaveDelaySeconds);
}

void SaveCara::onLeave(float) { gotoCureScene(); }
