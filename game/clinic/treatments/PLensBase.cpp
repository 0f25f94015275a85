/*
 * Runs the tray lens from the first touch to the reveal and gives the games built on it their
 * shared helpers. Leaving the tray starts the magnifier; later moves drag it along and ask the
 * subclass whether the disease is under it, and a hit sets found_, pulses the lens and ends in
 * playFindDiseaseAni. A release before a hit goes through onToolTouchEnded and counts as a miss.
 * The helpers share disease_, hand_, popup_ and dialog_, so loadDisease or createPopup has to run
 * before those that use their results.
 */
#include "game/clinic/treatments/PLensBase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXSpriteAni.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/pet/PetModel.h"

namespace {
constexpr float kPulseSeconds = 0.2f;
constexpr const char* kHandFolder = "game/treat/fangdajing/gloves/";
constexpr int kHandFrames = 2;
constexpr int kPopupTouchPriority = -10000;
constexpr int kDialogZ = 1000;
// A parking place in the parent's own space: nodes are moved 1024 units aside instead of being
// hidden.
const engine::Vec2 kOffPuppy{-1024, 0};
}  // namespace

// A position is relative to the parent, so the parent converts it; without a parent the position
// is taken as world space already.
engine::Vec2 PLensBase::worldOf(const engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// --- the squeeze

float Squeeze::distance(const engine::TouchList& touches) {
  if (touches.size() < 2) return 0;
  return (touches[0]->getLocation() - touches[1]->getLocation()).length();
}

// Once started, neither leaving the rectangle nor lifting a finger ends the squeeze; only reset()
// does. The start distance is frozen here: fingers at (0, 0) and (30, 40) give 50.
bool Squeeze::follow(const engine::TouchList& touches, engine::Rect worldRect) {
  if (touches.size() < 2) return started_;
  if (!started_ && worldRect.containsPoint(touches[0]->getLocation()) &&
      worldRect.containsPoint(touches[1]->getLocation())) {
    started_ = true;
    startDistance_ = distance(touches);
  }
  return started_;
}

// --- the lens

void PLensBase::onToolTouchAble(QXSprite* tool, engine::Touch*) {
  if (tool) tool->loadSpriteTextureAddSuffix("_", "1", false);
}

void PLensBase::onToolMoveOut(QXSprite*, QXMoveEvent*) {
  if (cure_ && !found_) cure_->beginVisitModel();
}

bool PLensBase::onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) {
  // After the find the answer is false for further moves. Before it, a call without a tool or
  // event, or with the tool not yet moved out, answers true and tests nothing.
  if (found_ || !tool || !event || getMoveStatus() != MoveStatusMovedOut) return !found_;
  setVisitModelPosition(event);
  if (!isDiseaseUnderLens(event)) return true;

  // Set before the effects, so a move or release during the pulse returns early and can neither
  // find twice nor count as a miss.
  found_ = true;
  if (cure_) cure_->playFoundDiseaseEffect();
  // The finger lets go of the lens without a release: this stays the clinic's current treatment
  // and hears the fingers of its own game from now on.
  tool->removeTouchDelegate();
  engine::Vec2 point;
  QXLayerJsonEx* scene = cure_ ? cure_->getSceneJson() : nullptr;
  if (scene && zoomPoint(event, point)) {
    engine::Size size = scene->getContentSize();
    // An anchor is a fraction of the content size, hence the check for zero: the point (300, 200)
    // in a 1200 x 800 scene gives (0.25, 0.25).
    if (size.width > 0 && size.height > 0)
      QXUtils::setNodeAnchorPoint(scene, {point.x / size.width, point.y / size.height});
  }
  // Four steps of 0.2 seconds put the reveal 0.8 seconds after the find.
  tool->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kPulseSeconds, 1.2f), engine::ScaleTo::create(kPulseSeconds, 1.0f),
      engine::ScaleTo::create(kPulseSeconds, 1.1f), engine::ScaleTo::create(kPulseSeconds, 1.0f),
      engine::CallFunc::create(this, &PLensBase::onLensPulsed)));
  return true;
}

void PLensBase::onLensPulsed() { playFindDiseaseAni(); }

void PLensBase::playFindDiseaseAni() {
  // Set ahead of endVisitModel, so that showDiseaseInMagnifier(false) can no longer hide the
  // disease once the magnifier stops.
  revealed_ = true;
  if (cure_) cure_->endVisitModel();
  restoreToolStatus();
  if (cure_) cure_->moveToolsOutofScene();
}

void PLensBase::onToolTouchEnded(QXSprite*, QXMoveEvent*) {
  if (found_) return;
  if (cure_) {
    cure_->endVisitModel();
    if (zoomsOutModelOnRelease()) cure_->zoomOutModel();
  }
  restoreToolStatus();
  missed();
}

void PLensBase::onToolRestored() {
  PBase::onToolRestored();
  if (!tool_) return;
  // Undoes what handling may have left on the lens: the scale of a pulse cut short and the "_"
  // picture from onToolTouchAble.
  tool_->setScale(1.0f);
  tool_->loadSpriteTextureRemoveSuffix("_", false);
}

// --- helpers of the four games

void PLensBase::loadDisease(const std::string& file, int zOrder) {
  disease_ = QXLayerJson::create(file);
  // disease_ stays set even when there is no puppy to hang it on, so a non-null disease_ does not
  // prove that it is in the scene.
  if (!disease_ || !model_) return;
  if (engine::Node* placeholder = disease_->getSubNodeByKey("model")) placeholder->removeFromParent();
  model_->addChild(disease_, zOrder);
}

