// The node plays its animations with the frames and reports their events.
#include <cstring>
#include <vector>

#include "SkeletonNodeTestSupport.h"

namespace qztest {
namespace {

using engine::AnimationEventType;
using engine::Event;
using engine::Image;
using engine::RefPtr;
using engine::SkeletonNode;
using engine::TrackEntry;

// Counts pixels, not bytes: each four-byte group counts once however many channels differ. Both
// images must be the same size, as only the first one's size bounds the loop.
int differingPixels(const Image* a, const Image* b) {
  int count = 0;
  for (size_t i = 0; i < a->byteSize(); i += 4)
    if (std::memcmp(a->data() + i, b->data() + i, 4) != 0) ++count;
  return count;
}

TEST_F(SkeletonNodeTest, RunningAnimationChangesThePictureEveryFewFrames) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  RefPtr<Image> still1 = drawFrame();
  RefPtr<Image> still2 = drawFrame();
  // Sets the baseline: with two idle frames identical to the byte, the differences counted below
  // can come only from the animation.
  EXPECT_EQ(differingPixels(still1, still2), 0) << "without an animation the pose holds";

  ASSERT_NE(node->setAnimation(0, "run", true), nullptr);
  RefPtr<Image> previous = drawFrame();
  for (int i = 0; i < 4; ++i) {
    harness_->step(4);
    RefPtr<Image> next = drawFrame();
    EXPECT_GT(differingPixels(previous, next), 500) << "step " << i;
    previous = next;
  }
}

TEST_F(SkeletonNodeTest, StoppedNodeDoesNotAdvance) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  // The entry is watched through a bare pointer. The run loops and nothing else is set on track 0,
  // so it stays the current entry throughout.
  TrackEntry* entry = node->setAnimation(0, "run", true);
  ASSERT_NE(entry, nullptr);
  harness_->step(3);
  float played = entry->getTrackTime();
  EXPECT_GT(played, 0);
  // Leaving the parent gives up the parent's reference; without this one the node, and the entry
  // with it, could be gone before the checks.
  node->retain();
  node->removeFromParent();  // cleans up its timers
  harness_->step(3);
  // Exact equality, because no time at all may pass while the node is out of the scene.
  EXPECT_EQ(entry->getTrackTime(), played);
  scene()->addChild(node);  // entering again schedules the update again
  // Given back only after addChild, when the scene holds the node again.
  node->release();
  harness_->step(3);
  EXPECT_GT(entry->getTrackTime(), played);
}

// Completions counted through the node while a looping animation plays for 3.25 times its length.
struct LoopCase {
  float timeScale;
  int completions;
};

class SkeletonLoops : public SkeletonNodeTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SkeletonLoops, ListenersHearOneCompletionPerLoop) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  int nodeHeard = 0, trackHeard = 0, otherTrackHeard = 0;
  // The listener keeps a reference to the caller's count, so the counts must outlive the playing
  // below.
  auto counter = [](int& count) {
    return [&count](TrackEntry&, AnimationEventType type, const Event*) {
      if (type == AnimationEventType::Complete) ++count;
    };
  };
  node->setListener(counter(nodeHeard));
  ASSERT_TRUE(node->setTrackListener(0, counter(trackHeard)));
  // Nothing plays on track 1, so its listener must stay at zero while track 0 loops.
  ASSERT_TRUE(node->setTrackListener(1, counter(otherTrackHeard)));
  node->setTimeScale(GetParam().timeScale);
  ASSERT_NE(node->setAnimation(0, "run", true), nullptr);
  float duration = node->findAnimation("run")->getDuration();

  // The extra quarter keeps the end clear of a loop boundary, where rounding could add or lose a
  // completion.
  harness_->advance(duration * 3.25f);
  EXPECT_EQ(nodeHeard, GetParam().completions);
  EXPECT_EQ(trackHeard, GetParam().completions);
  EXPECT_EQ(otherTrackHeard, 0);
}

