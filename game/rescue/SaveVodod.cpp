/*
 * Runs the Vodod rescue as one sequence held in step_, which touch handlers, animation callbacks
 * and update() move forward. init() loads the layout first, because the trees, Vodod, the ladder
 * and the nurse are all placed by its nodes and attached to it. The scene starts moving once its
 * enter transition ends. From there callbacks carry it up to the ladder's arrival, the drag and
 * the swipe carry it further, and update() then polls the skeletons to chain the climb down.
 * Handlers test step_ before they act, so a tap or swipe made too early changes nothing. Clouds
 * run beside all this and never touch step_.
 */
#include "game/rescue/SaveVodod.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Numbers.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/SaveVododLayer.h"

namespace {
constexpr const char* kLayoutFile = "game/json/save_Vodod.json";
constexpr const char* kFolder = "game/skeleton/piantou/vodod/";

// These offsets stack on the layout's tree node. If that has z 3, the lower tree is at 3, the
// treetop at 13 and Vodod, once raised, at 18, in front of both.
constexpr int kTreeTopAbove = 10;
constexpr int kVododAboveTreeTop = 5;
constexpr int kDoctorZOrder = 500;
constexpr int kLadderTouchPriority = -200;

constexpr float kRustleDelaySeconds = 1.8f;
constexpr float kDoctorWaitSeconds = 1.0f;
constexpr float kDoctorWalkSeconds = 0.7f;
constexpr float kDoctorEaseRate = 2;
constexpr float kSpeakingSeconds = 2.0f;
constexpr int kVododSpeech = 1;

constexpr float kLadderSlideSeconds = 1.0f;
constexpr float kLadderBob = 20;
constexpr float kArrowUpSeconds = 0.2f, kArrowDownSeconds = 0.3f;
constexpr float kBarkEverySeconds = 2.0f;
constexpr float kLeaveDelaySeconds = 4.0f;
constexpr float kCloudSeconds = 30.0f;
constexpr float kCloudEverySeconds = 10.0f;

// A null skeleton counts as not playing. The waits in update() rely on this: a skeleton that
// failed to load lets its step pass instead of holding the scene.
bool plays(const QXSkeletonAnimation* skeleton, const char* animation) {
  return skeleton && skeleton->getPlayingAnimationName() == animation;
}

// The two actions run one after the other, and the pair repeats until stopAllActions() is called
// on the node that runs it.
engine::RepeatForever* forever(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second) {
  return engine::RepeatForever::create(engine::Sequence::create(first, second));
}
}  // namespace

engine::Scene* SaveVodod::scene() {
  SaveVodod* layer = create();
  return layer ? engine::Scene::createWith(layer, "SaveVodod") : nullptr;
}

SaveVodod* SaveVodod::create() { return engine::createAutoreleased<SaveVodod>(); }

// Defined here, where the included headers complete the types the RefPtr members hold; the class
// header only forward-declares them.
SaveVodod::~SaveVodod() = default;

// Only a failed base init fails the scene. Each later part checks for the layout or for its own
// object and leaves its pointer null, so the code after it must keep testing for null.
bool SaveVodod::init() {
  if (!SaveBase::init()) return false;
  initLayout();
  QXUtils::randomize();
  initTrees();
  initVodod();
  initLadder();
  initDoctor();
  return true;
}

// Null when there is no layout, so callers check the result and fall back to a default or skip
// their work.
engine::Node* SaveVodod::layoutNode(const char* key) const {
  return sceneJson_ ? sceneJson_->getSubNodeByKey(key) : nullptr;
}

QXSkeletonAnimation* SaveVodod::vododSkeleton() const { return vodod_ ? vodod_->getSkeleton() : nullptr; }

QXSkeletonAnimation* SaveVodod::ladderSkeleton() const { return ladder_ ? ladder_->getSkeleton() : nullptr; }

// --- building

void SaveVodod::initLayout() {
  sceneJson_ = QXLayerJson::create(kLayoutFile);
  if (!sceneJson_) return;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  sceneJson_->clickAble = true;
  sceneJson_->moveAble = true;
  // It covers the whole screen: the ladder and the menu on top must still get their touches.
  sceneJson_->swallowsTouches = false;
  sceneJson_->noClickMoveEffect();
  sceneJson_->setScale(TO_SCALE_HEIGHT);
  sceneJson_->setAnchorPoint({0.5f, 0.5f});
  sceneJson_->ignoreAnchorPointForPosition(false);
  sceneJson_->setPosition({window.width / 2, window.height / 2});
  sceneJson_->saveCurrentPosition();
  sceneJson_->saveCurrentScale();
  sceneJson_->setOnTouchAble(this, &SaveVodod::onScreenTouchAble);
  sceneJson_->setOnWillMoveTo(this, &SaveVodod::onScreenWillMove);
  addChild(sceneJson_);
}

