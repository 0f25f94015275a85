/*
 * Runs an X-ray examination in which a joystick steers a machine with a see-through window over
 * the puppy until the window reaches the broken bone. initCheckTool builds the parts,
 * checkToolMoveIn slides them in, and state_check then applies velocity_, which the joystick sets,
 * and tests for the find. A find leads to ReadyToCure and a zoom on the break; quitCheck leaves
 * early and has the tray brought back. machine_, stencil_ and marker_ are separate nodes that must
 * be moved by the same amount, or the picture, the visible hole and the measured point drift
 * apart.
 */
#include "game/clinic/treatments/PXRayBase.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/EaseActions.h"
#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kMachinePicture = "game/treat/x-ray/xray-01.png";
constexpr const char* kJoyStickBase = "game/treat/x-ray/xray-02.png";
constexpr const char* kJoyStickKnob = "game/treat/x-ray/xray-03.png";
constexpr const char* kWindowPicture = "game/treat/x-ray/xray-04.png";
constexpr const char* kClosePicture = "game/treat/x-ray/xray-05.png";
constexpr const char* kParticlesFile = "particles/ZhiHao.plist";
// Stencil pixels count as part of the window only when their alpha is above this, so the clear
// border of the picture cuts nothing open.
constexpr float kAlphaThreshold = 0.05f;
// Also the result of checkToolMoveIn, so the reported time matches the length of the bounce;
// kOutSeconds does the same for the way out.
constexpr float kInSeconds = 1.3f;
constexpr float kOutSeconds = 0.3f;
constexpr float kSlideSeconds = 0.3f;
constexpr float kFoundSeconds = 1;
constexpr float kPulseSeconds = 0.1f;
constexpr float kPulseScale = 3;
constexpr uint8_t kFocusOpacity = 128;
constexpr int kCloseZ = 250;
constexpr int kParticlesZ = 1000;
constexpr int kClosePriority = -1000;

engine::Director* director() { return engine::Director::getInstance(); }