std::vector<engine::Node*> PLensBase::diseaseNodes() const {
  std::vector<engine::Node*> out;
  if (!disease_) return out;
  for (int i = 0; i < disease_->getSubNodeCount(); ++i)
    if (disease_->getSubKeyByIndex(i).starts_with("disease"))
      if (engine::Node* node = disease_->getSubNodeByIndex(i)) out.push_back(node);
  return out;
}

bool PLensBase::lensInCheck() const {
  QXLayer* check = disease_ ? disease_->getSubLayerByKey("check") : nullptr;
  if (!check || !tool_) return false;
  engine::Size size = check->getContentSize();
  // In the layer's own space the rectangle starts at (0, 0), and the conversion accounts for scale
  // and rotation of the parents. Only the lens's position counts, not its outline.
  engine::Rect local{0, 0, size.width, size.height};
  return local.containsPoint(check->convertToNodeSpace(worldOf(tool_)));
}

void PLensBase::showDiseaseInMagnifier(bool visible) {
  if (revealed_) return;  // the disease shows for good
  for (engine::Node* node : diseaseNodes()) node->setVisible(visible);
}

void PLensBase::showHand(engine::Node* parent, engine::Vec2 position, float rotation, int zOrder) {
  // One hint at a time: a second call is ignored until removeHand clears hand_.
  if (!parent || hand_) return;
  hand_ = QXSpriteAni::create(std::string(kHandFolder) + "001.png");
  if (!hand_) return;
  hand_->clickAble = false;
  hand_->moveAble = false;
  hand_->initAni(kHandFolder, kHandFrames, kHandSeconds, 1, false, 1, 3);
  hand_->playAni(true, false, false);
  hand_->setRotation(rotation);
  hand_->setPosition(position);
  parent->addChild(hand_, zOrder);
}

void PLensBase::removeHand() {
  if (hand_) hand_->removeFromParent();
  hand_ = nullptr;
}

void PLensBase::multiTouchesBegan(const engine::TouchList&) {
  if (!isCompleted()) removeHand();
}

engine::FiniteTimeAction* PLensBase::fallTo(engine::Node* node, float y, float seconds, float rate) {
  // The x is read when the action is made, not when it runs, so a node shifted sideways in between
  // would be drawn back.
  return engine::EaseIn::create(engine::MoveTo::create(seconds, {node->getPositionX(), y}), rate);
}

void PLensBase::moveToolsInAfter(float delay) {
  if (!cure_) return;
  // The callback captures just the clinic, which also runs the action, so it does not need this
  // treatment to be alive.
  Cure* cure = cure_;
  cure_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                            engine::CallFunc::create([cure] { cure->moveToolsIntoScene(); })));
}

void PLensBase::replaceByParticles(const std::string& key, const std::string& plist) {
  if (!disease_ || !disease_->getSubNodeByKey(key)) return;
  engine::ParticleSystem* particles = engine::ParticleSystem::create(plist);
  if (!particles) return;
  particles->setPositionType(engine::ParticleSystem::PositionType::Grouped);
  disease_->replaceSubNode(key, particles, false);
  particles->setPosition(kOffPuppy);
}

void PLensBase::putDiseaseOnMouth(bool onMouth) {
  engine::Node* mouth = model_ ? model_->getSubNodeByKey("rect_mouth") : nullptr;
  if (!mouth) return;
  engine::Size size = mouth->getContentSize();
  engine::Vec2 middle = mouth->convertToWorldSpace({size.width / 2, size.height / 2});
  // The mouth's middle passes through world space because the nodes may have different parents;
  // kOffPuppy is already in parent space.
  for (engine::Node* node : diseaseNodes())
    if (node->getParent()) node->setPosition(onMouth ? node->getParent()->convertToNodeSpace(middle) : kOffPuppy);
}

QXLayerJson* PLensBase::createPopup(const std::string& file, const std::string& key, const std::string& picture) {
  popup_ = QXLayerJson::create(file);
  if (!popup_) return nullptr;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  popup_->setAnchorPoint({0.5f, 0.5f});
  // With the anchor honoured the position means the layout's middle: a 960 x 640 window puts it at
  // (480, 320).
  popup_->ignoreAnchorPointForPosition(false);
  popup_->setScale(TO_SCALE_HEIGHT);
  popup_->setPosition({window.width / 2, window.height / 2});
  if (QXSprite* sprite = popup_->getSubSpriteByKey(key)) sprite->loadSpriteTexture(picture, false);
  return popup_;
}

void PLensBase::makePopupTool(QXSprite* tool) {
  tool->noClickMoveEffect();
  // Saves the place the tool has at this call, so it must be laid out beforehand.
  tool->saveCurrentPosition();
  tool->setNewTouchPriority(kPopupTouchPriority);
  tool->swallowsTouches = true;
}

void PLensBase::showPopup(float delay, engine::FiniteTimeAction* then) {
  if (!popup_ || !cure_) return;
  dialog_ = ZQModalDialog::create(popup_);
  if (!dialog_) return;
  cure_->addChild(dialog_, kDialogZ);
  dialog_->show(ZQModalDialogAnimationPop);
  // The delay counts from this call, not from the end of the opening animation. If an earlier
  // check returned, the action is not run at all.
  if (then) popup_->runAction(engine::Sequence::create(engine::DelayTime::create(delay), then));
}

void PLensBase::closePopup() {
  // popup_ and dialog_ stay set after closing, so a non-null getPopup() does not mean that a
  // pop-up is open.
  if (dialog_) dialog_->close(true);
}
