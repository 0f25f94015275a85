#pragma once
// Shared by the QX node tests: a callback target that records what it hears, and a fixture with
// a running scene, a pinned wall clock and touchable nodes without pictures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSprite.h"
#include "tests/testkit/Harness.h"

namespace qxtest {

// Every callback of a node, as words in the order they came.
struct Recorder : engine::Ref {
  std::vector<std::string> events;
  bool allowMove = true;
  bool allowBeforeMoving = true;
  int moves = 0;
  QXMoveEvent last;          // a copy of the latest move or end record
  engine::Vec2 willMoveTo;   // where the latest will-move-to was asked to move the node

  void onTouchAble(engine::Node*, engine::Touch*) { events.push_back("touch"); }
  void onClick(engine::Node*, engine::Touch*) { events.push_back("click"); }
  void onDblClick(engine::Node*, engine::Touch*) { events.push_back("dblclick"); }
  bool onBeforeMoving(engine::Node*, engine::Touch*) { return allowBeforeMoving; }
  bool onWillMoveTo(engine::Node*, QXMoveEvent* event) {
    willMoveTo = event->movePosition;
    return allowMove;
  }
  void onMoving(engine::Node*, QXMoveEvent* event) {
    ++moves;
    last = *event;
  }
  void onMoveEnded(engine::Node*, QXMoveEvent* event) {
    events.push_back("moveEnded");
    last = *event;
  }
  void onSelected(engine::Node*) { events.push_back("selected"); }
  void onTouchEnded(engine::Node*, QXMoveEvent* event) {
    events.push_back("ended");
    last = *event;
  }
  void onTouchCancelled(engine::Node*, QXMoveEvent*) { events.push_back("cancelled"); }

  // Listens to every event of the node.
  void listen(QXBase* node) {
    node->setOnTouchAble(this, &Recorder::onTouchAble);
    node->setOnBeforeMoving(this, &Recorder::onBeforeMoving);
    node->setOnWillMoveTo(this, &Recorder::onWillMoveTo);
    node->setOnSelected(this, &Recorder::onSelected);
    node->setOnTouchEnded(this, &Recorder::onTouchEnded);
    node->setOnTouchCancelled(this, &Recorder::onTouchCancelled);
  }
};

class QXNodeTest : public testing::Test {
 protected:
  static constexpr int64_t kStartMillis = 1'000'000;

  void SetUp() override {
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(kStartMillis);
  }
  void TearDown() override { engine::Clock::setOverride(std::nullopt); }

  engine::Scene* scene() const { return harness.scene(); }

  // A picture-less sprite of `size` centred at `centre`, not yet in the scene.
  static QXSprite* makeNode(engine::Vec2 centre = {200, 200}, engine::Size size = {100, 100}) {
    QXSprite* node = QXSprite::create();
    node->setContentSize(size);
    node->setPosition(centre);
    return node;
  }
  // Puts the node on stage, where it registers by its switches as they are now.
  template <typename T>
  T* enter(T* node, engine::Node* parent = nullptr) {
    (parent ? parent : scene())->addChild(node);
    return node;
  }

  Recorder recorder;  // outlives the nodes, which the harness ends with the scene
  qztest::Harness harness;
};

}  // namespace qxtest
