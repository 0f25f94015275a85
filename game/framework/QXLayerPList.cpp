/*
 * Creates a layer and fills its attributes, sprites and rectangles from one property-list
 * dictionary.
 */
#include "game/framework/QXLayerPList.h"

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"

QXLayerPList* QXLayerPList::create(const std::string& file, bool lazy) {
  auto* layer = new QXLayerPList();
  if (!layer->init() || !layer->initFromPListFile(file, lazy)) {
    delete layer;
    return nullptr;
  }
  // Autoreleased only after success, since the failure path deletes the layer directly.
  layer->autorelease();
  return layer;
}

bool QXLayerPList::initFromPListFile(const std::string& file, bool lazy) {
  clearAll();
  engine::PListValue root = engine::PropertyList::readFile(file);
  if (!root.isDict()) {
    // A null root fails without a message here; only a root of another type is logged.
    if (!root.isNull()) QZ_LOGE("QXUtils", "%s: %s", "QXLayerPList::initFromPListFile",
                                (file + " is not a dictionary").c_str());
    clearAll();
    return false;
  }
  setAttributesFromDict(this, root);
  loadSpritesFromDict(root, lazy);
  loadRectsFromDict(root);
  return true;
}
