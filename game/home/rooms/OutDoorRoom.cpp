/*
 * Runs the photo garden, where scene buttons change the backdrop and pose the puppy, and two
 * cameras produce a framed photo. A button click posts the scene number to the backdrop, a
 * separate object, and then starts the pose. Both cameras end in screenShot, which hides the
 * controls, adds the props, captures and removes the props; the controls stay hidden until the
 * photo's close button is clicked. The running_ flag ties posing, wandering, the screen tap and
 * the touch hint together. The puppy is borrowed from the house, so its home position is recorded
 * on arrival and restored when play ends.
 */
#include "game/home/rooms/OutDoorRoom.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefString.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"

using engine::Vec2;

const char* const aniNames[7] = {"", "aniGetdown", "aniStroke", "aniCool", "aniHot", "aniRun", "aniHappy"};

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kLayoutFile = "game/json/outroom.json";
constexpr const char* kBackdropChanged = "OutDoorBgChanged";
constexpr const char* kFolder = "game/background/background/";
constexpr const char* kThermometerSound = "sound/sfx_thermometer_3.mp3";
// Z orders compare among siblings only: the viewfinder and live camera lie inside the layout, the
// photo and its frame in the room, the icon and snapshot layer in the house scene.
constexpr int kLayoutZOrder = 10, kViewfinderZOrder = 5000, kLiveCameraZOrder = 1000;
constexpr int kFrameZOrder = 500001, kPhotoZOrder = 50000, kIconZOrder = 5000, kSnapshotZOrder = 10000;
constexpr int kLayoutTouchPriority = -50, kButtonTouchPriority = -70;
// The voice and happy actions run on the room, the float and rotate actions on the puppy's
// skeleton; each must be stopped on the node that runs it.
constexpr int kVoiceActionTag = 200, kFloatActionTag = 666, kRotateActionTag = 777, kHappyActionTag = 201;
constexpr int kRunScene = 5, kGetDownScene = 1;
constexpr long kButtonGuardMillis = 300, kPhotoGuardMillis = 1500;
constexpr float kVoiceGapSeconds = 3, kHappyEverySeconds = 10, kGetDownSoundSeconds = 1.5f;
constexpr float kWanderDistance = 300, kWanderOutSeconds = 5, kWanderBackSeconds = 3, kSwaySeconds = 5;
constexpr int kMaxSwayDegrees = 45;
constexpr float kLiveCameraTopGap = 40, kIconMargin = 60;

// The sound each pose brings along, by scene number.
const char* poseSound(int index) {
  // Pose 1 has its sound too, but delayed, so onPlayDogAni schedules it; pose 5 runs silently.
  switch (index) {
    case 2: return "sfx_dog_9";
    case 3: return "sfx_thermometer_3";
    case 4: return "sfx_dog_5";
    default: return nullptr;
  }
}

std::string backdropFile(int scene) { return std::string(kFolder) + "background" + std::to_string(scene) + ".png"; }

// The product of the scales of all the node's ancestors.
float ancestorScale(const engine::Node* node) {
  // The node's own scale is left out, so a caller that needs it multiplies it in. Only the x scale
  // is read, which assumes evenly scaled ancestors: parents at 0.5 and 0.8 give 0.4.
  float scale = 1;
  for (const engine::Node* up = node->getParent(); up; up = up->getParent()) scale *= up->getScaleX();
  return scale;
}

engine::Rect visibleRect() {
  engine::Director* director = engine::Director::getInstance();
  return {director->getVisibleOrigin(), director->getVisibleSize()};
}
}  // namespace

// --- background

OutDoorRoomBg* OutDoorRoomBg::create() { return engine::createAutoreleased<OutDoorRoomBg>(); }

bool OutDoorRoomBg::init() {
  if (!initLookBgBase(ROOM_OUTDOOR)) return false;
  // Scene 1 matches the room's initial currentScene_, so both sides agree before the first click.
  backdrop_ = QXSprite::create(backdropFile(1));
  if (!backdrop_) return false;
  backdrop_->setPosition({kRoomWidth / 2, kRoomHeight / 2});
  // The garden carries on past a wide screen's sides.
  backdrop_->setMirroredEdges(engine::Sprite::kEdgeLeft | engine::Sprite::kEdgeRight);
  addChild(backdrop_);
  return true;
}

