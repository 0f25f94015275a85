/*
 * Steps a treatment through its states: step() runs each frame and calls the handler of the
 * current state. A handler with a wait first starts its tool moves, then changeStateAfter parks
 * the machine in Transit and queues the next state as an action on the clinic layer, so the
 * handler runs once and not again every frame. After Ready the machine rests in Inactive until
 * something sets another state. Subclasses fill in the tool moves, whose returned seconds set the
 * length of each wait.
 */
#include "game/clinic/PCureBase.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/skeleton/Bone.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kStepKey = "PCureBase::step";
constexpr int kDiseaseLayerZ = 250;
constexpr float kZoomSeconds = 0.3f;

engine::Vec2 windowCentre() {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  return {window.width / 2, window.height / 2};
}
}  // namespace

// The scheduled lambda holds a bare this, so stepping has to stop before the object goes.
PCureBase::~PCureBase() { unScheduleStep(); }

// The base call builds the disease and leaves the state at Ready, so the first step after it finds
// something to do.
void PCureBase::initTool(QXSprite* tool, Cure* cure, PetModel* model) {
  PBase::initTool(tool, cure, model);
  scheduleStep();
}

void PCureBase::initDisease(PetModel*) {
  addDiseaseLayerToModel();
  changeCureStateToReady();
}

void PCureBase::willGoToNextScene() { unScheduleStep(); }

// The layout's own "model" node is taken out first, because the layer is about to hang on the real
// one. Without a layer or a model nothing is attached.
void PCureBase::addDiseaseLayerToModel() {
  QXLayerJson* layer = getDiseaseLayer();
  if (!layer || !model_) return;
  if (engine::Node* placeholder = layer->getSubNodeByKey("model")) placeholder->removeFromParent();
  model_->addChild(layer, kDiseaseLayerZ);
}

void PCureBase::scheduleStep() {
  if (stepping_) return;
  stepping_ = true;
  engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { step(dt); }, this, kStepKey, 0,
                                                            engine::kRepeatForever, 0, false);
}

// Does nothing when stepping is already off, so the endings, the scene change and the destructor
// may each call it.
void PCureBase::unScheduleStep() {
  if (!stepping_) return;
  stepping_ = false;
  engine::Director::getInstance()->getScheduler()->unschedule(this, kStepKey);
}

void PCureBase::step(float) {
  switch (state_) {
    case Ready: state_ready(); break;
    case ReadyToCheck: state_readyToCheck(); break;
    case Check: state_check(); break;
    case Quit: state_quitCheck(); break;
    case ReadyToCure: state_readyToCure(); break;
    case Curing: state_curing(); break;
    case ReadyToDone: state_readyToDone(); break;
    default: break;
  }
}

void PCureBase::runOnCure(engine::FiniteTimeAction* action) {
  if (cure_ && action) cure_->runAction(action);
}

// The state becomes next even if it was changed during the wait. The RefPtr in the callback keeps
// the treatment alive until the action is gone. Without a clinic layer no action runs and the
// state stays Transit.
void PCureBase::changeStateAfter(float seconds, CureState next) {
  changeCureStateToTransit();
  engine::RefPtr<PCureBase> keep(this);
  runOnCure(engine::Sequence::create(engine::DelayTime::create(seconds),
                                     engine::CallFunc::create([keep, next] { keep->state_ = next; })));
}

// Runs in a single step, as it leaves Ready itself. The puppy counts as healthy until an
// examination clears the flag.
void PCureBase::state_ready() {
  initCheckTool();
  initCureTool();
  healthy_ = true;
  changeCureStateToInactive();
}

void PCureBase::state_readyToCheck() { changeStateAfter(checkToolMoveIn(), Check); }
void PCureBase::state_quitCheck() { changeStateAfter(checkToolMoveOut(), Inactive); }
void PCureBase::state_readyToCure() { changeStateAfter(cure_readyToStart(), Curing); }

// Both endings switch stepping off, yet CureDone is still reached, since the change runs as an
// action of the clinic layer and not in step().
void PCureBase::state_readyToDone() {
  float seconds = healthy_ ? cure_readyToDoneButHealth() : cure_readyToDone();
  changeStateAfter(seconds, CureDone);
}

