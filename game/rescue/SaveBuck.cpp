/*
 * Plays one rescue scene as a chain of steps held in step_, each started by a touch, a finished
 * action or a finished skeleton animation. init builds the nodes under the layout, and the end of
 * the scene transition starts the timed opening. Touch handlers test step_ before they advance the
 * story, so events that come early or twice have no effect on it. Car and stretcher share one
 * completion callback that tells them apart by animation name, and update pins the mask and Buck's
 * layer to skeleton bones in the last steps. Missing nodes stay null and are tested where they are
 * used.
 */
#include "game/rescue/SaveBuck.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/skeleton/Bone.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/LayerExpand.h"

namespace {
constexpr const char* kLayoutFile = "game/json/save_Buck.json";
constexpr const char* kFolder = "game/skeleton/piantou/Buck/";
constexpr const char* kLeavesFolder = "game/skeleton/piantou/piantou-luoye/";
constexpr const char* kArrowPicture = "game/livingroom/arrow.png";
constexpr const char* kFingerPicture = "game/titlesgame/kuby/shouzhi.png";

// Neither the layout nor the tools swallow touches, so one finger can be seen by both. What a
// touch does is settled by step_ in the handlers and not by these priorities.
constexpr int kLayoutTouchPriority = -1000;
constexpr int kToolTouchPriority = -200;
// Two separate stacks. Inside the layout the stretcher (20) lies under Buck's layer (50), then
// come the car (100), the nurse (500) and the leaves (1000). The wound (400) and Buck (10) are
// ordered only against each other inside Buck's own layer.
constexpr int kCarZOrder = 100, kDogLayerZOrder = 50, kStretcherZOrder = 20, kDoctorZOrder = 500,
              kLeavesZOrder = 1000, kWoundZOrder = 400, kBuckZOrder = 10;
// These two are multiplied by TO_SCALE_HEIGHT to make a world point, while the travel distances
// below are used unscaled, as lengths in the layout's own space.
constexpr float kCarStartX = 10, kCarY = 300;
constexpr float kCarTravel = 280, kCarLeave = 500, kCarSeconds = 1.5f;
constexpr float kStretcherAreaWidth = 500, kStretcherAreaHeight = 150;
constexpr float kDogVoiceEverySeconds = 3;
constexpr float kLeavesAfterSeconds = 0.1f, kNurseAfterLeavesSeconds = 0.6f;
constexpr float kDoctorWaitSeconds = 1, kDoctorWalkSeconds = 0.7f, kDoctorEaseRate = 2;
constexpr int kBuckSpeech = 3;
constexpr float kSnapSeconds = 0.3f, kSnapRestSeconds = 0.3f;
constexpr float kZoomSeconds = 0.3f;
constexpr float kWoundFadeInSeconds = 0.5f, kWoundPulseScale = 1.1f, kWoundPulseSeconds = 0.2f;
constexpr float kToolFadeSeconds = 0.3f;
constexpr float kPromptScale = 0.6f, kPromptFadeSeconds = 0.1f;
constexpr float kFingerTravel = 200, kFingerSeconds = 1.2f;
constexpr float kDogLayerHideSeconds = 3;

// A QX node reports its world rectangle itself. For a plain node the bounding box is in its
// parent's space, so the parent's transform is applied; without a parent the box is returned as it
// stands.
engine::Rect worldRectOf(engine::Node* node) {
  if (QXBase* qx = QXBase::convertToQXBase(node)) return qx->getContentRectInWorld();
  return node->getParent() ? node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox())
                           : node->boundingBox();
}

// Judges by the finger and not by the picture being dragged. A missing sprite or touch counts as
// not near, so a caller that got true may use the sprite without testing it again.
bool touchNear(QXSprite* sprite, engine::Touch* touch) {
  return sprite && touch && SaveBase::withinFingertip(sprite->getContentRectInWorld(), touch->getLocation());
}
}  // namespace

engine::Scene* SaveBuck::scene() {
  SaveBuck* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveBuck") : nullptr;
}

SaveBuck* SaveBuck::create() { return engine::createAutoreleased<SaveBuck>(); }

SaveBuck::~SaveBuck() = default;

