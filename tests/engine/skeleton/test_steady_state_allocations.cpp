// Playing, posing and collecting quads must not allocate once running.
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"
#include "tests/testkit/CountingAllocator.h"

namespace engine {
namespace {

// The first 120 frames, two seconds of play, let reused buffers grow to their working size. The
// next 600 must then leave the allocation count exactly where it was.
TEST(SteadyState, FramesDoNotAllocate) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  // The empty listener allocates nothing itself, so events can be delivered without disturbing the
  // count.
  state.setListener([](TrackEntry&, AnimationEventType, const Event*) {});
  state.setDefaultMix(0.2f);
  state.setAnimation(0, "run", true);
  state.setAnimation(1, "shoot", true);
  // Lives outside the frame so that its capacity survives; a vector made in each frame would
  // allocate every time.
  std::vector<RegionQuad> quads;
  auto frame = [&] {
    state.update(1.0f / 60);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.collectRegionQuads(quads);
    (void)skeleton.getBounds();
  };
  for (int i = 0; i < 120; ++i) frame();
  // If the counter were not hooked in, it would stay at 0 and the final comparison would pass
  // without proving anything.
  long before = qztest::allocationCount();
  ASSERT_GT(before, 0);  // the counting allocator is the one in use
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(qztest::allocationCount(), before);
}

// Meshes with deform keys, IK, transform and path constraints reuse what they keep between frames.
struct SteadyCase {
  const char* file;
  const char* animation;
};

class SteadyStateOfTheWholeFormat : public testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyStateOfTheWholeFormat, FramesDoNotAllocate) {
  RefPtr<Atlas> atlas = Atlas::loadFile(test::spineFixture("meshes.atlas"), {});
  RefPtr<SkeletonData> data = SkeletonData::loadFile(test::spineFixture(GetParam().file), atlas);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  state.setAnimation(0, GetParam().animation, true);
  std::vector<Vec2> vertices;
  auto frame = [&] {
    state.update(1.0f / 60);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    // All slots share one vector, which has to reach the size of the largest slot during the
    // warm-up.
    for (const Slot& slot : skeleton.getSlots()) skeleton.computeSlotVertices(slot, vertices);
  };
  for (int i = 0; i < 120; ++i) frame();
  long before = qztest::allocationCount();
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(qztest::allocationCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, SteadyStateOfTheWholeFormat,
                         testing::Values(SteadyCase{"meshes.json", "bend"}, SteadyCase{"ik-chains.json", "relax"},
                                         SteadyCase{"paths.json", "move"}),
                         [](const testing::TestParamInfo<SteadyCase>& info) {
                           std::string name = info.param.file;
                           // Test names cannot hold a dash or a dot, so the file name is cut at
                           // the first of either: "ik-chains.json" gives "ik". The remaining
                           // prefixes must differ between cases.
                           return name.substr(0, name.find_first_of("-."));
                         });

}  // namespace
}  // namespace engine