void OutDoorRoomBg::onEnter() {
  LookBgBase::onEnter();
  // Observed only between onEnter and onExit, so a backdrop that is off the stage gets no
  // notifications.
  engine::NotificationCenter::instance().addObserver(this, &OutDoorRoomBg::onBackdropChanged, kBackdropChanged);
}

void OutDoorRoomBg::onExit() {
  engine::NotificationCenter::instance().removeObserver(this, kBackdropChanged);
  LookBgBase::onExit();
}

void OutDoorRoomBg::onBackdropChanged(engine::Ref* scene) {
  auto* number = dynamic_cast<engine::RefString*>(scene);
  // Both arms give a string by value, and the const reference keeps that temporary alive to the
  // end of the function. An object of another type becomes an empty text and fails the check
  // below.
  const std::string& text = number ? number->value() : std::string();
  // Exactly one digit from 1 to kSceneCount passes: "5" loads background5.png, while "6" and "12"
  // are logged and leave the picture alone.
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + OutDoorRoom::kSceneCount) {
    QZ_LOGW(kTag, "%s: %s", "onBackdropChanged", "not a scene number");
    return;
  }
  backdrop_->loadSpriteTexture(backdropFile(text[0] - '0'), false);
  QZ_LOGD(kTag, "%s: %s", "onBackdropChanged", "removeUnusedTextures...");
  // Comes after the new picture is loaded, when the sprite no longer needs the old one and its
  // memory can go.
  engine::TextureCache::instance().removeUnusedTextures();
}

// --- building

OutDoorRoom* OutDoorRoom::create(PetModel* model) { return engine::createAutoreleased<OutDoorRoom>(model); }

// Defined here, where QXSprite and ZQSnapshotLayer are complete types; the header only declares
// them, and the RefPtr members need them to release what they hold.
OutDoorRoom::~OutDoorRoom() = default;

bool OutDoorRoom::init(PetModel* model) {
  if (!initLookBase(ROOM_OUTDOOR, model)) return false;
  layout_ = QXLayerJson::create(kLayoutFile);
  if (!layout_) return false;
  layout_->noClickMoveEffect();
  // The whole visible part of the room (the house stores its visible left edge).
  const float left = GameManager::sharedGameManager()->homeOrigin.x;
  // The same margin comes off both sides: with a left edge of 100 the touch area runs from 100 to
  // kRoomWidth - 100.
  layout_->setCustomizeTouchRect({{left, 0}, {kRoomWidth - 2 * left, kRoomHeight}}, true);
  layout_->setNewTouchPriority(kLayoutTouchPriority);
  // Taps are let through, because this layer covers the whole visible room and would otherwise
  // keep them from whatever lies beneath.
  layout_->swallowsTouches = false;
  layout_->clickAble = true;
  layout_->saveCurrentPosition();
  layout_->saveCurrentScale();
  layout_->setOnTouchAble(this, &OutDoorRoom::onScreenTouchAble);
  addChild(layout_, kLayoutZOrder);
  // The cool pose's sound belongs to the clinic's set; the garden brings it along.
  QXUtils::addEffectOnce(kThermometerSound);
  // Both calls need layout_: the first looks up its buttons, the second adds the live camera to
  // it.
  initEvent();
  initSnapShotLayer();
  model->modelMoveAble = true;
  return true;
}

void OutDoorRoom::onExit() {
  // Also cleared in _onEndedPlayGame; repeated here so that a room leaving the stage without that
  // call does not leave the shared puppy movable.
  getModel()->modelMoveAble = false;
  LookBase::onExit();
}