// Without the layout it still succeeds and leaves an empty layer, because the builders that follow
// use sceneJson_ untested. The car must come before the stretcher, whose place is worked out from
// the car's.
bool SaveBuck::init() {
  if (!SaveBase::init()) return false;
  initLayerJson();
  if (!sceneJson_) return true;
  initCarSkeleton();
  initDogSkeleton();
  initStrSkeleton();
  initDoctor();
  initEvent();
  initPrompt();
  initLeaves();
  return true;
}

// --- building

void SaveBuck::initLayerJson() {
  sceneJson_ = QXLayerJson::create(kLayoutFile);
  if (!sceneJson_) return;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  sceneJson_->setScale(TO_SCALE_HEIGHT);
  sceneJson_->setAnchorPoint({0.5f, 0.5f});
  // Makes the position below mean the layout's middle, so that it sits centred in the window and
  // the zoom grows from the middle.
  sceneJson_->ignoreAnchorPointForPosition(false);
  sceneJson_->setPosition({window.width / 2, window.height / 2});
  sceneJson_->noClickMoveEffect();
  sceneJson_->setCustomizeTouchRect({0, 0, 1024, 768}, false);
  sceneJson_->setNewTouchPriority(kLayoutTouchPriority);
  sceneJson_->swallowsTouches = false;
  sceneJson_->clickAble = true;
  sceneJson_->setOnTouchAble(this, &SaveBuck::onScreenTouchAble);
  // The saved place and scale are the resting state that zoomInScreen multiplies from and
  // zoomOutScreen returns to, so they are saved after the values above are set and before any zoom
  // runs.
  sceneJson_->saveCurrentPosition();
  sceneJson_->saveCurrentScale();
  addChild(sceneJson_);
}

// The ambulance waits just beyond the right edge of the screen.
void SaveBuck::initCarSkeleton() {
  // Loaded at scale 1, since the layout it is added to already carries the screen scale.
  car_ = QXSkeletonAnimation::createWithFile(std::string(kFolder) + "car.json", std::string(kFolder) + "car.atlas", 1);
  if (!car_) return;
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  const float s = TO_SCALE_HEIGHT;
  // A world point that must be turned into the layout's space, because the car becomes the
  // layout's child. This relies on the layout having its scale and position already.
  engine::Vec2 world{director->getWinSize().width - origin.x + kCarStartX * s, kCarY * s + origin.y};
  car_->setPosition(sceneJson_->convertToNodeSpace(world));
  car_->screenHold = ScreenHold::NearestSide;  // it comes in from the right edge and leaves by it
  car_->setOnSkeletonCompleted(this, &SaveBuck::onSkeletonCarCompleted);
  sceneJson_->addChild(car_, kCarZOrder);
}

// Buck is built from three parts: the layout's "dog" sprite gives place and size, a new layer
// takes over that place, and the skeleton inside it is what the child sees. The sprite itself
// stays as the unseen touch target. If the sprite or the layer is missing, dogLayer_ and buck_
// remain null.
void SaveBuck::initDogSkeleton() {
  QXSprite* dog = sceneJson_->getSubSpriteByKey("dog");
  if (!dog) return;
  // Keeps the sprite alive between leaving the layout and joining the new layer, when no parent
  // holds it.
  engine::RefPtr<QXSprite> keep(dog);
  engine::Size size = dog->getContentSize();
  dogLayer_ = LayerExpand::create();
  if (!dogLayer_) return;
  dogLayer_->setContentSize(size);
  dogLayer_->setAnchorPoint({0.5f, 0.5f});
  dogLayer_->ignoreAnchorPointForPosition(false);
  dogLayer_->setPosition(dog->getPosition());
  // This saved place is where Buck lay, the start of the line he is dragged along in
  // onDogWillMoveTo.
  dogLayer_->saveCurrentPosition();
  sceneJson_->addChild(dogLayer_, kDogLayerZOrder);
  // Barks at once and then every three seconds. The tag lets onDogTouchAble stop this loop without
  // touching other actions on the layer, such as the slide onto the stretcher.
  engine::Action* voice = dogLayer_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::CallFunc::create(this, &SaveBuck::onPlayDogVoice),
                               engine::DelayTime::create(kDogVoiceEverySeconds))));
  if (voice) voice->setTag(kDogVoiceTag);

  dog->clickAble = true;
  dog->moveAble = true;
  dog->noClickMoveEffect();
  // Needed because the sprite is hidden below and yet has to receive the drag.
  dog->setInvisibleTouchAble(true);
  dog->setOnTouchAble(this, &SaveBuck::onDogTouchAble);
  dog->setOnWillMoveTo(this, &SaveBuck::onDogWillMoveTo);
  dog->setOnTouchEnded(this, &SaveBuck::onDogTouchEnded);
  dog->removeFromParentAndCleanup(false);
  // The sprite now lives in the layer's space, so its old layout position no longer applies; the
  // middle of the layer makes the two cover the same area.
  dog->setPosition({size.width / 2, size.height / 2});
  dog->setVisible(false);
  dogLayer_->addChild(dog, 0);
  dogLayer_->setDogSprite(dog);

  buck_ = QXSkeletonAnimation::createWithFile(std::string(kFolder) + "Buck.json", std::string(kFolder) + "Buck.atlas",
                                              1);
  if (buck_) {
    buck_->setPosition({size.width / 2, 0});
    buck_->playAnimation("aniIdle", true, 0);
    dogLayer_->addChild(buck_, kBuckZOrder);
    dogLayer_->setSkeleton(buck_);
  }

  // Hidden until the glove uncovers it, then it moves with Buck.
  wound_ = sceneJson_->getSubSpriteByKey("wound");
  if (!wound_) return;
  // The position is not converted: the coordinates the wound had in the layout count from the dog
  // layer's corner from here on.
  wound_->removeFromParentAndCleanup(false);
  dogLayer_->addChild(wound_, kWoundZOrder);
  // Shown but clear, so that the hand can point where it is.
  wound_->runActionFadeOut(0.01f, 0, false);
}

