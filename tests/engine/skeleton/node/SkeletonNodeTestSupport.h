#pragma once
// Shared by the skeleton node tests: the headless GL fixture, the spineboy fixture as a node, and
// pixel counting.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "tests/engine/render/GLTestContext.h"

namespace qztest {

inline std::string spineFixture(const std::string& name) {
  return std::string(QZ_FIXTURES_DIR) + "/spine/" + name;
}

class SkeletonNodeTest : public GLTest {
 protected:
  // Spineboy standing at `position` in the scene.
  engine::SkeletonNode* addSpineboy(engine::Vec2 position, float scale = 0.5f) {
    engine::SkeletonNode* node =
        engine::SkeletonNode::createWithFile(spineFixture("spineboy-ess.json"), spineFixture("spineboy.atlas"));
    if (!node) return nullptr;
    node->setScale(scale);
    node->setPosition(position);
    scene()->addChild(node);
    return node;
  }

  // One slot of a squares skeleton: a 100 × 100 white square centred on the root bone.
  struct Square {
    std::string colour;  // RRGGBBAA
    std::string blend = "normal";
  };

  // A skeleton of squares (drawn in the order given) on a white page that is no file, standing
  // at `position`.
  engine::SkeletonNode* addSquares(const std::vector<Square>& squares, engine::Vec2 position) {
    std::string slots, skin;
    for (size_t i = 0; i < squares.size(); ++i) {
      std::string name = "\"s" + std::to_string(i) + "\"", comma = i ? ", " : "";
      slots += comma + "{\"name\": " + name + ", \"bone\": \"root\", \"color\": \"" + squares[i].colour +
               "\", \"blend\": \"" + squares[i].blend + "\", \"attachment\": \"square\"}";
      skin += comma + name + ": {\"square\": {\"width\": 100, \"height\": 100}}";
    }
    return addOnWhitePage("{\"skeleton\": {\"spine\": \"3.8.55\"}, \"bones\": [{\"name\": \"root\"}], \"slots\": [" +
                              slots + "], \"skins\": [{\"name\": \"default\", \"attachments\": {" + skin + "}}]}",
                          position);
  }

  // A skeleton read from `json` against an atlas of one region, "square", on a page of one colour
  // (white unless said) that is no file, standing at `position`.
  engine::SkeletonNode* addOnWhitePage(const std::string& json, engine::Vec2 position,
                                       engine::Color4B pageColour = kWhite) {
    auto whitePage = [pageColour](engine::AtlasPage& page) -> engine::Ref* {
      page.width = page.height = 8;
      return engine::Texture2D::createWithImage(solidImage(8, 8, pageColour));
    };
    engine::RefPtr<engine::Atlas> atlas = engine::Atlas::loadText(
        "white\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nsquare\n  rotate: false\n"
        "  xy: 2, 2\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n",
        "", whitePage);
    engine::RefPtr<engine::SkeletonData> data = atlas ? engine::SkeletonData::loadJson(json, atlas) : nullptr;
    engine::SkeletonNode* node = data ? engine::SkeletonNode::createWithData(data) : nullptr;
    if (!node) return nullptr;
    node->setPosition(position);
    scene()->addChild(node);
    return node;
  }

  // A 100 × 100 region square at the root, a mesh square of the same size 150 to its right, and a
  // clipping polygon over the left half of the first, ending at the slot that follows it unless
  // `clipBoth`.
  static std::string meshAndClip(bool clip, bool clipBoth) {
    std::string slots = R"({"name": "square", "bone": "root", "attachment": "square"},
                           {"name": "mesh", "bone": "root", "attachment": "mesh"})";
    std::string skin = R"("square": {"square": {"width": 100, "height": 100}},
                          "mesh": {"mesh": {"type": "mesh", "path": "square", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
                                   "triangles": [0, 1, 2, 2, 3, 0],
                                   "vertices": [100, -50, 200, -50, 200, 50, 100, 50]}})";
    if (clip) {
      slots = R"({"name": "clip", "bone": "root", "attachment": "clip"}, )" + slots;
      skin += R"(, "clip": {"clip": {"type": "clipping", "end": ")" + std::string(clipBoth ? "mesh" : "square") +
              R"(", "vertexCount": 4, "vertices": [-60, -60, 0, -60, 0, 60, -60, 60]}})";
    }
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "slots": [)" + slots +
           R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}]}";
  }

  // Pixels with any coverage for which `where(x, yUp)` holds.
  static int countDrawn(const engine::Image* image, const std::function<bool(int, int)>& where) {
    int count = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x)
        if (pixelAt(image, x, y).a > 0 && where(x, y)) ++count;
    return count;
  }
  static int countDrawn(const engine::Image* image) {
    return countDrawn(image, [](int, int) { return true; });
  }
};

}  // namespace qztest
