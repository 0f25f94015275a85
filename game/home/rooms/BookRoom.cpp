/*
 * Shows a gallery of cured puppies with a nurse, and sends a tapped puppy on a visit through a
 * bubble with two choices. BookRoom only forwards nextTouch; BookRoomBg does the work. initDog
 * pairs each layout place with a puppy through the place's user data, so a tap leads from the
 * place to chosen_ and from there to Middle::gotoMiddleScene. The home's puppy, model_, and its
 * gallery copy take turns being visible, and reversal swaps them. s_returnPoint outlives the room
 * object, so a room built after the visit can still send model_ back to where it stood.
 */
#include "game/home/rooms/BookRoom.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/Middle.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

namespace {
constexpr const char* kPicture = "game/background/study.png";
constexpr const char* kGalleryFile = "game/json/bookRoom.json";
constexpr const char* kBubbleFile = "game/json/BubbleBox.json";
constexpr const char* kNurseJson = "game/skeleton/hushi/hushi.json";
constexpr const char* kNurseAtlas = "game/skeleton/hushi/hushi.atlas";
constexpr const char* kSpeaking = "aniIdle";
constexpr const char* kStandingBy = "aniIdle2";
constexpr int kFirstModel = 1, kLastModel = 6;
// The choices end up at -1000000, one step ahead of the places at -999999, so a button lying over
// a puppy gets the touch before it.
constexpr int kLayerTouchPriority = -99999, kSpotTouchPriority = -999999;
// Above the gallery it covers: the places and the puppies on the shelf above a floor puppy.
constexpr int kChoiceTouchPriority = kSpotTouchPriority - 1;
constexpr int kNurseZOrder = 1000, kBubbleZOrder = 1000;
constexpr int kNurseIdleTag = 202;
constexpr long kDogClickGuardMillis = 1000;
constexpr float kNurseScale = 0.7f;
constexpr float kWalkSeconds = 0.3f, kBoxSlideSeconds = 0.3f;
constexpr float kGreetingSeconds = 3, kPromptSeconds = 3.8f, kPromptDelaySeconds = 3.5f;
constexpr float kReturnedModelScale = 0.3f;
const Vec2 kNurseOffset{-20, -150};
const Vec2 kBubbleOffset{-100, 150};

// Where the home's puppy stood before a visit started here.
Vec2 s_returnPoint;

// The result does nothing until a node runs it. Callbacks here capture `this`, so the callers run
// it on the room itself, which ties the wait to the room's own actions.
engine::FiniteTimeAction* after(float seconds, std::function<void()> then) {
  return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(then)));
}

// Where the node stands, in the space of another node (the world for none).
Vec2 positionIn(engine::Node* node, engine::Node* space) {
  // Going through world space lets the two nodes have different parents and scales. A node without
  // a parent is taken to hold a world position already.
  Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  return space ? space->convertToNodeSpace(world) : world;
}

// Sways sideways and up and down at once, each on its own beat, for ever.
void bob(engine::Node* node, float sideWait, float topWait) {
  // The two loops are separate actions with different lengths. For waits of 0.2 and 0.1 the
  // sideways loop takes 2.2 s and the upright one 2.1 s, so they drift apart. Each loop undoes its
  // own offset, which keeps the node from wandering.
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(sideWait), engine::MoveBy::create(1, {5, 0}), engine::MoveBy::create(1, {-5, 0}))));
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(1, {0, 8}), engine::DelayTime::create(topWait), engine::MoveBy::create(1, {0, -8}))));
}
}  // namespace

// --- the activity layer

BookRoom* BookRoom::create(PetModel* model) { return engine::createAutoreleased<BookRoom>(model); }

bool BookRoom::init(PetModel* model) { return initLookBase(ROOM_BOOK, model); }

NextTouch BookRoom::nextTouch() const {
  auto* gallery = getLookScene() ? dynamic_cast<BookRoomBg*>(getLookScene()->getCurrentBackground()) : nullptr;
  return gallery ? gallery->nextTouch() : NextTouch{};
}

// --- building the room

BookRoomBg* BookRoomBg::create(PetModel* model) {
  return engine::createAutoreleasedWith<BookRoomBg>(&BookRoomBg::initWithPetModel, model);
}