void SaveBuck::initStrSkeleton() {
  stretcher_ =
      QXSkeletonAnimation::createWithFile(std::string(kFolder) + "bed.json", std::string(kFolder) + "bed.atlas", 1);
  if (stretcher_) {
    // The stretcher waits where the car will stop, 280 to the left of the car's present place, the
    // same distance intoCarMoveState drives. It must therefore be worked out before the car moves.
    stretcher_->setPosition((car_ ? car_->getPosition() : engine::Vec2{}) + engine::Vec2{-kCarTravel, 0});
    stretcher_->setOnSkeletonCompleted(this, &SaveBuck::onSkeletonCarCompleted);
    sceneJson_->addChild(stretcher_, kStretcherZOrder);
  }
  // A touch area without a picture, put in its place by onShowArrowPrompt once first aid is done.
  // Until kPushStretcher its release does not push anything.
  stretcherArea_ = QXLayer::create();
  if (!stretcherArea_) return;
  stretcherArea_->setName("stretcher");
  stretcherArea_->clickAble = true;
  stretcherArea_->setOnTouchAble(this, &SaveBuck::onStrTouchAble);
  stretcherArea_->setOnTouchEnded(this, &SaveBuck::onStrTouchEnded);
  stretcherArea_->setContentSize({kStretcherAreaWidth, kStretcherAreaHeight});
  sceneJson_->addChild(stretcherArea_, kStretcherZOrder);
}

void SaveBuck::initDoctor() {
  doctor_ = Doctor::create();
  if (!doctor_) return;
  if (engine::Node* start = sceneJson_->getSubNodeByKey("doctor_start")) doctor_->setPosition(start->getPosition());
  doctor_->saveCurrentPosition();
  sceneJson_->addChild(doctor_, kDoctorZOrder);
}

void SaveBuck::initEvent() {
  // The tools share the release handler, and the loop skips a tool the layout lacks. Each tool's
  // moving handler tests step_, so dragging a tool before its turn changes nothing in the story.
  for (const char* key : {"glove", "band", "respirator"}) {
    QXSprite* tool = sceneJson_->getSubSpriteByKey(key);
    if (!tool) continue;
    tool->setNewTouchPriority(kToolTouchPriority);
    tool->swallowsTouches = false;
    tool->moveAble = true;
    // settleTool returns the tool to this scale after use.
    tool->saveCurrentScale();
    tool->setOnTouchEnded(this, &SaveBuck::onToolTouchEnded);
  }
  if (QXSprite* glove = sceneJson_->getSubSpriteByKey("glove")) {
    glove->setOnTouchAble(this, &SaveBuck::onGloveTouchAble);
    glove->setOnMoving(this, &SaveBuck::onGloveMoving);
  }
  if (QXSprite* band = sceneJson_->getSubSpriteByKey("band")) band->setOnMoving(this, &SaveBuck::onBandMoving);
  if (QXSprite* respirator = sceneJson_->getSubSpriteByKey("respirator"))
    respirator->setOnMoving(this, &SaveBuck::onRespiratorMoving);
}