void OutDoorRoom::initEvent() {
  for (int n = 1; n <= kSceneCount; ++n) {
    QXSprite* button = layout_->getSubSpriteByKey("button" + std::to_string(n));
    if (!button) continue;
    button->clickAble = true;
    button->noClickMoveEffect();
    // The scene number travels with the button and is read back in onClickButton, so one handler
    // serves all five.
    button->setUserTag(static_cast<float>(n));
    button->setNewTouchPriority(kButtonTouchPriority);
    button->swallowsTouches = false;
    button->setOnClick(this, &OutDoorRoom::onClickButton);
  }
  if (QXSprite* camera = layout_->getSubSpriteByKey("carmera")) {
    camera->setNewTouchPriority(kButtonTouchPriority);
    camera->swallowsTouches = true;
    camera->defaultClickMoveEffect();
    // onClickUserCamera forwards to onButtonClick, which knows the camera from the photo frame's
    // buttons by this tag alone.
    camera->setTag(kCameraTag);
    camera->setAnchorPoint({0.5f, 0});
    camera->setOnClick(this, &OutDoorRoom::onClickUserCamera);
  }
  // OutDoorRoomBg draws the backdrop, so the layout's own one is removed.
  layout_->removeSubNode("bg", true);
  if (engine::Node* spot = layout_->getSubNodeByKey("model")) spot->setVisible(false);
}

void OutDoorRoom::initSnapShotLayer() {
  // Created without a parent and kept alive by the RefPtr; it joins the house scene when play
  // starts.
  snapshot_ = ZQSceneMenu::createPhotoFrame(this, &OutDoorRoom::onButtonClick, TO_SCALE_HEIGHT);
  // The house has a frame of its own: the journeys tell the two close buttons apart by name.
  if (snapshot_ && snapshot_->getCloseButton()) snapshot_->getCloseButton()->setName("closeOutdoorPhoto");
  liveCamera_ = QXSprite::create(std::string(kFolder) + "cameraqie.png");
  if (!liveCamera_) return;
  liveCamera_->setName("liveCamera");
  liveCamera_->defaultClickMoveEffect();
  liveCamera_->setAnchorPoint({0.5f, 1});
  liveCamera_->setOnClick(this, &OutDoorRoom::showARCamera);
  layout_->addChild(liveCamera_, kLiveCameraZOrder);
}

// The corners and the centre mark of a camera's viewfinder, at the edges of the visible part.
void OutDoorRoom::addViewfinder() {
  // The frame stands a little high, so its lower corners clear the backdrop bar, and the centre
  // mark sits on the puppy's chest rather than on its face.
  const float s = TO_SCALE_HEIGHT, side = 400 + (1 - s) * 100, top = 240, raise = 40, chest = -120;
  struct Mark {
    const char* picture;
    Vec2 anchor, point;
  };
  // Each corner picture is anchored at its own outer corner, so it extends inwards from its point
  // and the points mark the outer limits of the frame.
  const Mark marks[5] = {{"zuoshang.png", {0, 1}, {-side, top}}, {"zuoxia.png", {0, 0}, {-side, -top}},
                         {"youshang.png", {1, 1}, {side, top}},  {"youxia.png", {1, 0}, {side, -top}},
                         {"zhongjian.png", {0.5f, 0.5f}, {0, chest}}};
  engine::Director* director = engine::Director::getInstance();
  const engine::Size window = director->getWinSize();
  for (int i = 0; i < 5; ++i) {
    QXSprite* mark = QXSprite::create(std::string(kFolder) + marks[i].picture);
    // A missing picture leaves its slot in viewfinder_ null, which setScreenVisible checks for.
    if (!mark) continue;
    mark->setAnchorPoint(marks[i].anchor);
    // The points are offsets from the window's centre.
    const Vec2 world{window.width / 2 + marks[i].point.x, window.height / 2 + raise + marks[i].point.y};
    mark->setPosition(layout_->convertToNodeSpace(world));
    layout_->addChild(mark, kViewfinderZOrder);
    viewfinder_[i] = mark;
  }
}

// --- the activity

