#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

// Parsed skeleton data and the atlas it was read with, shared by every node made from it.
// Destroying it lets both go.
class QXSkeletonData : public engine::Ref {
 public:
  // Not autoreleased (it may be made off the main thread, away from the autorelease pool): the
  // holder returned has the only reference. Holders passed in by value are moved in, so a worker
  // thread that hands over its own keeps no reference to race the main thread's. Null when
  // `data` is null.
  static engine::RefPtr<QXSkeletonData> create(engine::RefPtr<engine::SkeletonData> data,
                                               engine::RefPtr<engine::Atlas> atlas);

  engine::SkeletonData* getSkeletonData() const { return data_; }
  engine::Atlas* getAtlas() const { return atlas_; }

 private:
  QXSkeletonData(engine::RefPtr<engine::SkeletonData> data, engine::RefPtr<engine::Atlas> atlas)
      : data_(std::move(data)), atlas_(std::move(atlas)) {}

  engine::RefPtr<engine::SkeletonData> data_;
  engine::RefPtr<engine::Atlas> atlas_;
};
