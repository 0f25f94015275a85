/*
 * Builds a strip slot, checking the content before anything is stored, because nodeInstance() is
 * called on it to get the node that the slot then holds.
 */
#include "game/framework/QXScrollItem.h"

#include "engine/core/Log.h"
#include "game/framework/QXBase.h"

QXScrollItem* QXScrollItem::create(QXBase* content, float width, float height) {
  return engine::createAutoreleased<QXScrollItem>(content, width, height);
}

bool QXScrollItem::init(QXBase* content, float width, float height) {
  if (!content) {
    QZ_LOGE("QXUtils", "%s: %s", "QXScrollItem::init", "a scroll item needs content");
    return false;
  }
  content_ = content;
  node_ = content->nodeInstance();
  width_ = width;
  height_ = height;
  return true;
}
