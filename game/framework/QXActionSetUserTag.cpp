/*
 * Reaches the tag through a conversion to QXBase, whose null result makes the action do nothing.
 */
#include "game/framework/QXActionSetUserTag.h"

#include "game/framework/QXBase.h"

QXActionSetUserTag* QXActionSetUserTag::create(float value) {
  return engine::createAutoreleased<QXActionSetUserTag>(value);
}

void QXActionSetUserTag::update(float) {
  if (QXBase* node = QXBase::convertToQXBase(target_)) node->setUserTag(value_);
}
