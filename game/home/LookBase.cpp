/*
 * Runs the part of an activity that rooms share: sizing the layer, loading its tool layout,
 * bringing the shared puppy to the room's spot and leaving for the title scene. LookScene calls
 * onEndedPlayGame on the old room and, after the slide, onStartPlayGame on the new one; both raise
 * the puppy above the tools and then call the room's hook. initModelPositonStartPlayGame sets or
 * walks the puppy to its spot, and onModelMoveEnd then returns it to its saved z-order. The check
 * in initLookBase lets the other methods use model_ without testing it.
 */
#include "game/home/LookBase.h"

#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/app/TitleRoute.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/pet/PetModel.h"

namespace {
constexpr float kWalkDelaySeconds = 0.01f;
constexpr float kWalkSeconds = 0.2f;
constexpr float kBackFadeSeconds = 1.0f;
}  // namespace

LookBase::~LookBase() = default;

bool LookBase::initLookBase(ROOM_TYPE room, PetModel* model) {
  if (!QXLayer::init() || !model) return false;
  roomType_ = room;
  model_ = model;
  setContentSize({kRoomWidth, kRoomHeight});
  setAnchorPoint({0.5f, 0.5f});
  ignoreAnchorPointForPosition(false);

  toolbar_ = ZQSceneMenu::createBackKeyBar(this, &LookBase::onBackToWelcome);
  if (toolbar_) addChild(toolbar_);
  return true;
}

bool LookBase::initToolLayout(const char* file, int touchPriority, int zOrder) {
  layout_ = QXLayerJson::create(file);
  if (!layout_) return false;
  layout_->noClickMoveEffect();
  layout_->setCustomizeTouchRect({{0, 0}, {1024, 768}}, true);
  layout_->setNewTouchPriority(touchPriority);
  layout_->swallowsTouches = false;
  layout_->saveCurrentPosition();
  layout_->saveCurrentScale();
  addChild(layout_, zOrder);
  return true;
}

NextTouch LookBase::onToNextRoom() const { return {scene_ ? scene_->getNextButton() : nullptr}; }

void LookBase::remindOf(NextTouch touch) const {
  if (scene_) scene_->remindOf(touch);
}

float LookBase::getModelScaleInRoom() const { return modelScaleInRoom(roomType_, model_->getModelNo()); }

void LookBase::onStartPlayGame(PositionType position) {
  model_->setZOrder(kModelPlayingZOrder);
  _onStartPlayGame(position);
}

void LookBase::onEndedPlayGame() {
  model_->setZOrder(kModelPlayingZOrder);
  _onEndedPlayGame();
}

void LookBase::onModelMoveEnd() { model_->restoreSavedZOrder(); }

// The spot and the puppy may hang under different parents, so the position goes through world
// space; a puppy without a parent gets the world point itself.
engine::Vec2 LookBase::spotInModelParent(engine::Node* spot) const {
  engine::Vec2 world = spot->getParent()->convertToWorldSpace(spot->getPosition());
  engine::Node* parent = model_->getParent();
  return parent ? parent->convertToNodeSpace(world) : world;
}

void LookBase::initModelPositonStartPlayGame(PositionType position) {
  if (position == PositionSet) {
    placeModelOnSpot(false);
    return;
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kWalkDelaySeconds),
                                     engine::CallFunc::create([this] { placeModelOnSpot(true); })));
}

void LookBase::placeModelOnSpot(bool walk) {
  engine::Node* spot = layout_ ? layout_->getSubNodeByKey("model") : nullptr;
  if (!spot || !spot->getParent()) return;
  spot->setVisible(false);
  engine::Vec2 target = spotInModelParent(spot);
  // Model 3 in the living room has 0.68; with a screen factor of 0.5 it is scaled to 0.34.
  float scale = getModelScaleInRoom() * TO_SCALE_HEIGHT;
  if (!walk) {
    model_->setPosition(target);
    model_->setScale(scale);
    onModelMoveEnd();
  } else {
    // Ends a move or scaling still running, which would pull against the two started below.
    model_->stopAllActions();
    if (QXSkeletonAnimation* skeleton = model_->getSkeleton()) {
      skeleton->setToSetupPose();
      // A one-shot begun in the last room ended, or ends, with nobody there to sit it down again.
      if (!skeleton->isAnimationLoop(0)) skeleton->playAnimation("aniSit", true, 0);
    }
    if (roomType_ != ROOM_BATHROOM) model_->loadModelSaveDress();
    model_->runAction(engine::MoveTo::create(kWalkSeconds, target));
    model_->runAction(engine::ScaleTo::create(kWalkSeconds, scale));
    // This wait runs on the room's layer beside the puppy's 0.2 s walk, so the z-order drops as
    // the walk ends.
    runAction(engine::Sequence::create(engine::DelayTime::create(kWalkSeconds),
                                       engine::CallFunc::create([this] { onModelMoveEnd(); })));
  }
  // The marker is used up here: with it gone, a further call returns at the check above and leaves
  // the puppy where it stands.
  layout_->removeSubNode("model", true);
}

void LookBase::onBackToWelcome(engine::Node* item) {
  if (!item || item->getTag() != kZQBackKeyItemTag) return;
  if (engine::Scene* title = createTitleScene()) QXUtils::showScene(title, kBackFadeSeconds);
}

void LookBase::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  engine::TextureCache::instance().removeUnusedTextures();
}

void LookBase::onExit() {
  QXUtils::stopAllEffect();
  QXLayer::onExit();
}
