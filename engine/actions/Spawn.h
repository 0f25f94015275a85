#pragma once
#include <concepts>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs actions side by side. The spawn lasts as long as its longest part; a shorter part ends
// early and holds its end value, an instant part runs once at the start.
class Spawn final : public ActionInterval {
 public:
  // Null when the list is empty or holds a null action.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Actions>
    requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, FiniteTimeAction*> && ...))
  static Spawn* create(Actions... actions) {
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Spawn* clone() const override;
  // Each part reversed and delayed so that all of them end together; null when a part has no reverse.
  Spawn* reverse() const override;

 private:
  struct Part {
    RefPtr<FiniteTimeAction> action;
    bool fired = false;  // for an instant part
  };
  std::vector<Part> parts_;
};

}  // namespace engine