void SaveBuck::initPrompt() {
  // Gives 51 for the arrow and 52 for the finger: just over Buck's layer at 50 and still under the
  // car at 100.
  const int arrowZOrder = kDogLayerZOrder + 1;
  arrow_ = QXSprite::create(kArrowPicture);
  if (arrow_) {
    arrow_->setVisible(false);
    arrow_->setScale(kPromptScale);
    sceneJson_->addChild(arrow_, arrowZOrder);
  }
  finger_ = QXSprite::create(kFingerPicture);
  if (finger_) {
    finger_->setVisible(false);
    finger_->setScale(kPromptScale);
    sceneJson_->addChild(finger_, arrowZOrder + 1);
  }
}

void SaveBuck::initLeaves() {
  leaves_ = QXSkeletonAnimation::createWithFile(std::string(kLeavesFolder) + "luoye.json",
                                                std::string(kLeavesFolder) + "luoye.atlas", 1);
  if (!leaves_) return;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  leaves_->setPosition({0.75f * window.width, 0.8f * window.height});
  sceneJson_->addChild(leaves_, kLeavesZOrder);
}

// --- the start: leaves fall, the nurse explains

void SaveBuck::onEnterTransitionDidFinish() {
  // Touches are held back until the nurse speaks. With her present the times add up: leaves at 0.1
  // s, her step at 0.7 s, then 1 s of waiting and 0.7 s of walking, so she speaks after about 2.4
  // s.
  SaveBase::onEnterTransitionDidFinish();
  if (sceneJson_) sceneJson_->clickAble = false;
  if (dogLayer_) dogLayer_->setEnabled(false, true);
  scheduleUpdate();
  runAction(engine::Sequence::create(engine::DelayTime::create(kLeavesAfterSeconds),
                                     engine::CallFunc::create(this, &SaveBuck::onPlayDropLeafAnimation),
                                     engine::DelayTime::create(kNurseAfterLeavesSeconds),
                                     engine::CallFunc::create(this, &SaveBuck::intoPlaySoundState)));
}

void SaveBuck::onPlayDropLeafAnimation() {
  if (leaves_) leaves_->playAnimation("aniIdle", false, 0);
}

// A missing nurse does not stop the story: the speech and the wait for a tap begin at once. If
// only her end point is missing, she "walks" to where she already stands and speaks after the same
// delay.
void SaveBuck::intoPlaySoundState() {
  step_ = kNurseExplains;
  if (!doctor_) {
    onStarDoctorSpeak();
    return;
  }
  engine::Node* end = sceneJson_ ? sceneJson_->getSubNodeByKey("doctor_end") : nullptr;
  engine::Vec2 target = end ? end->getPosition() : doctor_->getPosition();
  doctor_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kDoctorWaitSeconds),
      engine::EaseOut::create(engine::MoveTo::create(kDoctorWalkSeconds, target), kDoctorEaseRate),
      engine::CallFunc::create(this, &SaveBuck::onStarDoctorSpeak)));
}

void SaveBuck::onStarDoctorSpeak() {
  if (doctor_) doctor_->onPlayMoveIn(kBuckSpeech);
  QXUtils::playEffect("P002_1");
  // step_ has been kNurseExplains since before her walk, so it is this switch that keeps an early
  // tap from sending her away before she has spoken.
  if (sceneJson_) sceneJson_->clickAble = true;
  hintTheNurse(doctor_);
}

// Keeps the sound's id so that touching Buck can cut off a bark that is still playing.
void SaveBuck::onPlayDogVoice() { dogVoice_ = QXUtils::playEffect("sfx_dog_3"); }

// --- the ambulance comes

// The layout takes taps once the nurse has spoken; the first sends her out and calls the car.
void SaveBuck::onScreenTouchAble(engine::Node*, engine::Touch*) {
  // intoCarMoveState changes the step at once, so a second tap ends here and cannot call the car
  // again.
  if (step_ != kNurseExplains) return;
  if (doctor_) doctor_->onPlayMoveOut();
  intoCarMoveState();
}

