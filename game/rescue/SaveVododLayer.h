#pragma once
#include <string>

#include "game/framework/QXLayer.h"

class QXLayerJson;
class QXSkeletonAnimation;

// A layer of the size of a layout placeholder, standing where the placeholder stands, that
// carries one skeleton at scale 1. The rescue of Vodod moves and stacks these layers rather than
// the skeletons themselves.
class SaveSkeletonLayer : public QXLayer {
 public:
  ~SaveSkeletonLayer() override;
  QXSkeletonAnimation* getSkeleton() const { return skeleton_; }

 protected:
  // Sized and placed like the layout node `key` (its scaled size, its position and z-order),
  // with the skeleton "<skeletonPath>.json" / ".atlas" at the layer's centre. Without its
  // placeholder or its files the layer stays empty and the rescue carries on.
  bool initOnPlaceholder(QXLayerJson* layout, const std::string& key, const std::string& skeletonPath);

 private:
  engine::RefPtr<QXSkeletonAnimation> skeleton_;
};

// Vodod, centred in the layer.
class SaveVododLayer : public SaveSkeletonLayer {
 public:
  static SaveVododLayer* create(QXLayerJson* layout);
  bool init(QXLayerJson* layout);
};

// The ladder, hanging from a point 44 below the layer's top.
class SaveLadderLayer : public SaveSkeletonLayer {
 public:
  static SaveLadderLayer* create(QXLayerJson* layout);
  bool init(QXLayerJson* layout);
};