// Loops played are 3.25 times the scale, and only whole ones count: 3.25 gives 3, 6.5 gives 6 and
// 1.625 gives 1.
INSTANTIATE_TEST_SUITE_P(TimeScales, SkeletonLoops, ::testing::Values(LoopCase{1, 3}, LoopCase{2, 6}, LoopCase{0.5f, 1}));

TEST_F(SkeletonNodeTest, TrackListenerStaysForLaterEntriesOfItsTrack) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  std::vector<std::string> started;
  // Set while the track is still empty, so the listener has to belong to the track and not to one
  // entry.
  node->setTrackListener(1, [&](TrackEntry& entry, AnimationEventType type, const Event*) {
    if (type == AnimationEventType::Start) started.push_back(entry.getAnimation()->getName());
  });
  node->setAnimation(1, "shoot", false);
  node->addAnimation(1, "idle", true);
  // The idle is queued behind the shot and starts when that ends; the extra 0.1 carries the clock
  // past the change.
  harness_->advance(node->findAnimation("shoot")->getDuration() + 0.1f);
  EXPECT_EQ(started, (std::vector<std::string>{"shoot", "idle"}));
  // Valid tracks end at kMaxTracks - 1, so this first index beyond them must be refused, even for
  // a null listener.
  EXPECT_FALSE(node->setTrackListener(engine::AnimationState::kMaxTracks, nullptr));
}

TEST_F(SkeletonNodeTest, KeyedEventsReachTheListener) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  std::vector<std::string> events;
  node->setListener([&](TrackEntry&, AnimationEventType type, const Event* event) {
    // The event pointer is read only for keyed events; the other types are filtered out first.
    if (type == AnimationEventType::Event) events.push_back(event->data->name);
  });
  node->setAnimation(0, "run", false);
  harness_->advance(node->findAnimation("run")->getDuration());
  EXPECT_FALSE(events.empty()) << "spineboy's run keys footsteps";
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveTheNode) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  int completions = 0;
  // The call comes from inside the node's own update, so the node loses its parent while that
  // update is still running and must survive until it returns. The count guards against a second
  // removal.
  node->setListener([&, node](TrackEntry&, AnimationEventType type, const Event*) {
    if (type == AnimationEventType::Complete && ++completions == 1) node->removeFromParent();
  });
  node->setAnimation(0, "jump", false);
  harness_->advance(node->findAnimation("jump")->getDuration() + 0.1f);  // ASan checks the rest
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(scene()->getChildren().empty());
}

TEST_F(SkeletonNodeTest, BoundsFollowThePose) {
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  engine::Rect setup = node->getSkeletonBounds();
  node->setAnimation(0, "jump", false);
  harness_->advance(0.4f);
  engine::Rect jumping = node->getSkeletonBounds();
  EXPECT_FALSE(jumping == setup);
  node->clearTracks();
  node->setToSetupPose();
  // No frame runs between the reset and this call, so the bounds must follow the pose at once
  // rather than at the next update.
  EXPECT_TRUE(node->getSkeletonBounds() == setup);
}

TEST_F(SkeletonNodeTest, NodesOnSharedDataPoseApart) {
  SkeletonNode* first = addSpineboy({250, 60});
  ASSERT_NE(first, nullptr);
  SkeletonNode* second = SkeletonNode::createWithData(first->getSkeletonData());
  ASSERT_NE(second, nullptr);
  second->setPosition(700, 60);
  second->setScale(0.5f);
  scene()->addChild(second);
  EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
  first->setAnimation(0, "run", true);
  harness_->advance(0.3f);
  EXPECT_FALSE(first->getSkeletonBounds() == second->getSkeletonBounds());
  // Sharing data must not share playback: the second node's track 0 stays empty while the first
  // one runs.
  EXPECT_EQ(second->getCurrent(0), nullptr);
}

}  // namespace
}  // namespace qztest