BookRoomBg::~BookRoomBg() {
  // puppies_ holds strong references, so the puppies still exist here even though they are
  // children of the gallery too. Their callbacks, animations and timers are dropped before each
  // leaves its parent.
  for (auto& puppy : puppies_) {
    puppy->skeletonCompletedTarget = nullptr;
    puppy->skeletonCompletedCallback = nullptr;
    if (QXSkeletonAnimation* skeleton = puppy->getSkeleton()) skeleton->clearAllAnimation();
    puppy->unscheduleAllSelectors();
    puppy->removeFromParentAndCleanup(true);
  }
}

bool BookRoomBg::initWithPetModel(PetModel* model) {
  // A null model fails here because addGalleryPuppy and the later moves use model_ without testing
  // it.
  if (!initLookBgBase(ROOM_BOOK) || !model) return false;
  model_ = model;
  addRoomPicture(kPicture);
  clickAble = true;
  touchPriority = kLayerTouchPriority;
  swallowsTouches = false;
  // The order matters: initDog creates gallery_, and initNurse looks up the box and the doctor's
  // place in it and returns early without it.
  initDog();
  initNurse();
  leaving_ = false;
  return true;
}

Vec2 BookRoomBg::getReturnPoint() { return s_returnPoint; }

void BookRoomBg::initDog() {
  gallery_ = QXLayerJson::create(kGalleryFile);
  if (!gallery_) return;
  gallery_->removeSubNode("background", true);
  addChild(gallery_);
  GameManager* game = GameManager::sharedGameManager();
  for (int number = kFirstModel; number <= kLastModel; ++number) {
    std::string name = GameManager::modelName(number);
    QXLayer* spot = gallery_->getSubLayerByKey(name);
    if (!spot) continue;
    spot->setAnchorPoint({0.5f, 0.5f});
    spot->ignoreAnchorPointForPosition(false);
    spot->setOnClick(this, &BookRoomBg::onClickDog);
    // The place is hidden but still takes taps; the puppy drawn at the same position is what the
    // player sees.
    spot->setInvisibleTouchAble(true);
    spot->setVisible(false);
    spot->swallowsTouches = true;
    spot->setNewTouchPriority(kSpotTouchPriority);
    if (game->isThisDogCureDone(name))
      addGalleryPuppy(number, spot);
    else
      gallery_->removeSubNode(name, true);
  }
}

void BookRoomBg::addGalleryPuppy(int modelNo, QXLayer* spot) {
  std::string name = GameManager::modelName(modelNo);
  engine::RefPtr<PetModel> puppy = GameManager::sharedGameManager()->restoreDog(name);
  // A puppy that restoreDog does not return is built anew from its model number, so a cured puppy
  // still fills its place.
  if (!puppy) puppy = PetModel::create(modelNo);
  if (!puppy) {  // logged by the model; the place stays empty
    gallery_->removeSubNode(name, true);
    return;
  }
  // The copy of the home's puppy starts hidden while model_ is the one on show. reversal only
  // toggles both flags, so it relies on the two starting out opposite.
  puppy->setVisible(name != model_->getModelName());  // the home's puppy stands in for it while here
  puppy->setPosition(positionIn(spot, gallery_));
  puppy->setScale(spot->getScale());
  gallery_->addChild(puppy);
  if (QXSkeletonAnimation* skeleton = puppy->getSkeleton()) skeleton->playAnimation("aniSit", true, 0);
  puppy->loadModelSaveDress();
  // The user data is a bare pointer; the reference pushed into puppies_ below is what keeps the
  // puppy alive for later taps. Both vectors grow together, so equal indexes belong to the same
  // puppy.
  spot->setUserData2(puppy.get());
  puppies_.push_back(puppy);
  spots_.push_back(spot);
}

void BookRoomBg::initNurse() {
  if (!gallery_) return;
  box_ = gallery_->getSubNodeByKey("box_s");
  engine::Node* boxEnd = gallery_->getSubNodeByKey("box_e");
  if (box_) boxHome_ = box_->getPosition();
  // Without a box_e node both ends are the same point, and sliding the box leaves it where it is.
  boxOut_ = boxEnd ? boxEnd->getPosition() : boxHome_;

  QXLayer* doctor = gallery_->getSubLayerByKey("doctor");
  if (!doctor) return;
  doctor->setAnchorPoint({0.5f, 0.5f});
  doctor->ignoreAnchorPointForPosition(false);
  doctor->setVisible(false);
  doctor->setInvisibleTouchAble(true);
  doctor->clickEffect = false;
  doctor->setOnClick(this, &BookRoomBg::onNurseTouched);
  nurse_ = QXSkeletonAnimation::createWithFile(kNurseJson, kNurseAtlas, kNurseScale);
  if (!nurse_) return;
  // The doctor node is only a hidden touch area; the skeleton is the visible nurse. A doctor at
  // (500, 400) puts the skeleton at (480, 250).
  nurse_->setPosition(positionIn(doctor, gallery_) + kNurseOffset);
  gallery_->addChild(nurse_, kNurseZOrder);
  nurse_->setOnSkeletonCompleted(this, &BookRoomBg::onNurseAnimationComplete);
  playNurseIdleAni();
}