// The focus point is read before the zoom moves the layout, and screenZoomOut needs the same point
// again. Timeline: at 0.5 s the other tools leave and the 0.3 s zoom starts, at 1.0 s the cure
// tool comes in, and at 1.5 s curing begins, which gives that tool 0.5 s to arrive.
float PCureBase::cure_readyToStart() {
  if (focusNode_) focusPoint_ = worldPosition(focusNode_);
  engine::RefPtr<PCureBase> keep(this);
  runOnCure(engine::Sequence::create(
      engine::DelayTime::create(0.5f), engine::CallFunc::create([keep] {
        keep->checkToolMoveOut();
        if (keep->cure_) keep->cure_->moveToolsOutofScene();
      }),
      engine::CallFunc::create([keep] { keep->screenZoomIn(); }), engine::DelayTime::create(0.5f),
      engine::CallFunc::create([keep] { keep->CureToolMoveIn(); })));
  return 1.5f;
}

float PCureBase::cure_readyToDone() {
  unScheduleStep();
  engine::RefPtr<PCureBase> keep(this);
  runOnCure(engine::Sequence::create(engine::CallFunc::create([keep] { keep->CureToolMoveOut(); }),
                                     engine::CallFunc::create([keep] { keep->screenZoomOut(); }),
                                     engine::CallFunc::create([keep] {
                                       if (keep->cure_) keep->cure_->moveToolsIntoScene();
                                     })));
  setCompleted(true);
  // The clinic's active treatment is cleared just when it is still this one, so another that took
  // its place is left alone.
  if (cure_ && cure_->getActiveDisease() == this) cure_->setActiveDisease(nullptr);
  return 0;
}

// No zoom and no cure tool came before this ending, so the check tool's way out is the whole wait.
float PCureBase::cure_readyToDoneButHealth() {
  unScheduleStep();
  setCompleted(true);
  if (cure_ && cure_->getActiveDisease() == this) cure_->setActiveDisease(nullptr);
  QXUtils::playEffect("P010_1");
  return checkToolMoveOut();
}

void PCureBase::screenZoomIn() {
  QXLayerJsonEx* layout = cure_ ? cure_->getSceneJson() : nullptr;
  if (!layout) return;
  savedLayoutScale_ = layout->getScale();
  float z = getZoomScale();
  // The offset is multiplied by z because scaling spreads it too. For a layout scaled about the
  // window centre, a spot 100 to the right at zoom 1.5 would end up 150 to the right, and the move
  // of -150 brings it to the middle.
  layout->runAction(engine::Spawn::create(engine::MoveBy::create(kZoomSeconds, (windowCentre() - focusPoint_) * z),
                                          engine::ScaleBy::create(kZoomSeconds, z)));
}

// Undoes screenZoomIn by the opposite move and the saved scale, so focusPoint_ and getZoomScale()
// must not change between the two.
void PCureBase::screenZoomOut() {
  QXLayerJsonEx* layout = cure_ ? cure_->getSceneJson() : nullptr;
  if (!layout) return;
  float z = getZoomScale();
  layout->runAction(engine::Spawn::create(engine::MoveBy::create(kZoomSeconds, (focusPoint_ - windowCentre()) * z),
                                          engine::ScaleTo::create(kZoomSeconds, savedLayoutScale_)));
}

engine::Vec2 PCureBase::worldPosition(engine::Node* node) {
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

float PCureBase::GetDistance(engine::Node* a, engine::Node* b) {
  // A missing node is infinitely far away, so a test for "near enough" fails without a null check
  // of its own.
  if (!a || !b) return INFINITY;
  return (worldPosition(a) - worldPosition(b)).length();
}

void PCureBase::SetNode1PositionDependOnNode2(engine::Node* a, engine::Node* b, engine::Vec2 offset) {
  if (!a || !b || !a->getParent()) return;
  // Taken in the world and mapped back: a's parent may be scaled.
  a->setPosition(a->getParent()->convertToNodeSpace(worldPosition(b) + offset));
}

engine::Vec2 PCureBase::bonePostion(const std::string& boneName) {
  QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
  const engine::Bone* bone = skeleton ? skeleton->findBone(boneName) : nullptr;
  // A missing skeleton or bone gives (0, 0), which the caller can't tell from a bone at the
  // origin.
  if (!bone) return {};
  return skeleton->getBoneWorldPosition(bone);
}

NextTouch PCureBase::trayTouch() const { return {tool_, focusNode_}; }

// Transit and CureDone count as underway too, so the waits between the phases still hold the
// scene.
bool PCureBase::isUnderway() const { return state_ != Invalid && state_ != Ready && state_ != Inactive; }