void OutDoorRoom::_onStartPlayGame(PositionType position) {
  initModelPositonStartPlayGame(position);
  // Only now does the room stand where the screen shows it.
  addViewfinder();
  PetModel* model = getModel();
  if (LookScene* scene = getLookScene()) {
    model->setOnSkeletonCompleted(scene, &LookScene::onSkeletonCompleted);
    // The parent check keeps a layer that is already in the scene from being added twice.
    if (snapshot_ && !snapshot_->getParent()) scene->addChild(snapshot_, kSnapshotZOrder);
  }
  if (QXSprite* camera = layout_->getSubSpriteByKey("carmera")) {
    camera->setPositionX(camera->getPositionX() + GameManager::sharedGameManager()->homeOrigin.x);
    camera->saveCurrentPosition();
    if (liveCamera_) {
      // The live camera shares the photo camera's x, so it can be placed only after that one has
      // been shifted.
      liveCamera_->setPosition({camera->getPositionX(), engine::Director::getInstance()->getWinSize().height -
                                                             kLiveCameraTopGap});
      liveCamera_->saveCurrentPosition();
    }
  }
  QXUtils::playEffect("P007_1");
  // The two prompts play 3 and 6 seconds after the start. While this action exists nextTouch
  // offers nothing, and taking a photo stops it early.
  engine::Action* voices = engine::Sequence::create(
      engine::DelayTime::create(kVoiceGapSeconds), engine::CallFunc::create(this, &OutDoorRoom::playTakePhotoEffect),
      engine::DelayTime::create(kVoiceGapSeconds),
      engine::CallFunc::create(this, &OutDoorRoom::playTakePhotoTogetherEffect));
  voices->setTag(kVoiceActionTag);
  runAction(voices);
  // The call comes before the delay, so the puppy gets its first happy turn at once and then one
  // every 10 seconds, unless it is busy.
  engine::Action* happy = engine::RepeatForever::create(engine::Sequence::create(
      engine::CallFunc::create(this, &OutDoorRoom::onPlayHappyAni), engine::DelayTime::create(kHappyEverySeconds)));
  happy->setTag(kHappyActionTag);
  runAction(happy);
  model->loadModelSaveDress();
}

void OutDoorRoom::onModelMoveEnd() {
  LookBase::onModelMoveEnd();
  if (QXSkeletonAnimation* skeleton = getModel()->getSkeleton()) {
    // The puppy has arrived, so this is its resting place. Wandering and swaying are measured from
    // these values, and stopWandering and _onEndedPlayGame return to them.
    homePosition_ = skeleton->getPosition();
    homeRotation_ = skeleton->getRotation();
  }
}

void OutDoorRoom::_onEndedPlayGame() {
  PetModel* model = getModel();
  // The house lends the puppy to the next room: no more poses or wandering from here.
  stopActionByTag(kHappyActionTag);
  stopActionByTag(kVoiceActionTag);
  running_ = false;
  if (QXSkeletonAnimation* skeleton = model->getSkeleton()) {
    // The move and rotate actions must stop before the position is reset, or they would carry the
    // puppy away again on the next frame.
    stopWandering();
    skeleton->setPosition(homePosition_);
    skeleton->playAnimation("aniSit", true, 0);
  }
  // Undoes the callback set in _onStartPlayGame, so the puppy no longer reports to the scene on
  // this room's behalf.
  model->skeletonCompletedTarget = nullptr;
  model->skeletonCompletedCallback = nullptr;
  model->modelMoveAble = false;
  // Leaves the scene but not memory: the RefPtr still holds it, and a later start can add it
  // again.
  if (snapshot_) snapshot_->removeFromParentAndCleanup(true);
}

NextTouch OutDoorRoom::nextTouch() const {
  // The order matters. An open photo comes first, since it must be closed before anything else;
  // then a running puppy, then waiting for the prompts. Only after those does it matter whether a
  // photo has been taken: if so the way leads on, if not to the camera.
  if (engine::Node* close = shownCloseButton(snapshot_)) return {close};
  if (running_) return {getModel()};  // a tap anywhere stops it
  if (getActionByTag(kVoiceActionTag)) return {};
  if (photoAnnounced_) return onToNextRoom();
  return {layout_->getSubSpriteByKey("carmera")};
}

// --- scenes and poses

void OutDoorRoom::onClickButton(engine::Node* node, engine::Touch*) {
  auto* button = dynamic_cast<QXSprite*>(node);
  if (!button || !QXUtils::canClick(kButtonGuardMillis) || !buttonsEnabled_) return;
  const int n = static_cast<int>(button->getUserTag());
  // The current scene's button does nothing, not even repeat its pose; at the start that is button
  // 1.
  if (n == currentScene_) return;
  for (int i = 1; i <= kSceneCount; ++i) {
    engine::Node* other = layout_->getSubNodeByKey("button" + std::to_string(i));
    // The first child of a button is its selection mark, shown on the clicked button and hidden on
    // the others. A button without children is skipped, as front() needs at least one.
    if (other && !other->getChildren().empty()) other->getChildren().front()->setVisible(other == button);
  }
  engine::NotificationCenter::instance().postNotification(kBackdropChanged,
                                                          engine::RefString::create(std::to_string(n)));
  currentScene_ = n;
  // The pose may be refused while another is playing or the puppy runs; the backdrop and
  // currentScene_ have changed all the same.
  onPlayDogAni(n);
  QXUtils::playEffect("button");
}

