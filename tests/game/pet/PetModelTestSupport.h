#pragma once
// Shared by the puppy model tests: a tiny puppy written out in full under the name of model 1
// ("Vodod"), so that every number a test checks can be read off the text below, a settings store
// of its own per test, and small look-ups of what the model shows.
#include <sys/stat.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/pet/PetModel.h"
#include "tests/game/framework/QXPictureTestSupport.h"

namespace pettest {

// Bones: root; body at (0, 100); head on body at (0, 80); the eyes on the head at (∓20, 30), so
// in skeleton space at (∓20, 210); dirt bones head01 on the head at (10, 40) and body01 on the
// body at (−15, 0) (head02–04 and body02–04 are missing). Slots head, body and the three
// clothing slots, each with a picture; "aniHappy" lasts 0.5 s.
inline constexpr const char* kPuppySkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 100},
    {"name": "head", "parent": "body", "y": 80},
    {"name": "eyez", "parent": "head", "x": -20, "y": 30},
    {"name": "eyey", "parent": "head", "x": 20, "y": 30},
    {"name": "head01", "parent": "head", "x": 10, "y": 40},
    {"name": "body01", "parent": "body", "x": -15}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "neck", "bone": "body", "attachment": "neck"},
    {"name": "head", "bone": "head", "attachment": "head"},
    {"name": "glass", "bone": "head", "attachment": "glass"},
    {"name": "hat", "bone": "head", "attachment": "hat"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"width": 120, "height": 100}},
    "neck": {"neck": {"y": 40, "width": 60, "height": 16}},
    "head": {"head": {"y": 20, "width": 100, "height": 90}},
    "glass": {"glass": {"y": 30, "width": 70, "height": 20}},
    "hat": {"hat": {"y": 60, "width": 80, "height": 40}}
  }}],
  "animations": {
    "aniHappy": {"bones": {"head": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 10}]}}}
  }
})";

inline constexpr const char* kPuppyAtlas =
    "Vodod.png\nsize: 32,32\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
    "neck\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
    "head\n  rotate: false\n  xy: 16, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
    "glass\n  rotate: false\n  xy: 24, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
    "hat\n  rotate: false\n  xy: 0, 8\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";

inline std::string imageNode(const std::string& name, float x, float y, int z, const char* extra = "") {
  return R"({"classname": "ImageView", "options": {"name": ")" + name + R"(", "x": )" + std::to_string(x) +
         R"(, "y": )" + std::to_string(y) + R"(, "ZOrder": )" + std::to_string(z) + extra +
         R"(, "fileNameData": {"path": ")" + (name.rfind("dirt", 0) == 0 ? "dirt.png" : "base/none.png") +
         R"("}}, "children": []})";
}

// A 200 × 300 box whose children are placed from its centre: the placeholder covers it all, the
// clothes spots sit above the centre, the mouth area is 40 × 20 with its corner at (−20, 30).
inline std::string puppyLayout() {
  std::string children =
      imageNode("model", 0, 0, 10, R"(, "ignoreSize": false, "width": 200, "height": 300)") + "," +
      imageNode("hat", 0, 120, 20) + "," + imageNode("glass", 0, 60, 20) + "," + imageNode("neck", 0, 0, 20) + "," +
      R"({"classname": "Panel", "options": {"name": "rect_mouth", "x": -20, "y": 30, "ZOrder": 30,
          "anchorPointX": 0, "anchorPointY": 0, "ignoreSize": false, "width": 40, "height": 20}, "children": []})";
  for (const char* part : {"head", "body"})
    for (int i = 1; i <= 4; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "dirt%s%03d", part, i);
      children += "," + imageNode(name, 30, -40, 40, R"(, "visible": false)");
    }
  return R"({"widgetTree": {"classname": "Panel", "options": {"name": "model_Vodod", "anchorPointX": 0.5,
           "anchorPointY": 0.5, "ignoreSize": false, "width": 200, "height": 300}, "children": [)" +
         children + "]}}";
}

// What a slot draws: the file of a picture put there at run time, the attachment's name
// otherwise, "" when empty.
inline std::string shownPicture(QXSkeletonAnimation* skeleton, const char* slotName) {
  const engine::Slot* slot = skeleton->findSlot(slotName);
  if (!slot || !slot->attachment) return "";
  if (slot->attachment->getType() == engine::AttachmentType::Region) {
    const auto* region = static_cast<const engine::RegionAttachment*>(slot->attachment);
    if (region->getRegion() && region->getName() == "qxattachment") return region->getRegion()->page->name;
  }
  return slot->attachment->getName();
}

// The tiny puppy as model 1, centred on the screen (its box spans x 412–612, y 234–534), with a
// settings store of its own.
class PetModelTest : public qxtest::QXPictureTest {
 protected:
  static constexpr float kCentreX = 512, kCentreY = 384;

  void SetUp() override {
    QXPictureTest::SetUp();
    engine::Settings::instance().open(folder / "settings.xml");
    ::mkdir((folder / "game").c_str(), 0755);
    ::mkdir((folder / "game/json").c_str(), 0755);
    ::mkdir((folder / "game/skeleton").c_str(), 0755);
    ::mkdir((folder / "game/skeleton/dog").c_str(), 0755);
    folder.write("game/json/model_Vodod.json", puppyLayout());
    folder.write("game/skeleton/dog/Vodod.json", kPuppySkeleton);
    folder.write("game/skeleton/dog/Vodod.atlas", kPuppyAtlas);
    picture("game/skeleton/dog/Vodod.png", 32, 32, qztest::kWhite);
    picture("dirt.png", 10, 10, qztest::kBlue);
  }
  void TearDown() override {
    QXPictureTest::TearDown();
    // The cache is keyed by file name: the next test's puppy of the same name is read afresh.
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  }

  // A new model 1 on stage.
  PetModel* addModel() {
    PetModel* model = PetModel::create(1);
    if (!model) return nullptr;
    model->setPosition({kCentreX, kCentreY});
    scene()->addChild(model);
    return model;
  }
  static engine::Bone& bone(PetModel* model, const char* name) { return *model->getSkeleton()->findBone(name); }
  // Where an eye's centre is on screen: the model's corner (412, 234) + skeleton (100, 0) + bone.
  static engine::Vec2 eyeCentreWorld(bool left) { return {left ? 492.0f : 532.0f, 444.0f}; }
};

}  // namespace pettest
