/*
 * Runs a heart check and, for an ill puppy, a pill-feeding cure. Touching the tray tool hides it
 * and shows a separate electrode, which follows the finger while state_check compares it with the
 * heart. A hit locks the electrode, draws the result at random and slides the monitor in;
 * showResult then ends the treatment or opens the cure. There the pill callbacks record which pill
 * is held, and state_curing removes it near the mouth until the box is empty. healthy_, the
 * electrode's moveAble flag and the two sound ids link these steps.
 */
#include "game/clinic/treatments/P010.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kMonitorData = "game/skeleton/scan/scan.json";
constexpr const char* kMonitorAtlas = "game/skeleton/scan/scan.atlas";
constexpr const char* kElectrodePicture = "game/treat/xindiantu/electroc.png";
constexpr const char* kPillBoxFile = "game/json/electrocardiogram_0.json";
constexpr int kElectrodeZ = 10250;
constexpr int kMonitorZ = 1000;
constexpr int kPillBoxZ = 250;
constexpr int kElectrodePriority = -99999999;
constexpr int kPillPriority = -1000;
// The monitor is drawn at this scale too, so a change here resizes both.
constexpr float kElectrodeScale = 0.7f;
constexpr float kPillBoxScale = 0.8f;
constexpr float kElectrodeGrip = 50;  // the pad's centre, in from the picture's left and top edges
constexpr float kMoveSeconds = 0.3f;
constexpr float kPillBackSeconds = 0.2f;
constexpr float kResultSeconds = 3;
constexpr float kElectrodeLift = 70;
const engine::Vec2 kFingerOffset{-30, 30};
constexpr float kMissHintSeconds = 1.5f;
const engine::Vec2 kMonitorOffset{-150, 150};

engine::Director* director() { return engine::Director::getInstance(); }
}  // namespace

P010* P010::create() { return engine::createAutoreleased<P010>(); }

P010::~P010() {
  // Both sounds go on until they are stopped by id, so leaving in the middle of a check must end
  // them here. An id of -1 means none is held.
  QXUtils::stopEffect(beepId_);
  QXUtils::stopEffect(resultId_);
}

QXLayerJson* P010::getDiseaseLayer() {
  if (!disease_) disease_ = QXLayerJson::create(initWithSelectModelDisease("game/json/P010"));
  // Set only while empty: showResult later points it at the mouth, and a repeated call must not
  // move it back to the heart.
  if (disease_ && !focusNode_) focusNode_ = disease_->getSubNodeByKey("heart");
  return disease_;
}

engine::Vec2 P010::monitorAbove() const {
  // One full window height above the puppy's own position. Needs model_ and cure_, which both
  // callers check first.
  engine::Vec2 above = worldPosition(model_) + engine::Vec2{scaled(kMonitorOffset.x), director()->getWinSize().height};
  return cure_->convertToNodeSpace(above);
}

engine::Node* P010::pills() const { return pillBox_ ? pillBox_->getSubNodeByKey("Image_1") : nullptr; }

void P010::initCheckTool() {
  electrode_ = QXSprite::create(kElectrodePicture);
  if (electrode_ && cure_) {
    electrode_->setName("electrode");
    electrode_->moveAble = true;
    electrode_->setFlipX(true);
    electrode_->setScale(scaled(kElectrodeScale));
    engine::Size size = electrode_->getContentSize();
    // Positions the picture by the pad's centre instead of its own. A picture 200 wide and 500
    // high gives 50 / 200 = 0.25 and 1 - 50 / 500 = 0.9, since anchors count upwards from the
    // bottom.
    electrode_->setAnchorPoint({kElectrodeGrip / size.width, 1 - kElectrodeGrip / size.height});
    electrode_->setVisible(false);
    electrode_->setNewTouchPriority(kElectrodePriority);
    electrode_->swallowsTouches = true;
    cure_->addChild(electrode_, kElectrodeZ);
  }
  initElectrocardiogram();
}

void P010::initElectrocardiogram() {
  monitor_ = QXSkeletonAnimation::createWithFile(kMonitorData, kMonitorAtlas, 1);
  if (!monitor_ || !cure_ || !model_) return;
  monitor_->setName("monitor");
  monitor_->setScale(scaled(kElectrodeScale));
  monitor_->setPosition(monitorAbove());
  cure_->addChild(monitor_, kMonitorZ);
}