void SaveBuck::intoCarMoveState() {
  step_ = kCarDrivesIn;
  hint(nullptr);
  QXUtils::playEffect("sfx_save1_02");
  if (!car_) return;
  car_->playAnimation("anicarin", true, 0);
  car_->runAction(engine::Sequence::create(
      engine::MoveTo::create(kCarSeconds, car_->getPosition() + engine::Vec2{-kCarTravel, 0}),
      engine::CallFunc::create(this, &SaveBuck::intoClickDogState)));
}

// The car's own opening animation carries the story on: its end reaches onSkeletonCarCompleted,
// which sends the stretcher out.
void SaveBuck::intoClickDogState() {
  if (car_) car_->playAnimation("aniCaropen", false, 0);
}

// Links the animations into two chains. Arrival: the car opens, the stretcher slides out, Buck may
// be dragged. Departure: the stretcher slides in, the car closes and drives off. The driving loops
// "anicarin" and "aniCarout" match no branch, so their repeats do nothing.
void SaveBuck::onSkeletonCarCompleted(QXSkeletonAnimation* node, int track) {
  if (track != 0 || !node) return;
  const std::string finished = node->getAnimationName(track);
  if (finished == "aniCaropen") {
    QXUtils::playEffect("sfx_save1_03");
    if (stretcher_) stretcher_->playAnimation("aniBedin", false, 0);
    // The step opens here, but Buck's layer is enabled only when the stretcher is fully out; a
    // drag needs both.
    step_ = kDragBuck;
  } else if (finished == "aniBedin") {
    if (dogLayer_) dogLayer_->setEnabled(true, true);
    hint(dogLayer_, spotAt(sceneJson_, stretcher_->getBoneWorldPosition(stretcher_->findBone("dog"))));
  } else if (finished == "aniBedout") {
    // The stretcher is now inside, so it is hidden before the doors close and the car moves.
    if (stretcher_) stretcher_->setVisible(false);
    if (car_) car_->playAnimation("aniCarclose", false, 0);
  } else if (finished == "aniCarclose" && car_) {
    step_ = kDriveOff;
    QXUtils::playEffect("sfx_save1_05");
    car_->playAnimation("aniCarout", true, 0);
    // The car stands 280 left of its start and drives 500 to the right, which leaves it 220 beyond
    // the place it first waited at.
    car_->runAction(
        engine::Sequence::create(engine::MoveTo::create(kCarSeconds, car_->getPosition() + engine::Vec2{kCarLeave, 0}),
                                 engine::CallFunc::create(this, &SaveBuck::onCarGone)));
  }
}

void SaveBuck::onCarGone() {
  ActivityLog::finished("SaveBuck");
  gotoCureScene();
}

// --- Buck onto the stretcher

void SaveBuck::onDogTouchAble(engine::Node*, engine::Touch*) {
  // Buck goes on barking when touched before the stretcher is ready. After that the first touch
  // ends the loop and then the bark in progress; -1 means there is no sound to stop.
  if (!dogLayer_ || !dogLayer_->isEnabled()) return;
  dogLayer_->stopActionByTag(kDogVoiceTag);
  if (dogVoice_ != -1) QXUtils::stopEffect(dogVoice_);
  dogVoice_ = -1;
}

// The skeleton gives the bone's place in its parent's space, hence the step through the parent to
// reach the world. Returns the zero point when there is no stretcher.
engine::Vec2 SaveBuck::stretcherBoneInWorld() const {
  if (!stretcher_ || !stretcher_->getParent()) return {};
  return stretcher_->getParent()->convertToWorldSpace(stretcher_->getBoneWorldPosition(stretcher_->findBone("dog")));
}

