#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/TouchDispatcher.h"

namespace qztest {

// A standard touch delegate that writes down every touch it sees, in order.
class TouchRecorder : public engine::StandardTouchDelegate {
 public:
  struct Event {
    std::string phase;  // "began", "moved", "ended", "cancelled"
    int id;
    engine::Vec2 location;
  };

  void onTouchesBegan(const engine::TouchList& touches) override { record("began", touches); }
  void onTouchesMoved(const engine::TouchList& touches) override { record("moved", touches); }
  void onTouchesEnded(const engine::TouchList& touches) override { record("ended", touches); }
  void onTouchesCancelled(const engine::TouchList& touches) override { record("cancelled", touches); }

  // "began 0, began 1, moved 0": phases and ids, for compact expectations.
  std::string summary() const {
    std::string text;
    for (const Event& e : events) text += (text.empty() ? "" : ", ") + e.phase + " " + std::to_string(e.id);
    return text;
  }
  const Event* last(int id) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->id == id) return &*it;
    }
    return nullptr;
  }

  std::vector<Event> events;

 private:
  void record(const char* phase, const engine::TouchList& touches) {
    for (engine::Touch* t : touches) events.push_back({phase, t->getID(), t->getLocation()});
  }
};

}  // namespace qztest
