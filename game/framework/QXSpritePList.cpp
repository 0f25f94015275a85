/*
 * Builds a sprite from a property-list file: the root dictionary first supplies the sprite's own
 * picture, which decides success, and only then the sub-sprites and rectangles, whose loading
 * cannot make it fail.
 */
#include "game/framework/QXSpritePList.h"

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"

QXSpritePList* QXSpritePList::create(const std::string& file, bool lazy) {
  auto* sprite = new QXSpritePList();
  if (!sprite->init() || !sprite->initFromPListFile(file, lazy)) {
    // The sprite is not in the autorelease pool yet, so it is deleted directly; autorelease comes
    // only after success.
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

bool QXSpritePList::initFromPListFile(const std::string& file, bool lazy) {
  clearSubNodeKeys();
  engine::PListValue root = engine::PropertyList::readFile(file);
  if (!root.isDict() || !loadSpriteFromDict(this, root, lazy)) {
    // A missing, broken or unloadable file has been logged by whoever read it.
    if (!root.isNull() && !root.isDict()) QZ_LOGE("QXUtils", "%s: %s", "QXSpritePList::initFromPListFile",
                                                   (file + " is not a dictionary").c_str());
    clearAll();
    return false;
  }
  loadSpritesFromDict(root, lazy);
  loadRectsFromDict(root);
  return true;
}

void QXSpritePList::loadVisibleSpriteTexture(bool async) {
  loadSpriteTexture(async);
  QXNodePList::loadVisibleSpriteTexture(async);
}
