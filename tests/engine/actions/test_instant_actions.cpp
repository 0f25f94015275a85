/*
 * Tests actions without duration, and what happens when one of them disturbs the actions being
 * stepped. Visibility, placement and simple callbacks are checked after a single frame, since such
 * an action is due on its first frame and then leaves the running list. Later tests let an action
 * remove its node, or a callback stop its own action, stop another or start a new one, and then
 * check which of the remaining parts still ran. Tests that read a node after its removal hold it
 * by a RefPtr taken before the step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/actions/ActionTesting.h"

using namespace engine;
using qztest::StagedNode;

namespace {

struct VisibilityCase {
  const char* name;
  // A factory, so the action is created inside the test that runs it and not when the table is
  // built.
  std::function<ActionInstant*()> make;
  // The two differ in each case of the table, so an action that does nothing fails.
  bool visibleBefore, visibleAfter;
};

class VisibilityTest : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(VisibilityTest, AppliesOnTheFirstFrameAndIsDone) {
  const VisibilityCase& c = GetParam();
  StagedNode s;
  s.node->setVisible(c.visibleBefore);
  s.run(c.make());
  s.harness.step();
  EXPECT_EQ(s.node->isVisible(), c.visibleAfter);
  EXPECT_EQ(s.running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Instant, VisibilityTest,
    ::testing::Values(VisibilityCase{"Show", [] { return Show::create(); }, false, true},
                      VisibilityCase{"Hide", [] { return Hide::create(); }, true, false},
                      VisibilityCase{"ToggleShows", [] { return ToggleVisibility::create(); }, false, true},
                      VisibilityCase{"ToggleHides", [] { return ToggleVisibility::create(); }, true, false},
                      VisibilityCase{"ShowReversed", [] { return Show::create()->reverse(); }, true, false},
                      VisibilityCase{"HideReversed", [] { return Hide::create()->reverse(); }, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Place, PutsTheNodeThere) {
  StagedNode s;
  s.run(Place::create({12.5f, -3}));
  s.harness.step();
  EXPECT_EQ(s.node->getPosition(), Vec2(12.5f, -3));
}

TEST(CallFuncN, IsHandedTheNode) {
  StagedNode s;
  Node* seen = nullptr;
  s.run(CallFuncN::create([&](Node* node) { seen = node; }));
  s.harness.step();
  EXPECT_EQ(seen, s.node);
}

TEST(CallFunc, RefusesAnEmptyFunction) {
  EXPECT_EQ(CallFunc::create(CallFunc::Function()), nullptr);
  EXPECT_EQ(CallFuncN::create(CallFuncN::Function()), nullptr);
}

// --- member-function callbacks

class Listener : public Node {
 public:
  static Listener* create() { return createAutoreleased<Listener>(); }
  void onDone() { ++calls; }
  void onNode(Node* node) { last = node; }
  int calls = 0;
  Node* last = nullptr;
};

TEST(CallFunc, CallsAMemberAndKeepsItsTargetAlive) {
  StagedNode s;
  RefPtr<Listener> listener = Listener::create();
  // Draining first keeps a release still pending from create() out of the counts compared below;
  // the RefPtr holds the listener through it.
  engine::AutoreleasePool::instance().drain();
  uint32_t before = listener->getReferenceCount();
  s.run(Sequence::create(DelayTime::create(0.1f), CallFunc::create(listener.get(), &Listener::onDone),
                         CallFuncN::create(listener.get(), &Listener::onNode)));
  // One reference for each of the two callback actions.
  EXPECT_EQ(listener->getReferenceCount(), before + 2);
  s.harness.step(7);
  EXPECT_EQ(listener->calls, 1);
  EXPECT_EQ(listener->last, s.node);
  EXPECT_EQ(listener->getReferenceCount(), before);  // let go once the action is gone
}

TEST(CallFunc, CallsAMemberOfAPlainObject) {
  struct Counter {
    void bump() { ++n; }
    int n = 0;
  } counter;
  StagedNode s;
  // Counter has no reference count, so it has to outlive the action. Being declared before s, it
  // is destroyed after it.
  s.run(CallFunc::create(&counter, &Counter::bump));
  s.harness.step();
  EXPECT_EQ(counter.n, 1);
  EXPECT_EQ(CallFunc::create(static_cast<Counter*>(nullptr), &Counter::bump), nullptr);
}

TEST(CallFunc, ReverseMakesTheSameCall) {
  StagedNode s;
  int calls = 0;
  // A call has no opposite, so its reverse is the same call and not null. That lets a sequence
  // with callbacks in it be reversed.
  s.run(CallFunc::create([&] { ++calls; })->reverse());
  s.harness.step();
  EXPECT_EQ(calls, 1);
}

// --- removing the node

TEST(RemoveSelf, InASequenceRemovesTheNodeAndEndsItsActions) {
  StagedNode s;
  bool after = false;
  RefPtr<Node> keep = s.node;
  s.run(Sequence::create(MoveBy::create(0.25f, {10, 0}), RemoveSelf::create(),
                         CallFunc::create([&] { after = true; })));
  s.run(MoveBy::create(1, {0, 10}));
  // Frame 16 is at 0.25 s: the move ends and the node is removed. The callback is due on the same
  // frame but must not follow, because the removal also ended the sequence.
  s.harness.step(16);
  EXPECT_EQ(keep->getParent(), nullptr);
  EXPECT_EQ(keep->getPositionX(), 10);
  EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);  // cleaned up
  EXPECT_FALSE(after);
}

TEST(RemoveSelf, WithoutCleanupLeavesTheActionsPausedUntilTheNodeReturns) {
  StagedNode s;
  int after = 0;
  RefPtr<Node> keep = s.node;
  s.run(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { ++after; }), MoveBy::create(0.5f, {10, 0})));
  // With false the node leaves its parent but keeps its actions. The move after the callback gets
  // no time in these ten frames, so x stays 0.
  s.harness.step(10);
  EXPECT_EQ(keep->getParent(), nullptr);
  EXPECT_EQ(after, 1);  // the rest of that frame's step still ran
  EXPECT_EQ(keep->getPositionX(), 0);
  s.harness.scene()->addChild(keep);
  // None of the move was used up while the node was away, so its full 0.5 s runs now, and 31
  // frames are enough for it.
  s.harness.step(31);
  EXPECT_EQ(keep->getPositionX(), 10);
}

TEST(RemoveSelf, DestroyingTheNodeMidSequenceIsSafe) {
  StagedNode s;
  bool after = false;
  // No extra reference is taken here, so the removal on the first frame can destroy the node while
  // its sequence is still being stepped. After the step s.node must not be used.
  s.run(Sequence::create(RemoveSelf::create(), CallFuncN::create([&](Node*) { after = true; })));
  s.run(Spawn::create(DelayTime::create(0.1f), RemoveSelf::create()));
  s.harness.step(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(s.harness.scene()->getChildrenCount(), 0u);
}

// --- stopping from inside a callback

struct StopCase {
  const char* name;
  // whole is the outermost action, the one the node runs, and not the callback that is making the
  // call.
  std::function<void(Node* node, Action* whole)> stop;
};

struct WrapCase {
  const char* name;
  // Wraps a callback and a later placement of the node at (99, 99) that must not happen.
  std::function<Action*(CallFunc* call, FiniteTimeAction* place)> wrap;
};

// Crosses the four ways of stopping with the six ways of wrapping, which gives 24 tests.
class StopInsideCallbackTest : public ::testing::TestWithParam<std::tuple<StopCase, WrapCase>> {};

TEST_P(StopInsideCallbackTest, NothingAfterTheCallbackRuns) {
  const auto& [stop, wrap] = GetParam();
  StagedNode s;
  Action* whole = nullptr;
  int calls = 0;
  // Captures whole by reference because the callback has to exist before the action that contains
  // it. The pointer is filled in below, before the first step.
  auto* call = CallFunc::create([&] {
    ++calls;
    stop.stop(s.node, whole);
  });
  whole = wrap.wrap(call, Place::create({99, 99}));
  // The StopByTag case looks for this number, so the two must stay the same.
  whole->setTag(7);
  RefPtr<Node> keep = s.node;
  s.run(whole);
  // 40 frames are 0.65 s. The longest wait before a callback is 0.2 s, so an endless action that
  // was not stopped would come round three times and show in calls.
  s.harness.step(40);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(keep->getPosition(), Vec2(0, 0));
  EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, StopInsideCallbackTest,
    ::testing::Combine(
        ::testing::Values(StopCase{"StopAll", [](Node* n, Action*) { n->stopAllActions(); }},
                          StopCase{"StopAction", [](Node* n, Action* a) { n->stopAction(a); }},
                          StopCase{"StopByTag", [](Node* n, Action*) { n->stopActionByTag(7); }},
                          StopCase{"RemoveFromParent", [](Node* n, Action*) { n->removeFromParent(); }}),
        ::testing::Values(
            WrapCase{"Sequence", [](CallFunc* c, FiniteTimeAction* p) { return Sequence::create(c, p); }},
            WrapCase{"NestedSequence",
                     [](CallFunc* c, FiniteTimeAction* p) {
                       // The callback is the last part of the inner sequence, so the stop also has
                       // to keep the outer one from going on to its next part.
                       return Sequence::create(Sequence::create(DelayTime::create(0.1f), c), p);
                     }},
            WrapCase{"Spawn", [](CallFunc* c, FiniteTimeAction* p) { return Spawn::create(c, p); }},
            WrapCase{"Repeat",
                     [](CallFunc* c, FiniteTimeAction* p) { return Repeat::create(Sequence::create(c, p), 3); }},
            WrapCase{"RepeatForever",
                     [](CallFunc* c, FiniteTimeAction* p) {
                       // The delay is needed because RepeatForever refuses an action without
                       // duration.
                       return RepeatForever::create(Sequence::create(DelayTime::create(0.2f), c, p));
                     }},
            WrapCase{"Eased", [](CallFunc* c, FiniteTimeAction* p) {
                       return EaseSineOut::create(Sequence::create(DelayTime::create(0.1f), c, p));
                     }})),
    [](const auto& info) {
      // Joins the two names, as in StopAllInSpawn, so that each pair has a test name of its own.
      return std::string(std::get<0>(info.param).name) + "In" + std::get<1>(info.param).name;
    });

TEST(StopInsideCallback, AnotherActionStoppedThisFrameDoesNotMove) {
  StagedNode s;
  MoveBy* move = MoveBy::create(1, {100, 0});
  s.run(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { s.node->stopAction(move); })));
  s.run(move);
  s.harness.step(7);
  // Five frames of movement give about 8.3, six give 10 and seven would give 11.7, so the limit of
  // 11 below catches a stop that comes one frame late.
  float x = s.node->getPositionX();
  EXPECT_EQ(s.running(), 0u);
  s.harness.step(10);
  EXPECT_EQ(s.node->getPositionX(), x);
  EXPECT_LT(x, 11);  // stopped within the frame the call ran in, not one later
}

TEST(StartInsideCallback, AnActionStartedByACallbackRuns) {
  StagedNode s;
  s.run(CallFunc::create([&] { s.node->runAction(MoveBy::create(0.25f, {10, 0})); }));
  // The move is added while the node's actions are being stepped and must count that frame as its
  // own first; begun a frame later, it would not reach 10 until frame 17.
  s.harness.step(16);
  EXPECT_EQ(s.node->getPositionX(), 10);
}

}  // namespace
