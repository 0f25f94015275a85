/*
 * Finds two red eyes under the magnifier and fades them with drops from a squeezed dropper. Each
 * eye is a sprite on the layout whose opacity is copied every frame to a slot of the puppy's
 * skeleton, so fading the sprite fades the redness on the puppy too. Finding an eye starts a timed
 * chain: hide, zoom in, fade in, bring the dropper. From then on a squeeze gives one drop, and a
 * timer after it unlocks the next squeeze, moves on to the second eye or ends the treatment.
 */
#include "game/clinic/treatments/P007.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/skeleton/Skeleton.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kLayoutZ = 120;
constexpr const char* kEyePicture = "game/treat/fangdajing/eye/eye1_1.png";
constexpr const char* kEyeKeys[] = {"disease001", "disease002"};
constexpr const char* kEyeSlots[] = {"yanhongz", "yanhongy"};
constexpr float kEyeScale = 0.4f;
constexpr float kMagnification = 1.35f;
constexpr float kHideSeconds = 0.01f;
constexpr float kShowSeconds = 1;
constexpr float kFindDelay = 0.5f;
constexpr float kDropperDelay = 0.35f;
constexpr float kHandDelay = 0.51f;
constexpr float kSqueezedWidth = 0.7f;
constexpr float kFactorStep = 0.2f;
constexpr float kNextEyeSeconds = 0.3f;
constexpr float kAwaySeconds = 0.5f;
constexpr float kAwayY = -200;
constexpr uint8_t kHealedOpacity = 10;
const engine::Vec2 kHandPosition{100, 100};
const engine::Vec2 kTearsPosition{90, 130};
}  // namespace

// --- the red eye

RedEyeSprite* RedEyeSprite::create(const std::string& picture, PetModel* puppy, const std::string& slot) {
  using Init = bool (QXSprite::*)(const std::string&);
  // The cast fixes the one-string signature, so the pointer stays unambiguous if initWithFile is
  // overloaded.
  RedEyeSprite* eye = engine::createAutoreleasedWith<RedEyeSprite>(static_cast<Init>(&QXSprite::initWithFile), picture);
  if (!eye) return nullptr;
  eye->puppy_ = puppy;
  eye->slot_ = slot;
  eye->scheduleUpdate();
  return eye;
}

void RedEyeSprite::update(float) {
  QXSkeletonAnimation* skeleton = puppy_ ? puppy_->getSkeleton() : nullptr;
  engine::Slot* slot = skeleton ? skeleton->getSkeleton().findSlot(slot_) : nullptr;
  // Only alpha is written, so the slot keeps its colour. Opacity 204 gives 0.8; a hidden picture
  // gives 0 whatever its opacity.
  if (slot) slot->color.a = isVisible() ? getOpacity() / 255.0f : 0;
}

// --- the treatment

P007* P007::create() { return engine::createAutoreleased<P007>(); }

void P007::initDisease(PetModel* model) {
  loadDisease(initWithSelectModelDisease("game/json/P007"), kLayoutZ);
  if (!disease_) return;
  for (int i = 0; i < 2; ++i) {
    engine::Node* old = disease_->getSubNodeByKey(kEyeKeys[i]);
    RedEyeSprite* eye = old ? RedEyeSprite::create(kEyePicture, model, kEyeSlots[i]) : nullptr;
    // A missing placeholder leaves its entry in eyes_ null, which the later code tests for.
    if (!eye) continue;
    old->setScale(kEyeScale);
    disease_->replaceSubNode(kEyeKeys[i], eye, true);
    eye->setVisible(false);
    eyes_[i] = eye;
  }
  dropper_ = disease_->getSubSpriteByKey("drops");
  if (dropper_) dropper_->setName("dropper");
}

// The magnifier draws the puppy larger about its own centre, so a point on the puppy shows in it
// higher or lower than it is; the correction grows with the distance from the scene's middle.
bool P007::magnifierOver(RedEyeSprite* eye) const {
  engine::RenderTexture* magnifier = cure_ ? cure_->getRenderModel() : nullptr;
  QXLayerJsonEx* scene = cure_ ? cure_->getSceneJson() : nullptr;
  if (!eye || !magnifier || !magnifier->getParent() || !scene || !model_) return false;
  const float sceneHeight = scene->getContentSize().height;
  if (sceneHeight <= 0) return false;
  const float y = scene->convertToNodeSpace(worldOf(eye)).y;
  const float puppyHeight = model_->getContentSize().height * model_->getScaleY();
  // Works in the eye's own space. With the eye at 0.75 of the scene's height and a puppy 400 high,
  // the shift is 400 * 1.35 * (0.5 - 0.75) = -135; at half height it is 0.
  engine::Vec2 point = eye->convertToNodeSpace(worldOf(magnifier)) +
                       engine::Vec2{0, puppyHeight * kMagnification * (0.5f - y / sceneHeight)};
  engine::Size size = eye->getContentSize();
  return engine::Rect{0, 0, size.width, size.height}.containsPoint(point);
}

bool P007::isDiseaseUnderLens(QXMoveEvent*) {
  for (int i = 0; i < 2; ++i)
    if (magnifierOver(eyes_[i])) {
      // Stored from 1, as getEye() expects. It only steers the zoom: the drops begin at eye 1
      // whichever eye was found.
      foundEye_ = i + 1;
      return true;
    }
  return false;
}

bool P007::zoomPoint(QXMoveEvent*, engine::Vec2& point) {
  RedEyeSprite* eye = getEye(foundEye_);
  if (!eye || !cure_ || !cure_->getSceneJson()) return false;
  point = cure_->getSceneJson()->convertToNodeSpace(worldOf(eye));
  return true;
}