// Buck slides along the line from where he lay to just short of the stretcher, following the
// finger's x; the hidden sprite under the finger never moves itself.
bool SaveBuck::onDogWillMoveTo(engine::Node*, QXMoveEvent* event) {
  // Every path returns false, which refuses the sprite's own move; the layer that holds it is
  // moved here instead.
  if (!dogLayer_ || !dogLayer_->isEnabled() || !sceneJson_ || !event || !event->touch) return false;
  engine::Vec2 bone = stretcherBoneInWorld();
  engine::Vec2 touch = sceneJson_->convertTouchToNodeSpace(event->touch);
  engine::Vec2 boneInLayout = sceneJson_->convertToNodeSpace(bone);
  if (step_ != kDragBuck) return false;
  // The drag line ends 100 short of the bone, and x is capped there, so pulling the finger further
  // right cannot carry Buck past the end.
  engine::Vec2 stop = boneInLayout + engine::Vec2{-kDragStopShort, 0};
  engine::Vec2 lay = dogLayer_->getSavedPosition();
  float x = std::min(touch.x, stop.x);
  // Straight line between the two ends. With lay (200, 100), stop (600, 300) and the finger at x
  // 400, y is (100 - 300) * (600 - 400) / (600 - 200) + 300 = 200, halfway up. The test also keeps
  // the divisor above zero, since stop.x is at least x and x is greater than lay.x.
  if (x > lay.x) dogLayer_->setPosition({x, (lay.y - stop.y) * (stop.x - x) / (stop.x - lay.x) + stop.y});
  // He has arrived as soon as his layer's rectangle covers the bone, even if the finger has not
  // reached the end of the line.
  if (!dogLayer_->getContentRectInWorld().containsPoint(bone)) return false;
  dogLayer_->runAction(engine::Sequence::create(
      engine::MoveTo::create(kSnapSeconds, boneInLayout + engine::Vec2{kOnStretcherX, kOnStretcherY}),
      engine::DelayTime::create(kSnapRestSeconds), engine::CallFunc::create(this, &SaveBuck::intoSaveDogState)));
  // Ends the drag at once. Further moves stop at the enabled test above, so the slide and
  // intoSaveDogState are not started a second time.
  dogLayer_->setEnabled(false, true);
  hint(nullptr);
  return false;
}

// Let go short of the stretcher: the hand shows at once where he goes.
void SaveBuck::onDogTouchEnded(engine::Node*, QXMoveEvent*) {
  if (step_ == kDragBuck && dogLayer_ && dogLayer_->isEnabled()) remindHint();
}

void SaveBuck::intoSaveDogState() {
  // Set before hintTheTool, which picks the tool and its target from the step.
  step_ = kGlove;
  if (sceneJson_) sceneJson_->playAnimation("glovein", false);
  zoomInScreen();
  hintTheTool();
}

// The tool of this step, and where it goes.
QXSprite* SaveBuck::toolOfStep() const {
  // Outside the three first-aid steps the key is null and so is the result. onToolTouchEnded
  // relies on this to stay quiet for a tool that has done its work.
  const char* key = step_ == kGlove        ? "glove"
                    : step_ == kBandage    ? "band"
                    : step_ == kRespirator ? "respirator"
                                           : nullptr;
  return key && sceneJson_ ? sceneJson_->getSubSpriteByKey(key) : nullptr;
}

void SaveBuck::hintTheTool() {
  engine::Node* head = sceneJson_ ? sceneJson_->getSubNodeByKey("headLayer") : nullptr;
  hint(toolOfStep(), step_ == kRespirator ? head : wound_.get());
}

// The zoom is relative to the screen's own scale: an absolute one would push Buck off the edge
// of wide screens, where the layout is drawn smaller.
void SaveBuck::zoomInScreen() {
  if (!sceneJson_) return;
  // With a saved scale of 0.8 this gives 1.2. Because the target comes from the saved scale, a
  // second call finds it already reached and does not zoom further.
  const float zoomed = sceneJson_->getSavedScale() * kZoomScale;
  if (sceneJson_->getScale() == zoomed) return;
  engine::Vec2 rise{0, kZoomRise * TO_SCALE_HEIGHT};
  sceneJson_->runAction(engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, zoomed),
                                              engine::MoveTo::create(kZoomSeconds, sceneJson_->getSavedPosition() + rise)));
}

void SaveBuck::zoomOutScreen() {
  if (!sceneJson_ || sceneJson_->getScale() == sceneJson_->getSavedScale()) return;
  // Stops a zoom-in that is still running, which would otherwise pull against the way back.
  sceneJson_->stopAllActions();
  sceneJson_->runAction(engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, sceneJson_->getSavedScale()),
                                              engine::MoveTo::create(kZoomSeconds, sceneJson_->getSavedPosition())));
}

