/*
 * Poses a skeleton by running all its timelines at one time, and tells which properties they pose.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                     std::vector<Event> events, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)),
      duration_(duration) {
  for (const auto& timeline : timelines_) propertyIds_.push_back(timeline->getPropertyId());
  // keys() does a binary search on this; duplicates do not change its answer.
  std::sort(propertyIds_.begin(), propertyIds_.end());
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBase base) const {
  // With a duration of 2, time 5 wraps to 1.
  if (loop && duration_ > 0) time = std::fmod(time, duration_);
  for (const auto& timeline : timelines_) timeline->apply(skeleton, time, alpha, base);
}

bool Animation::keys(uint32_t propertyId) const {
  return std::binary_search(propertyIds_.begin(), propertyIds_.end(), propertyId);
}

}  // namespace engine
