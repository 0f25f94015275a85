/*
 * Shared behaviour of the clinic's treatments: it ties one tool to the clinic and the pet model,
 * sends the tool home, and reports the treatment as done. The tool is bound by initTool, which
 * then runs initDisease; the touch handlers here are neutral defaults. A tool sent home by
 * restoreToolStatus is disabled until onToolRestored ends the trip and gives up the clinic's
 * active treatment. The completed flag links the two halves, since it decides whether a returning
 * tool can be used again.
 */
#include "game/clinic/PBase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/skeleton/Bone.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/pet/PetModel.h"

namespace {
const engine::Vec2 kMagnifierOffset{-5, 68};
}

PBase::~PBase() = default;

bool PBase::init() {
  moveStatus_ = MoveStatusIdle;
  completed_ = false;
  return true;
}

void PBase::initTool(QXSprite* tool, Cure* cure, PetModel* model) {
  tool_ = tool;
  cure_ = cure;
  model_ = model;
  initDisease(model);
}

void PBase::onToolRestored() {
  moveStatus_ = MoveStatusIdle;
  if (tool_) {
    tool_->restoreSavedZOrder();
    // A completed tool stays disabled for the rest of the visit.
    if (!completed_) tool_->setEnabled(true, true);
  }
  // Cleared only if this treatment is still the active one, so a tool arriving late can't drop
  // another treatment's turn.
  if (cure_ && cure_->getActiveDisease() == this) cure_->setActiveDisease(nullptr);
}

void PBase::onToolTouchAble(QXSprite*, engine::Touch*) {}
void PBase::onToolTouchEnded(QXSprite*, QXMoveEvent*) {}
bool PBase::onToolWillMoveTo(QXSprite*, QXMoveEvent*) { return true; }
void PBase::onToolMoveOut(QXSprite*, QXMoveEvent*) {}
void PBase::onScreenTouchAble(engine::Node*, engine::Touch*) {}
void PBase::onScreenTouchEnded(engine::Node*, QXMoveEvent*) {}
bool PBase::onScreenWillMoveTo(engine::Node*, QXMoveEvent*) { return false; }

void PBase::restoreToolStatus() {
  if (!tool_) return;
  // This also drops a pending return callback, so calling twice still ends in one onToolRestored.
  tool_->stopAllActions();
  tool_->setEnabled(false, true);
  tool_->runAction(engine::Spawn::create(engine::MoveTo::create(kRestoreSeconds, tool_->getSavedPosition()),
                                         engine::RotateTo::create(kRestoreSeconds, tool_->getSavedRotate()),
                                         engine::ScaleTo::create(kRestoreSeconds, tool_->getSavedScaleX(),
                                                                 tool_->getSavedScaleY())));
  // Runs beside the flight with the same duration. Stopping the tool's actions midway loses this
  // callback and leaves the tool disabled.
  tool_->runAction(engine::Sequence::create(engine::DelayTime::create(kRestoreSeconds),
                                            engine::CallFunc::create(this, &PBase::onToolRestored)));
}

void PBase::setCompleted(bool) {
  if (tool_) {
    tool_->moveAble = false;
    tool_->setEnabled(false, true);
  }
  if (completed_) return;  // one check mark per treatment
  // Set before the clinic is told, so a nested call stops at the check above.
  completed_ = true;
  if (!name_.empty()) ActivityLog::finished(name_);
  if (cure_) cure_->playDiseaseCompleteAni(getToolNo());
}

void PBase::setVisitModelPosition(QXMoveEvent* event) {
  if (!event || !tool_ || !cure_ || !tool_->getParent()) return;
  // The event's position is in the tool parent's space, so it passes through world space into the
  // clinic layer's. The offset then lifts the window above the tool and slightly left.
  engine::Vec2 world = tool_->getParent()->convertToWorldSpace(event->movePosition);
  cure_->setVisitModelPosition(cure_->convertToNodeSpace(world) + scaled(kMagnifierOffset));
}

std::string PBase::initWithSelectModelDisease(const std::string& prefix) const {
  // Prefix "a" with model "b" gives "a_b.json"; without a model it is "a_.json".
  return prefix + "_" + (model_ ? model_->getModelName() : std::string()) + ".json";
}

void PBase::updateSpriteWithBone(const std::string& boneName, engine::Node* node) {
  QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
  const engine::Bone* bone = skeleton && node ? skeleton->findBone(boneName) : nullptr;
  if (!bone) return;
  node->setPosition(skeleton->getBoneWorldPosition(bone));
  node->setScaleX(bone->getWorldScaleX());
  node->setScaleY(bone->getWorldScaleY());
  node->setRotation(bone->getWorldRotationX());
}
