#pragma once
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "tests/testkit/Harness.h"

namespace qztest {

// Records every progress value it is handed, to see the clock an easing or composite passes on.
class ProgressProbe final : public engine::ActionInterval {
 public:
  static ProgressProbe* create(float duration) {
    auto* probe = new ProgressProbe();
    probe->initWithDuration(duration);
    probe->autorelease();
    return probe;
  }
  void update(float t) override { seen.push_back(t); }
  ProgressProbe* clone() const override { return create(duration_); }
  ProgressProbe* reverse() const override { return create(duration_); }

  std::vector<float> seen;
};

// A node on the running scene of a fresh harness.
struct StagedNode {
  Harness harness;
  engine::Node* node = engine::Node::create();  // created after the harness resets the director
  explicit StagedNode(float frameSeconds = 1.0f / 60) : harness(frameSeconds) { harness.scene()->addChild(node); }
  void run(engine::Action* action) { node->runAction(action); }
  size_t running() const { return node->getNumberOfRunningActions(); }
};

}  // namespace qztest
