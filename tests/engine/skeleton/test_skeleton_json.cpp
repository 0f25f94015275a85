/*
 * Feeds JSON text to the skeleton loader and checks what comes out, from parsed bones, slots,
 * skins and animations to the pose they give. Most tests load a literal without an atlas, stop if
 * the result is null, then build a Skeleton from the data and apply an animation at chosen times.
 * Local values can be read right after apply, while world positions need updateWorldTransform
 * first. Tests of faulty input install a log sink before loading, because the sink is global and a
 * refusal has to leave a message as well as a result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
namespace {

// Collects log lines so tests can see that a fault was reported.
class LogCapture {
 public:
  // The sink keeps a pointer to this object, so a capture must stay where it was built and be
  // declared before the call whose messages it should catch.
  LogCapture() {
    setLogSink([this](LogLevel level, const char*, const char* message) {
      // Lines below Warn are dropped, so ordinary progress messages cannot satisfy a test that
      // expects a complaint.
      if (level >= LogLevel::Warn) lines.push_back(message);
    });
  }
  // Clears the sink before `lines` is destroyed; otherwise the next log call would write into a
  // dead vector. It does not bring back an earlier sink, so captures cannot be nested.
  ~LogCapture() { setLogSink(nullptr); }
  std::vector<std::string> lines;
};

// Two bones and one slot, in the 3.5–3.7 layout (skins as an object, curves as arrays).
const char* const kOldLayout = R"({
  "skeleton": {"spine": "3.6.53"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 10, "x": 5, "y": 2, "rotation": 90}
  ],
  "slots": [{"name": "hand", "bone": "arm", "color": "ff000080", "attachment": "box", "blend": "multiply"}],
  "skins": {"default": {"hand": {"box": {"x": 1, "width": 4, "height": 2}}},
            "red": {"hand": {"box": {"name": "red-box", "width": 8, "height": 8}}}},
  "events": {"hit": {"int": 3, "float": 0.5, "string": "bang"}},
  "animations": {
    "move": {
      "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}],
        "translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 2, "x": 10, "y": 0}]
      }},
      "events": [{"time": 0.5, "name": "hit"}, {"time": 1.5, "name": "hit", "int": 7, "string": "boom"}]
    }
  }
})";

// The same in the 3.8 layout: skins as an array, default values left out, "curve" as numbers.
const char* const kNewLayout = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 10, "x": 5, "y": 2, "rotation": 90}
  ],
  "slots": [{"name": "hand", "bone": "arm", "color": "ff000080", "attachment": "box", "blend": "multiply"}],
  "skins": [{"name": "default", "attachments": {"hand": {"box": {"x": 1, "width": 4, "height": 2}}}},
            {"name": "red", "attachments": {"hand": {"box": {"name": "red-box", "width": 8, "height": 8}}}}],
  "events": {"hit": {"int": 3, "float": 0.5, "string": "bang"}},
  "animations": {
    "move": {
      "bones": {"arm": {
        "rotate": [{"curve": "stepped"}, {"time": 1, "angle": 90}],
        "translate": [{"curve": 0.25, "c3": 0.75}, {"time": 2, "x": 10}]
      }},
      "events": [{"time": 0.5, "name": "hit"}, {"time": 1.5, "name": "hit", "int": 7, "string": "boom"}]
    }
  }
})";

class BothLayouts : public testing::TestWithParam<const char*> {};

// One set of expectations runs on both texts, so any difference between the layouts shows up as a
// failure of one version. In the newer text the curve leaves out its second and fourth numbers,
// which default to 0 and 1, giving the same (0.25, 0, 0.75, 1) as the array.
TEST_P(BothLayouts, ReadTheSameSkeleton) {
  // The last argument scales lengths and positions by 2: the arm's x of 5 becomes 10 and its
  // length of 10 becomes 20.
  RefPtr<SkeletonData> data = SkeletonData::loadJson(GetParam(), nullptr, 2);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->getBones().size(), 2u);
  const BoneData& arm = data->getBones()[1];
  // Parents are stored as indices into the bone list, and root is entry 0.
  EXPECT_EQ(arm.parent, 0);
  EXPECT_FLOAT_EQ(arm.x, 10);  // scaled
  EXPECT_FLOAT_EQ(arm.length, 20);
  EXPECT_FLOAT_EQ(arm.rotation, 90);  // angles are not scaled

  const SlotData& hand = data->getSlots()[0];
  EXPECT_FLOAT_EQ(hand.color.r, 1);
  EXPECT_NEAR(hand.color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(hand.blendMode, BlendMode::Multiply);

  ASSERT_NE(data->getDefaultSkin(), nullptr);
  // Attachments are looked up by slot index and name. The cast relies on an entry without a "type"
  // being a region; a failed lookup stays null through the cast and is caught by the next check.
  const auto* box = static_cast<const RegionAttachment*>(data->getDefaultSkin()->find(0, "box"));
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->getPlacement().x, 2);
  EXPECT_FLOAT_EQ(box->getPlacement().width, 8);
  ASSERT_NE(data->findSkin("red"), nullptr);
  // The lookup key is still "box"; the entry's own "name" field changes what the attachment calls
  // itself, not how the skin finds it.
  EXPECT_EQ(data->findSkin("red")->find(0, "box")->getName(), "red-box");

  const Animation* move = data->findAnimation("move");
  ASSERT_NE(move, nullptr);
  // The duration is the latest key time of all: the translation ends at 2, after the rotation at 1
  // and the last event at 1.5.
  EXPECT_FLOAT_EQ(move->getDuration(), 2);
  ASSERT_EQ(move->getEvents().size(), 2u);
  const Event& first = move->getEvents()[0];
  EXPECT_EQ(first.intValue, 3);  // the event's defaults
  EXPECT_FLOAT_EQ(first.floatValue, 0.5f);
  EXPECT_EQ(first.stringValue, "bang");
  EXPECT_EQ(move->getEvents()[1].intValue, 7);
  EXPECT_EQ(move->getEvents()[1].stringValue, "boom");

  // Stepped rotation holds its key; the translation eases in (slower than linear at first).
  Skeleton skeleton(data);
  // Keys are offsets from the setup pose. At 0.5 the stepped rotation still adds 0 to 90. The
  // translation is a quarter of the way to 10 × 2 = 20, where linear motion would give 5, so
  // easing in must land between 0 and 5.
  move->apply(skeleton, 0.5f, false);
  const Bone& bone = skeleton.getBones()[1];
  EXPECT_FLOAT_EQ(bone.rotation, 90);
  EXPECT_GT(bone.x - 10, 0);
  EXPECT_LT(bone.x - 10, 20 * 0.25f);
  // A key counts as reached at its exact time, so rotation becomes 90 + 90 = 180. Each apply
  // starts from the setup values again, not from the pose left by the call before.
  move->apply(skeleton, 1.0f, false);
  EXPECT_FLOAT_EQ(bone.rotation, 180);
  EXPECT_NEAR(bone.x - 10, 10, 0.01);  // the curve is symmetric: half way at half time
  // Time 5 is past the duration of 2, and without looping the last key holds: 10 × 2 = 20.
  move->apply(skeleton, 5.0f, false);
  EXPECT_FLOAT_EQ(bone.x - 10, 20);
}

INSTANTIATE_TEST_SUITE_P(Versions, BothLayouts, testing::Values(kOldLayout, kNewLayout),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Names go by position, since the parameter is a whole JSON text and
                           // cannot be a test name. The order here must match the order of the
                           // values above.
                           return info.index == 0 ? std::string("Spine36") : std::string("Spine38");
                         });

// `name` becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. `json` owns its text because some cases are built at run time.
struct BadInput {
  const char* name;
  std::string json;
};

class BadSkeleton : public testing::TestWithParam<BadInput> {};

TEST_P(BadSkeleton, GivesNullWithAnErrorLine) {
  LogCapture log;
  EXPECT_FALSE(SkeletonData::loadJson(GetParam().json, nullptr));
  EXPECT_FALSE(log.lines.empty());
}

// ParentListedLater names a bone that does exist, but a parent has to come before its children in
// the list. DeepNesting must be refused without running out of stack. 1e308 fits a double but
// overflows a float, whereas 4e9 seconds fits a float and is still refused for its length, well
// over a century.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeleton,
    testing::Values(
        BadInput{"Empty", ""},
        BadInput{"Truncated", std::string(kNewLayout).substr(0, 300)},
        BadInput{"NotAnObject", "[1, 2]"},
        BadInput{"NoBones", R"({"slots": []})"},
        BadInput{"BonesNotAList", R"({"bones": {"name": "root"}})"},
        BadInput{"BoneWithoutName", R"({"bones": [{"x": 1}]})"},
        BadInput{"MissingParent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost"}]})"},
        BadInput{"ParentListedLater", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        BadInput{"SlotOfMissingBone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})"},
        BadInput{"DeepNesting", std::string(100000, '[')},
        // A later major version means other things by the same fields.
        BadInput{"LaterMajorVersion", R"({"skeleton": {"spine": "4.0.64"}, "bones": [{"name": "root"}]})"},
        // Animations that could never end: a scene waiting for them would wait for ever.
        BadInput{"KeyTimeBeyondAFloat", R"({"bones": [{"name": "root"}], "animations": {"aniHappy":
                   {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1e308, "angle": 5}]}}}}})"},
        BadInput{"KeyTimeOfCenturies", R"({"bones": [{"name": "root"}], "animations": {"a":
                   {"bones": {"root": {"translate": [{"time": 4e9, "x": 1}]}}}}})"},
        BadInput{"EventTimeBeyondAFloat", R"({"bones": [{"name": "root"}], "events": {"e": {}},
                   "animations": {"a": {"events": [{"time": -1e308, "name": "e"}, {"time": 1e308, "name": "e"}]}}})"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(SkeletonJson, TwoColourTintReadsAndKeysBothColours) {
  RefPtr<SkeletonData> data = SkeletonData::loadJson(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root", "color": "ff000080", "dark": "204060"}, {"name": "b", "bone": "root"}],
    "animations": {"tint": {"slots": {"a": {"twoColor": [{"time": 0, "light": "00ff00ff", "dark": "000000"},
                                                         {"time": 1, "light": "00ff00ff", "dark": "ffffff"}]}}}}
  })", nullptr);
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->getSlots()[0].hasDarkColor);
  EXPECT_FALSE(data->getSlots()[1].hasDarkColor);
  EXPECT_FLOAT_EQ(data->getSlots()[0].darkColor.g, 0x40 / 255.0f);
  Skeleton skeleton(data);
  // Halfway between the keys, dark blue is midway from 0 to 1. Light green is 1 in both keys
  // although the setup colour has 0, so colour keys replace the setup colour instead of adding to
  // it.
  data->findAnimation("tint")->apply(skeleton, 0.5f, false);
  EXPECT_EQ(skeleton.getSlots()[0].color.g, 1);
  EXPECT_FLOAT_EQ(skeleton.getSlots()[0].darkColor.b, 0.5f);
}

// The other side of the limit on key times: 3600 seconds must pass where 4e9 is refused. A float
// holds 3600 exactly, so the duration is compared without tolerance.
TEST(SkeletonJson, AnAnimationOfAnHourIsStillRead) {
  RefPtr<SkeletonData> data = SkeletonData::loadJson(R"({"bones": [{"name": "root"}], "animations": {"long":
      {"bones": {"root": {"rotate": [{"time": 0}, {"time": 3600, "angle": 5}]}}}}})", nullptr);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->findAnimation("long")->getDuration(), 3600);
}

// Faults inside a skin or an animation cost just the faulty part, unlike broken bones or slots,
// which refuse the whole skeleton. The loss must still be logged.
TEST(SkeletonJson, SkipsUnknownPartsAndKeepsTheRest) {
  const char* json = R"({
    "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
    "slots": [{"name": "s", "bone": "b"}, {"name": "t", "bone": "b"}],
    "ik": [{"name": "reach", "bones": ["b"], "target": "root"}],
    "skins": {"default": {"s": {"mesh": {"type": "mesh", "uvs": [], "vertices": []},
                                "box": {"width": 1, "height": 1}},
                          "ghost": {"x": {}}}},
    "animations": {
      "a": {
        "bones": {"b": {"rotate": [{"time": 1, "angle": 5}], "wobble": [{"time": 1}]},
                  "nobody": {"rotate": [{"time": 2, "angle": 5}]}},
        "slots": {"nothing": {"attachment": [{"time": 3, "name": "box"}]},
                  "s": {"flash": [{"time": 1}]}},
        "deform": {"default": {}},
        "events": [{"time": 0.5, "name": "undeclared"}],
        "drawOrder": [{"time": 1, "offsets": [{"slot": "s", "offset": 1}]},
                      {"time": 2, "offsets": [{"slot": "s", "offset": 7}]}]
      },
      "b": 42
    }
  })";
  LogCapture log;
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr);
  ASSERT_TRUE(data);
  EXPECT_FALSE(log.lines.empty());
  EXPECT_EQ(data->getDefaultSkin()->find(0, "mesh"), nullptr);
  EXPECT_NE(data->getDefaultSkin()->find(0, "box"), nullptr);
  const Animation* a = data->findAnimation("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(data->findAnimation("b"), nullptr);
  // Unknown timelines and those aimed at missing bones or slots add nothing. The draw-order key at
  // time 2 would move slot 0 by 7 places among two slots, so it is dropped.
  ASSERT_EQ(a->getTimelines().size(), 2u);  // the rotation and the valid draw-order key
  EXPECT_TRUE(a->getEvents().empty());

  Skeleton skeleton(data);
  // At 1.5 the key from time 1 is in force: slot 0 moves one place up and slot 1 takes the place
  // it left.
  a->apply(skeleton, 1.5f, false);
  EXPECT_EQ(skeleton.getDrawOrder(), (std::vector<int>{1, 0}));
}

TEST(SkeletonJson, DrawOrderOffsetsMoveSlotsAndKeepTheOthersInOrder) {
  const char* json = R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"},
              {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
    "animations": {"shuffle": {"drawOrder": [
      {"time": 0, "offsets": [{"slot": "d", "offset": -3}, {"slot": "a", "offset": 2}]},
      {"time": 1}
    ]}}
  })";
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const Animation* shuffle = data->findAnimation("shuffle");
  shuffle->apply(skeleton, 0.5f, false);
  // Entry i is the slot drawn at place i. Slot d goes from 3 to 0 and a from 0 to 2; b and c then
  // fill the free places 1 and 3 in setup order. The JSON lists d before a, so offsets need not be
  // sorted by slot.
  EXPECT_EQ(skeleton.getDrawOrder(), (std::vector<int>{3, 1, 0, 2}));
  shuffle->apply(skeleton, 1.0f, false);  // a key without offsets is the setup order
  EXPECT_EQ(skeleton.getDrawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

// A list of exactly two numbers per vertex is plain. Otherwise each vertex is a bone count
// followed by bone index, x, y and weight for each bone. "broken" refers to bone 9 of two and runs
// out after one vertex, so it is left out of the skin.
TEST(SkeletonJson, ReadsBoundingBoxesPlainAndWeighted) {
  const char* json = R"({
    "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 10}],
    "slots": [{"name": "s", "bone": "root"}],
    "skins": {"default": {"s": {
      "plain": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 4, 0, 0, 4]},
      "weighted": {"type": "boundingbox", "vertexCount": 2,
                   "vertices": [1, 1, 2, 0, 1, 2, 0, 0, 0, 0.5, 1, 0, 0, 0.5]},
      "broken": {"type": "boundingbox", "vertexCount": 2, "vertices": [1, 9, 2, 0, 1]}
    }}}
  })";
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr, 0.5f);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Must come before computeWorldVertices, which places the points by the bones' world transforms.
  skeleton.updateWorldTransform();
  const auto* plain = static_cast<const BoundingBoxAttachment*>(data->getDefaultSkin()->find(0, "plain"));
  const auto* weighted = static_cast<const BoundingBoxAttachment*>(data->getDefaultSkin()->find(0, "weighted"));
  ASSERT_TRUE(plain && weighted);
  EXPECT_EQ(data->getDefaultSkin()->find(0, "broken"), nullptr);
  // The caller provides the room, and no size is passed, so the array must hold the largest box
  // used here, the three vertices of "plain".
  Vec2 points[3];
  plain->computeWorldVertices(skeleton.getBones()[0], skeleton.getBones(), points);
  EXPECT_EQ(points[1], Vec2(2, 0));
  weighted->computeWorldVertices(skeleton.getBones()[0], skeleton.getBones(), points);
  EXPECT_EQ(points[0], Vec2(1, 5));  // (2, 0) on bone "up", both scaled by 0.5
  EXPECT_EQ(points[1], Vec2(0, 2.5f));  // half on the root, half on "up"
}

struct ModeCase {
  const char* mode;
  float expectedRotation;  // world rotation of the child under a parent turned 90° and scaled 2×
  float expectedScaleX;
};

class TransformModes : public testing::TestWithParam<ModeCase> {};

// The child's x of 3 is doubled by the parent's scale and turned by 90°, which puts it at (0, 6)
// in every mode; the modes differ in the rotation and scale passed on.
TEST_P(TransformModes, InheritWhatTheModeSays) {
  std::string json = R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2},
                                    {"name": "child", "parent": "root", "x": 3, "rotation": 10, "transform": ")" +
                     std::string(GetParam().mode) + R"("}]})";
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  const Bone& child = skeleton.getBones()[1];
  EXPECT_NEAR(child.worldX, 0, 1e-4);  // its position always follows the parent
  EXPECT_NEAR(child.worldY, 6, 1e-4);
  EXPECT_NEAR(child.getWorldRotationX(), GetParam().expectedRotation, 1e-3);
  EXPECT_NEAR(child.getWorldScaleX(), GetParam().expectedScaleX, 1e-4);
}

// An inherited rotation gives 90 + 10 = 100, otherwise the child keeps its own 10; an inherited
// scale gives 2, otherwise 1. The parent is not mirrored, so the two noScale modes expect equal
// numbers.
INSTANTIATE_TEST_SUITE_P(Cases, TransformModes,
                         testing::Values(ModeCase{"normal", 100, 2}, ModeCase{"onlyTranslation", 10, 1},
                                         ModeCase{"noRotationOrReflection", 10, 2},
                                         ModeCase{"noScale", 100, 1}, ModeCase{"noScaleOrReflection", 100, 1}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace engine
