/*
 * Checks how a node's actions are started, found, paused, stopped and stepped, mostly by running
 * short moves and reading the position after a counted number of frames. A frame lasts 1/60 s, and
 * an action's first frame only starts it at progress zero, so a move of 0.25 s, or 15 frames,
 * needs 16 steps to end. Tests that use an action or a node after its holder has let it go keep it
 * in a RefPtr.
 */
#include <gtest/gtest.h>

#include "tests/engine/actions/ActionTesting.h"

using namespace engine;
using qztest::StagedNode;

namespace {

TEST(ActionTags, FindAndStopOnlyTheTaggedAction) {
  StagedNode s;
  Action* moving = MoveBy::create(1, {100, 0});
  moving->setTag(3);
  Action* fading = FadeOut::create(1);
  fading->setTag(4);
  s.run(moving);
  s.run(fading);
  s.run(RepeatForever::create(RotateBy::create(1, 90)));
  EXPECT_EQ(s.running(), 3u);
  EXPECT_EQ(s.node->getActionByTag(3), moving);
  EXPECT_EQ(s.node->getActionByTag(5), nullptr);
  // The first frame starts the actions and the second moves them, so the node is already under way
  // when the move is stopped.
  s.harness.step(2);
  s.node->stopActionByTag(3);
  EXPECT_EQ(s.running(), 2u);
  EXPECT_EQ(s.node->getActionByTag(3), nullptr);
  float x = s.node->getPositionX();
  s.harness.step(10);
  EXPECT_EQ(s.node->getPositionX(), x);
  // The fade has another tag and must have gone on through the frames in which the position stood
  // still.
  EXPECT_LT(s.node->getOpacity(), 255);
}

TEST(ActionManager, StopAllEndsEveryActionOfTheNodeOnly) {
  qztest::Harness h;
  Node* a = Node::create();
  Node* b = Node::create();
  h.scene()->addChild(a);
  h.scene()->addChild(b);
  a->runAction(MoveBy::create(1, {10, 0}));
  a->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  b->runAction(MoveBy::create(1, {10, 0}));
  h.step(2);
  a->stopAllActions();
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
  // With the two frames before, b has had 62, and its move of one second needs 61.
  h.step(60);
  EXPECT_EQ(b->getPositionX(), 10);
}

TEST(ActionManager, StoppingAnActionStopsItAtOnce) {
  StagedNode s;
  // Held here because stopping makes the manager give up its reference, and the action is still
  // asked for its target afterwards.
  RefPtr<Action> action = Sequence::create(MoveBy::create(1, {1, 0}), MoveBy::create(1, {0, 1}));
  s.run(action);
  s.harness.step(2);
  s.node->stopAction(action);
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(s.running(), 0u);
}

TEST(ActionManager, RefusesAnActionThatIsAlreadyRunning) {
  StagedNode s;
  MoveBy* move = MoveBy::create(1, {60, 0});
  s.run(move);
  s.run(move);
  EXPECT_EQ(s.running(), 1u);
  // The 31 frames give 30 of progress, half of the 60-frame move. Stepped twice a frame, the move
  // would already have ended at 60.
  s.harness.step(31);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 30);  // stepped once a frame, not twice
}

TEST(ActionManager, RunsAFinishedActionAgain) {
  StagedNode s;
  // The reference keeps the move alive after the manager drops it at its end. MoveBy is relative,
  // so the second run goes from 10 to 20.
  RefPtr<MoveBy> move = MoveBy::create(0.25f, {10, 0});
  s.run(move);
  s.harness.step(16);
  s.run(move);
  s.harness.step(16);
  EXPECT_EQ(s.node->getPositionX(), 20);
}

TEST(ActionManager, ActionsWaitOffStageAndRunOnceTheNodeEnters) {
  qztest::Harness h;
  RefPtr<Node> node = Node::create();
  node->runAction(MoveBy::create(0.5f, {30, 0}));
  h.step(40);
  EXPECT_EQ(node->getPositionX(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  h.scene()->addChild(node);
  // 16 frames give 15 of progress out of 30, half of the way.
  h.step(16);
  EXPECT_FLOAT_EQ(node->getPositionX(), 15);
  // Taken off stage without cleanup: paused where it was, resumed when it comes back.
  node->removeFromParentAndCleanup(false);
  h.step(40);
  EXPECT_FLOAT_EQ(node->getPositionX(), 15);
  h.scene()->addChild(node);
  // Only 15 frames are needed now: the move resumes with its elapsed time kept and has no starting
  // frame to spend again.
  h.step(15);
  EXPECT_EQ(node->getPositionX(), 30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(ActionManager, ActionsOfAChildWaitWhileItsParentIsOffStage) {
  qztest::Harness h;
  RefPtr<Node> parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // The action is started on a child that has a parent but is not on the running scene, so it must
  // wait for the parent to enter.
  child->runAction(MoveBy::create(0.5f, {30, 0}));
  h.step(10);
  EXPECT_EQ(child->getPositionX(), 0);
  h.scene()->addChild(parent);
  h.step(31);
  EXPECT_EQ(child->getPositionX(), 30);
}

TEST(ActionManager, PauseAndResumeOfANode) {
  StagedNode s;
  s.run(MoveBy::create(0.5f, {30, 0}));
  s.harness.step(16);
  s.node->pauseSchedulerAndActions();
  s.harness.step(30);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 15);
  s.node->resumeSchedulerAndActions();
  // As with leaving the stage, a resumed move needs just its remaining 15 frames.
  s.harness.step(15);
  EXPECT_EQ(s.node->getPositionX(), 30);
}

TEST(ActionManager, ADestroyedNodeTakesItsActionsWithIt) {
  qztest::Harness h;
  int calls = 0;
  {
    Node* node = Node::create();
    h.scene()->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    h.step(2);
    node->removeFromParentAndCleanup(false);  // no cleanup: only the destructor removes them
  }
  // The delay is 30 frames, so 60 would be enough for the callback to fire if the sequence had
  // outlived its node.
  h.step(60);
  EXPECT_EQ(calls, 0);
  // A new node (perhaps at the same address) starts with a clean slate.
  Node* fresh = Node::create();
  h.scene()->addChild(fresh);
  fresh->runAction(MoveBy::create(0.25f, {10, 0}));
  h.step(16);
  EXPECT_EQ(fresh->getPositionX(), 10);
}

TEST(ActionManager, StoppingManyNodesOutsideAFrameKeepsTheRestRunning) {
  qztest::Harness h;
  std::vector<Node*> nodes;
  for (int i = 0; i < 200; ++i) {
    Node* node = Node::create();
    h.scene()->addChild(node);
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    nodes.push_back(node);
  }
  h.step(2);
  // Every second node is stopped after one frame of progress, 30 / 30 = 1, and must stay at 1. The
  // odd ones reach 32 frames in all, past the 31 they need.
  for (int i = 0; i < 200; i += 2) nodes[i]->stopAllActions();
  h.step(30);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u);
    if (i % 2) EXPECT_EQ(nodes[i]->getPositionX(), 30) << i;
    else EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), 1) << i;
  }
  // The manager must still accept new work for a node whose earlier action has ended: 30 + 10 =
  // 40.
  nodes[1]->runAction(MoveBy::create(0.25f, {10, 0}));
  h.step(16);
  EXPECT_EQ(nodes[1]->getPositionX(), 40);
}

