/*
 * Builds a puppy from a JSON layout and a skeleton, and keeps other nodes attached to its bones.
 * The layout comes first, then the skeleton in its setup pose, and from that pose the starting
 * values of the follower layers and eyes are taken. After that update() copies bone positions,
 * turns and scales to the head layer, the body layer and the dirt sprites. Touches move the eye
 * bones directly, and a scheduled step brings them back to rest after the finger lifts. Worn items
 * are slot textures whose file names are kept in the settings.
 */
#include "game/pet/PetModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Touch.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "game/app/GameManager.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"

using engine::Bone;
using engine::Slot;
using engine::Vec2;

namespace {

constexpr const char* kTag = "PetModel";
constexpr const char* kNothingWorn = "base/none.png";
constexpr int kFollowerZOrder = 100;
constexpr int kTouchPriority = -100;
constexpr float kEyeReach = 7;         // points an eye moves at most
constexpr float kEyeFullReachAt = 150;  // distance from which it moves all the way
constexpr float kEyeReturnInterval = 0.01f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDirtVisibleTag = 1005, kDirtHiddenTag = 1006;
constexpr int kDirtCount = 4;

// One step of at most a point towards the rest value; differences under a point are left.
bool stepTowards(float& value, float rest) {
  // Full steps closer than this would overshoot and swing around the rest value for ever. From 3.4
  // to a rest of 0 the value goes 2.4, 1.4, 0.4 and stops there.
  if (std::fabs(value - rest) < 1) return false;
  value += value > rest ? -1.0f : 1.0f;
  return true;
}

}  // namespace

PetModel* PetModel::create(int modelNo) {
  return engine::createAutoreleasedWith<PetModel>(&PetModel::initWithModelNo, modelNo);
}

std::string PetModel::getModelName(int modelNo) { return GameManager::modelName(modelNo); }

bool PetModel::initWithModelNo(int modelNo) {
  // An empty name marks an unknown model number, and creation fails before any file is read.
  if (getModelName(modelNo).empty()) {
    QZ_LOGE(kTag, "no puppy with model number %d", modelNo);
    return false;
  }
  modelNo_ = modelNo;
  return initFromJsonFile("game/json/model_" + getModelName() + ".json");
}

bool PetModel::initFromJsonFile(const std::string& file) {
  if (!QXLayerJson::initFromJsonFile(file)) return false;
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});

  // The eyes follow a finger anywhere on the screen, and everything else still gets the touch.
  modelMoveAble = false;
  touchOnModel_ = false;
  moveAble = true;
  noClickMoveEffect();
  setCustomizeTouchRect({0, 0, 1024, 768}, false);
  swallowsTouches = false;
  touchPriority = kTouchPriority;
  setOnTouchAble(this, &PetModel::onLayerTouchAble);
  setOnWillMoveTo(this, &PetModel::onLayerWillMoveTo);
  setOnTouchEnded(this, &PetModel::onLayerTouchEnded);

  // What the puppy's own files lack (the skeleton, its slots) is said once, however often the
  // puppy is built.
  const std::string files = "game/skeleton/dog/" + getModelName();
  engine::DataFileScope readingData(files + ".json"), readingAtlas(files + ".atlas");
  if (!loadSkeleton(files)) return false;
  skeleton_->setOnSkeletonCompleted(this, &PetModel::onSkeletonCompleted);
  placeSkeleton();
  // The bones must stand in the setup pose with their world transforms worked out before the
  // follower layers and eyes below read their starting positions.
  skeleton_->setToSetupPose();
  skeleton_->updateWorldTransform();

  headSlot_ = skeleton_->findSlot("head");
  bodySlot_ = skeleton_->findSlot("body");
  headLayer_ = makeFollowerLayer(headSlot_, &initialHeadRotation_);
  bodyLayer_ = makeFollowerLayer(bodySlot_, &initialBodyRotation_);

  initEye();
  initDirt();
  loadModelSaveDress();
  setModelLayerDirtVisible(false);
  // Callbacks are cleared at the end of the set-up, so an owner must attach them after the puppy
  // has been created.
  skeletonCompletedTarget = nullptr;
  skeletonCompletedCallback = nullptr;
  clickTarget_ = nullptr;
  clickCallback_ = nullptr;
  // Puts the layers and dirt on their bones once by hand, because regular updates start only after
  // the enter transition.
  update(0);
  return true;
}