QXSkeletonAnimation* SaveVodod::addTree(const char* name, int zOrder) {
  std::string path = std::string(kFolder) + name;
  QXSkeletonAnimation* tree = QXSkeletonAnimation::createWithFile(path + ".json", path + ".atlas", 1);
  if (!tree) return nullptr;
  // Both halves of the tree are placed on the same node, so they line up without offsets of their
  // own.
  if (engine::Node* place = layoutNode("tree")) tree->setPosition(place->getPosition());
  tree->setVisible(true);
  tree->setToSetupPose();
  sceneJson_->addChild(tree, zOrder);
  return tree;
}

void SaveVodod::initTrees() {
  if (!sceneJson_) return;
  engine::Node* place = layoutNode("tree");
  int z = place ? place->getZOrder() : 0;
  treeTop_ = addTree("treeup", z + kTreeTopAbove);
  treeBottom_ = addTree("treedown", z);
  // Only the lower half reports its end; that is the cue to raise Vodod above the treetop.
  if (treeBottom_) treeBottom_->setOnSkeletonCompleted(this, &SaveVodod::onTreeBottomCompleted);
}

void SaveVodod::initVodod() {
  if (!sceneJson_) return;
  vodod_ = SaveVododLayer::create(sceneJson_);
  if (!vodod_) return;
  if (QXSkeletonAnimation* dog = vododSkeleton()) dog->setOnSkeletonCompleted(this, &SaveVodod::onVododCompleted);
  sceneJson_->addChild(vodod_, vodod_->getZOrder());
}

// The ladder runs on a horizontal track from just right of its place against the tree to the
// right edge of the screen.
void SaveVodod::initLadder() {
  if (!sceneJson_) return;
  ladder_ = SaveLadderLayer::create(sceneJson_);
  if (!ladder_) return;
  ladder_->setName("ladderLayer");
  ladder_->screenHold = ScreenHold::NearestSide;  // it waits, then bobs, at the right edge
  ladder_->moveAble = false;  // until it slides in: dragged before, it would skip the nurse
  // Swallowing keeps a drag of the ladder from also reaching the screen's handlers, which lie
  // under it and look for a swipe.
  ladder_->swallowsTouches = true;
  ladder_->touchPriority = kLadderTouchPriority;
  ladder_->setRelativeMove(true);
  engine::Node* place = layoutNode("ladder");
  engine::Node* target = layoutNode("ladder_1");
  if (place && target) {
    float targetWidth = target->boundingBox().size.width;
    // The visible origin is in world units while the other lengths are in the layout's, so it is
    // converted before the subtraction.
    float originX = sceneJson_->convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()).x;
    float width = place->getPosition().distance(target->getPosition()) - place->boundingBox().size.width -
                  targetWidth - originX;
    // With the target at x 400, the start at x 1000 on the same height, both 100 wide and an
    // origin of 0, the track is 600 - 100 - 100 = 400 long and runs from x 500 to 900. The zero
    // height leaves only x free. Nodes closer together than their widths would give a negative
    // length, which becomes 0.
    ladder_->setCustomizeMoveAbleRect(
        {target->getPositionX() + targetWidth, target->getPositionY() + 1, std::max(width, 0.0f), 0});
  }
  ladder_->setOnTouchAble(this, &SaveVodod::onLadderTouchAble);
  ladder_->setOnWillMoveTo(this, &SaveVodod::onLadderMove);
  ladder_->setOnTouchEnded(this, &SaveVodod::onLadderTouchEnded);
  sceneJson_->addChild(ladder_, ladder_->getZOrder());
}

void SaveVodod::initDoctor() {
  if (!sceneJson_) return;
  doctor_ = Doctor::create();
  if (!doctor_) return;
  if (engine::Node* start = layoutNode("doctor_start")) doctor_->setPosition(start->getPosition());
  doctor_->saveCurrentPosition();
  sceneJson_->addChild(doctor_, kDoctorZOrder);
}

// --- lifecycle

