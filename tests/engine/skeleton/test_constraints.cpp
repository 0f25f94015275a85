// IK and transform constraints (ik-chains.json). The expected angles come from
// ik_chains_expected.py beside the fixture, which finds each joint where two circles meet.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

RefPtr<SkeletonData> loadChains() {
  return SkeletonData::loadFile(test::spineFixture("ik-chains.json"), nullptr);
}

// Where a bone of that length ends in the world.
Vec2 tip(const Bone& bone) {
  return {bone.worldX + bone.a * bone.data->length, bone.worldY + bone.c * bone.data->length};
}

struct ChainCase {
  const char* name;
  const char* first;  // the first bone of the chain
  const char* last;   // the bone whose tip must reach
  Vec2 end;           // where it ends, unmirrored
  float firstRotation, firstScaleX;
};

class IkChains : public testing::TestWithParam<ChainCase> {};

// Mirroring the skeleton mirrors every chain: the ends reach the mirrored targets.
TEST_P(IkChains, EndWhereTheTargetSaysMirroredOrNot) {
  RefPtr<SkeletonData> data = loadChains();
  ASSERT_TRUE(data);
  const ChainCase& expected = GetParam();
  for (float mirror : {1.0f, -1.0f}) {
    SCOPED_TRACE(mirror);
    Skeleton skeleton(data);
    skeleton.setScale(mirror, 1);
    skeleton.updateWorldTransform();
    const Bone& first = *skeleton.findBone(expected.first);
    Vec2 end = tip(*skeleton.findBone(expected.last));
    EXPECT_NEAR(end.x, expected.end.x * mirror, 1e-3);
    EXPECT_NEAR(end.y, expected.end.y, 1e-3);
    EXPECT_NEAR(first.getWorldScaleX(), expected.firstScaleX, 1e-4);
    if (mirror > 0) {
      EXPECT_NEAR(first.getWorldRotationX(), expected.firstRotation, 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, IkChains,
    testing::Values(
        // Two bones of 10 reach (12, 8): the joint bends counter-clockwise.
        ChainCase{"bend", "upper", "lower", {12, 8}, -10.16371f, 1},
        // (40, −20) is 40 away from a reach of 20: the first bone stretches twice as long, straight.
        ChainCase{"stretch", "long-upper", "long-lower", {40, -20}, 0, 2},
        // A target at the full reach with softness 4 is eased to 19 of the 20.
        ChainCase{"soft", "soft-upper", "soft-lower", {19, 40}, -18.19487f, 1},
        // One bone of 5 aimed at a target 3 above it is turned up and squashed, uniformly.
        ChainCase{"squash", "single", "single", {-5, 3}, 90, 0.6f}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(IkChains, SquashingUniformlyScalesBothAxes) {
  RefPtr<SkeletonData> data = loadChains();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("single")->getWorldScaleY(), 0.6f, 1e-4);
}

TEST(IkChains, TheMixTimelineBlendsTowardsTheAnimatedPose) {
  RefPtr<SkeletonData> data = loadChains();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const Animation* relax = data->findAnimation("relax");
  relax->apply(skeleton, 0.5f, false);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("upper")->getWorldRotationX(), -5.08186f, 1e-3);
  EXPECT_NEAR(skeleton.findBone("lower")->getWorldRotationX(), -5.08186f + 43.85378f, 1e-3);
  relax->apply(skeleton, 1, false);
  skeleton.updateWorldTransform();
  Vec2 end = tip(*skeleton.findBone("lower"));  // mix 0: the straight setup pose
  EXPECT_NEAR(end.x, 20, 1e-3);
  EXPECT_NEAR(end.y, 0, 1e-3);
  EXPECT_FLOAT_EQ(skeleton.findBone("lower")->rotation, 0);  // the animated pose is untouched
}

struct FollowCase {
  float time;  // -1: the setup pose
  const char* bone;
  Vec2 position;
  float rotation, scaleX;
};

class TransformConstraints : public testing::TestWithParam<FollowCase> {};

TEST_P(TransformConstraints, MoveBonesTowardsOrByTheTarget) {
  RefPtr<SkeletonData> data = loadChains();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const FollowCase& expected = GetParam();
  if (expected.time >= 0) data->findAnimation("relax")->apply(skeleton, expected.time, false);
  skeleton.updateWorldTransform();
  test::expectWorldPose(*skeleton.findBone(expected.bone), expected.position, expected.rotation, expected.scaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformConstraints,
    testing::Values(
        // Half of the leader's 60° turn, its x scale 2 plus the offset 0.5, no move.
        FollowCase{-1, "follower", {-30, 30}, 30, 2.5f},
        // Keyed to full rotate and translate mixes: on the leader, turned as it is.
        FollowCase{1, "follower", {30, 30}, 60, 2.5f},
        // Local and relative: its own 10° plus the leader's local 60° and the offset 5°.
        FollowCase{-1, "local-follower", {-30, -30}, 75, 1}));

}  // namespace
}  // namespace engine