bool PetModel::loadSkeleton(const std::string& files) {
  QXSkeletonData* data = QXSkeletonDataCache::getInstance()->addSkeletonData(files + ".json", files + ".atlas");
  skeleton_ = data ? QXSkeletonAnimation::createWithData(data) : nullptr;
  if (!skeleton_) QZ_LOGE(kTag, "no skeleton for %s", getModelName().c_str());
  return skeleton_ != nullptr;
}

// The skeleton stands on the bottom edge of the hidden placeholder, which stays the tap target.
void PetModel::placeSkeleton() {
  QXSprite* placeholder = getModelSprite();
  if (!placeholder) {
    engine::DataFileScope reading(getJsonFileName());  // a layout that is missing has said so
    QZ_LOGW(kTag, "layout %s has no \"model\" placeholder", getJsonFileName().c_str());
    // The skeleton keeps its default position and scale, and with no placeholder to tap the click
    // callback is not connected.
    addChild(skeleton_.get());
    return;
  }
  // The placeholder's position is taken as its centre. At y 300 with a height of 400 and a scale
  // of 0.5, half the height is 100 and the skeleton stands at y 200.
  const float halfHeight = placeholder->getContentSize().height * placeholder->getScaleY() / 2;
  skeleton_->setPosition(placeholder->getPosition() - Vec2{0, halfHeight});
  skeleton_->setScaleX(placeholder->getScaleX());
  skeleton_->setScaleY(placeholder->getScaleY());
  addChild(skeleton_.get(), placeholder->getZOrder());
  placeholder->setVisible(false);
  placeholder->setInvisibleTouchAble(true);
  placeholder->setOnClick(this, &PetModel::onClickModelSprite);
}

// A layer the size of the slot's picture, anchored where the slot's bone sits in it.
engine::RefPtr<QXLayer> PetModel::makeFollowerLayer(Slot* slot, float* initialRotation) {
  // A layer is made even when the slot is missing; it then stays at the skeleton's position. That
  // lets clearModelTopper() and showModelTopLayer() use both layers without a null check.
  engine::RefPtr<QXLayer> layer(QXLayer::create());
  layer->ignoreAnchorPointForPosition(false);
  Vec2 anchor, position = skeleton_->getPosition();
  engine::Size size;
  float rotation = 0;
  if (slot && skeleton_->getSlotInfo(slot, anchor, position, size, rotation)) {
    layer->setContentSize(size);
    layer->setAnchorPoint(anchor);
  }
  layer->setPosition(position);
  *initialRotation = slot ? slot->bone->rotation : 0;
  addChild(layer.get(), kFollowerZOrder);
  return layer;
}

void PetModel::initEye() {
  eyes_.clear();
  const std::vector<Bone>& bones = skeleton_->getSkeleton().getBones();
  for (const char* name : {"eyez", "eyey"})
    if (Bone* bone = skeleton_->findBone(name)) {
      // A root bone has a negative parent index; its eye then gets no parent and eyeLookAt()
      // counts the parent's turn as 0.
      const int parent = bone->data->parent;
      // The centre and the rest offset are both taken in the setup pose. The centre gives the
      // direction to look in, and the rest offset is in the parent's axes, where the bone is
      // moved. The bone pointers belong to the skeleton and are valid only as long as it is.
      eyes_.push_back({bone, parent >= 0 ? &bones[static_cast<size_t>(parent)] : nullptr,
                       skeleton_->getBoneWorldPosition(bone), {bone->x, bone->y}});
    }
}

void PetModel::initDirt() {
  dirt_.clear();
  char spriteName[16], boneName[16];
  for (const char* part : {"head", "body"})
    for (int i = 1; i <= kDirtCount; ++i) {
      // Sprites and bones number differently: the sprite "dirthead001" follows the bone "head01".
      std::snprintf(spriteName, sizeof spriteName, "dirt%s%03d", part, i);
      std::snprintf(boneName, sizeof boneName, "%s%02d", part, i);
      // Only dirt that the layout contains is kept. If its bone is missing, the sprite can still
      // be shown and hidden but update() leaves it where the layout put it.
      if (QXSprite* sprite = getSubSpriteByKey(spriteName))
        dirt_.push_back({engine::RefPtr<QXSprite>(sprite), skeleton_->findBone(boneName)});
    }
}

// --- geometry