// The content size ignores the node's own scale, so on-screen layout has to multiply it in.
float scaledWidth(engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float scaledHeight(engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

// The joystick waits below the bottom right corner.
engine::Vec2 joyStickHidden(engine::Node* joyStick) {
  // With the visible origin at (0, 0), a visible width of 960 and a joystick of 200 x 200 after
  // scaling, this gives (760, -200).
  engine::Vec2 origin = director()->getVisibleOrigin();
  return {origin.x + director()->getVisibleSize().width - scaledWidth(joyStick), origin.y - scaledHeight(joyStick)};
}
}  // namespace

PXRayBase::~PXRayBase() {
  // The motor sound loops, so without this it would play on after the object holding its id is
  // gone.
  QXUtils::stopEffect(motorId_);
  if (joyStick_) joyStick_->unBindingControl();  // it may outlive this in the clinic's tree
}

void PXRayBase::willGoToNextScene() {
  stopMotor();
  PCureBase::willGoToNextScene();
}

// --- the tray tool

// The tray tool answers only while it is enabled: not while it glides home, nor once completed.
bool PXRayBase::trayToolEnabled() const { return tool_ && tool_->isEnabled(); }

void PXRayBase::onToolTouchAble(QXSprite*, engine::Touch*) {
  // Only the Inactive state starts an examination, so touching the tool again while one is running
  // has no effect.
  if (trayToolEnabled() && getCureState() == Inactive) changeCureStateToReadyToCheck();
}

void PXRayBase::onToolTouchEnded(QXSprite*, QXMoveEvent*) {
  if (trayToolEnabled()) restoreToolStatus();
}

// --- preparation

void PXRayBase::chooseVariant(int count) {
  if (!disease_) return;
  QXUtils::randomize();
  variant_ = static_cast<int>(QXUtils::randomInt(count));
  // The two keys share one number: variant 2 shows "bone_hurt_2" and takes "bone_hurt_pos_2" as
  // the spot to find. If the layout lacks that second node, focusNode_ is null and findBoneHurt
  // never reports a find.
  if (engine::Node* hurt = disease_->getSubNodeByKey("bone_hurt_" + std::to_string(variant_))) hurt->setVisible(true);
  focusNode_ = disease_->getSubNodeByKey("bone_hurt_pos_" + std::to_string(variant_));
}

void PXRayBase::addDiseaseLayerToModel() {
  // The placeholder of the puppy would show inside the window: it goes, as on every disease layout.
  QXLayerJson* layer = getDiseaseLayer();
  // Nothing is hung on the puppy here: initClippingZone puts the disease layout into the clipping
  // node, so that it shows only through the window.
  if (layer)
    if (engine::Node* placeholder = layer->getSubNodeByKey("model")) placeholder->removeFromParent();
}

void PXRayBase::state_ready() {
  PCureBase::state_ready();
  velocity_ = {};
  finished_ = false;
  quit_ = false;
  // Clears the flag without stopping a sound, so a running motor has to be stopped before this;
  // xRayMoveOut does that.
  motorPlaying_ = false;
}

void PXRayBase::initCheckTool() {
  initClippingZone();
  initJoyStick();
}

void PXRayBase::initClippingZone() {
  machine_ = engine::Sprite::create(kMachinePicture);
  stencil_ = engine::Sprite::create(kWindowPicture);
  marker_ = engine::Sprite::create(kWindowPicture);
  // Leaving here keeps clippingZone_ unset. xRayMoveIn tests that one member, and showXRay can
  // then use the three sprites unchecked.
  if (!machine_ || !stencil_ || !marker_ || !cure_ || !cure_->getSceneJson()) return;
  machine_->setName("xray");
  // An unseen twin of the stencil: it hangs on the puppy as an ordinary child, and findBoneHurt
  // measures the distance from it.
  marker_->setOpacity(0);
  marker_->setName("xraywindow");
  clippingZone_ = engine::ClippingNode::create(stencil_);
  clippingZone_->setAlphaThreshold(kAlphaThreshold);
  engine::Size size = cure_->getSceneJson()->getContentSize();
  engine::DrawNode* ground = engine::DrawNode::create();
  // An opaque black sheet as large as the scene hides the puppy inside the window. It is added
  // before the disease layout so that the bones are drawn on top of it.
  ground->drawPolygon({{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}}, {0, 0, 0, 1}, 0,
                      {0, 0, 0, 0});
  clippingZone_->addChild(ground);
  if (disease_) clippingZone_->addChild(disease_);
}

void PXRayBase::initJoyStick() {
  joyStick_ = KQJoyStick::createWithFile(kJoyStickBase, kJoyStickKnob);
  if (!joyStick_) return;
  joyStick_->setName("joystick");
  // findBoneHurt cuts this binding and showXRay does not restore it, so a further examination
  // needs a joystick made here.
  joyStick_->bindingControl(this, &PXRayBase::joyStickControl, &PXRayBase::joyStickControlEnd);
  joyStick_->setScale(TO_SCALE_HEIGHT);
  joyStick_->screenHold = ScreenHold::NearestSide;
}

// The result is a step per state_check call, not per second, because moveWindow adds it unscaled.
void PXRayBase::joyStickControl(engine::Vec2 direction) { velocity_ = direction * kSpeed; }
void PXRayBase::joyStickControlEnd(engine::Vec2) { velocity_ = {}; }

// --- the machine in and out

engine::Rect PXRayBase::machineBounds() const {
  engine::Size box = model_ ? model_->getContentSize() : engine::Size{};
  // The limits are for the machine, whose window sits kStencilDrop lower. If the drop were 100,
  // kRoamBottom 50, kRoamBelowTop 80 and the puppy 400 high, top would be 320, the machine would
  // roam from 150 to 420 and the window from 50 to 320. The max keeps the height from going
  // negative on a short puppy.
  float top = std::max(kRoamBottom, box.height - kRoamBelowTop);
  return {box.width / 2 - kHalfRoamX, kStencilDrop + kRoamBottom, 2 * kHalfRoamX, top - kRoamBottom};
}

engine::Vec2 PXRayBase::getXRayStencilPostion() const {
  return machine_ ? machine_->getPosition() + engine::Vec2{0, -kStencilDrop} : engine::Vec2{};
}

// Above the top of the screen, over its middle.
engine::Vec2 PXRayBase::machineStart() const {
  engine::Vec2 origin = director()->getVisibleOrigin();
  engine::Vec2 top{director()->getWinSize().width * 0.5f + origin.x, director()->getWinSize().height};
  // The sprite is placed by its middle, so half its height more lifts the whole picture above the
  // screen edge. Needs both model_ and machine_.
  return model_->convertToNodeSpace(top) + engine::Vec2{0, machine_->getContentSize().height / 2};
}

void PXRayBase::showXRay() {
  // The parent checks let this run while the parts are still up from an unfinished exit. Children
  // of equal z are drawn in the order added, which puts the machine over the window's content.
  if (!clippingZone_->getParent()) model_->addChild(clippingZone_, kXRayZ);
  if (!machine_->getParent()) model_->addChild(machine_, kXRayZ);
  if (!marker_->getParent()) model_->addChild(marker_, kXRayZ);
  if (joyStick_ && !joyStick_->getParent()) cure_->addChild(joyStick_, kXRayZ);
}

void PXRayBase::hideXRay() {
  // The members keep pointing at the removed nodes, so showXRay can put the same ones back.
  if (clippingZone_) clippingZone_->removeFromParent();
  if (machine_) machine_->removeFromParent();
  if (marker_) marker_->removeFromParent();
  if (joyStick_) joyStick_->removeFromParent();
}

float PXRayBase::checkToolMoveIn() {
  // Forgets an earlier quit, so that the next way out does not bring the tray back unless
  // quitCheck runs again.
  quit_ = false;
  xRayMoveIn();
  if (cure_) {
    cure_->moveToolsOutofScene();
    if (cure_->getPopupMenu()) cure_->getPopupMenu()->setVisible(false);
  }
  return kInSeconds;
}

void PXRayBase::xRayMoveIn() {
  if (!clippingZone_ || !model_ || !cure_) return;
  showXRay();
  // Also drops a pending exit, whose last step is hideXRay and would otherwise take the machine
  // away while it is coming in.
  for (engine::Node* node : {static_cast<engine::Node*>(machine_), static_cast<engine::Node*>(stencil_),
                             static_cast<engine::Node*>(marker_)})
    node->stopAllActions();
  // The machine goes first because the stencil's position is computed from it.
  machine_->setPosition(machineStart());
  stencil_->setPosition(getXRayStencilPostion());
  marker_->setPosition(getXRayStencilShadowPostion());
  // A third of its height down, but no lower or higher than the window may roam: a small
  // puppy's head is lower than a big one's.
  engine::Rect bounds = machineBounds();
  // A start at 700 with a height of 300 aims at 600; with limits of 150 and 420 it lands at 420, a
  // drop of -280. The clamp needs the lower limit not to exceed the upper, which machineBounds
  // ensures.
  float landing = std::clamp(machine_->getPositionY() - machine_->getContentSize().height / 3, bounds.getMinY(),
                             bounds.getMaxY());
  engine::Vec2 drop{0, landing - machine_->getPositionY()};
  // Same offset, time and easing for the three nodes, so the window stays in the machine
  // throughout the bounce.
  for (engine::Node* node : {static_cast<engine::Node*>(machine_), static_cast<engine::Node*>(stencil_),
                             static_cast<engine::Node*>(marker_)})
    node->runAction(engine::EaseElasticOut::create(engine::MoveBy::create(kInSeconds, drop)));

  if (joyStick_) {
    joyStick_->stopAllActions();
    joyStick_->setPosition(joyStickHidden(joyStick_));
    joyStick_->rebackJoyStick();
    engine::Vec2 up{joyStick_->getPositionX(), director()->getVisibleOrigin().y + scaledHeight(joyStick_)};
    joyStick_->runAction(engine::MoveTo::create(kSlideSeconds, up));
  }
  addCloseButton();
  QXUtils::playEffect("sfx_general_09");
}

void PXRayBase::addCloseButton() {
  // A button still sliding out from the last examination would otherwise remain beside the new
  // one.
  cure_->removeChildByTag(kCloseTag);
  QXSprite* close = QXSprite::create(kClosePicture);
  if (!close) return;
  engine::Vec2 origin = director()->getVisibleOrigin();
  close->setName("xrayclose");
  close->setScale(TO_SCALE_HEIGHT);
  close->setNewTouchPriority(kClosePriority);
  close->swallowsTouches = true;
  close->setOnClick(this, &PXRayBase::onCloseClick);
  float width = scaledWidth(close);
  close->setPosition({origin.x - width, origin.y + scaledHeight(close) / 2});
  // Saves the hidden place left of the screen before the slide starts; xRayMoveOut later sends the
  // button back there. A width of 80 with the origin at 0 slides from x = -80 to 40.
  close->saveCurrentPosition();
  cure_->addChild(close, kCloseZ, kCloseTag);
  close->runAction(engine::MoveTo::create(kSlideSeconds, {origin.x + width / 2, close->getPositionY()}));
}

float PXRayBase::checkToolMoveOut() {
  xRayMoveOut();
  if (cure_) {
    // Only a quit brings the tray back here; after a find it stays out, since the cure follows.
    if (quit_) cure_->moveToolsIntoScene();
    if (cure_->getPopupMenu()) cure_->getPopupMenu()->setVisible(true);
  }
  return kOutSeconds;
}

void PXRayBase::xRayMoveOut() {
  if (!machine_ || !cure_) return;
  stopMotor();
  engine::Vec2 up{0, machine_->getContentSize().height};
  // The callback holds a reference, so this object lives until the slide ends and hideXRay has
  // run, even if its other owners let go meanwhile.
  engine::RefPtr<PXRayBase> keep(this);
  machine_->stopAllActions();
  machine_->runAction(engine::Sequence::create(engine::MoveBy::create(kOutSeconds, up),
                                               engine::CallFunc::create([keep] { keep->hideXRay(); })));
  for (engine::Node* node : {static_cast<engine::Node*>(stencil_), static_cast<engine::Node*>(marker_)}) {
    node->stopAllActions();
    node->runAction(engine::MoveBy::create(kOutSeconds, up));
  }
  if (joyStick_) {
    joyStick_->stopAllActions();
    joyStick_->runAction(engine::MoveTo::create(kOutSeconds, joyStickHidden(joyStick_)));
  }
  if (auto* close = dynamic_cast<QXSprite*>(cure_->getChildByTag(kCloseTag))) {
    // Blocks further clicks while the button slides away.
    close->clickAble = false;
    close->stopAllActions();
    close->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, close->getSavedPosition()),
                                              engine::RemoveSelf::create()));
  }
  QXUtils::playEffect("sfx_general_09");
}

