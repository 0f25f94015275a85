#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

TEST(Skeleton, SetupPoseShowsTheSetupAttachmentsOfTheDefaultSkin) {
  RefPtr<SkeletonData> data = test::loadGoblins();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Without a skin only the default skin's weapons show.
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment->getName(), "spear");
  EXPECT_EQ(skeleton.findSlot("head")->attachment, nullptr);
  EXPECT_EQ(skeleton.findBone("no such bone"), nullptr);
}

TEST(Skeleton, SkinSwitchReplacesTheOldSkinsAttachments) {
  RefPtr<SkeletonData> data = test::loadGoblins();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  ASSERT_TRUE(skeleton.setSkin("goblin"));
  const Slot* head = skeleton.findSlot("head");
  ASSERT_NE(head->attachment, nullptr);
  EXPECT_EQ(head->attachment->getName(), "goblin/head");
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment->getName(), "spear");

  ASSERT_TRUE(skeleton.setSkin("goblingirl"));
  EXPECT_EQ(head->attachment->getName(), "goblingirl/head");
  EXPECT_FALSE(skeleton.setSkin("troll"));
  EXPECT_EQ(skeleton.getSkin()->getName(), "goblingirl");
}

TEST(Skeleton, SetAttachmentByNameLooksInSkinThenDefault) {
  RefPtr<SkeletonData> data = test::loadGoblins();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  EXPECT_TRUE(skeleton.setAttachment("left-hand-item", "dagger"));
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment->getName(), "dagger");
  EXPECT_FALSE(skeleton.setAttachment("left-hand-item", "sword"));
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment->getName(), "dagger");
  EXPECT_FALSE(skeleton.setAttachment("tail", "dagger"));
  EXPECT_TRUE(skeleton.setAttachment("left-hand-item", ""));
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment, nullptr);
  skeleton.setSlotsToSetupPose();
  EXPECT_EQ(skeleton.findSlot("left-hand-item")->attachment->getName(), "spear");
}

TEST(Skeleton, RegionQuadsFollowDrawOrderWithColourAndBlend) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.setColor({1, 1, 1, 0.5f});
  skeleton.findSlot("muzzle")->color = {1, 0.5f, 1, 1};
  ASSERT_TRUE(skeleton.setAttachment("muzzle", "muzzle01"));
  skeleton.updateWorldTransform();
  std::vector<RegionQuad> quads;
  skeleton.collectRegionQuads(quads);
  // Every slot with a region shows; the bounding box of "head-bb" is not drawn.
  size_t expected = 0;
  for (const Slot& slot : skeleton.getSlots())
    expected += slot.attachment && slot.attachment->getType() == AttachmentType::Region;
  ASSERT_EQ(quads.size(), expected);
  for (size_t i = 1; i < quads.size(); ++i)
    EXPECT_LT(quads[i - 1].slot->data->index, quads[i].slot->data->index);
  const RegionQuad& muzzle = quads.back();
  EXPECT_EQ(muzzle.slot->data->name, "muzzle");
  EXPECT_EQ(muzzle.blendMode, BlendMode::Additive);
  EXPECT_FLOAT_EQ(muzzle.color.g, 0.5f);
  EXPECT_FLOAT_EQ(muzzle.color.a, 0.5f);
  ASSERT_NE(muzzle.page, nullptr);
  EXPECT_EQ(muzzle.page->name, "spineboy.png");

  // Reversing the draw order reverses the quads.
  std::reverse(skeleton.getDrawOrder().begin(), skeleton.getDrawOrder().end());
  skeleton.collectRegionQuads(quads);
  EXPECT_EQ(quads.front().slot->data->name, "muzzle");
}

TEST(Skeleton, QuadCornersAndTextureCoordinatesOfATurnedRegion) {
  RefPtr<SkeletonData> data = test::loadGoblins();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  std::vector<RegionQuad> quads;
  skeleton.collectRegionQuads(quads);
  const RegionQuad* spear = nullptr;
  for (const RegionQuad& quad : quads)
    if (quad.attachment->getName() == "spear") spear = &quad;
  ASSERT_NE(spear, nullptr);
  const AtlasRegion& region = *spear->attachment->getRegion();
  ASSERT_TRUE(region.rotate);
  // The picture's bottom left corner was packed at the page rectangle's bottom right.
  EXPECT_EQ(spear->uvs[0], Vec2(region.u2, region.v2));
  EXPECT_EQ(spear->uvs[2], Vec2(region.u, region.v));
  // The corners span the attachment's size (22 × 368) around its placement on the hand bone.
  float width = spear->vertices[0].distance(spear->vertices[1]);
  float height = spear->vertices[1].distance(spear->vertices[2]);
  EXPECT_NEAR(width, 22, 1e-3);
  EXPECT_NEAR(height, 368, 1e-3);
  const Bone& hand = *spear->slot->bone;
  Vec2 centre = (spear->vertices[0] + spear->vertices[2]) * 0.5f;
  const auto& placement = spear->attachment->getPlacement();
  Vec2 expected = hand.localToWorld({placement.x, placement.y});
  EXPECT_NEAR(centre.x, expected.x, 1e-3);
  EXPECT_NEAR(centre.y, expected.y, 1e-3);
}