Vec2 PetModel::getModelRectMiddlePointWorld(const std::string& key) const {
  QXLayer* layer = getModelRectLayer(key);
  // A missing rectangle gives (0, 0), which a caller cannot tell from a real point at the origin.
  if (!layer || !layer->getParent()) return {};
  const engine::Size size = layer->getContentSize();
  // The layer's position is taken as its lower left corner: at (100, 50) with a size of 40x20 the
  // middle is (120, 60) in the parent's space.
  return layer->getParent()->convertToWorldSpace(layer->getPosition() + Vec2{size.width / 2, size.height / 2});
}

Vec2 PetModel::getDressMoldePointWorld(const std::string& key) const {
  QXSprite* sprite = getSubSpriteByKey(key);
  if (!sprite || !sprite->getParent()) return {};
  return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

// --- follower layers

void PetModel::clearModelTopper() {
  headLayer_->removeAllChildrenWithCleanup(true);
  bodyLayer_->removeAllChildrenWithCleanup(true);
}

void PetModel::showModelTopLayer(bool show) {
  headLayer_->setVisible(show);
  bodyLayer_->setVisible(show);
}

void PetModel::update(float) {
  // Bones turn counter-clockwise, nodes clockwise.
  if (headSlot_) {
    const Bone& head = *headSlot_->bone;
    // Only the change since the setup pose counts, since the layer is upright in that pose. A bone
    // that went from 90 to 100 degrees turns the layer by -10, which is 10 degrees
    // counter-clockwise on the screen.
    headLayer_->setRotation(-(head.rotation - initialHeadRotation_));
    headLayer_->setPosition(skeleton_->getBoneWorldPosition(&head));
    headLayer_->setScaleX(head.scaleX);
    headLayer_->setScaleY(head.scaleY);
  }
  if (bodySlot_) {
    const Bone& body = *bodySlot_->bone;
    bodyLayer_->setRotation(-(body.rotation - initialBodyRotation_));
    bodyLayer_->setPosition(skeleton_->getBoneWorldPosition(&body));
    bodyLayer_->setScaleX(body.scaleX);
    bodyLayer_->setScaleY(body.scaleY);
  }
  for (DirtFollower& dirt : dirt_) {
    if (!dirt.bone) continue;
    // Dirt takes the bone's full world turn and scale, not the change since the setup pose as the
    // layers do.
    dirt.sprite->setPosition(skeleton_->getBoneWorldPosition(dirt.bone));
    dirt.sprite->setScaleX(dirt.bone->getWorldScaleX());
    dirt.sprite->setScaleY(dirt.bone->getWorldScaleY());
    dirt.sprite->setRotation(-dirt.bone->getWorldRotationX());
  }
}

void PetModel::onEnterTransitionDidFinish() {
  QXLayerJson::onEnterTransitionDidFinish();
  // Tells cleanup() that the updates had been started and are to go on.
  followingBones_ = true;
  scheduleUpdate();
}

void PetModel::cleanup() {
  QXLayerJson::cleanup();
  // The base cleanup also ends the scheduled updates. If the puppy is still on a running scene,
  // they are started again, or the layers and dirt would stay behind while the bones move.
  if (followingBones_ && isRunning()) scheduleUpdate();
}

// --- eyes

void PetModel::eyeMoveByPos(Vec2 worldPoint) { eyeLookAt(convertToNodeSpace(worldPoint)); }

// Takes a point in the layer's own coordinates. The eye's shift grows with the distance: 75 points
// away gives 75 / 150 * 7 = 3.5 points, and from 150 on it stays at 7.
void PetModel::eyeLookAt(Vec2 p) {
  for (Eye& eye : eyes_) {
    const float dx0 = p.x - eye.centre.x, dy0 = p.y - eye.centre.y;
    const float d = std::sqrt(dx0 * dx0 + dy0 * dy0);
    // A point right on the eye's centre gives no direction: the eye rests.
    const float k = d > 0 ? std::min(d, kEyeFullReachAt) / kEyeFullReachAt * kEyeReach / d : 0;
    const float dx = dx0 * k, dy = dy0 * k;
    // The eye's x and y lie on its parent's axes: turn the step back by the parent's world turn,
    // so that the eye moves towards the point however the head is turned.
    const float a = (eye.parent ? eye.parent->getWorldRotationX() : 0) * kDegreesToRadians;
    // Set from the rest offset and not from the current one, so repeated calls do not add up. With
    // the parent turned by 90 degrees, a step of (7, 0) becomes (0, -7) on the parent's axes,
    // which is again to the right on the screen.
    eye.bone->x = eye.rest.x + dx * std::cos(a) + dy * std::sin(a);
    eye.bone->y = eye.rest.y - dx * std::sin(a) + dy * std::cos(a);
  }
}

void PetModel::eyeMoveBack(float) {
  bool stepped = false;
  for (Eye& eye : eyes_) {
    // Both axes step every time, so neither is skipped once the other has stepped.
    const bool x = stepTowards(eye.bone->x, eye.rest.x);
    const bool y = stepTowards(eye.bone->y, eye.rest.y);
    stepped = stepped || x || y;
  }
  // Stops itself once no axis has moved, leaving each less than a point from rest. At 7 points at
  // most this takes about seven steps.
  if (!stepped) unschedule(&PetModel::eyeMoveBack);
}

void PetModel::onLayerTouchAble(engine::Node*, engine::Touch* touch) {
  // A return still under way from the last touch would pull the eyes away from the new point.
  unschedule(&PetModel::eyeMoveBack);
  const Vec2 local = convertTouchToNodeSpace(touch);
  eyeLookAt(local);
  // Remembers whether the touch began on the puppy, since a drag that starts beside it must not
  // move it. The point is in the layer's own space, so it is tested against the untransformed
  // rectangle.
  if (getContentRectNotTransform().containsPoint(local)) touchOnModel_ = true;
}

bool PetModel::onLayerWillMoveTo(engine::Node*, QXMoveEvent* event) {
  eyeLookAt(convertTouchToNodeSpace(event->touch));
  return modelMoveAble && touchOnModel_;
}

void PetModel::onLayerTouchEnded(engine::Node*, QXMoveEvent*) {
  schedule(&PetModel::eyeMoveBack, kEyeReturnInterval);
  touchOnModel_ = false;
}

// --- callbacks

void PetModel::setOnClikCallback(engine::Ref* target, QXTouchHandler callback) {
  clickTarget_ = target;
  clickCallback_ = callback;
}

void PetModel::onSkeletonCompleted(QXSkeletonAnimation*, int track) {
  // The listener receives the puppy itself rather than its skeleton.
  if (skeletonCompletedTarget && skeletonCompletedCallback) (skeletonCompletedTarget->*skeletonCompletedCallback)(this, track);
}

void PetModel::onClickModelSprite(engine::Node* node, engine::Touch* touch) {
  if (clickTarget_ && clickCallback_) (clickTarget_->*clickCallback_)(node, touch);
}

// --- dirt

void PetModel::setModelLayerDirtVisible(bool visible) {
  for (DirtFollower& dirt : dirt_) {
    dirt.sprite->setUserTag(visible ? kDirtVisibleTag : kDirtHiddenTag);
    // Dirt that was left partly transparent shows in full the next time.
    dirt.sprite->setOpacity(255);
    dirt.sprite->setVisible(visible);
  }
}

// --- dress

void PetModel::setSlotTexture(const std::string& slot, const std::string& file) {
  skeleton_->setSlotTexture(slot, file, "RGBA8888");
}

std::string PetModel::getSlotPath(const std::string& slot) const {
  return engine::Settings::instance().getString(dressKey(slot), kNothingWorn);
}

void PetModel::setSlotPath(const std::string& slot, const std::string& file) {
  engine::Settings& settings = engine::Settings::instance();
  settings.setString(dressKey(slot), file);
  // Written out at once, so the choice does not wait for a later save.
  settings.flush();
}

void PetModel::loadModelSaveDress() {
  loadHat();
  loadGlass();
  loadNecklace();
}

void PetModel::wearModel(QXSprite* sprite, const std::string& slot) {
  if (!sprite) return;
  // Choosing the item already worn takes it off: its file equals the saved one, so the empty
  // picture is put on and saved instead.
  const std::string file = sprite->getSpriteFileName() == getSlotPath(slot) ? kNothingWorn : sprite->getSpriteFileName();
  setSlotTexture(slot, file);
  setSlotPath(slot, file);
}

void PetModel::hideModelDress() {
  // Changes the look only. The settings are untouched, so getSlotPath() still names what was worn.
  for (const char* slot : {"hat", "glass", "neck"}) setSlotTexture(slot, kNothingWorn);
}