// --- the examination

void PXRayBase::state_check() {
  if (!machine_ || !machine_->getParent()) return;
  engine::Rect bounds = machineBounds();
  engine::Vec2 p = machine_->getPosition();
  // At a limit the window stops on that axis only and still slides along the other.
  if ((p.x < bounds.getMinX() && velocity_.x < 0) || (p.x > bounds.getMaxX() && velocity_.x > 0)) velocity_.x = 0;
  if ((p.y < bounds.getMinY() && velocity_.y < 0) || (p.y > bounds.getMaxY() && velocity_.y > 0)) velocity_.y = 0;
  bool moving = velocity_.x != 0 || velocity_.y != 0;
  // The flag starts the looping sound once at the beginning of a movement instead of on each call.
  if (moving && !motorPlaying_) {
    motorId_ = QXUtils::playEffect("sfx_save5_8", true);
    motorPlaying_ = true;
  } else if (!moving) {
    stopMotor();
  }
  moveWindow(velocity_);
  // Tested after the move, so the find is judged on the window's new place.
  findBoneHurt();
}

// Outside the Check state the result holds a null joystick.
NextTouch PXRayBase::toolTouch() const { return {getCureState() == Check ? joyStick_.get() : nullptr}; }

void PXRayBase::moveWindow(engine::Vec2 by) {
  for (engine::Node* node : {static_cast<engine::Node*>(stencil_), static_cast<engine::Node*>(marker_),
                             static_cast<engine::Node*>(machine_)})
    node->setPosition(node->getPosition() + by);
}