void P010::initCureTool() {
  pillBox_ = QXLayerJson::create(kPillBoxFile);
  if (!pillBox_ || !cure_) return;
  engine::Vec2 origin = director()->getVisibleOrigin();
  engine::Size visible = director()->getVisibleSize();
  pillBox_->setName("pillbox");
  pillBox_->setScale(scaled(kPillBoxScale));
  pillBox_->setAnchorPoint({0.5f, 0.5f});
  pillBox_->ignoreAnchorPointForPosition(false);
  // The box is anchored at its centre, so one whole box width past the right edge leaves it
  // hidden: with the origin at 0, a visible width of 960 and a box 200 wide, x is 1160.
  // CureToolMoveOut returns to this place.
  pillBox_->setPosition({origin.x + visible.width + pillBox_->getContentSize().width, visible.height / 3 + origin.y});
  pillBox_->saveCurrentPosition();
  // Made touchable before they join the running scene, which registers them as they are.
  if (engine::Node* box = pills()) {
    for (engine::Node* child : box->getChildren()) {
      auto* pill = dynamic_cast<QXSprite*>(child);
      if (!pill) continue;
      pill->moveAble = true;
      pill->noClickMoveEffect();
      pill->setNewTouchPriority(kPillPriority);
      pill->swallowsTouches = true;
      // onPillMoveEnded sends a dropped pill back here.
      pill->saveCurrentPosition();
      pill->setOnTouchAble(this, &P010::onPillTouchAble);
      pill->setOnMoveEnded(this, &P010::onPillMoveEnded);
    }
  }
  cure_->addChild(pillBox_, kPillBoxZ);
  // Waiting off screen, the pills cannot be picked up.
  pillBox_->setEnabled(false, true);
}

void P010::state_ready() {
  PCureBase::state_ready();
  touching_ = false;
  pill_ = nullptr;
}

// --- examination

void P010::onToolTouchAble(QXSprite* tool, engine::Touch*) {
  // Only a touch in Inactive starts a drag; touching_ refuses a second one until the first is
  // lifted.
  if (getCureState() != Inactive || touching_ || !electrode_ || !tool || !cure_) return;
  touching_ = true;
  // Shown and placed before the state changes, because state_check gives up on an invisible
  // electrode.
  electrode_->setVisible(true);
  electrode_->moveAble = true;
  placeElectrode(worldPosition(tool) + scaled(kFingerOffset));
  electrode_->saveCurrentPosition();
  changeCureStateToCheck();
  tool->setVisible(false);
  if (focusNode_) showHint(worldPosition(focusNode_));
  QXUtils::playEffect("sfx_general_11");
}

void P010::placeElectrode(engine::Vec2 world) {
  if (electrode_ && cure_) electrode_->setPosition(cure_->convertToNodeSpace(world));
}

bool P010::onToolWillMoveTo(QXSprite*, QXMoveEvent* event) {
  if (getCureState() != Check || !electrode_ || !electrode_->isVisible() || !electrode_->moveAble || !event ||
      !event->touch)
    return false;
  // The pad hangs from a lead that comes up from below the screen: its lower end stays out of
  // sight, so the pad follows the finger sideways and stops rising at that height.
  engine::Vec2 touch = event->touch->getLocation();
  // The highest finger position that still counts. With the origin at 0, a drawn height of 400 and
  // a scale factor of 1 it is 400 - 70 = 330: a finger at 500 is treated as 330, and the offset
  // then puts the pad at 360.
  float top = director()->getVisibleOrigin().y + electrode_->getContentSize().height * electrode_->getScaleY() -
              scaled(kElectrodeLift);
  if (touch.y > top) touch.y = top;
  placeElectrode(touch + scaled(kFingerOffset));
  return false;  // the tray tool itself stays
}

void P010::onToolTouchEnded(QXSprite*, QXMoveEvent*) {
  touching_ = false;
  // Still movable and still in Check means the pad never reached the heart, as state_check locks
  // it on a hit. Going back to Inactive lets the next touch pass the test in onToolTouchAble.
  if (electrode_ && electrode_->moveAble && getCureState() == Check) {
    electrode_->setVisible(false);
    electrode_->moveAble = false;
    giveBackTool();
    changeCureStateToInactive();
    hideHintAfter(kMissHintSeconds);  // missed: the arrow still shows where the pad goes
    return;
  }
  hideHint();
}

void P010::giveBackTool() {
  if (tool_) tool_->setVisible(true);
  // Several paths end here, so it can run more than once; the comparison keeps a later call from
  // clearing a different disease that has become active since.
  if (cure_ && cure_->getActiveDisease() == this) cure_->setActiveDisease(nullptr);
}

void P010::state_check() {
  engine::Node* heart = disease_ ? disease_->getSubNodeByKey("heart") : nullptr;
  // Strictly nearer than the scaled distance counts as a hit; until then the call changes nothing
  // and can be repeated.
  if (!electrode_ || !heart || !electrode_->isVisible() || GetDistance(electrode_, heart) >= scaled(kHeartDistance))
    return;
  QXUtils::playEffect("sfx_electrocardiogram_1");
  QXUtils::randomize();
  // One draw decides everything: the sound, the monitor's animation and, three seconds later, the
  // branch in showResult all read healthy_.
  healthy_ = QXUtils::randomInt(2) == 0;
  resultId_ = QXUtils::playEffect(healthy_ ? "sfx_electrocardiogram_2" : "sfx_electrocardiogram_3", true);
  if (monitor_) monitor_->playAnimation(healthy_ ? "aniIdle1" : "aniIdle2", true, 0);
  SetNode1PositionDependOnNode2(electrode_, heart, {});
  // Locks the pad on the heart: finger moves are ignored from here, and lifting the finger is no
  // longer taken for a miss.
  electrode_->moveAble = false;
  if (monitor_ && cure_ && model_) {
    // The callback writes to this object after the slide, so it holds a reference that keeps the
    // object alive until the action is gone.
    engine::RefPtr<P010> keep(this);
    monitor_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kMoveSeconds, cure_->convertToNodeSpace(worldPosition(model_) + scaled(kMonitorOffset))),
        engine::CallFunc::create([keep] { keep->beepId_ = QXUtils::playEffect("sfx_electrocardiogram_1_1", true); })));
  }
  QXUtils::playEffect("sfx_general_09");
  hideHint();
  changeCureStateToTransit();
  runOnCure(engine::Sequence::create(engine::DelayTime::create(kResultSeconds),
                                     engine::CallFunc::create(this, &P010::showResult)));
}

