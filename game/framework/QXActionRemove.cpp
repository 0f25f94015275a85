/*
 * Does the removal in update() and ignores the time argument, as the step has no duration.
 */
#include "game/framework/QXActionRemove.h"

#include "engine/core/Node.h"

QXActionRemove* QXActionRemove::create() { return engine::createAutoreleased<QXActionRemove>(); }

void QXActionRemove::update(float) {
  if (target_ && target_->getParent()) target_->removeFromParentAndCleanup(true);
}