void PXRayBase::stopMotor() {
  // The flag makes repeated calls harmless, which matters because several ways out of the
  // examination call this.
  if (!motorPlaying_) return;
  QXUtils::stopEffect(motorId_);
  motorId_ = -1;
  motorPlaying_ = false;
}

void PXRayBase::findBoneHurt() {
  // A distance exactly at the limit does not count yet.
  if (!focusNode_ || GetDistance(marker_, focusNode_) >= scaled(kFoundDistance)) return;
  stopMotor();
  QXUtils::playEffect("sfx_X-ray_2");
  if (cure_) cure_->playFoundDiseaseEffect();
  // Without a binding and with no velocity left, the window rests on the break for the second
  // until ReadyToCure.
  if (joyStick_) joyStick_->unBindingControl();
  velocity_ = {};
  healthy_ = false;
  changeStateAfter(kFoundSeconds, ReadyToCure);
}

void PXRayBase::quitCheck() {
  // Outside the Check state a quit is ignored, for instance once the cure has begun.
  if (getCureState() != Check) return;
  stopMotor();
  velocity_ = {};
  changeCureStateToQuit();
  quit_ = true;
}

// --- the cure

float PXRayBase::cure_readyToStart() {
  if (focusNode_) {
    focusNode_->setVisible(true);
    focusNode_->setOpacity(kFocusOpacity);
    // Grows to three times its size and back in 0.2 seconds, so the spot beats five times a second
    // until its actions are stopped.
    focusNode_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1))));
  }
  float seconds = PCureBase::cure_readyToStart();
  // Comes after the base step so that it limits the point which that step leaves in focusPoint_.
  focusPoint_ = zoomFocusWithinScene(focusPoint_);
  return seconds;
}

