// The clinic's magnifier (a round window drawn by a render target under a lens) and its zooms.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderTexture.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/clinic/PBase.h"
#include "game/framework/QXActionSetUserTag.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr float kMagnification = 1.35f;
constexpr float kVisitInterval = 0.01f;
constexpr float kZoomSeconds = 0.3f;
constexpr float kZoomedScale = 2;
constexpr float kZoomShiftFactor = 0.15f;
constexpr const char* kBackdropKeys[] = {"bg00", "bg01", "bg10", "bg11"};

engine::Vec2 windowCentre() {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  return {window.width / 2, window.height / 2};
}
// In the render target's own coordinates: half of 303 each way, so (151.5, 151.5).
engine::Vec2 magnifierCentre() { return {Cure::kMagnifierSize / 2.0f, Cure::kMagnifierSize / 2.0f}; }
}  // namespace

// The scene layout has to be loaded first: without it cover_ stays null and visitCover draws
// nothing. The target starts hidden and is shown by beginVisitModel.
void Cure::initRenderModel() {
  renderModel_ = engine::RenderTexture::create(kMagnifierSize, kMagnifierSize);
  if (renderModel_) {
    renderModel_->setScale(TO_SCALE_HEIGHT);
    renderModel_->setAnchorPoint({0.5f, 0.5f});
    renderModel_->ignoreAnchorPointForPosition(false);
    renderModel_->setPosition(windowCentre());
    renderModel_->setVisible(false);
    addChild(renderModel_);
  }
  cover_ = sceneJson_ ? sceneJson_->getSubSpriteByKey("cover") : nullptr;
  if (cover_) {
    cover_->setBlendFunc(engine::BlendFunc::mask());
    cover_->setVisible(false);
  }
}

void Cure::beginVisitModel() {
  if (!renderModel_) return;
  renderModel_->setVisible(true);
  schedule(&Cure::visitModel, kVisitInterval);
}

void Cure::endVisitModel() {
  if (renderModel_) renderModel_->setVisible(false);
  unschedule(&Cure::visitModel);
}

// The position is in this layer's coordinates, since the target is its child. visitNode reads it
// back at the next redraw, so moving the window also moves the spot it magnifies.
void Cure::setVisitModelPosition(engine::Vec2 position) {
  if (renderModel_) renderModel_->setPosition(position);
}

void Cure::visitModel(float) {
  // A failed begin returns before anything is drawn, so end() runs only after a begin that
  // succeeded.
  if (!renderModel_ || !renderModel_->beginWithClear(0, 0, 0, 0)) return;
  for (const char* key : kBackdropKeys) visitNode(sceneJson_ ? sceneJson_->getSubNodeByKey(key) : nullptr, false);
  // The model is painted after this first cover pass, so a second pass has to follow it to apply
  // the cover's mask blending to the model too.
  visitCover();
  visitNode(model_, true);
  visitCover();
  renderModel_->end();
}

// The node drawn enlarged about the point under the magnifier's centre, then put back.
void Cure::visitNode(engine::Node* node, bool isModel) {
  if (!node || !node->getParent()) return;
  engine::Size size = node->getContentSize();
  // Both sizes are divisors in the anchor below.
  if (size.width <= 0 || size.height <= 0) return;
  engine::Vec2 world = renderModel_->getParent()->convertToWorldSpace(renderModel_->getPosition());
  engine::Vec2 local = node->convertToNodeSpace(world);
  const float scaleX = node->getScaleX(), scaleY = node->getScaleY();
  // With a node 400 wide and local.x at 100, the anchor becomes 0.25. Scaling works about the
  // anchor, so that point stays under the centre, while one 10 units away at node scale 1 lands
  // 13.5 from it.
  QXUtils::setNodeAnchorPoint(node, {local.x / size.width, local.y / size.height});
  // Read after the anchor change, so it belongs to the shifted anchor and must be put back before
  // the anchor returns to the centre.
  const engine::Vec2 anchoredPosition = node->getPosition();
  node->setScaleX(scaleX * kMagnification);
  node->setScaleY(scaleY * kMagnification);
  node->setPosition(magnifierCentre());
  // The disease is switched on for this draw alone and off again below, so it appears inside the
  // magnifier and not on the model in the scene.
  if (isModel && currentDisease_) currentDisease_->setWholeDiseaseVisible(true);
  renderModel_->drawNode(node);
  node->setScaleX(scaleX);
  node->setScaleY(scaleY);
  node->setPosition(anchoredPosition);
  QXUtils::setNodeAnchorPoint(node, {0.5f, 0.5f});
  if (isModel && currentDisease_) currentDisease_->setWholeDiseaseVisible(false);
}

void Cure::visitCover() {
  if (!cover_) return;
  const engine::Vec2 position = cover_->getPosition();
  cover_->setVisible(true);
  cover_->setPosition(magnifierCentre());
  renderModel_->drawNode(cover_);
  cover_->setVisible(false);
  cover_->setPosition(position);
}

// --- zooms

void Cure::zoomInScene(bool shift) {
  if (!sceneJson_) return;
  // Twice the screen's own scale: an absolute scale would zoom further on wider screens.
  const float zoomed = sceneJson_->getSavedScale() * kZoomedScale;
  // Repeated calls are harmless: nothing starts when the scene is already at the zoomed scale or a
  // tagged zoom is still running.
  if (sceneJson_->getScale() == zoomed || sceneJson_->getActionByTag(kZoomActionTag)) return;
  engine::FiniteTimeAction* zoom = engine::ScaleTo::create(kZoomSeconds, zoomed);
  if (shift) {
    const float s = TO_SCALE_HEIGHT;
    engine::Vec2 anchor = sceneJson_->getAnchorPoint();
    engine::Size size = sceneJson_->getContentSize();
    // The shift grows with the anchor's distance from the middle: at anchor.x 0.25, width 1000 and
    // s 1 it is 0.25 * 1000 * 0.15 = 37.5 to the right. A centred anchor gives none.
    engine::Vec2 shiftBy{(0.5f - anchor.x) * size.width * s * kZoomShiftFactor,
                         (0.5f - anchor.y) * size.height * s * kZoomShiftFactor};
    zoom = engine::Spawn::create(zoom, engine::MoveTo::create(kZoomSeconds, sceneJson_->getSavedPosition() + shiftBy * s));
  }
  // The tag goes on the outermost action, plain or spawned, because the check at the top looks it
  // up on the layer.
  zoom->setTag(kZoomActionTag);
  sceneJson_->runAction(zoom);
  sceneJson_->setUserTag(1);
}

void Cure::zoomOutScene() {
  if (!sceneJson_ || sceneJson_->getScale() == sceneJson_->getSavedScale()) return;
  // The move below ends at the window's centre, which centres the layer only if its anchor is in
  // the middle.
  QXUtils::setNodeAnchorPoint(sceneJson_, {0.5f, 0.5f});
  sceneJson_->stopAllActions();
  sceneJson_->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, sceneJson_->getSavedScale()),
                            engine::MoveTo::create(kZoomSeconds, windowCentre())),
      QXActionSetUserTag::create(-1)));
}

// Unlike the scene, the model goes back to its saved position and keeps its anchor.
void Cure::zoomOutModel() {
  if (!model_ || model_->getScale() == model_->getSavedScale()) return;
  model_->stopAllActions();
  model_->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kZoomSeconds, model_->getSavedScale()),
                            engine::MoveTo::create(kZoomSeconds, model_->getSavedPosition())),
      QXActionSetUserTag::create(-1)));
}
