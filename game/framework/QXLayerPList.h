#pragma once
#include <string>

#include "game/framework/QXLayer.h"
#include "game/framework/QXNodePList.h"

// A layer whose attributes, sub-sprites and named rectangles come from a property-list file.
class QXLayerPList : public QXLayer, public QXNodePList {
 public:
  // Autoreleased; null when the file is not a dictionary. With `lazy` every picture waits for
  // loadVisibleSpriteTexture.
  static QXLayerPList* create(const std::string& file, bool lazy);

  virtual bool initFromPListFile(const std::string& file, bool lazy);

  engine::Node* getNodeInstance() override { return this; }
};
