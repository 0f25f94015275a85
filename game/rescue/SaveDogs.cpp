/*
 * Builds a rescue from a scene layout and drives what its rescues share: the nurse's walk and
 * speech, the zoom on the puppy and the dots that follow its bones. initLayerJson must come first,
 * since initDogs and initDoctor take their positions from the layout and do nothing without it.
 * The layout's touches go off once the transition ends and come back when the nurse starts to
 * speak. zoomIn leaves an offset and a scale behind for zoomOut, and the frame update keeps the
 * dots in place.
 */
#include "game/rescue/SaveDogs.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/skeleton/Bone.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"

namespace {
constexpr int kDoctorZOrder = 500;
constexpr float kDoctorWaitSeconds = 1.0f;
constexpr float kDoctorWalkSeconds = 0.7f;
constexpr float kDoctorEaseRate = 2;
constexpr float kZoomSeconds = 0.5f;
}  // namespace

SaveDogs::~SaveDogs() = default;

bool SaveDogs::init() {
  if (!SaveBase::init()) return false;
  doctorDismissible_ = false;
  return true;
}

void SaveDogs::onEnter() {
  SaveBase::onEnter();
  scheduleUpdate();
}

void SaveDogs::onExit() {
  unscheduleUpdate();
  SaveBase::onExit();
}

void SaveDogs::onEnterTransitionDidFinish() {
  SaveBase::onEnterTransitionDidFinish();
  // initLayerJson left touches on; off here, a tap can't send the nurse out before
  // onDoctorSpeaking turns them on again.
  if (sceneJson_) sceneJson_->clickAble = false;
}

// --- building

void SaveDogs::initLayerJson(const std::string& layoutFile) {
  sceneJson_ = QXLayerJson::create(layoutFile);
  if (!sceneJson_) return;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  sceneJson_->setScale(TO_SCALE_HEIGHT);
  // With the anchor in the middle and honoured, the position below is the layout's centre, and
  // scaling grows around that point; zoomIn relies on both.
  sceneJson_->setAnchorPoint({0.5f, 0.5f});
  sceneJson_->ignoreAnchorPointForPosition(false);
  sceneJson_->setPosition({window.width / 2, window.height / 2});
  sceneJson_->clickAble = true;
  // It covers the whole screen: the tools on top must still get their touches.
  sceneJson_->swallowsTouches = false;
  sceneJson_->setOnTouchAble(this, &SaveDogs::onScreenTouchAble);
  addChild(sceneJson_);
}

void SaveDogs::initDogs(const std::string& skeletonFile, const std::string& atlasFile) {
  if (!sceneJson_) return;
  dog_ = QXSkeletonAnimation::createWithFile(skeletonFile, atlasFile, 1);
  if (!dog_) return;
  // The "dog" node only marks the place and depth for the skeleton. It is removed last, so
  // initDogsBinding can still read it.
  if (engine::Node* place = sceneJson_->getSubNodeByKey("dog")) {
    dog_->setPosition(place->getPosition());
    sceneJson_->addChild(dog_, place->getZOrder());
  } else {
    sceneJson_->addChild(dog_);
  }
  dog_->setOnSkeletonCompleted(this, &SaveDogs::onDogsAnimationComplete);
  initDogsBinding();
  sceneJson_->removeSubNode("dog", true);
}

void SaveDogs::initDoctor() {
  if (!sceneJson_) return;
  doctor_ = Doctor::create();
  if (!doctor_) return;
  if (engine::Node* start = sceneJson_->getSubNodeByKey("doctor_s")) doctor_->setPosition(start->getPosition());
  // Must follow setPosition, so that the position saved is the start place.
  doctor_->saveCurrentPosition();
  sceneJson_->addChild(doctor_, kDoctorZOrder);
}

// --- the nurse

void SaveDogs::onDoctorSpeakStart(Callback callback) {
  // Kept even when there is no nurse. Nothing in this class runs it: onDoctorSpeakEnded is empty
  // here, so the derived rescue has to.
  speakEndCallback_ = std::move(callback);
  if (!doctor_ || !sceneJson_) return;
  engine::Node* end = sceneJson_->getSubNodeByKey("doctor_e");
  // Without a "doctor_e" node she stays where she is, but still speaks after the same 1 + 0.7
  // seconds.
  engine::Vec2 target = end ? end->getPosition() : doctor_->getPosition();
  doctor_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kDoctorWaitSeconds),
      engine::EaseOut::create(engine::MoveTo::create(kDoctorWalkSeconds, target), kDoctorEaseRate),
      engine::CallFunc::create(this, &SaveDogs::onDoctorSpeaking)));
}