TEST(ActionManager, KeepsTheActionsOfANodeInTheOrderTheyStarted) {
  StagedNode s;
  Action* a = MoveBy::create(1, {10, 0});
  Action* b = RotateBy::create(1, 90);
  Action* c = ScaleTo::create(1, 2);
  a->setTag(1);
  b->setTag(2);
  // Actions b and c share a tag on purpose: the lookup returns the one started first, which shows
  // the order.
  c->setTag(2);
  s.run(a);
  s.run(b);
  s.run(c);
  s.harness.step(2);
  s.node->stopAction(a);  // the first one: the others move up
  s.harness.step();
  Action* d = FadeOut::create(1);
  d->setTag(1);
  s.run(d);
  EXPECT_EQ(s.running(), 3u);
  EXPECT_EQ(s.node->getActionByTag(2), b);
  // Tag 1 belonged to the stopped action a, so the lookup must now find d, although d was started
  // last.
  EXPECT_EQ(s.node->getActionByTag(1), d);
  s.node->stopAction(b);
  EXPECT_EQ(s.node->getActionByTag(2), c);
  // The last two actions must still be stepped after both removals: c has grown the node and d, in
  // its second frame, has begun to fade it.
  s.harness.step(2);
  EXPECT_GT(s.node->getScaleX(), 1);
  EXPECT_LT(s.node->getOpacity(), 255);
}

// Targets a little ahead of the one being stepped have already been looked at; a step that
// destroys, stops or adds targets there must still leave every other one stepped once a frame.
TEST(ActionManager, AStepMayDestroyStopOrAddTheTargetsAfterIt) {
  // The largest distance is 40, so the nodes touched go up to index 41 and the last of the 60,
  // used as the reference, is left alone.
  for (int ahead : {1, 3, 4, 8, 15, 16, 17, 40}) {
    qztest::Harness h;
    std::vector<Node*> nodes;
    for (int i = 0; i < 60; ++i) {
      Node* node = Node::create();
      h.scene()->addChild(node);
      node->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(0.5f, {30, 0})),
                                                             EaseBackOut::create(ScaleTo::create(0.5f, 2)))));
      nodes.push_back(node);
    }
    Node* added = nullptr;
    // The delay is 6 frames, so the callback runs around the seventh of the 20, in the middle of
    // stepping the targets.
    nodes[0]->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
      nodes[ahead]->removeFromParent();  // the scene held the only reference
      // The node is gone after its removal, so the pointer is cleared and the loop below skips it.
      nodes[ahead] = nullptr;
      nodes[ahead + 1]->stopAllActions();
      added = Node::create();
      h.scene()->addChild(added);
      added->runAction(MoveBy::create(0.25f, {30, 0}));
    })));
    h.step(20);
    Node* reference = nodes.back();
    EXPECT_GT(reference->getPositionX(), 0) << ahead;
    for (int i = 0; i < 60; ++i) {
      if (!nodes[i] || i == ahead + 1) continue;
      // The nodes run equal actions for equally many frames, so exact equality holds; one skipped
      // or doubled step would show.
      EXPECT_EQ(nodes[i]->getPositionX(), reference->getPositionX()) << ahead << " " << i;
    }
    EXPECT_EQ(nodes[ahead + 1]->getNumberOfRunningActions(), 0u) << ahead;
    // The stopped node kept its position from around the seventh frame, while the reference was
    // still on the way out in its 30-frame move.
    EXPECT_LT(nodes[ahead + 1]->getPositionX(), reference->getPositionX()) << ahead;
    ASSERT_NE(added, nullptr);
    // The added node's move needs 16 frames. It has had about 13 by now, and these 10 carry it
    // past the end.
    h.step(10);
    EXPECT_EQ(added->getPositionX(), 30) << ahead;
  }
}

}  // namespace
