#pragma once
#include <string>

#include "game/framework/QXNodePList.h"
#include "game/framework/QXSprite.h"

// A sprite whose picture, sub-sprites and named rectangles come from a property-list file.
class QXSpritePList : public QXSprite, public QXNodePList {
 public:
  // Autoreleased; null when the file is not a dictionary or the sprite's own picture cannot be
  // loaded. With `lazy` every picture waits for loadVisibleSpriteTexture.
  static QXSpritePList* create(const std::string& file, bool lazy);

  virtual bool initFromPListFile(const std::string& file, bool lazy);

  engine::Node* getNodeInstance() override { return this; }
  // Its own picture first, then the visible sub-sprites'.
  void loadVisibleSpriteTexture(bool async) override;
};