void P007::playFindDiseaseAni() {
  PLensBase::playFindDiseaseAni();
  // Hidden almost at once, so that onFindRedEyes() can fade the eyes in slowly along with the
  // zoom.
  for (engine::Node* node : diseaseNodes())
    if (QXBase* eye = QXBase::convertToQXBase(node)) eye->runActionFadeOut(kHideSeconds, 0, false);
  if (cure_)
    cure_->runAction(engine::Sequence::create(engine::DelayTime::create(kFindDelay),
                                              engine::CallFunc::create(this, &P007::onFindRedEyes)));
}

void P007::onFindRedEyes() {
  if (!cure_) return;
  cure_->zoomInScene(true);
  for (engine::Node* node : diseaseNodes())
    if (QXBase* eye = QXBase::convertToQXBase(node)) eye->runActionFadeIn(kShowSeconds);
  // The delay is shorter than the one-second fade-in, so the dropper enters while the eyes are
  // still appearing.
  cure_->runAction(engine::Sequence::create(engine::DelayTime::create(kDropperDelay),
                                            engine::CallFunc::create(this, &P007::bringDropperIn)));
}

void P007::bringDropperIn() {
  if (!disease_ || !dropper_) return;
  dropper_->setVisible(true);
  disease_->playAnimation("movein", false);
  dropper_->runAction(engine::Sequence::create(engine::DelayTime::create(kHandDelay),
                                               engine::CallFunc::create(this, &P007::onDropperIn)));
}

void P007::onDropperIn() {
  if (drops_ == 0 && currentEye_ == 1) showHand(dropper_, kHandPosition, -90, 1);
}

void P007::multiTouchesMoved(const engine::TouchList& touches) {
  // dropGiven_ shuts out moves until the tears stop, so no new drop can start while the last one
  // is running.
  if (touches.size() < 2 || !dropper_ || isCompleted() || dropGiven_) return;
  if (!squeeze_.follow(touches, dropper_->getContentRectInWorld())) return;
  const float d = Squeeze::distance(touches);
  const float start = squeeze_.startDistance();
  // With a start of 200, fingers at 180 make the width 0.7 * 0.9 = 0.63, and the drop falls once
  // they are closer than 160.
  if (d < start) dropper_->setScaleX(kSqueezedWidth * d / start);
  if (d < kDropSqueeze * start && (currentEye_ == 1 || currentEye_ == 2)) {
    dropGiven_ = true;
    playWaterAni();
  }
}

void P007::multiTouchesEnded(const engine::TouchList&) {
  if (dropper_) dropper_->setScale(1.0f);
  // While a drop is running the squeeze is left for onTearsStopped() to reset.
  if (!dropGiven_) squeeze_.reset();
}

void P007::playWaterAni() {
  RedEyeSprite* eye = getEye(currentEye_);
  ++drops_;
  factor_ -= kFactorStep;
  // factor_ falls by 0.2 a drop and multiplies what is left, so an eye at 255 goes to 204, 122, 48
  // and 9. The fourth drop lands just under the healed limit of 10; changing the step or the
  // number of drops can break that.
  if (eye) eye->setOpacity(static_cast<uint8_t>(eye->getOpacity() * std::max(factor_, 0.0f)));
  QXUtils::playEffect("sfx_magnifying_2");
  if (tears_) tears_->removeFromParent();
  tears_ = engine::ParticleSystem::create("particles/tear.plist");
  if (tears_) {
    tears_->setPosition(kTearsPosition);
    tears_->setRotation(180);
    // dropper_ has been tested by multiTouchesMoved(), the one caller.
    dropper_->addChild(tears_, 1);
  }
  dropper_->runAction(engine::Sequence::create(engine::DelayTime::create(kTearSeconds),
                                               engine::CallFunc::create(this, &P007::onTearsStopped)));
}

void P007::onTearsStopped() {
  if (tears_) tears_->stopSystem();
  dropGiven_ = false;
  squeeze_.reset();
  if (drops_ < kDropsPerEye) return;
  const auto diseases = diseaseNodes();
  // Every disease node must have faded, so while the second eye is still red this fails and the
  // dropper moves on. If eye 2 itself is still too red after its drops, it gets another round
  // where the dropper stands.
  if (std::all_of(diseases.begin(), diseases.end(), [](engine::Node* n) { return n->getOpacity() <= kHealedOpacity; })) {
    healed();
    return;
  }
  drops_ = 0;
  // Without this the next eye's first drop would use a factor near 0 and clear it at once.
  factor_ = 1;
  RedEyeSprite* from = getEye(currentEye_);
  RedEyeSprite* to = getEye(2);
  // Moving by the gap between the eyes keeps the dropper's offset; when it is already at eye 2 the
  // gap is 0.
  if (from && to) dropper_->runAction(engine::MoveBy::create(kNextEyeSeconds, to->getPosition() - from->getPosition()));
  currentEye_ = 2;
}

void P007::healed() {
  // With 0, getEye() returns null and the squeeze test matches neither eye.
  currentEye_ = 0;
  setCompleted(true);
  // The lens rests in the tray again, its touches back at the dispatcher.
  if (tool_ && !tool_->isTouchRegistered()) tool_->addTouchDelegate();
  dropper_->runAction(engine::MoveTo::create(kAwaySeconds, {dropper_->getPositionX(), kAwayY}));
  dropper_->moveAble = false;
  if (cure_) {
    cure_->zoomOutScene();
    cure_->moveToolsIntoScene();
  }
}