bool OutDoorRoom::isAniPlaying(int track) const {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!skeleton) return false;
  const std::string playing = skeleton->getPlayingAnimationName(track);
  // Entry 0 is skipped as it names no pose. Sitting and jumping are not in the table, so a new
  // pose may interrupt them.
  return std::any_of(aniNames + 1, aniNames + 7, [&](const char* name) { return playing == name; });
}

void OutDoorRoom::onPlayDogAni(int index) {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  // A pose, and running about until the screen is tapped, are never cut short.
  if (!skeleton || index < 1 || index > kSceneCount || running_ || isAniPlaying(0)) return;
  // Puts the skeleton back to its setup pose, so nothing the last animation changed shows through
  // in the next.
  skeleton->setToSetupPose();
  skeleton->playAnimation(aniNames[index], false, 0);
  if (const char* sound = poseSound(index)) QXUtils::playEffect(sound);
  if (index == kRunScene) {
    // Stays set until a screen tap or the end of play, and meanwhile blocks every other pose and
    // the happy idle.
    running_ = true;
    onPlayPetFloatAni();
    onPlayPetRotateAni();
  } else if (index == kGetDownScene) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kGetDownSoundSeconds),
                                       engine::CallFunc::create(this, &OutDoorRoom::onPlayGetDownEffect)));
  }
}

void OutDoorRoom::onPlayHappyAni() {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!skeleton || running_ || isAniPlaying(0)) return;
  QXUtils::playEffect("sfx_dog_1");
  skeleton->setToSetupPose();
  skeleton->playAnimation(aniNames[6], false, 0);
}

void OutDoorRoom::onPlayPetFloatAni() {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!skeleton) return;
  const float y = skeleton->getPositionY();
  // A lap takes 13 seconds: 5 to the right end, 3 back to the middle, 5 to the left end. From the
  // second lap on the first leg starts at the left end and covers 600 points instead of 300 in the
  // same 5 seconds.
  engine::Action* wander = engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(kWanderOutSeconds, {homePosition_.x + kWanderDistance, y}),
      engine::MoveTo::create(kWanderBackSeconds, {homePosition_.x, y}),
      engine::MoveTo::create(kWanderOutSeconds, {homePosition_.x - kWanderDistance, y})));
  wander->setTag(kFloatActionTag);
  skeleton->runAction(wander);
}

void OutDoorRoom::onPlayPetRotateAni() {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!skeleton) return;
  const float r1 = static_cast<float>(QXUtils::randomInt(kMaxSwayDegrees));
  const float r2 = static_cast<float>(QXUtils::randomInt(kMaxSwayDegrees));
  // Turns one way, back to upright and the other way in 15 seconds, then calls this method again.
  // That is why it is not a RepeatForever: each round draws new random angles.
  engine::Action* sway = engine::Sequence::create(
      engine::RotateTo::create(kSwaySeconds, homeRotation_ + r1), engine::RotateTo::create(kSwaySeconds, homeRotation_),
      engine::RotateTo::create(kSwaySeconds, homeRotation_ - r2),
      engine::CallFunc::create(this, &OutDoorRoom::onPlayPetRotateAni));
  sway->setTag(kRotateActionTag);
  skeleton->runAction(sway);
}

void OutDoorRoom::stopWandering() {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!skeleton) return;
  skeleton->stopActionByTag(kFloatActionTag);
  skeleton->stopActionByTag(kRotateActionTag);
  // Only the rotation is reset. The position stays, because a tap makes the puppy jump where it
  // is; _onEndedPlayGame moves it home itself.
  skeleton->setRotation(homeRotation_);
}