// Matches the layout key against the model name. Only puppies that were placed have an entry in
// spots_, so callers must expect null for the rest.
QXLayer* BookRoomBg::spotOf(const std::string& name) const {
  for (QXLayer* spot : spots_)
    if (gallery_->getSubKeyByNode(spot) == name) return spot;
  return nullptr;
}

PetModel* BookRoomBg::galleryCopyOfModel() const {
  QXLayer* spot = spotOf(model_->getModelName());
  return spot ? static_cast<PetModel*>(spot->getUserData2()) : nullptr;
}

// --- the home's puppy

void BookRoomBg::_onStartPlayGame(PositionType) {
  nurseSays("P005_1", kGreetingSeconds);
  GameManager* game = GameManager::sharedGameManager();
  if (game->getJumpType() == JumpBookRoom) {
    placeModelAtOnce();
    // The jump type is cleared once used, so the next ordinary entry walks the puppy in again.
    game->setJumpType(JumpNone);
  } else {
    dogMoveIn();
  }
  if (game->getIsFirstIntoBookroom()) {
    // The prompt starts at 3.5 s, after the greeting's 3 s are over. Its tag lets a puppy tap or
    // the end of the visit cancel it, and nextTouch gives no hint while it waits.
    engine::FiniteTimeAction* prompt = after(kPromptDelaySeconds, [this] { playSaveOrCureEffect(); });
    prompt->setTag(kFirstVisitPromptTag);
    runAction(prompt);
  }
  model_->loadModelSaveDress();
}

// Back from a visit started here: the puppy is already at its place, and leaves for where it
// stood before the visit.
void BookRoomBg::placeModelAtOnce() {
  leaving_ = false;
  model_->setSavedPosition(s_returnPoint);
  // The scale of 0.3 is set only to be saved: dogMoveOut shrinks or grows the puppy back to it.
  // The scale for the gallery place is set afterwards and must not be the one saved.
  model_->setScale(kReturnedModelScale);
  model_->saveCurrentScale();
  QXLayer* spot = spotOf(model_->getModelName());
  if (!spot) return;
  model_->setPosition(positionIn(spot, model_->getParent()));
  model_->setScale(spot->getScale() * TO_SCALE_HEIGHT);
  reversal();
}

void BookRoomBg::dogMoveIn() {
  QXLayer* spot = spotOf(model_->getModelName());
  if (!spot) return;  // not treated yet: no place of its own, it stays where it is
  model_->saveCurrentScale();
  // The gallery stands in the home's layout, scaled to the screen; the puppy does not.
  float scale = spot->getScale() * TO_SCALE_HEIGHT;
  model_->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(kWalkSeconds, positionIn(spot, model_->getParent())),
                            engine::ScaleTo::create(kWalkSeconds, scale)),
      engine::CallFunc::create(this, &BookRoomBg::reversal)));
}

void BookRoomBg::dogMoveOut() {
  model_->stopAllActions();  // a walk in still under way never swaps the puppies
  // After a finished walk in, model_ is hidden and its copy is on show, so they are swapped back
  // first. A walk cut short left model_ visible and needs no swap.
  if (!model_->isVisible()) reversal();
  model_->runAction(engine::Spawn::create(engine::MoveTo::create(kWalkSeconds, model_->getSavedPosition()),
                                          engine::ScaleTo::create(kWalkSeconds, model_->getSavedScale())));
}

// Without a gallery copy nothing changes, so a puppy that has no place here is never hidden.
void BookRoomBg::reversal() {
  PetModel* copy = galleryCopyOfModel();
  if (!copy) return;
  model_->setVisible(!model_->isVisible());
  copy->setVisible(!copy->isVisible());
}

void BookRoomBg::_onEndedPlayGame() {
  stopActionByTag(kFirstVisitPromptTag);  // the prompt belongs to this visit
  // sendChosenPuppy sets leaving_ before calling this, which skips the walk back. The return point
  // is recorded in both cases.
  if (!leaving_) dogMoveOut();
  s_returnPoint = model_->getSavedPosition();
  if (QXSkeletonAnimation* skeleton = model_->getSkeleton()) skeleton->setRotation(0);
}

