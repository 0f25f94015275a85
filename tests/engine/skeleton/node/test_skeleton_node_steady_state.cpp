// A running, drawn skeleton node must not allocate once its animations are under way.
#include <gtest/gtest.h>

#include "SkeletonNodeTestSupport.h"
#include "tests/testkit/CountingAllocator.h"

namespace qztest {
namespace {

TEST_F(SkeletonNodeTest, FramesDoNotAllocate) {
  engine::SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  node->setDefaultMix(0.2f);
  node->setListener([](engine::TrackEntry&, engine::AnimationEventType, const engine::Event*) {});
  node->setTrackListener(0, [](engine::TrackEntry&, engine::AnimationEventType, const engine::Event*) {});
  node->setAnimation(0, "run", true);
  node->setAnimation(1, "shoot", true);
  harness_->step(120);
  long before = allocationCount();
  ASSERT_GT(before, 0);  // the counting allocator is the one in use
  harness_->step(300);
  EXPECT_EQ(allocationCount(), before);
  EXPECT_GT(stats().quads, 10u) << "the frames did draw";
}

TEST_F(SkeletonNodeTest, ClippedMeshFramesDoNotAllocate) {
  engine::SkeletonNode* node = addOnWhitePage(meshAndClip(true, true), {300, 300});
  ASSERT_NE(node, nullptr);
  harness_->step(10);
  long before = allocationCount();
  harness_->step(60);
  EXPECT_EQ(allocationCount(), before);
  EXPECT_GT(stats().triangles, 0u) << "the frames did draw";
}

}  // namespace
}  // namespace qztest
