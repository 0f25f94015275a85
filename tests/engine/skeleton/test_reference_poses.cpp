// Every pose of the reference files: setup pose, animation at the listed time, world transforms.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TextFile.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

// One skeleton to check: its data, its atlas and the recorded poses, all named relative to the
// fixture folder.
struct PoseFile {
  const char* skeleton;
  const char* atlas;
  const char* poses;
};

class ReferencePoses : public testing::TestWithParam<PoseFile> {};

// Replays each recorded pose on a single skeleton and compares bones and slots by position in
// their lists. Structural differences use ASSERT and stop the test, since later comparisons would
// be meaningless; numeric ones use EXPECT, so one run shows them all.
TEST_P(ReferencePoses, MatchWithinTolerance) {
  const PoseFile& file = GetParam();
  RefPtr<Atlas> atlas = Atlas::loadFile(test::spineFixture(file.atlas), {});
  ASSERT_TRUE(atlas);
  RefPtr<SkeletonData> data = SkeletonData::loadFile(test::spineFixture(file.skeleton), atlas);
  ASSERT_TRUE(data);
  std::string text;
  ASSERT_TRUE(readTextFile(test::spineFixture(file.poses), text, "test"));
  rapidjson::Document document;
  document.Parse(text.c_str());
  // Must hold before the lookup of "poses", because RapidJSON asserts when a member is looked up
  // on something that is not an object.
  ASSERT_FALSE(document.HasParseError());

  Skeleton skeleton(data);
  int checked = 0;
  for (const auto& pose : document["poses"].GetArray()) {
    std::string name = pose["animation"].GetString();
    float time = pose["time"].GetFloat();
    SCOPED_TRACE(name + " @ " + std::to_string(time));
    // The skeleton is reused, and an animation writes only what it keys, so without this reset
    // values from the previous pose would leak into the next.
    skeleton.setToSetupPose();
    // An empty name stands for the setup pose without any animation.
    if (!name.empty()) {
      const Animation* animation = data->findAnimation(name);
      ASSERT_NE(animation, nullptr);
      animation->apply(skeleton, time, true);  // the reference wraps times past the end
    }
    // The animation changes local values only; the world matrices compared below are stale until
    // this call.
    skeleton.updateWorldTransform();

    const auto& bones = pose["bones"].GetArray();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(bones.Size(), skeleton.getBones().size());
    for (rapidjson::SizeType i = 0; i < bones.Size(); ++i) {
      const auto& expected = bones[i];
      const Bone& bone = skeleton.getBones()[i];
      ASSERT_EQ(bone.data->name, expected["name"].GetString());
      EXPECT_NEAR(bone.worldX, expected["worldX"].GetFloat(), 0.01) << bone.data->name;
      EXPECT_NEAR(bone.worldY, expected["worldY"].GetFloat(), 0.01) << bone.data->name;
      EXPECT_NEAR(bone.a, expected["a"].GetFloat(), 0.001) << bone.data->name;
      EXPECT_NEAR(bone.b, expected["b"].GetFloat(), 0.001) << bone.data->name;
      EXPECT_NEAR(bone.c, expected["c"].GetFloat(), 0.001) << bone.data->name;
      EXPECT_NEAR(bone.d, expected["d"].GetFloat(), 0.001) << bone.data->name;
      EXPECT_NEAR(bone.getWorldScaleX(), expected["scaleX"].GetFloat(), 0.001) << bone.data->name;
      EXPECT_NEAR(bone.getWorldScaleY(), expected["scaleY"].GetFloat(), 0.001) << bone.data->name;
    }

    const auto& slots = pose["slots"].GetArray();
    ASSERT_EQ(slots.Size(), skeleton.getDrawOrder().size());
    for (rapidjson::SizeType i = 0; i < slots.Size(); ++i) {
      const auto& expected = slots[i];
      // The recorded slots are listed in draw order, and the draw order holds slot indices, so the
      // lookup goes through it.
      const Slot& slot = skeleton.getSlots()[skeleton.getDrawOrder()[i]];
      ASSERT_EQ(slot.data->name, expected["name"].GetString());
      // An optional keeps "no attachment" apart from an attachment whose name is empty.
      std::optional<std::string> attachment;
      if (slot.attachment) attachment = slot.attachment->getName();
      std::optional<std::string> expectedAttachment;
      if (expected["attachment"].IsString()) expectedAttachment = expected["attachment"].GetString();
      EXPECT_EQ(attachment, expectedAttachment) << slot.data->name;
      // The tolerance of 0.002 is about half a step of an 8-bit colour channel (1 / 255 ≈ 0.0039).
      EXPECT_NEAR(slot.color.r, expected["r"].GetFloat(), 0.002) << slot.data->name;
      EXPECT_NEAR(slot.color.g, expected["g"].GetFloat(), 0.002) << slot.data->name;
      EXPECT_NEAR(slot.color.b, expected["b"].GetFloat(), 0.002) << slot.data->name;
      EXPECT_NEAR(slot.color.a, expected["a"].GetFloat(), 0.002) << slot.data->name;
    }
    ++checked;
  }
  // Keeps a reference file with an empty pose list from passing without a single comparison.
  EXPECT_GT(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReferencePoses,
    testing::Values(PoseFile{"spineboy-ess.json", "spineboy.atlas", "spineboy-ess.pose.json"},
                    PoseFile{"goblins-ess.json", "goblins.atlas", "goblins-ess.pose.json"}),
    [](const testing::TestParamInfo<PoseFile>& info) {
      // "spineboy-ess.json" becomes "spineboy", since GoogleTest allows neither hyphens nor dots
      // in test names. The part before the hyphen must differ between the cases.
      std::string name = info.param.skeleton;
      return name.substr(0, name.find('-'));
    });

}  // namespace
}  // namespace engine