// A break low on a leg would pull the zoomed scene's edge into view: the zoom aims only as far
// as the scene still fills the screen.
engine::Vec2 PXRayBase::zoomFocusWithinScene(engine::Vec2 focus) {
  QXLayerJsonEx* scene = cure_ ? cure_->getSceneJson() : nullptr;
  if (!scene) return focus;
  engine::Size window = director()->getWinSize();
  engine::Vec2 centre{window.width / 2, window.height / 2};
  float z = getZoomScale();
  float zoomed = scene->getScale() * z;
  // How far the zoomed scene can shift each way before its edge shows. With a window and scene
  // 1000 wide, scale 1 and zoom 2, it is 500: a focus at x = 100 asks for a shift of 800, gets
  // 500, and the result is 250. A scene smaller than the window has no room, so the centre is
  // returned.
  engine::Vec2 room{std::max(0.0f, (scene->getContentSize().width * zoomed - window.width) / 2),
                    std::max(0.0f, (scene->getContentSize().height * zoomed - window.height) / 2)};
  engine::Vec2 shift = (centre - focus) * z;
  shift = {std::clamp(shift.x, -room.x, room.x), std::clamp(shift.y, -room.y, room.y)};
  return centre - shift * (1 / z);
}

void PXRayBase::state_curing() {
  cure_curing();
  // The particles remove themselves when they finish, so the missing tag means that the
  // celebration is over. If they could not be created, the cure ends on the next call.
  if (finished_ && cure_ && !cure_->getChildByTag(kParticlesTag)) changeCureStateToReadyToDone();
}

engine::Vec2 PXRayBase::focusWorldPosition() const {
  if (!focusNode_ || !focusNode_->getParent() || !model_) return {};
  engine::Vec2 p = focusNode_->getParent()->convertToWorldSpace(focusNode_->getPosition());
  // While the clipping node is out of the tree, the conversion stops there and yields a point in
  // the puppy's space, so the puppy has to do the rest.
  return clippingZone_ && clippingZone_->getParent() ? p : model_->convertToWorldSpace(p);
}

void PXRayBase::celebrate() {
  if (finished_ || !cure_) return;
  // Set before the particles are made, so a failure to create them cannot hold up state_curing,
  // and a second call does nothing.
  finished_ = true;
  QXUtils::playEffect("sfx_general_08");
  engine::ParticleSystem* particles = engine::ParticleSystem::create(kParticlesFile);
  if (!particles) return;
  engine::Size window = director()->getWinSize();
  particles->setPosition({window.width / 2, window.height / 2});
  particles->setAutoRemoveOnFinish(true);
  cure_->addChild(particles, kParticlesZ, kParticlesTag);
}