void P010::showResult() {
  QXSkeletonAnimation* puppy = model_ ? model_->getSkeleton() : nullptr;
  if (healthy_) {
    changeCureStateToReadyToDone();
    if (puppy) puppy->playAnimation("aniSit", true, 0);
  } else {
    changeCureStateToReadyToCure();
    if (disease_) focusNode_ = disease_->getSubNodeByKey("mouth");
    if (puppy) puppy->playAnimation("aniIll", true, 0);
    if (cure_) cure_->playFoundDiseaseEffect();
  }
  if (monitor_) {
    monitor_->clearAllAnimation();
    monitor_->setToSetupPose();
  }
  // Only the result sound ends here; the monitor's beep goes on until checkToolMoveOut stops it.
  QXUtils::stopEffect(resultId_);
  resultId_ = -1;
}

float P010::checkToolMoveOut() {
  if (electrode_) electrode_->setVisible(false);
  QXUtils::stopEffect(beepId_);
  beepId_ = -1;
  if (monitor_ && cure_ && model_) {
    // Drops a slide-in still under way together with its callback, which would otherwise start the
    // beep after it was stopped above.
    monitor_->stopAllActions();
    monitor_->runAction(engine::MoveTo::create(kMoveSeconds, monitorAbove()));
  }
  QXUtils::playEffect("sfx_general_09");
  return 0;
}

void P010::state_quitCheck() {
  giveBackTool();
  PCureBase::state_quitCheck();
}

// --- cure

float P010::CureToolMoveIn() {
  if (!pillBox_) return 0;
  engine::Vec2 origin = director()->getVisibleOrigin();
  // The slide ends with the box's right edge on the screen's: at a visible width of 960 and a
  // drawn width of 160, the centre stops at 960 - 80 = 880.
  float width = pillBox_->getContentSize().width * pillBox_->getScaleX();
  pillBox_->setEnabled(true, true);
  pillBox_->runAction(engine::MoveTo::create(
      kMoveSeconds, {origin.x + director()->getVisibleSize().width - width / 2, pillBox_->getPositionY()}));
  QXUtils::playEffect("sfx_general_09");
  return kMoveSeconds;
}

float P010::CureToolMoveOut() {
  if (!pillBox_) return 0;
  pillBox_->setEnabled(false, true);
  pillBox_->runAction(engine::MoveTo::create(kMoveSeconds, pillBox_->getSavedPosition()));
  QXUtils::playEffect("sfx_general_09");
  return kMoveSeconds;
}

void P010::onPillTouchAble(engine::Node* node, engine::Touch*) {
  engine::Node* box = pills();
  if (!box) return;
  // Resetting the others first leaves just the held pill in front of its neighbours.
  for (engine::Node* child : box->getChildren()) child->setZOrder(0);
  node->setZOrder(1000);
  pill_ = dynamic_cast<QXSprite*>(node);
  QXUtils::playEffect("sfx_electrocardiogram_4");
}

void P010::onPillMoveEnded(engine::Node* node, QXMoveEvent*) {
  // pill_ stays set, so a pill let go near the mouth can still be eaten while it glides back.
  if (QXBase* pill = QXBase::convertToQXBase(node)) pill->restoreSavedPosition(kPillBackSeconds);
}

void P010::state_curing() {
  engine::Node* mouth = disease_ ? disease_->getSubNodeByKey("mouth") : nullptr;
  if (pill_ && mouth && GetDistance(pill_, mouth) < scaled(kMouthDistance)) {
    pill_->removeTouchDelegate();
    pill_->removeFromParent();
    // A plain pointer to a child of the box, so it must be cleared once the box has let go of the
    // pill.
    pill_ = nullptr;
    if (model_ && model_->getSkeleton()) model_->getSkeleton()->playAnimation("aniEat", false, 0);
    QXUtils::playEffect("sfx_electrocardiogram_5");
  }
  engine::Node* box = pills();
  // A missing box counts as empty, so the cure ends instead of waiting for pills that cannot come.
  if (!box || box->getChildren().empty()) changeCureStateToReadyToDone();
}

void P010::state_readyToDone() {
  giveBackTool();
  PCureBase::state_readyToDone();
}
