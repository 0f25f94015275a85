/*
 * Pairs skeleton data with its atlas in one counted object, dropping the creation reference so
 * that the returned holder alone owns it.
 */
#include "game/framework/QXSkeletonData.h"

engine::RefPtr<QXSkeletonData> QXSkeletonData::create(engine::RefPtr<engine::SkeletonData> data,
                                                      engine::RefPtr<engine::Atlas> atlas) {
  if (!data) return nullptr;
  engine::RefPtr<QXSkeletonData> holder(new QXSkeletonData(std::move(data), std::move(atlas)));
  holder->release();  // the holder keeps the one reference
  return holder;
}