void SaveVodod::onEnterTransitionDidFinish() {
  SaveBase::onEnterTransitionDidFinish();
  scheduleUpdate();
  addCloud(0);
  schedule(&SaveVodod::addCloud, kCloudEverySeconds);
  if (sceneJson_) sceneJson_->clickAble = true;
  // The opening's two steps pass at once: the tree shakes as Vodod leaps into it.
  if (treeTop_) treeTop_->playAnimation("aniTree2", false);
  if (QXSkeletonAnimation* dog = vododSkeleton()) dog->playAnimation("aniJump", false);
  // Must be set before the fallback at the end of this method: onVododCompleted() ignores a call
  // made in any other step.
  step_ = kJumpIntoTree;
  if (treeBottom_) treeBottom_->playAnimation("aniTree2", false);
  runAction(engine::Sequence::create(engine::DelayTime::create(kRustleDelaySeconds),
                                     engine::CallFunc::create([] { QXUtils::playEffect("sfx_save3_01"); })));
  startSound_ = QXUtils::playEffect("sfx_save3_02", true);
  // Without Vodod's skeleton (its loader has said why) no leap ends: the nurse comes at once.
  if (!vododSkeleton()) onVododCompleted(nullptr, 0);
}

void SaveVodod::onExit() {
  unscheduleUpdate();
  unschedule(&SaveVodod::addCloud);
  clouds_.clear();
  // Looping effects would outlive the scene.
  stopLoop(fearSound_);
  stopLoop(startSound_);
  SaveBase::onExit();
}

// -1 means that nothing is playing. The id is taken by reference and reset, so a second call, such
// as the one from onExit() after the swipe has ended the whining, does nothing.
void SaveVodod::stopLoop(int& soundId) {
  if (soundId != -1) QXUtils::stopEffect(soundId);
  soundId = -1;
}

// --- up the tree, and the nurse

void SaveVodod::onTreeBottomCompleted(QXSkeletonAnimation*, int) {
  if (vodod_ && treeTop_) vodod_->setZOrder(treeTop_->getZOrder() + kVododAboveTreeTop);
}

void SaveVodod::onVododCompleted(QXSkeletonAnimation*, int) {
  // The same callback is set for all of Vodod's animations, so completions that come after the
  // leap are dropped here.
  if (step_ != kJumpIntoTree) return;
  fearSound_ = QXUtils::playEffect("sfx_dog_3", true);
  // Cancels the delayed rustle if it has not sounded yet. It has to come before onNurseArrived(),
  // which may be called directly below and starts its own wait on this same node.
  stopAllActions();
  stopLoop(startSound_);
  if (QXSkeletonAnimation* dog = vododSkeleton()) dog->playAnimation(QXUtils::randomInt(2) ? "aniFear2" : "aniFear1", true);
  step_ = kNurseSpeaks;
  if (!doctor_) {
    onNurseArrived();
    return;
  }
  engine::Node* end = layoutNode("doctor_end");
  // Without an end node she stays where she is, but the timing holds: 1.0 s of waiting plus 0.7 s
  // of walking still pass before onNurseArrived().
  engine::Vec2 target = end ? end->getPosition() : doctor_->getPosition();
  doctor_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kDoctorWaitSeconds),
      engine::EaseOut::create(engine::MoveTo::create(kDoctorWalkSeconds, target), kDoctorEaseRate),
      engine::CallFunc::create(this, &SaveVodod::onNurseArrived)));
}

// Also reached with no nurse at all, so that the scene can still go on to the tap. The tap is
// accepted 2 s from here, which with a nurse is 3.7 s after the leap ends.
void SaveVodod::onNurseArrived() {
  QXUtils::playEffect("P002_3");
  if (doctor_) doctor_->onPlayMoveIn(kVododSpeech);
  if (sceneJson_) sceneJson_->clickAble = true;
  runAction(engine::Sequence::create(engine::DelayTime::create(kSpeakingSeconds),
                                     engine::CallFunc::create(this, &SaveVodod::changeStateToWaitForTap)));
}

void SaveVodod::changeStateToWaitForTap() {
  step_ = kWaitForTap;
  hintTheNurse(doctor_);
}

// --- touches

void SaveVodod::onScreenTouchAble(engine::Node*, engine::Touch*) {
  if (step_ == kHappy) {
    QXSkeletonAnimation* dog = vododSkeleton();
    // The tap counts only while his happy idle is really showing; without a skeleton there is
    // nothing to wait for.
    if (dog && !plays(dog, "aniHappyidle")) return;
    step_ = kFarewell;
    QXUtils::playEffect("P002_11");
    QXUtils::playEffect("sfx_dog_1");
    QXUtils::playEffect("sfx_save3_04");
    if (dog) dog->playAnimation("aniDown2", true);
    hint(nullptr);
    return;
  }
  if (step_ != kWaitForTap) return;
  // Set before the ladder moves, since didRefitToScreen() and onLadderTouchEnded() act only in
  // this step.
  step_ = kLadderWaits;
  slideLadderIn();
  hint(ladder_, layoutNode("ladder_1"));
  if (doctor_) doctor_->onPlayMoveOut();
}

