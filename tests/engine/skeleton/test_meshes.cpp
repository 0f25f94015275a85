// Meshes: world vertices plain and weighted, atlas coordinates of upright and turned regions,
// linked meshes and deform keys (meshes.json, worked out by hand in the comments).
#include <gtest/gtest.h>

#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

RefPtr<SkeletonData> loadMeshes() {
  RefPtr<Atlas> atlas = Atlas::loadFile(test::spineFixture("meshes.atlas"), {});
  return atlas ? SkeletonData::loadFile(test::spineFixture("meshes.json"), atlas) : nullptr;
}

void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "vertex " << i;
  }
}

std::vector<Vec2> slotVertices(const Skeleton& skeleton, const char* slot) {
  std::vector<Vec2> points;
  for (const Slot& s : skeleton.getSlots())
    if (s.data->name == slot) skeleton.computeSlotVertices(s, points);
  return points;
}

// arm: at (10, 0) turned 90°, world [[0, −1], [1, 0]]; hand: 20 along the arm, turned back and
// scaled 2 along its x, world [[2, 0], [0, 1]] at (10, 20).
struct DeformCase {
  float time;
  std::vector<Vec2> weighted;  // vertex 1: half (10 + offset, 0) on the arm, half (0, 5) on the hand
  Vec2 plainFirst;             // the plain mesh's first vertex: (−8, −16) plus the keyed (0, 3)
};

class MeshDeform : public testing::TestWithParam<DeformCase> {};

TEST_P(MeshDeform, WeightsAndOffsetsPlaceTheVertices) {
  RefPtr<SkeletonData> data = loadMeshes();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const DeformCase& expected = GetParam();
  if (expected.time >= 0) data->findAnimation("bend")->apply(skeleton, expected.time, false);
  skeleton.updateWorldTransform();
  expectPoints(slotVertices(skeleton, "weighted"), expected.weighted);
  EXPECT_NEAR(slotVertices(skeleton, "plain")[0].y, expected.plainFirst.y, 1e-4);
  EXPECT_NEAR(slotVertices(skeleton, "plain")[0].x, expected.plainFirst.x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Times, MeshDeform,
                         testing::Values(DeformCase{-1, {{10, 0}, {10, 17.5f}, {18, 18}}, {-8, -16}},
                                         DeformCase{0.5f, {{10, 0}, {10, 18}, {18, 18}}, {-8, -14.5f}},
                                         DeformCase{1, {{10, 0}, {10, 18.5f}, {18, 18}}, {-8, -13}}));

TEST(Meshes, TakeTheirRegionsCoordinatesUprightAndTurned) {
  RefPtr<SkeletonData> data = loadMeshes();
  ASSERT_TRUE(data);
  const Skin& defaults = *data->getDefaultSkin();
  const auto& sheet = static_cast<const MeshAttachment&>(*defaults.find(0, "sheet"));
  const auto& picture = static_cast<const RegionAttachment&>(*defaults.find(2, "picture"));
  // The mesh's corners are the picture's, in the region attachment's corner order: the same
  // page coordinates for the same turned region (u 0.5–1, v 0–0.25).
  ASSERT_EQ(sheet.getUVs().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(sheet.getUVs()[i].x, picture.getUVs()[i].x) << i;
    EXPECT_FLOAT_EQ(sheet.getUVs()[i].y, picture.getUVs()[i].y) << i;
  }
  EXPECT_EQ(sheet.getUVs()[0], Vec2(1, 0.25f));
  const auto& skin = static_cast<const MeshAttachment&>(*defaults.find(1, "skin"));
  // Upright region u 0–0.5, v 0–0.25: picture (0.5, 0.5) lands in its middle.
  expectPoints(skin.getUVs(), {{0, 0.25f}, {0.25f, 0.125f}, {0.5f, 0}});
}

TEST(Meshes, ALinkedMeshSharesItsParentsShapeAndDeformWithItsOwnPicture) {
  RefPtr<SkeletonData> data = loadMeshes();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  ASSERT_TRUE(skeleton.setSkin("alt"));
  skeleton.setSlotsToSetupPose();
  const Slot& plain = skeleton.getSlots()[0];
  ASSERT_NE(plain.attachment, data->getDefaultSkin()->find(0, "sheet"));
  const auto& linked = static_cast<const MeshAttachment&>(*plain.attachment);
  expectPoints(linked.getUVs(), {{0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}, {0, 0}});
  data->findAnimation("bend")->apply(skeleton, 1, false);
  skeleton.updateWorldTransform();
  expectPoints(slotVertices(skeleton, "plain"), {{-8, -13}, {8, -16}, {8, 16}, {-8, 16}});
}

// Offsets go with the mesh they were keyed for, and the setup pose has none.
TEST(Meshes, OffsetsGoWhenTheMeshOrThePoseChanges) {
  RefPtr<SkeletonData> data = loadMeshes();
  ASSERT_TRUE(data);
  for (bool bySetupPose : {false, true}) {
    SCOPED_TRACE(bySetupPose);
    Skeleton skeleton(data);
    data->findAnimation("bend")->apply(skeleton, 1, false);
    if (bySetupPose) {
      skeleton.setToSetupPose();
    } else {
      ASSERT_TRUE(skeleton.setAttachment("weighted", ""));
      ASSERT_TRUE(skeleton.setAttachment("weighted", "skin"));
    }
    skeleton.updateWorldTransform();
    expectPoints(slotVertices(skeleton, "weighted"), {{10, 0}, {10, 17.5f}, {18, 18}});
  }
}

TEST(Meshes, BoundsEncloseMeshesAndRegions) {
  RefPtr<SkeletonData> data = loadMeshes();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  // The plain mesh spans (−8, −16)–(8, 16); the weighted one reaches x 18; the region on the arm
  // (16 × 32 turned 90° at (10, 0)) spans x −6–26.
  Rect bounds = skeleton.getBounds();
  EXPECT_NEAR(bounds.origin.x, -8, 1e-4);
  EXPECT_NEAR(bounds.origin.y, -16, 1e-4);
  EXPECT_NEAR(bounds.origin.x + bounds.size.width, 26, 1e-4);
  EXPECT_NEAR(bounds.origin.y + bounds.size.height, 18, 1e-4);
}

}  // namespace
}  // namespace engine
