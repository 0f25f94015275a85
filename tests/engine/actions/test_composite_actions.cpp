/*
 * Checks the actions that combine others: parts run in order, side by side, a set number of times
 * or without end, and the reverses and clones of these. Most tests run an action on a staged node,
 * step the harness a counted number of frames and compare position, running count or logged calls
 * with expected values. The counts rest on one rule: an action's first frame shows its start and
 * adds no time, so at 1/60 s a frame 0.5 s is complete on frame 31, not 30. Where callbacks
 * matter, a CallLog made before the first step records their names and frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/actions/ActionTesting.h"

using namespace engine;
using qztest::StagedNode;

namespace {

// Notes which call happened on which frame, counting from 1 at the first frame after creation.
struct CallLog {
  // Takes the director's frame total as it stands now, so the log has to be built before the first
  // step if that step is to count as frame 1.
  explicit CallLog(qztest::Harness* h) : harness(h), base(h->director()->getTotalFrames()) {}
  CallFunc* note(std::string name) {
    // The lambda copies the name but captures this, so the log must stay at its address for as
    // long as an action made here can still run.
    return CallFunc::create([this, name] {
      calls.push_back(name);
      // During the first frame the total still equals base, and the + 1 turns that into frame 1; a
      // total 30 higher gives 31.
      frames.push_back(harness->director()->getTotalFrames() - base + 1);
    });
  }
  qztest::Harness* harness;
  uint64_t base;
  std::vector<std::string> calls;
  std::vector<uint64_t> frames;
};

using Calls = std::vector<std::string>;
using Frames = std::vector<uint64_t>;

// --- sequence

TEST(Sequence, RunsPartsBackToBack) {
  StagedNode s;
  s.run(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})));
  // 31 frames are 30/60 = 0.5 s: the first move is complete and the second stands at its start,
  // with y still 0.
  s.harness.step(31);
  EXPECT_EQ(s.node->getPosition(), Vec2(100, 0));
  // Frame 60 is at 59/60 s, so the action still runs; the next frame reaches 1 s and ends it.
  s.harness.step(29);
  EXPECT_EQ(s.running(), 1u);
  s.harness.step();
  EXPECT_EQ(s.running(), 0u);
  EXPECT_EQ(s.node->getPosition(), Vec2(100, 100));
}

TEST(Sequence, RunsInstantPartsOnceOnTheFrameTheyAreDue) {
  StagedNode s;
  CallLog log(&s.harness);
  s.run(Sequence::create(log.note("start"), MoveBy::create(0.5f, {10, 0}), log.note("middle"),
                         DelayTime::create(0.5f), log.note("end")));
  s.harness.step(100);
  EXPECT_EQ(log.calls, (Calls{"start", "middle", "end"}));
  // The calls are due at 0, 0.5 and 1 s. The 39 frames after the last one must add no further
  // call.
  EXPECT_EQ(log.frames, (Frames{1, 31, 61}));
}

TEST(Sequence, OfOneActionIsThatAction) {
  StagedNode s;
  Sequence* one = Sequence::create(MoveBy::create(0.5f, {10, 0}));
  ASSERT_NE(one, nullptr);
  // The duration of the one part has to come through unchanged, hence the exact comparison.
  EXPECT_EQ(one->getDuration(), 0.5f);
  s.run(one);
  s.harness.step(31);
  EXPECT_EQ(s.node->getPositionX(), 10);
  EXPECT_EQ(s.running(), 0u);
}

TEST(Sequence, AcceptsAList) {
  StagedNode s;
  // Place takes no time, so the whole lasts 0.5 s. The second move must start from where Place put
  // the node, not from where the first move ended: x = 7 + 1 = 8.
  std::vector<FiniteTimeAction*> parts{MoveBy::create(0.25f, {1, 0}), Place::create({7, 7}),
                                       MoveBy::create(0.25f, {1, 0})};
  s.run(Sequence::create(parts));
  s.harness.step(31);
  EXPECT_EQ(s.node->getPosition(), Vec2(8, 7));
}

TEST(Sequence, FramesWithoutTimeNeitherRepeatNorSkipInstantParts) {
  qztest::Harness h(0);  // every frame of zero length
  CallLog log(&h);
  Node* node = Node::create();
  h.scene()->addChild(node);
  node->runAction(Sequence::create(log.note("first"), MoveBy::create(0.5f, {10, 0}), log.note("last")));
  node->runAction(Sequence::create(log.note("a"), log.note("b")));  // zero duration throughout
  h.step(5);
  // What is due at time 0 runs once although five frames pass. "last" waits behind a move that
  // makes no progress, while the sequence of "a" and "b" has no duration and is already finished,
  // which leaves one action running.
  EXPECT_EQ(log.calls, (Calls{"first", "a", "b"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // Thirty frames of real length, handed straight to the director, bring the move to 0.5 s. The
  // zero-length frames after them must not call anything again.
  for (int i = 0; i < 30; ++i) h.director()->mainLoop(1.0f / 60);
  h.step(5);
  EXPECT_EQ(log.calls, (Calls{"first", "a", "b", "last"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(node->getPositionX(), 10);
}

TEST(Sequence, OneLongFramePassesEveryPartInOrder) {
  qztest::Harness h(1);
  CallLog log(&h);
  Node* node = Node::create();
  h.scene()->addChild(node);
  node->runAction(Sequence::create(log.note("a"), DelayTime::create(0.01f), log.note("b"), MoveBy::create(0.01f, {3, 0}),
                                   log.note("c"), MoveBy::create(0.01f, {0, 4}), log.note("d")));
  // Frames are 1 s long here: the first shows the start and the second jumps past all 0.03 s at
  // once. A move that was skipped rather than brought to its end would be missing from the (3, 4).
  h.step(3);
  EXPECT_EQ(log.calls, (Calls{"a", "b", "c", "d"}));
  EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST(Sequence, NestedSequencesKeepTheirTiming) {
  StagedNode s;
  CallLog log(&s.harness);
  s.run(Sequence::create(Sequence::create(log.note("a"), MoveBy::create(0.25f, {10, 0})),
                         Sequence::create(log.note("b"), MoveBy::create(0.25f, {10, 0}), log.note("c"))));
  s.harness.step(40);
  EXPECT_EQ(log.calls, (Calls{"a", "b", "c"}));
  // The inner sequences last 0.25 s, or 15 frames, each, so "b" comes on frame 16 and "c" at 0.5 s
  // on frame 31.
  EXPECT_EQ(log.frames, (Frames{1, 16, 31}));
  EXPECT_EQ(s.node->getPositionX(), 20);
}

// An easing that swings back and forth over a boundary must not replay the part behind it.
TEST(Sequence, UnderASwingingEasingRunsEachInstantPartOnce) {
  StagedNode s;
  CallLog log(&s.harness);
  // The boundary lies at 0.1 of the inner progress. The curve rises to 0.25, falls back to 0 and
  // then climbs to 1, so it passes the boundary upwards twice and downwards once.
  s.run(EaseBounceIn::create(
      Sequence::create(MoveBy::create(0.1f, {10, 0}), log.note("boundary"), MoveBy::create(0.9f, {0, 90}))));
  s.harness.step(61);
  EXPECT_EQ(log.calls, (Calls{"boundary"}));
  EXPECT_EQ(s.node->getPosition(), Vec2(10, 90));
}

TEST(Sequence, RefusesAnEmptyListOrANullPart) {
  EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
  // The null stands last, and must still be refused as a part rather than read as the end of the
  // arguments.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), nullptr), nullptr);
  EXPECT_EQ(Sequence::create(MoveBy::create(-1, {})), nullptr);  // a failed create inside
}

// --- spawn

TEST(Spawn, RunsPartsTogetherAndPadsTheShorterOnes) {
  StagedNode s;
  CallLog log(&s.harness);
  s.node->setOpacity(255);
  Spawn* spawn = Spawn::create(MoveBy::create(1, {100, 0}), FadeTo::create(0.5f, 0), log.note("once"));
  // The longest part sets the length: 1 s from parts of 1, 0.5 and 0 s.
  EXPECT_EQ(spawn->getDuration(), 1);
  s.run(spawn);
  // At 0.5 s the fade is complete and has to hold its value while the move is only halfway.
  s.harness.step(31);
  EXPECT_EQ(s.node->getOpacity(), 0);
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 50);
  s.harness.step(29);
  EXPECT_EQ(s.running(), 1u);
  s.harness.step();
  EXPECT_EQ(s.running(), 0u);
  EXPECT_EQ(s.node->getPositionX(), 100);
  EXPECT_EQ(log.frames, (Frames{1}));
}

TEST(Spawn, ReverseEndsAllPartsTogether) {
  StagedNode s;
  s.node->setPosition(100, 50);
  Spawn* spawn = Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 50}));
  // Forward, the 0.5 s part is followed by 0.5 s of waiting. Reversed, the waiting comes first, so
  // y starts to change at 0.5 s and at 0.75 s is half undone: 50 - 25 = 25.
  s.run(spawn->reverse());
  s.harness.step(16);  // t = 0.25: the shorter part still waits
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 75);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 50);
  s.harness.step(30);  // t = 0.75
  EXPECT_FLOAT_EQ(s.node->getPositionX(), 25);
  EXPECT_FLOAT_EQ(s.node->getPositionY(), 25);
  s.harness.step(15);
  EXPECT_NEAR(s.node->getPositionX(), 0, 1e-4);
  EXPECT_NEAR(s.node->getPositionY(), 0, 1e-4);
}

TEST(Spawn, RefusesAnEmptyListOrANullPart) {
  EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
  EXPECT_EQ(Spawn::create(nullptr, MoveBy::create(1, {})), nullptr);
}

// --- repeat

TEST(Repeat, RoundsFallOnTheirFrames) {
  StagedNode s;
  CallLog log(&s.harness);
  s.run(Repeat::create(Sequence::create(DelayTime::create(0.5f), log.note("tick")), 3));
  // Three rounds of 0.5 s end on frame 91, and the last tick falls on the same frame that ends the
  // action.
  s.harness.step(90);
  EXPECT_EQ(s.running(), 1u);
  s.harness.step();
  EXPECT_EQ(s.running(), 0u);
  EXPECT_EQ(log.frames, (Frames{31, 61, 91}));
}

TEST(Repeat, RunsTheInstantPartsOfEachRoundOnce) {
  StagedNode s;
  CallLog log(&s.harness);
  s.run(Repeat::create(Sequence::create(log.note("a"), MoveBy::create(0.25f, {10, 0}), log.note("b")), 4));
  s.harness.step(100);
  EXPECT_EQ(log.calls, (Calls{"a", "b", "a", "b", "a", "b", "a", "b"}));
  // The "b" of one round and the "a" of the next share a frame, because a round begins at the
  // moment the one before it ends.
  EXPECT_EQ(log.frames, (Frames{1, 16, 16, 31, 31, 46, 46, 61}));
  EXPECT_EQ(s.node->getPositionX(), 40);
}

TEST(Repeat, OfAnInstantActionRunsItEveryTimeAtOnce) {
  StagedNode s;
  int calls = 0;
  // Five rounds without duration are due at time 0 together, so a single frame has to run them and
  // finish the action.
  s.run(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
  s.harness.step();
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(s.running(), 0u);
}

TEST(Repeat, OfAMoveAddsUpWithoutDrift) {
  StagedNode s;
  // 100 rounds of 0.1 s take 600 frames after the first. Rounding errors must not pile up from
  // round to round, or the sum would leave 110 by more than 0.001.
  s.run(Repeat::create(MoveBy::create(0.1f, {1.1f, 0}), 100));
  s.harness.step(601);
  EXPECT_EQ(s.running(), 0u);
  EXPECT_NEAR(s.node->getPositionX(), 110, 1e-3);
}

TEST(Repeat, RefusesNoActionOrNoRounds) {
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(Repeat::create(MoveBy::create(1, {}), 0), nullptr);
}

// --- repeat forever

// In phase with the clock, which is the sum of the frame times handed in (1/60 as a float is a
// little more than 1/60).
TEST(RepeatForever, ThereAndBackStaysInPlaceAndInPhase) {
  StagedNode s;
  s.run(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {-100, 0}))));
  // Takes frames - 1 since the first frame adds no time. The phase is the place within the 1 s
  // round: 0.25 gives x = 50 on the way out and 0.75 gives 50 on the way back.
  auto expectedAt = [](int frames) {
    double phase = std::fmod((frames - 1) * static_cast<double>(1.0f / 60), 1.0);
    return phase < 0.5 ? 200 * phase : 200 * (1 - phase);
  };
  s.harness.step(1 + 60 * 1000);
  EXPECT_NEAR(s.node->getPositionX(), expectedAt(1 + 60 * 1000), 1e-3);
  // Over 60000 frames the float excess adds up to about 0.00005 s, which is about 0.01 in x, so
  // the check against plain 0 needs the wider margin.
  EXPECT_NEAR(s.node->getPositionX(), 0, 0.05);
  s.harness.step(30);
  EXPECT_NEAR(s.node->getPositionX(), expectedAt(1 + 60 * 1000 + 30), 1e-3);
  EXPECT_EQ(s.running(), 1u);
}

// Rounds of 4.2 frames: the part of a frame a round overruns by belongs to the next round.
TEST(RepeatForever, CarriesOverrunIntoTheNextRound) {
  StagedNode s;
  s.run(RepeatForever::create(MoveBy::create(0.07f, {10, 0})));
  s.harness.step(1 + 600);  // 10 s
  // About 1428.6. Rounds that each started on a whole frame would take 5 frames instead of 4.2 and
  // reach only 1200.
  EXPECT_NEAR(s.node->getPositionX(), 10 / 0.07f * 10, 0.5);
}

TEST(RepeatForever, RunsTheInstantPartsOfEachRoundOnce) {
  StagedNode s;
  CallLog log(&s.harness);
  s.run(RepeatForever::create(Sequence::create(log.note("a"), DelayTime::create(0.5f))));
  s.harness.step(1 + 30 * 4);
  // Frame 121 completes the fourth round and opens the fifth, so the call is logged five times.
  EXPECT_EQ(log.frames, (Frames{1, 31, 61, 91, 121}));
}

TEST(RepeatForever, RefusesAnActionWithoutDuration) {
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  // An endless action advances by using up time, which a round of zero length does not do, so
  // creation is refused.
  EXPECT_EQ(RepeatForever::create(DelayTime::create(0)), nullptr);
}

// --- reverse and clone

TEST(Reverse, OfASequenceRunsThePartsBackwardsInReverseOrder) {
  StagedNode s;
  CallLog log(&s.harness);
  Sequence* forward = Sequence::create(MoveBy::create(0.25f, {10, 0}), log.note("between"), MoveBy::create(0.25f, {0, 10}));
  // The order becomes (0, -10), the call, then (-10, 0). With equal moves the call stays at 0.25
  // s, on frame 16.
  s.run(forward->reverse());
  s.harness.step(16);
  EXPECT_EQ(s.node->getPosition(), Vec2(0, -10));  // the last part undone first
  s.harness.step(15);
  EXPECT_EQ(log.frames, (Frames{16}));
  EXPECT_NEAR(s.node->getPositionX(), -10, 1e-4);
}

TEST(Reverse, IsUndefinedWhenAPartHasNone) {
  // MoveTo and Place name a target but not where the node came from, so they have no reverse. A
  // container with such a part gives null as a whole, not a partial reverse.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {}))->reverse(), nullptr);
  EXPECT_EQ(Spawn::create(MoveBy::create(1, {}), Place::create({}))->reverse(), nullptr);
  EXPECT_EQ(Repeat::create(MoveTo::create(1, {}), 2)->reverse(), nullptr);
  EXPECT_EQ(RepeatForever::create(MoveTo::create(1, {}))->reverse(), nullptr);
}

TEST(Reverse, OfRepeatsRepeatTheReversedAction) {
  StagedNode s;
  s.run(Repeat::create(MoveBy::create(0.25f, {10, 0}), 2)->reverse());
  s.harness.step(31);
  EXPECT_NEAR(s.node->getPositionX(), -20, 1e-4);
  s.run(RepeatForever::create(MoveBy::create(0.25f, {0, 10}))->reverse());
  s.harness.step(31);
  EXPECT_NEAR(s.node->getPositionY(), -20, 1e-4);
}

TEST(Clone, CopiesTheWholeTreeAndSharesNoState) {
  qztest::Harness h;
  Node* a = Node::create();
  Node* b = Node::create();
  h.scene()->addChild(a);
  h.scene()->addChild(b);
  int calls = 0;
  Sequence* original = Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; }),
                                        MoveBy::create(0.5f, {0, 10}));
  a->runAction(original);
  // At 0.75 s the original is inside its second move and has made its call; a clone taken now must
  // still begin at the first part.
  h.step(46);
  b->runAction(original->clone());
  h.step(15);
  EXPECT_EQ(a->getPosition(), Vec2(10, 10));
  EXPECT_FLOAT_EQ(b->getPositionX(), 10 * 14 / 30.0f);  // its first frame showed the start
  EXPECT_EQ(b->getPositionY(), 0);
  EXPECT_EQ(calls, 1);
  // 15 + 46 = 61 frames for the clone, a full second, in which it makes the call a second time.
  h.step(46);
  EXPECT_EQ(b->getPosition(), Vec2(10, 10));
  EXPECT_EQ(calls, 2);
}

}  // namespace
