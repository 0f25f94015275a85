// Playing, posing and collecting quads must not allocate once running.
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"
#include "tests/testkit/CountingAllocator.h"

namespace engine {
namespace {

TEST(SteadyState, FramesDoNotAllocate) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  state.setListener([](TrackEntry&, AnimationEventType, const Event*) {});
  state.setDefaultMix(0.2f);
  state.setAnimation(0, "run", true);
  state.setAnimation(1, "shoot", true);
  std::vector<RegionQuad> quads;
  auto frame = [&] {
    state.update(1.0f / 60);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.collectRegionQuads(quads);
    (void)skeleton.getBounds();
  };
  for (int i = 0; i < 120; ++i) frame();
  long before = qztest::allocationCount();
  ASSERT_GT(before, 0);  // the counting allocator is the one in use
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(qztest::allocationCount(), before);
}

}  // namespace
}  // namespace engine
