#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

struct EventData;

// A keyed event; the values are the event's defaults unless the key overrides them.
struct Event {
  const EventData* data;
  float time;
  int intValue;
  float floatValue;
  std::string stringValue;
};

class Animation {
 public:
  // `events` must be sorted by time.
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
            std::vector<Event> events, float duration);

  const std::string& getName() const { return name_; }
  float getDuration() const { return duration_; }
  const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }
  const std::vector<Event>& getEvents() const { return events_; }

  // Poses the skeleton at `time` (wrapped when looping, else held at the last keys).
  void apply(Skeleton& skeleton, float time, bool loop, float alpha = 1,
             MixBase base = MixBase::Setup) const;
  // Whether some timeline poses that property (see Timeline::getPropertyId).
  bool keys(uint32_t propertyId) const;
  // Calls visit(event) for events in (from, to], or [from, to] when `includeFrom`.
  template <typename Visit>
  void forEachEvent(float from, float to, bool includeFrom, Visit&& visit) const {
    for (const Event& event : events_) {
      if (event.time > to) break;
      if (event.time > from || (includeFrom && event.time == from)) visit(event);
    }
  }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::vector<Event> events_;
  float duration_;
  std::vector<uint32_t> propertyIds_;  // sorted
};

}  // namespace engine