// The ladder's right edge comes to the right edge of the screen and it bobs there, 20 points out
// and back, until it is first dragged.
void SaveVodod::slideLadderIn() {
  if (!ladder_ || !sceneJson_) return;
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 world = sceneJson_->convertToWorldSpace(ladder_->getPosition());
  // The target is worked out in world space, where the screen edge is known, and then converted to
  // the layout's space, in which MoveTo works. A screen 1000 wide with origin 0 and a ladder 200
  // wide give a world x of 900.
  world.x = director->getWinSize().width - director->getVisibleOrigin().x -
            ladder_->getContentRectInWorld().size.width * 0.5f;
  engine::Vec2 target = sceneJson_->convertToNodeSpace(world);
  ladder_->stopAllActions();
  ladder_->moveAble = true;
  if (!ladder_->isTouchRegistered()) ladder_->addTouchDelegate();  // it entered the scene untouchable
  // The first move slides the ladder in from wherever it stands. Later rounds only cover the 20
  // points between the two targets, one second each way.
  ladder_->runAction(forever(engine::MoveTo::create(kLadderSlideSeconds, target),
                             engine::MoveTo::create(kLadderSlideSeconds, target + engine::Vec2{kLadderBob, 0})));
}

// A ladder still bobbing bobs by the new edge.
void SaveVodod::didRefitToScreen() {
  // Running actions mean the ladder has not been dragged yet. Once it has, onLadderMove() has
  // stopped them, and a refit leaves it where the child put it.
  if (step_ == kLadderWaits && ladder_ && ladder_->getNumberOfRunningActions() > 0) slideLadderIn();
}

void SaveVodod::onLadderTouchAble(engine::Node*, engine::Touch*) { QXUtils::playEffect("sfx_save3_05"); }

// Let go short of the tree: the hand shows at once where the ladder goes.
void SaveVodod::onLadderTouchEnded(engine::Node*, QXMoveEvent*) {
  if (step_ == kLadderWaits) remindHint();
}

bool SaveVodod::onLadderMove(engine::Node*, QXMoveEvent*) {
  // The bob must end with the first movement, or its MoveTo would keep pulling the ladder out of
  // the child's hand.
  ladder_->stopAllActions();
  engine::Node* target = layoutNode("ladder_1");
  // Any overlap of the two world boxes is enough; the ladder need not sit exactly on its mark.
  if (!target || !QXUtils::calculateAABBInWorld(ladder_).intersectsRect(QXUtils::calculateAABBInWorld(target)))
    return true;
  step_ = kLadderAgainstTree;
  // Against the tree it stays for good: it takes no more touches, so a swipe up the ladder is
  // one on the park.
  ladder_->moveAble = false;
  if (engine::Node* arrow = layoutNode("arrowtip")) {
    hint(arrow, vodod_);  // the swipe goes up, from the arrow towards Vodod
    arrow->setVisible(true);
    // Taken before the arrow starts to move, so each downward move returns to the same spot and
    // the arrow doesn't creep upwards.
    engine::Vec2 rest = arrow->getPosition();
    float lift = arrow->boundingBox().size.height;
    arrow->runAction(forever(engine::MoveTo::create(kArrowUpSeconds, rest + engine::Vec2{0, lift}),
                             engine::MoveTo::create(kArrowDownSeconds, rest)));
  }
  return true;
}

bool SaveVodod::onScreenWillMove(engine::Node*, QXMoveEvent* event) {
  // The offset must be greater than 40: a swipe of exactly 40 is ignored, one of 41 counts.
  // Setting the next step at once keeps the rest of the same swipe from triggering this again.
  if (step_ != kLadderAgainstTree || event->moveOffset.y <= kSwipeUp) return false;
  step_ = kLadderSettles;
  hint(nullptr);
  if (engine::Node* arrow = layoutNode("arrowtip")) {
    arrow->stopAllActions();
    arrow->setVisible(false);
  }
  stopLoop(fearSound_);
  QXUtils::playEffect("sfx_save3_03");
  if (QXSkeletonAnimation* ladder = ladderSkeleton()) ladder->playAnimation("aniIdle1", false);
  return false;
}

// --- down the ladder