TEST(Skeleton, BoundsEncloseTheVisibleRegions) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  Rect bounds = skeleton.getBounds();
  // Close to the size the editor stores for the setup pose.
  EXPECT_NEAR(bounds.size.width, 470.72f, 40);
  EXPECT_NEAR(bounds.size.height, 731.57f, 40);
  std::vector<RegionQuad> quads;
  skeleton.collectRegionQuads(quads);
  for (const RegionQuad& quad : quads)
    for (const Vec2& corner : quad.vertices) {
      EXPECT_GE(corner.x, bounds.getMinX() - 1e-3f);
      EXPECT_LE(corner.y, bounds.getMaxY() + 1e-3f);
    }

  skeleton.setPosition(100, 50);
  skeleton.updateWorldTransform();
  Rect moved = skeleton.getBounds();
  EXPECT_NEAR(moved.origin.x, bounds.origin.x + 100, 1e-3);
  EXPECT_NEAR(moved.origin.y, bounds.origin.y + 50, 1e-3);

  for (Slot& slot : skeleton.getSlots()) slot.attachment = nullptr;
  EXPECT_EQ(skeleton.getBounds(), Rect());
}

TEST(Skeleton, NegativeScaleMirrors) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  Vec2 head(skeleton.findBone("head")->worldX, skeleton.findBone("head")->worldY);
  skeleton.setScale(-1, 1);
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("head")->worldX, -head.x, 1e-3);
  EXPECT_NEAR(skeleton.findBone("head")->worldY, head.y, 1e-3);
}

// A bone that takes only its parent's scale, under three parents (scale-only-children.json). The
// expected matrices follow from keeping the parent's x axis (direction θ and length |x|), giving
// the y axis |det| / |x| across it, and turning the child from the world's x axis:
// R(θ) · diag(|x|, |det| / |x|) · R(−θ) · the child's own axes. A parent whose x axis has
// collapsed lends [[0, −b], [0, d]] and the direction 90° − atan2(d, b) of its y axis instead.
struct ScaleOnlyCase {
  const char* bone;
  float a, b, c, d;
};

class ScaleOnlyChildren : public testing::TestWithParam<ScaleOnlyCase> {};