// A tap anywhere stops the puppy running about: it jumps where it is, kept inside the screen.
void OutDoorRoom::onScreenTouchAble(engine::Node*, engine::Touch*) {
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (!running_ || !skeleton || !skeleton->getParent()) return;
  running_ = false;
  stopWandering();
  engine::Node* parent = skeleton->getParent();
  const engine::Rect visible = visibleRect();
  QXSprite* body = getModel()->getModelSprite();
  // Half the puppy's width in world units, so that its edges and not just its centre stay on
  // screen; without a body sprite only the centre is kept inside.
  const float half = body ? body->getContentSize().width / 2 * ancestorScale(body) * body->getScaleX() : 0;
  Vec2 world = parent->convertToWorldSpace(skeleton->getPosition());
  // std::clamp needs its upper bound to be no less than its lower one. For a puppy wider than the
  // screen, say half = 150 on a screen from 0 to 200, the bounds would be 150 and 50; std::max
  // lifts the second to 150.
  world.x = std::clamp(world.x, visible.getMinX() + half, std::max(visible.getMinX() + half, visible.getMaxX() - half));
  skeleton->setPosition(parent->convertToNodeSpace(world));
  skeleton->playAnimation("aniJump", false, 0);
}

// --- photos

void OutDoorRoom::setScreenVisible(bool visible) {
  // Covers the controls that must not appear in a photo; the screenshot hooks call it with false
  // before the capture and true after the photo is closed.
  if (engine::Node* panel = layout_->getSubNodeByKey("scrollBgLayer")) panel->setVisible(visible);
  for (auto& mark : viewfinder_)
    if (mark) mark->setVisible(visible);
  if (liveCamera_) liveCamera_->setVisible(visible);
  if (engine::Node* camera = layout_->getSubNodeByKey("carmera")) camera->setVisible(visible);
  if (LookScene* scene = getLookScene()) scene->setCameraNode(visible);
}

void OutDoorRoom::onButtonClick(engine::Node* item, engine::Touch*) {
  if (!item) return;
  QXUtils::playEffect("button");
  const int tag = item->getTag();
  if (tag == kCameraTag) {
    // The longer guard keeps a double tap from taking two photos.
    if (!QXUtils::canClick(kPhotoGuardMillis)) return;
    QXUtils::playEffect("sfx_camera_1");
    screenShot("");
    return;
  }
  // A share button is dealt with by shareLastPhoto; of the remaining tags only the close button
  // goes on to bring the controls back.
  if (ZQSceneMenu::shareLastPhoto(tag) || tag != kZQSnapshotCloseTag) return;
  QXUtils::releaseLastScreenShot();
  _onEndedScreenShot();
  buttonsEnabled_ = true;
}

