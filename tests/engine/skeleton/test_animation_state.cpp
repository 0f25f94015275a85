/*
 * Drives a small three-animation skeleton through scripted steps of time and compares the
 * resulting listener calls, entry times and bone pose with values worked out by hand. The fixture
 * turns listener calls into text lines, so a test can check both which events came and in what
 * order. Requests such as setAnimation take effect at once and may already produce lines, while
 * update moves time on and apply writes the pose to the skeleton. The last test works without the
 * fixture and counts the footstep events of a real export.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

// "loop" turns bone b from 0° to 40° over 1 s with events "tick" at 0 and "beat" at 0.25;
// "once" moves b 10 to the right over 0.5 s; "hold" keeps b turned 80° for 1 s.
const char* const kJson = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
  "events": {"tick": {}, "beat": {"int": 4}},
  "animations": {
    "loop": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 40}]}},
             "events": [{"time": 0, "name": "tick"}, {"time": 0.25, "name": "beat"}]},
    "once": {"bones": {"b": {"translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 10}]}}},
    "hold": {"bones": {"b": {"rotate": [{"time": 0, "angle": 80}, {"time": 1, "angle": 80}]}}}
  }
})";

// The switch has no default, so compilers that check enum switches can point out a newly added
// enumerator. The final return covers a value outside the listed ones.
const char* typeName(AnimationEventType type) {
  switch (type) {
    case AnimationEventType::Start: return "start";
    case AnimationEventType::Interrupt: return "interrupt";
    case AnimationEventType::End: return "end";
    case AnimationEventType::Complete: return "complete";
    case AnimationEventType::Event: return "event";
  }
  return "?";
}

// GoogleTest builds a new fixture object for each test, so the log, the tracks and the mix table
// start empty every time.
class AnimationStateTest : public testing::Test {
 protected:
  void SetUp() override {
    data = SkeletonData::loadJson(kJson, nullptr);
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
    // Each call becomes "type animation", with the event's own name added for keyed events, as in
    // "event loop tick". Tests compare these strings literally, so a change of format here breaks
    // their expected lists.
    state->setListener([this](TrackEntry& entry, AnimationEventType type, const Event* event) {
      std::string line = std::string(typeName(type)) + " " + entry.getAnimation()->getName();
      // The event pointer is tested because notifications such as start or end come without one.
      if (event) line += " " + event->data->name;
      log.push_back(line);
    });
  }

  // Steps of 1/8 s keep the track times exact.
  void step(int count) {
    // Time must advance before the pose is written, otherwise the bones would lag one step behind
    // the track times that the tests compare them with.
    for (int i = 0; i < count; ++i) {
      state->update(0.125f);
      state->apply(*skeleton);
    }
  }
  // Index 1 is bone "b", because the JSON lists "root" first.
  const Bone& bone() { return skeleton->getBones()[1]; }

  // Declared before the skeleton and the state, so it is destroyed after both of them.
  RefPtr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(AnimationStateTest, LoopingCompletesEveryLoopAndFiresItsEventsEachPass) {
  TrackEntry* entry = state->setAnimation(0, "loop", true);
  ASSERT_NE(entry, nullptr);
  // The keys of "tick" fall at 0, 1 and 2 s, those of "beat" at 0.25, 1.25 and 2.25 s, and the
  // loop ends at 1 and 2 s. At a loop boundary the completion is reported before the "tick" of the
  // new pass.
  step(20);  // 2.5 s
  EXPECT_EQ(log, (Lines{"start loop", "event loop tick", "event loop beat", "complete loop",
                        "event loop tick", "event loop beat", "complete loop", "event loop tick",
                        "event loop beat"}));
  // Track time keeps running across loops, while animation time wraps: 2.5 s on a 1 s loop is 0.5
  // s, which gives 40° · 0.5 = 20°.
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 2.5f);
  EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.5f);
  EXPECT_TRUE(entry->getLoop());
  EXPECT_FLOAT_EQ(bone().rotation, 20);
}

TEST_F(AnimationStateTest, OneShotCompletesOnceHoldsItsLastPoseAndEndsWhenCleared) {
  TrackEntry* entry = state->setAnimation(0, "once", false);
  // Ten steps are 1.25 s, well past the 0.5 s length, so a completion that repeated would show up
  // in the log.
  step(10);
  EXPECT_EQ(log, (Lines{"start once", "complete once"}));
  EXPECT_EQ(state->getCurrent(0), entry);
  EXPECT_TRUE(entry->isComplete());
  EXPECT_FLOAT_EQ(entry->getDuration(), 0.5f);
  EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0.5f);
  EXPECT_FLOAT_EQ(bone().x, 10);
  // The end notification arrives during the call itself, without waiting for another update.
  state->clearTrack(0);
  EXPECT_EQ(log.back(), "end once");
  EXPECT_EQ(state->getCurrent(0), nullptr);
  step(1);
  EXPECT_FLOAT_EQ(bone().x, 10);  // clearing leaves the pose
}

TEST_F(AnimationStateTest, MixingCrossFadesThenEndsTheOldEntry) {
  // The mix has to be set before the new animation starts, because the entry already carries its
  // duration when setAnimation returns.
  state->setMix("loop", "hold", 0.25f);
  state->setAnimation(0, "loop", true);
  step(4);  // loop at 0.5 s: 20°
  log.clear();
  TrackEntry* hold = state->setAnimation(0, "hold", true);
  EXPECT_EQ(log, (Lines{"interrupt loop", "start hold"}));
  EXPECT_FLOAT_EQ(hold->getMixDuration(), 0.25f);
  step(1);  // half way: loop at 0.625 s (25°), hold at 80°
  // After 0.125 s of a 0.25 s mix the weight is 0.5. The old entry keeps playing while it fades,
  // so its share comes from 25° and not from the 20° it had at the switch.
  EXPECT_NEAR(bone().rotation, (25 + 80) / 2.0f, 1e-3);
  step(1);  // mix complete, applied once more
  EXPECT_NEAR(bone().rotation, 80, 1e-3);
  EXPECT_EQ(log.size(), 2u);
  // The faded entry lives through the step that completes the mix and is ended by the following
  // update, so "end loop" appears one step after the pose has reached 80°.
  step(1);
  EXPECT_EQ(log, (Lines{"interrupt loop", "start hold", "end loop"}));
}

// "hold" has no key for x, so nothing in it would overwrite the 10 left by "once". The fade itself
// has to carry x back to the setup value 0; clearing a track, in contrast, leaves the pose alone.
TEST_F(AnimationStateTest, PropertiesOnlyTheOldAnimationKeyedReturnToSetup) {
  state->setAnimation(0, "once", false);
  step(4);
  EXPECT_FLOAT_EQ(bone().x, 10);
  state->setMix("once", "hold", 0.5f);
  state->setAnimation(0, "hold", false);
  step(2);
  EXPECT_NEAR(bone().x, 5, 1e-3);  // half faded out
  // Five steps in all make 0.625 s, one step beyond the 0.5 s mix, so x must be exactly at setup
  // by then.
  step(3);
  EXPECT_FLOAT_EQ(bone().x, 0);
  EXPECT_FLOAT_EQ(bone().rotation, 80);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToPairsWithoutTheirOwn) {
  state->setDefaultMix(0.5f);
  state->setMix("once", "hold", 0.125f);
  state->setAnimation(0, "loop", true);
  // The pair is formed from the entry being replaced and the new one. "loop" to "once" has no mix
  // of its own and gets 0.5; "once" to "hold" gets its own 0.125.
  EXPECT_FLOAT_EQ(state->setAnimation(0, "once", false)->getMixDuration(), 0.5f);
  EXPECT_FLOAT_EQ(state->setAnimation(0, "hold", false)->getMixDuration(), 0.125f);
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousEnds) {
  state->setAnimation(0, "once", false);
  // A delay of 0 means "when the previous entry is over". "once" lasts 0.5 s and no mix is set, so
  // the stored delay becomes 0.5.
  TrackEntry* queued = state->addAnimation(0, "hold", true, 0);
  ASSERT_NE(queued, nullptr);
  EXPECT_FLOAT_EQ(queued->getDelay(), 0.5f);
  step(3);
  EXPECT_EQ(log, (Lines{"start once"}));
  // The fourth step reaches 0.5 s exactly. The old entry completes first, then is interrupted, and
  // only then does the queued one start.
  step(1);
  EXPECT_EQ(log, (Lines{"start once", "complete once", "interrupt once", "start hold"}));
  EXPECT_EQ(state->getCurrent(0), queued);
  step(2);
  EXPECT_EQ(log.back(), "end once");
}

TEST_F(AnimationStateTest, PositiveDelayCountsFromThePreviousStart) {
  state->setAnimation(0, "loop", true);
  state->addAnimation(0, "hold", false, 0.25f);
  // One step is 0.125 s, short of the delay; the second reaches 0.25 s and switches, although the
  // 1 s loop has not finished a pass.
  step(1);
  EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName(), "loop");
  step(1);
  EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName(), "hold");
}

TEST_F(AnimationStateTest, DelayOnAnEmptyTrackWaitsBeforePosing) {
  // With nothing to wait for, the entry becomes current and reports its start at once, but its
  // delay must run out before its track time moves.
  TrackEntry* entry = state->addAnimation(0, "once", false, 0.25f);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(log, (Lines{"start once"}));
  step(2);
  EXPECT_FLOAT_EQ(bone().x, 0);
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 0);
  // The first two steps used up the 0.25 s delay. Two more put the track at 0.25 s, half of the
  // 0.5 s move, so x is 5.
  step(2);
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
  EXPECT_FLOAT_EQ(bone().x, 5);
}

TEST_F(AnimationStateTest, SetAnimationDropsTheQueueSilently) {
  state->setAnimation(0, "loop", true);
  state->addAnimation(0, "once", false, 0);
  state->setAnimation(0, "hold", true);
  // The 1.25 s cover more than a full pass of the loop that the queued entry was waiting on. A
  // dropped entry gets no notification at all, not even an end.
  step(10);
  for (const std::string& line : log) EXPECT_EQ(line.find("once"), std::string::npos) << line;
}

TEST_F(AnimationStateTest, EntryListenerHearsItsEventsBeforeTheStateListener) {
  TrackEntry* entry = state->setAnimation(0, "once", false);
  // The start was already delivered inside setAnimation, so a listener attached to the returned
  // entry first hears the completion.
  entry->setListener([this](TrackEntry&, AnimationEventType type, const Event*) {
    log.push_back(std::string("entry ") + typeName(type));
  });
  step(4);
  EXPECT_EQ(log, (Lines{"start once", "entry complete", "complete once"}));
}

TEST_F(AnimationStateTest, ListenerMayStartAnotherAnimation) {
  // Replaces the fixture's listener, so lines are not logged twice. The state must cope with
  // setAnimation being called while it is delivering a notification.
  state->setListener([this](TrackEntry& entry, AnimationEventType type, const Event*) {
    log.push_back(std::string(typeName(type)) + " " + entry.getAnimation()->getName());
    if (type == AnimationEventType::Complete) state->setAnimation(entry.getTrackIndex(), "hold", false);
  });
  state->setAnimation(0, "once", false);
  // Stops 0.25 s after the switch. If "hold" ran its full 1 s, its own completion would start yet
  // another "hold" and add lines.
  step(6);
  EXPECT_EQ(log, (Lines{"start once", "complete once", "interrupt once", "start hold", "end once"}));
  EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName(), "hold");
}

TEST_F(AnimationStateTest, HigherTracksPoseOverLowerOnes) {
  state->setAnimation(0, "once", false);
  state->setAnimation(1, "hold", true);
  // Track 0 keys x and track 1 keys the rotation, so both results are visible together. "hold" has
  // played only half of its 1 s and logs no completion.
  step(4);
  EXPECT_FLOAT_EQ(bone().x, 10);
  EXPECT_FLOAT_EQ(bone().rotation, 80);
  EXPECT_EQ(state->getTrackCount(), 2u);
  state->clearTracks();
  EXPECT_EQ(log, (Lines{"start once", "start hold", "complete once", "end once", "end hold"}));
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
  state->setTimeScale(2);
  TrackEntry* entry = state->setAnimation(0, "loop", true);
  entry->setTimeScale(0.5f);
  // The two scales give 2 · 0.5 = 1, so two steps of 0.125 s advance the track by 0.25 s.
  step(2);
  EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
}

TEST_F(AnimationStateTest, BadRequestsAreRefused) {
  EXPECT_EQ(state->setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(state->setAnimation(-1, "loop", true), nullptr);
  // Track indices run from 0 to kMaxTracks - 1, so kMaxTracks itself is the first one refused.
  // Refusals return null or false and leave no line in the log.
  EXPECT_EQ(state->addAnimation(AnimationState::kMaxTracks, "loop", true, 0), nullptr);
  EXPECT_FALSE(state->setMix("loop", "fly", 1));
  state->clearTrack(3);
  EXPECT_EQ(state->getCurrent(3), nullptr);
  step(1);
  EXPECT_TRUE(log.empty());
}

TEST(AnimationStateEvents, SpineboyRunStepsTwicePerLoop) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  AnimationState state(data);
  std::vector<int> steps;
  state.setListener([&](TrackEntry&, AnimationEventType type, const Event* event) {
    if (type == AnimationEventType::Event) {
      EXPECT_EQ(event->data->name, "footstep");
      steps.push_back(event->intValue);
    }
  });
  state.setAnimation(0, "run", true);
  // Events are fired by update alone; no skeleton is created or posed here.
  for (int frame = 0; frame < 96; ++frame) state.update(1.0f / 60);  // 1.6 s, two loops
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