TEST_P(ScaleOnlyChildren, KeepTheParentsStretchButNotItsTurnShearOrMirror) {
  RefPtr<SkeletonData> data = SkeletonData::loadFile(test::spineFixture("scale-only-children.json"), nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  const ScaleOnlyCase& expected = GetParam();
  const Bone* bone = skeleton.findBone(expected.bone);
  ASSERT_NE(bone, nullptr);
  EXPECT_NEAR(bone->a, expected.a, 1e-3);
  EXPECT_NEAR(bone->b, expected.b, 1e-3);
  EXPECT_NEAR(bone->c, expected.c, 1e-3);
  EXPECT_NEAR(bone->d, expected.d, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, ScaleOnlyChildren,
    testing::Values(
        // Parent turned 30°, scaled (2, 0.5), sheared (10°, −20°); child turned 15°, (1.5, 1), shear y 5°.
        ScaleOnlyCase{"turned-child", 2.2593f, 0.2625f, 1.5374f, 0.7514f},
        // Parent turned 40° and mirrored by scale x −1.5; child turned 20°.
        ScaleOnlyCase{"mirrored-child", 1.2996f, -0.2110f, 0.6440f, 1.0496f},
        // Parent turned 30° with scale (0, 2): only its y axis is left; child turned 10°.
        ScaleOnlyCase{"flat-child", 0.6428f, 0.7660f, 1.1133f, 1.3268f}),
    [](const testing::TestParamInfo<ScaleOnlyCase>& info) {
      std::string name = info.param.bone;
      return name.substr(0, name.find('-'));
    });

// Every mode but normal under a parent that is sheared and scaled unevenly, and under a mirroring
// one, at skeleton scales of 1, uneven and mirrored (transform-modes.json). The expected matrices
// come from transform_modes_expected.py beside the fixture: without scale, the x axis points along
// the parent's image of the bone's rotation with the skeleton's scale taken out, the y axis a
// quarter turn on (mirrored by noScale under a mirroring parent), then the bone's own shear and
// scale, and the skeleton's scale again.
struct TransformModeCase {
  const char* bone;
  float skeletonScaleX, skeletonScaleY;
  float a, b, c, d;
};

class ModesUnderShearAndSkeletonScale : public testing::TestWithParam<TransformModeCase> {};

TEST_P(ModesUnderShearAndSkeletonScale, PoseBonesAsTheirModeInherits) {
  RefPtr<SkeletonData> data = SkeletonData::loadFile(test::spineFixture("transform-modes.json"), nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const TransformModeCase& expected = GetParam();
  skeleton.setScale(expected.skeletonScaleX, expected.skeletonScaleY);
  skeleton.updateWorldTransform();
  const Bone* bone = skeleton.findBone(expected.bone);
  ASSERT_NE(bone, nullptr);
  EXPECT_NEAR(bone->a, expected.a, 1e-4);
  EXPECT_NEAR(bone->b, expected.b, 1e-4);
  EXPECT_NEAR(bone->c, expected.c, 1e-4);
  EXPECT_NEAR(bone->d, expected.d, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModesUnderShearAndSkeletonScale,
    testing::ValuesIn(std::vector<TransformModeCase>{
    {"sheared", 1, 1, 1.43754f, -0.07312f, 1.08327f, 0.59553f},
    {"sheared-noScale", 1, 1, 0.77764f, -0.66525f, 1.04176f, 0.44434f},
    {"sheared-noScaleOrReflection", 1, 1, 0.77764f, -0.66525f, 1.04176f, 0.44434f},
    {"sheared-noRotationOrReflection", 1, 1, 1.88186f, -0.26235f, 1.38856f, 0.45254f},
    {"sheared-onlyTranslation", 1, 1, 1.06490f, -0.57358f, 0.74565f, 0.81915f},
    {"mirrored", 1, 1, 0.91925f, -1.05655f, -0.77135f, -2.26577f},
    {"mirrored-noScale", 1, 1, -0.09744f, -1.49286f, -0.99524f, 0.14616f},
    {"mirrored-noScaleOrReflection", 1, 1, -0.09744f, 1.49286f, -0.99524f, -0.14616f},
    {"sheared", 2, 0.5, 2.87509f, -0.14624f, 0.54163f, 0.29776f},
    {"sheared-noScale", 2, 0.5, 1.55528f, -1.33051f, 0.52088f, 0.22217f},
    {"sheared-noScaleOrReflection", 2, 0.5, 1.55528f, -1.33051f, 0.52088f, 0.22217f},
    {"sheared-noRotationOrReflection", 2, 0.5, 3.76371f, -0.52470f, 0.69428f, 0.22627f},
    {"sheared-onlyTranslation", 2, 0.5, 2.12980f, -1.14715f, 0.37282f, 0.40958f},
    {"mirrored", 2, 0.5, 1.83851f, -2.11309f, -0.38567f, -1.13288f},
    {"mirrored-noScale", 2, 0.5, -0.19488f, -2.98572f, -0.49762f, 0.07308f},
    {"mirrored-noScaleOrReflection", 2, 0.5, -0.19488f, 2.98572f, -0.49762f, -0.07308f},
    {"sheared", -1.5, 1, -2.15632f, 0.10968f, 1.08327f, 0.59553f},
    {"sheared-noScale", -1.5, 1, -1.16646f, 0.99788f, 1.04176f, 0.44434f},
    {"sheared-noScaleOrReflection", -1.5, 1, -1.16646f, 0.99788f, 1.04176f, 0.44434f},
    {"sheared-noRotationOrReflection", -1.5, 1, -2.82278f, 0.39353f, 1.38856f, 0.45254f},
    {"sheared-onlyTranslation", -1.5, 1, -1.59735f, 0.86036f, 0.74565f, 0.81915f},
    {"mirrored", -1.5, 1, -1.37888f, 1.58482f, -0.77135f, -2.26577f},
    {"mirrored-noScale", -1.5, 1, 0.14616f, 2.23929f, -0.99524f, 0.14616f},
    {"mirrored-noScaleOrReflection", -1.5, 1, 0.14616f, -2.23929f, -0.99524f, -0.14616f},
    }),
    [](const testing::TestParamInfo<TransformModeCase>& info) {
      std::string name = info.param.bone;
      for (char& c : name)
        if (c == '-') c = '_';
      return name + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace engine