NextTouch BookRoomBg::nextTouch() const {
  if (leaving_ || getActionByTag(kFirstVisitPromptTag) || (nurse_ && nurse_->getPlayingAnimationName(0) == kSpeaking))
    return {};
  if (bubble_) return {bubble_->getSubSpriteByKey("save")};
  if (puppies_.empty()) return {};
  // The home's puppy stands in for its copy.
  return {puppies_.front()->isVisible() ? puppies_.front().get() : model_.get()};
}

// --- touches

bool BookRoomBg::onTouchBegan(engine::Touch* touch) {
  if (bubble_ && !bubble_->getContentRectInWorld().containsPoint(touch->getLocation())) hideDialog();
  slideBox(boxHome_);
  GameManager::sharedGameManager()->setIsFirstIntoBookroom(false);
  // Returning false leaves the touch unclaimed for others. By then it has closed a bubble it
  // missed, sent the box home and ended the first-visit state.
  return false;
}

void BookRoomBg::onClickDog(engine::Node* node, engine::Touch*) {
  if (!QXUtils::canClick(kDogClickGuardMillis)) return;
  QXUtils::playEffect("sfx_dog_1");
  stopActionByTag(kFirstVisitPromptTag);
  auto* spot = dynamic_cast<QXLayer*>(node);
  // Tapping the puppy whose bubble is open still barks and cancels the prompt, but does not open
  // the bubble again.
  if (!spot || spot == bubbleSpot_) return;
  QXUtils::playEffect("sfx_study_1");
  QXUtils::playEffect("sfx_dog_2");
  showDialog(positionIn(spot, this));
  // Has to follow showDialog, which may call hideDialog, and that clears bubbleSpot_. showDialog
  // has also just refreshed the places while no owner was set, so updateSpotsClickAble runs once
  // more below to let this place answer taps.
  bubbleSpot_ = spot;
  chosen_ = static_cast<PetModel*>(spot->getUserData2());
  if (QXSkeletonAnimation* skeleton = chosen_ ? chosen_->getSkeleton() : nullptr)
    skeleton->playAnimation("aniStand", true, 0);
  updateSpotsClickAble();
}

// While a bubble is open only its own puppy answers a tap (and keeps it open); a tap anywhere
// else closes it first.
void BookRoomBg::updateSpotsClickAble() {
  for (QXLayer* spot : spots_) spot->clickAble = !bubble_ || spot == bubbleSpot_;
}

// --- the bubble

void BookRoomBg::showDialog(Vec2 point) {
  if (bubble_) hideDialog();
  bubble_ = QXLayerJson::create(kBubbleFile);
  if (!bubble_) return;
  bubble_->setAnchorPoint({0.5f, 0.5f});
  bubble_->ignoreAnchorPointForPosition(false);
  bubble_->setPosition(point + kBubbleOffset);
  // Starting from nothing, the bubble overshoots to 1.1, dips to 0.9 and rests at 1 after half a
  // second.
  bubble_->setScale(0);
  addChild(bubble_, kBubbleZOrder);
  bubble_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.1f, 0.9f),
                                              engine::ScaleTo::create(0.1f, 1)));
  setUpChoice("save", &BookRoomBg::onClickSave, 0.2f, 0.1f);
  setUpChoice("cure", &BookRoomBg::onClickCure, 0.1f, 0.3f);
  updateSpotsClickAble();
  slideBox(boxHome_);  // the nurse's box would cover the bubble
}

void BookRoomBg::setUpChoice(const char* key, void (BookRoomBg::*onClick)(engine::Node*, engine::Touch*),
                             float sideWait, float topWait) {
  QXSprite* choice = bubble_->getSubSpriteByKey(key);
  if (!choice) return;
  choice->setOnClick(this, onClick);
  choice->touchPriority = kChoiceTouchPriority;
  choice->addTouchDelegate();  // the bubble is on stage already: it registered before it was clickable
  choice->defaultClickMoveEffect();
  bob(choice, sideWait, topWait);
}