// --- first aid

void SaveBuck::onGloveTouchAble(engine::Node*, engine::Touch*) {
  if (dogLayer_) dogLayer_->setGloveHeld(true);
}

// A tool let go short of its place: the hand shows at once where it goes.
void SaveBuck::onToolTouchEnded(engine::Node* node, QXMoveEvent*) {
  // Any tool's release clears the flag, not just the glove's. When the tool did its work during
  // this drag the step has already moved on, so the comparison below fails and no reminder is
  // shown.
  if (dogLayer_) dogLayer_->setGloveHeld(false);
  if (node && node == toolOfStep()) remindHint();
}

void SaveBuck::onGloveMoving(engine::Node* node, QXMoveEvent* event) {
  // Runs on every move of the glove. Changing step_ straight after makes the rest happen once, and
  // touchNear has already ruled out a missing wound.
  if (step_ != kGlove || !event || !touchNear(wound_, event->touch)) return;
  step_ = kBandage;
  hintTheTool();
  wound_->stopAllActions();
  wound_->runActionFadeIn(kWoundFadeInSeconds);
  // A plain pointer is enough for the callback, as the action runs on the wound itself. The pulse
  // waits out the 0.5 s fade-in, then swells to 1.1 and back in 0.4 s, over and over.
  QXSprite* wound = wound_;
  wound_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kWoundFadeInSeconds), engine::CallFunc::create([wound] {
        wound->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kWoundPulseSeconds, kWoundPulseScale),
                                     engine::ScaleTo::create(kWoundPulseSeconds, 1))));
      })));
  if (QXBase* glove = QXBase::convertToQXBase(node)) glove->runActionFadeOut(kToolFadeSeconds);
  if (sceneJson_) sceneJson_->playAnimation("bandin", false);
}

// The tool must not be null. It leaves the touch system first, so the child cannot drag it away
// again, and takes depth 50 to lie level with Buck's layer.
void SaveBuck::settleTool(QXSprite* tool) {
  tool->removeTouchDelegate();
  tool->loadSpriteTextureAddSuffix("_", "1", false);
  tool->setScaleX(tool->getSavedScaleX());
  tool->setScaleY(tool->getSavedScaleY());
  tool->setZOrder(kDogLayerZOrder);
}

void SaveBuck::onBandMoving(engine::Node* node, QXMoveEvent* event) {
  auto* band = dynamic_cast<QXSprite*>(node);
  if (step_ != kBandage || !band || !event || !touchNear(wound_, event->touch)) return;
  QXUtils::playEffect("sfx_save1_04");
  wound_->runActionFadeOut(kToolFadeSeconds);
  step_ = kRespirator;
  hintTheTool();
  // Comes before the slot is filled below, so the file name given to Buck's skeleton is read after
  // the band has changed its picture. The band sprite is then hidden, since the slot draws it on
  // his body.
  settleTool(band);
  bandage_ = band;
  band->setVisible(false);
  if (buck_) buck_->setSlotTexture("sb", band->getSpriteFileName(), "RGBA8888");
  if (sceneJson_) sceneJson_->playAnimation("respin", false);
}

void SaveBuck::onRespiratorMoving(engine::Node* node, QXMoveEvent*) {
  auto* respirator = dynamic_cast<QXSprite*>(node);
  engine::Node* head = sceneJson_ ? sceneJson_->getSubNodeByKey("headLayer") : nullptr;
  if (step_ != kRespirator || !respirator || !head) return;
  // Unlike glove and bandage, the mask is judged by its own rectangle touching the head's,
  // wherever the finger holds it.
  if (!respirator->getContentRectInWorld().intersectsRect(worldRectOf(head))) return;
  QXUtils::playEffect("sfx_save1_06");
  step_ = kPushStretcher;
  hint(nullptr);
  settleTool(respirator);
  // Stored only now that the mask is in place: from this step on update moves respirator_ to the
  // face each frame, which would fight a drag.
  respirator_ = respirator;
  onShowArrowPrompt();
}

// --- into the ambulance

