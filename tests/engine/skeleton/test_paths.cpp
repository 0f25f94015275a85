// Path constraints (paths.json). "line" is a straight cubic from (0, 0) to (0, 30) (its bone is
// turned 90°) with handles a third of the way along, so distances along it are plain; "arc" runs
// (0, 0), (10, 0), (20, 10), (20, 20) with the exported length 30 sharing positions out by the
// parameter: half way is B(0.5) = (13.75, 6.25), the tangent there (22.5, 22.5), 45°.
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

struct PathCase {
  const char* name;
  float time;  // -1: the setup pose
  const char* bone;
  Vec2 position;
  float rotation, scaleX;
};

class PathConstraints : public testing::TestWithParam<PathCase> {};

TEST_P(PathConstraints, PlaceAndTurnBonesAlongThePath) {
  RefPtr<SkeletonData> data = SkeletonData::loadFile(test::spineFixture("paths.json"), nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const PathCase& expected = GetParam();
  if (expected.time >= 0) data->findAnimation("move")->apply(skeleton, expected.time, false);
  skeleton.updateWorldTransform();
  test::expectWorldPose(*skeleton.findBone(expected.bone), expected.position, expected.rotation, expected.scaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathConstraints,
    testing::Values(
        // At 5 along, each bone its length (10) after the one before, pointing at the next.
        PathCase{"ChainFirst", -1, "c1", {0, 5}, 90, 1}, PathCase{"ChainSecond", -1, "c2", {0, 15}, 90, 1},
        // Keyed to −5: before the start the path goes straight on backwards.
        PathCase{"BeforeTheStart", 1, "c1", {0, -5}, 90, 1},
        // Fixed spacing 15 for bones of 10: chain scale stretches each to reach the next place.
        PathCase{"ScaledFirst", -1, "s1", {0, 0}, 90, 1.5f}, PathCase{"ScaledSecond", -1, "s2", {0, 15}, 90, 1.5f},
        // Half way along the arc, along its tangent plus the offset of 10°.
        PathCase{"Tangent", -1, "rider", {13.75f, 6.25f}, 55, 1},
        // The mix keyed to no rotation: still moved, turned as it was.
        PathCase{"NoRotateMix", 1, "rider", {13.75f, 6.25f}, 0, 1}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