void SaveDogs::onDoctorSpeaking() {
  if (doctor_) doctor_->onPlayMoveIn(getDogType() + 1);
  float seconds = speakingTime();
  if (sceneJson_) sceneJson_->clickAble = true;
  // The timer runs on the rescue itself, not on the nurse, and lasts as long as speakingTime()
  // says.
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                     engine::CallFunc::create(this, &SaveDogs::onDoctorSpeakEnded)));
}

void SaveDogs::onScreenTouchAble(engine::Node*, engine::Touch*) {
  if (doctor_) doctor_->onPlayMoveOut();
}

// --- the view

// The zoom centres the middle of the puppy's picture: its skeleton's origin may lie well below it.
void SaveDogs::zoomIn(float factor) {
  if (!sceneJson_ || !dog_) return;
  savedLayoutScale_ = sceneJson_->getScale();
  engine::Size window = engine::Director::getInstance()->getWinSize();
  engine::Rect bounds = dog_->getSkeletonBounds();
  engine::Vec2 middle{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
  // The offset is multiplied by the factor because scaling also pushes the puppy away from the
  // layout's centre. With a window centre of (500, 300) and the puppy's middle at (700, 200) the
  // offset is (-200, 100); at factor 2 the puppy would land 400 right and 100 × 2 below the
  // centre, and the move of (-400, 200) cancels that.
  zoomOffset_ = engine::Vec2{window.width / 2, window.height / 2} - dog_->convertToWorldSpace(middle);
  sceneJson_->runAction(engine::Spawn::create(engine::MoveBy::create(kZoomSeconds, zoomOffset_ * factor),
                                              engine::ScaleBy::create(kZoomSeconds, factor)));
}

// Needs the factor given to zoomIn, or the layout does not return to its place; the scale comes
// from the saved value instead. A second zoomIn before this would overwrite both saved values.
void SaveDogs::zoomOut(float factor) {
  if (!sceneJson_) return;
  sceneJson_->runAction(engine::Spawn::create(engine::MoveBy::create(kZoomSeconds, zoomOffset_ * -factor),
                                              engine::ScaleTo::create(kZoomSeconds, savedLayoutScale_)));
}

// For "cup_e" the node "cup_s" moves. If either is missing nothing runs, not even `action`, so a
// step that waits for it would not go on.
void SaveDogs::moveToDestination(const std::string& endName, engine::FiniteTimeAction* action, float duration,
                                 bool removeEnd) {
  if (!sceneJson_) return;
  engine::Node* end = sceneJson_->getSubNodeByKey(endName);
  engine::Node* start = sceneJson_->getSubNodeByKey(QXUtils::replace(endName, "_e", "_s"));
  if (!end || !start) return;
  engine::FiniteTimeAction* move = engine::MoveTo::create(duration, end->getPosition());
  start->runAction(action ? static_cast<engine::Action*>(engine::Sequence::create(move, action)) : move);
  // The move already holds a copy of the position, so the end node can go before the move is over.
  if (removeEnd) sceneJson_->removeSubNode(endName, true);
}

// --- dots on the puppy's bones

void SaveDogs::updateSpriteByBoneName(BoneDot* dot) {
  if (!dog_ || !dot) return;
  engine::Bone* bone = dog_->findBone(dot->getBoneName());
  if (!bone) return;
  // The bone's world coordinates are relative to the skeleton, which fits because the dots are its
  // children.
  if (dot->getAllowMoveWithBone()) dot->setPosition({bone->worldX, bone->worldY});
  if (dot->getAllowScale()) {
    dot->setScaleX(bone->getWorldScaleX());
    dot->setScaleY(bone->getWorldScaleY());
  }
  if (dot->getAllowRotate()) dot->setRotation(bone->rotation);
}

void SaveDogs::updateAllBoneDot() {
  if (!dog_) return;
  // Only direct children are looked at, and those that aren't dots are passed over.
  for (engine::Node* child : dog_->getChildren())
    if (auto* dot = dynamic_cast<BoneDot*>(child)) updateSpriteByBoneName(dot);
}

// An override must call this or updateAllBoneDot(), or the dots stop following the bones.
void SaveDogs::update(float) { updateAllBoneDot(); }