void SaveBuck::onShowArrowPrompt() {
  if (!dogLayer_) return;
  // The layer was disabled when Buck reached the stretcher, and the stretcher's touch handlers ask
  // for it to be enabled. Dragging him stays impossible because step_ is no longer kDragBuck.
  dogLayer_->setEnabled(true, true);
  engine::Vec2 at = dogLayer_->getPosition();
  if (stretcherArea_) stretcherArea_->setPosition(at + engine::Vec2{-260, -200});
  if (arrow_) {
    arrow_->setPosition(at + engine::Vec2{0, -120});
    arrow_->setVisible(true);
  }
  // When the child waits, the idle hand makes the finger's push.
  hint(spotAt(sceneJson_, at + engine::Vec2{-100, -150}), arrow_);
  if (finger_) {
    finger_->setPosition(at + engine::Vec2{-100, -150});
    finger_->setVisible(true);
    // Glides 200 to the right in 1.2 s, then jumps back in no time. The two moves cancel out, so
    // the finger does not drift over many rounds.
    finger_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kFingerSeconds, {kFingerTravel, 0}),
                                 engine::MoveBy::create(0, {-kFingerTravel, 0}))));
  }
}

void SaveBuck::onStrTouchAble(engine::Node*, engine::Touch*) {
  if (!dogLayer_ || !dogLayer_->isEnabled()) return;
  if (finger_) finger_->runActionFadeOut(kPromptFadeSeconds);
}

void SaveBuck::onStrTouchEnded(engine::Node*, QXMoveEvent*) {
  if (!dogLayer_ || !dogLayer_->isEnabled()) return;
  if (arrow_) {
    arrow_->stopAllActions();
    arrow_->runActionFadeOut(kPromptFadeSeconds);
  }
  // Only the first release in this step pushes the stretcher; step_ becomes kDriveOff below, and
  // later touches end here.
  if (step_ != kPushStretcher) return;
  zoomOutScreen();
  QXUtils::playEffect("sfx_save1_03");
  step_ = kDriveOff;
  hint(nullptr);
  // The end of this animation leads on to closing the car in onSkeletonCarCompleted.
  if (stretcher_) stretcher_->playAnimation("aniBedout", false, 0);
  hideOnceInside(dogLayer_);
  // The mask he wears goes with him: left behind it would hang in the air once the van is gone.
  if (respirator_) hideOnceInside(respirator_);
}

// The node must not be null. It is hidden after 3 s and not removed, so update can go on placing
// it.
void SaveBuck::hideOnceInside(engine::Node* node) {
  node->runAction(engine::Sequence::create(engine::DelayTime::create(kDogLayerHideSeconds), engine::Hide::create()));
}

// --- every frame

void SaveBuck::update(float) {
  // One hand at a time: the prompt's finger gives way to the idle hand.
  if (step_ == kPushStretcher && finger_ && getIdleHint() && getIdleHint()->isShowing()) finger_->setVisible(false);
  // Position only: the mask keeps its own scale and rotation. It is a child of the layout while
  // Buck's skeleton sits in the dog layer, so the place has to pass through world space.
  if (step_ >= kPushStretcher && respirator_ && buck_) updateSpriteWithBone(buck_, "facemask", respirator_, false);
  if (step_ == kDriveOff && stretcher_ && dogLayer_) {
    updateSpriteWithBone(stretcher_, "dog", dogLayer_, true);
    // The same offset from the bone at which Buck settled after the drag, so he does not jump when
    // he starts to follow the stretcher.
    dogLayer_->setPosition(dogLayer_->getPosition() + engine::Vec2{kOnStretcherX, kOnStretcherY});
  }
}

void SaveBuck::updateSpriteWithBone(QXSkeletonAnimation* skeleton, const std::string& boneName, engine::Node* node,
                                    bool withScaleAndRotation) {
  if (!skeleton || !node || !skeleton->getParent() || !sceneJson_) return;
  const engine::Bone* bone = skeleton->findBone(boneName);
  if (!bone) return;
  // The bone's place goes from the skeleton's parent to the world and then into the layout, so the
  // skeleton and the node may have different parents.
  engine::Vec2 world = skeleton->getParent()->convertToWorldSpace(skeleton->getBoneWorldPosition(bone));
  node->setPosition(sceneJson_->convertToNodeSpace(world));
  if (!withScaleAndRotation) return;
  node->setScaleX(bone->getWorldScaleX());
  node->setScaleY(bone->getWorldScaleY());
  node->setRotation(bone->rotation);
}