void SaveVodod::update(float) {
  QXSkeletonAnimation* dog = vododSkeleton();
  QXSkeletonAnimation* ladder = ladderSkeleton();
  // At most one step passes per frame. Each case waits until the named animation is no longer the
  // one playing, then starts the next, so the order is aniIdle1, aniIdle2, aniDown1. With no
  // ladder skeleton, the two settling steps pass on consecutive updates.
  switch (step_) {
    case kLadderSettles:
      if (plays(ladder, "aniIdle1")) break;
      step_ = kLadderSettlesAgain;
      if (ladder) ladder->playAnimation("aniIdle2", false);
      break;
    case kLadderSettlesAgain:
      if (plays(ladder, "aniIdle2")) break;
      step_ = kClimbDown;
      if (dog) dog->playAnimation("aniDown1", false);
      break;
    case kClimbDown:
      if (plays(dog, "aniDown1")) break;
      step_ = kHappy;
      startHappyBarking();
      break;
    case kFarewell:
      if (dog && !plays(dog, "aniDown2")) break;
      // Leaving this step at once means that the finish is logged and the departure scheduled a
      // single time, though update() keeps running during the 4 s wait.
      step_ = kLeaving;
      if (vodod_) vodod_->stopAllActions();
      ActivityLog::finished("SaveVodod");
      scheduleOnce(&SaveVodod::onLeave, kLeaveDelaySeconds);
      break;
    default:
      break;
  }
  removeGoneClouds();
}

void SaveVodod::startHappyBarking() {
  if (!vodod_) return;
  vodod_->stopAllActions();
  // Run on Vodod's layer and not on the scene, so the farewell can silence the barking by stopping
  // that layer's actions alone. The first bark comes at once, then one every 2 s.
  vodod_->runAction(forever(engine::CallFunc::create([] { QXUtils::playEffect("sfx_dog_1"); }),
                            engine::DelayTime::create(kBarkEverySeconds)));
  QXSkeletonAnimation* dog = vododSkeleton();
  if (!dog) return;
  dog->playAnimation("aniHappyidle", true);
  // He sits at the ladder's foot now, far from where his layer stands: the hand taps on him.
  engine::Rect body = dog->getSkeletonBounds();
  hint(spotAt(dog, {body.getMidX(), body.getMidY()}));
}

void SaveVodod::onLeave(float) { gotoCureScene(); }

// --- clouds

// One of three clouds, the first twice as likely, at a random height between "clound_1" and
// "clound_3", drifting right past "clound_4" in 30 s.
void SaveVodod::addCloud(float) {
  engine::Node* from = layoutNode("clound_1");
  engine::Node* highest = layoutNode("clound_3");
  engine::Node* end = layoutNode("clound_4");
  if (!from || !highest || !end) return;
  long n = QXUtils::randomInt(4);
  char picture[48];
  // Draws 0 and 1 both give picture 01, which makes it twice as likely as 02 or 03.
  std::snprintf(picture, sizeof picture, "game/titlesgame/common/clound%02ld.png", n == 0 ? 1 : n);
  QXSprite* cloud = QXSprite::create(picture);
  if (!cloud) return;
  // Wide enough for any band a layout gives, as the difference of two ints may not fit one.
  long low = engine::saturatedInt(from->getPositionY()), high = engine::saturatedInt(highest->getPositionY());
  cloud->setPosition(from->getPositionX(), static_cast<float>(low + QXUtils::randomInt(high - low)));
  sceneJson_->addChild(cloud, from->getZOrder());
  clouds_.emplace_back(cloud);
  // MoveBy takes a distance, not a destination. With "clound_1" at x -100, "clound_4" at 900 and a
  // cloud 200 wide, it travels 900 + 100 = 1000 and would stop at 900.
  cloud->runAction(
      engine::MoveBy::create(kCloudSeconds, {end->getPositionX() + cloud->getContentSize().width / 2, 0}));
}

void SaveVodod::removeGoneClouds() {
  engine::Node* end = layoutNode("clound_4");
  if (!end) return;
  // The limit lies one width of the end node before its position: at x 900 and 50 wide, clouds go
  // from 850 on. They are therefore removed before a move like the one above ends.
  float past = end->getPositionX() - end->getContentSize().width;
  // The list's own reference keeps a cloud alive through removeFromParent(); it is released only
  // when the entry is erased.
  std::erase_if(clouds_, [past](const engine::RefPtr<QXSprite>& cloud) {
    if (cloud->getPositionX() < past) return false;
    cloud->removeFromParent();
    return true;
  });
}