void BookRoomBg::hideDialog() {
  if (!bubble_) return;
  // Stops a pop-in still under way, which would otherwise work against the shrinking.
  bubble_->stopAllActions();
  bubble_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0), engine::RemoveSelf::create()));
  // Cleared at once, although the old bubble remains a child of the room for the 0.2 s it takes to
  // shrink. From here on the room counts as having no bubble, and a new one can open. chosen_
  // keeps its value.
  bubble_ = nullptr;
  auto* puppy = bubbleSpot_ ? static_cast<PetModel*>(bubbleSpot_->getUserData2()) : nullptr;
  if (QXSkeletonAnimation* skeleton = puppy ? puppy->getSkeleton() : nullptr) skeleton->playAnimation("aniSit", true, 0);
  bubbleSpot_ = nullptr;
  updateSpotsClickAble();
}

void BookRoomBg::onClickSave(engine::Node* button, engine::Touch*) { pressChoice(button, &BookRoomBg::excuteSave); }
void BookRoomBg::onClickCure(engine::Node* button, engine::Touch*) { pressChoice(button, &BookRoomBg::excuteCure); }

// The bubble is disabled before the 0.3 s press animation, and `then` runs only when that
// animation has ended on the button.
void BookRoomBg::pressChoice(engine::Node* button, void (BookRoomBg::*then)()) {
  if (bubble_) bubble_->setEnabled(false, true);
  button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.8f),
                                             engine::ScaleTo::create(0.1f, 1), engine::CallFunc::create(this, then)));
  QXUtils::playEffect("sfx_study_2");
}

void BookRoomBg::excuteSave() { sendChosenPuppy(JumpBookRoomRescue); }
void BookRoomBg::excuteCure() { sendChosenPuppy(JumpBookRoomCure); }

// The visit comes back here; the puppy does not walk back, but where it stood is kept.
void BookRoomBg::sendChosenPuppy(JumpType jump) {
  // Must come before _onEndedPlayGame, which would otherwise walk the home's puppy out during the
  // scene change.
  leaving_ = true;
  if (chosen_) GameManager::sharedGameManager()->setModelNo(chosen_->getModelNo());
  ActivityLog::finished("BookRoom");
  Middle::gotoMiddleScene(jump);
  _onEndedPlayGame();
}

// --- the nurse

void BookRoomBg::playNurseIdleAni() {
  if (!nurse_) return;
  // Clears what the previous animation left in the pose before the next one starts.
  nurse_->setToSetupPose();
  nurse_->playAnimation(kStandingBy, true, 0);
}

void BookRoomBg::playNurseSpeakAni() {
  if (!nurse_) return;
  nurse_->setToSetupPose();
  nurse_->playAnimation(kSpeaking, false, 0);
}

void BookRoomBg::nurseSays(const char* voice, float seconds) {
  nurseVoice_ = QXUtils::playEffect(voice);
  playNurseSpeakAni();
  // Drops the timer of an earlier line, which could otherwise put the nurse back to idle in the
  // middle of this one. Speech can also end through onNurseAnimationComplete, which sends the box
  // home as well; this timer only changes the animation.
  stopActionByTag(kNurseIdleTag);
  engine::FiniteTimeAction* idle = after(seconds, [this] { playNurseIdleAni(); });
  idle->setTag(kNurseIdleTag);
  runAction(idle);
}

void BookRoomBg::slideBox(Vec2 to) {
  if (!box_) return;
  // Only one slide may run at a time. The target is absolute, so a slide stopped halfway continues
  // correctly from wherever the box is.
  box_->stopAllActions();
  box_->runAction(engine::MoveTo::create(kBoxSlideSeconds, to));
}

void BookRoomBg::playSaveOrCureEffect() {
  nurseSays("P005_2", kPromptSeconds);
  // An open puppy bubble already shows the two choices: her box would only cover it.
  if (!bubble_) slideBox(boxOut_);
}

void BookRoomBg::onNurseTouched(engine::Node*, engine::Touch*) {
  if (nurse_ && nurse_->getPlayingAnimationName(0) == kSpeaking) return;
  // Compares by distance rather than equality, so a box resting at 0.4 from its end still counts
  // as out.
  if (box_ && (box_->getPosition() - boxOut_).length() < 1) return;  // already out
  if (!bubble_) slideBox(boxOut_);
  QXUtils::stopEffect(nurseVoice_);
  nurseSays("P005_2", kPromptSeconds);
}

void BookRoomBg::onNurseAnimationComplete(QXSkeletonAnimation* nurse, int track) {
  // Other animations complete too, such as the standing loop; reacting to those would restart it
  // and move the box for no reason.
  if (!nurse || nurse->getAnimationName(track) != kSpeaking) return;
  playNurseIdleAni();
  slideBox(boxHome_);
}