void OutDoorRoom::screenShot(const std::string& photoPath) {
  LookScene* home = getLookScene();
  if (!home || !snapshot_) return;
  // Ends the prompts, so none speaks over the photo and nextTouch stops waiting for them.
  stopActionByTag(kVoiceActionTag);
  QXUtils::stopAllEffect();
  QXUtils::playEffect("camera");
  QXUtils::playEffect("P007_3");
  // Must precede the capture, or the buttons and viewfinder would be in the picture.
  _onStartScreenShot();

  const float s = ancestorScale(this);
  const engine::Rect visible = visibleRect();
  const Vec2 centre = convertToNodeSpace({visible.getMidX(), visible.getMidY()});
  engine::RefPtr<QXSprite> frame = QXSprite::create(std::string(kFolder) + "picture.png");
  if (frame) {
    const engine::Size size = frame->getContentSize();
    // Dividing by s cancels the ancestors' scale. With a visible width of 1000, a picture 500 wide
    // and s = 0.5 the factor is 4, and 500 * 4 * 0.5 fills the 1000.
    frame->setScaleX(visible.size.width / size.width / s);
    frame->setScaleY(visible.size.height / size.height / s);
    frame->setPosition(centre);
    addChild(frame, kFrameZOrder);
  }
  // An empty path, or a picture that fails to load, leaves photo null, and the garden itself is
  // photographed.
  engine::RefPtr<QXSprite> photo = photoPath.empty() ? nullptr : QXSprite::create(photoPath);
  QXSkeletonAnimation* skeleton = getModel()->getSkeleton();
  if (photo) {
    const engine::Size size = photo->getContentSize();
    // The smaller ratio fits the whole photo in: at s = 1, a 500 by 400 picture on a 1000 by 600
    // screen gets 1.5 and becomes 750 by 600.
    photo->setScale(std::min(visible.size.width / size.width, visible.size.height / size.height) / s);
    photo->setPosition(centre);
    addChild(photo, kPhotoZOrder);
    if (skeleton) skeleton->setVisible(false);
  }
  engine::Director* director = engine::Director::getInstance();
  const float iconScale = TO_SCALE_HEIGHT;
  engine::RefPtr<QXSprite> icon = QXSprite::create("appIcon.png");
  if (icon) {
    icon->setScale(iconScale);
    icon->setAnchorPoint({1, 0});
    icon->setPosition({director->getWinSize().width - visible.origin.x - kIconMargin * iconScale,
                       kIconMargin * iconScale + visible.origin.y});
    home->addChild(icon, kIconZOrder);
  }
  // Captures from the house's parent when there is one, so its other children are included.
  engine::Node* capture = home->getParent() ? home->getParent() : home;
  snapshot_->snapShow(capture, photo ? visible : engine::Rect{}, !photo, true);

  if (frame) frame->removeFromParentAndCleanup(true);
  if (icon) icon->removeFromParentAndCleanup(true);
  if (photo) {
    photo->removeFromParentAndCleanup(true);
    if (skeleton) skeleton->setVisible(true);
    // The cache is keyed by path, so a later photo saved under the same name would otherwise show
    // this one again.
    engine::TextureCache::instance().removeTextureForKey(photoPath);
  }
  // Only the first photo reports the activity as finished; from then on nextTouch points to the
  // next room.
  if (!photoAnnounced_) {
    photoAnnounced_ = true;
    ActivityLog::finished("OutDoorRoom");
  }
}

// --- the live camera

// The puppy alone, drawn at the window's centre on a clear picture, for the host to lay over the
// camera's view. "" when it cannot be written.
std::string OutDoorRoom::renderPuppyPhoto() {
  const std::string folder = QXUtils::getTemporaryFolderPath();
  if (folder.empty()) return "";  // a host without a temporary folder has no camera either
  PetModel* model = getModel();
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  engine::RenderTexture* render =
      engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
  if (!render || !render->beginWithClear(0, 0, 0, 0)) return "";
  // The puppy is moved to the picture's centre just for the drawing and then put back, so its
  // place in the room is unchanged.
  const Vec2 position = model->getPosition();
  model->setPosition({window.width / 2, window.height / 2});
  render->drawNode(model);
  model->setPosition(position);
  render->end();
  const std::string path = folder + kPuppyPhotoName;
  return render->saveToFile(path) ? path : "";
}

void OutDoorRoom::showARCamera(engine::Node*, engine::Touch*) {
  const std::string path = renderPuppyPhoto();
  if (path.empty()) {
    QZ_LOGW(kTag, "%s: %s", "showARCamera", "the puppy's picture could not be written");
    return;
  }
  // The answer comes back later through onDialogCallBack, carrying kLiveCameraTag. The cast to the
  // base selector type holds because the target passed along is this very room.
  QXUtils::showARCamera(path, true, false, false, true, false, "", kLiveCameraTag, this,
                        static_cast<QXHostSelector>(&OutDoorRoom::onDialogCallBack));
}

void OutDoorRoom::onDialogCallBack(int tag, const std::string& path) {
  // Only the live camera's answer shows a photo; any other leaves the buttons as they are.
  if (tag != kLiveCameraTag) return;
  // Scene buttons stay off while the photo shows; the close button in onButtonClick turns them on
  // again.
  buttonsEnabled_ = false;
  screenShot(path);
  GameManager::recordProgress("isFirstPhoto");
}

// --- voices

void OutDoorRoom::playTakePhotoEffect() { QXUtils::playEffect("P007_2"); }
void OutDoorRoom::playTakePhotoTogetherEffect() { QXUtils::playEffect("P007_4"); }
void OutDoorRoom::onPlayGetDownEffect() { QXUtils::playEffect("sfx_dog_1"); }
