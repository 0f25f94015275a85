#pragma once
// Shared by the layout tests: the picture fixture with two small pictures, a tiny skeleton on
// disk, and builders that keep layout texts short.
#include <string>

#include "game/framework/QXLayerJson.h"
#include "tests/game/framework/QXPictureTestSupport.h"

namespace qxtest {

// {"classname": ..., "options": {...}, "children": [...]}
inline std::string jsonNode(const std::string& classname, const std::string& options,
                            const std::string& children = "") {
  return R"({"classname":")" + classname + R"(","options":{)" + options + R"(},"children":[)" + children + "]}";
}

// A layout whose root panel has no size, so that children stand where their options put them.
inline std::string jsonLayout(const std::string& children, const std::string& more = "") {
  return R"({"widgetTree":)" + jsonNode("Panel", R"("name":"root")", children) + (more.empty() ? "" : "," + more) +
         "}";
}

inline std::string jsonImage(const std::string& name, const std::string& options = "",
                             const std::string& picture = "a.png") {
  return jsonNode("ImageView", R"("name":")" + name + R"(","fileNameData":{"path":")" + picture + R"("})" +
                                   (options.empty() ? "" : "," + options));
}

// A skeleton view naming the data file and atlas; `more` adds keys of its custom property.
inline std::string jsonSkeleton(const std::string& name, const std::string& dataFile, const std::string& more = "",
                                const std::string& options = "") {
  std::string property = R"({\"JsonFile\":\")" + dataFile + R"(\",\"AtlasFile\":\"tiny.atlas\")" + more + "}";
  return jsonNode("ZQSpineView", R"("name":")" + name + R"(","customProperty":")" + property + R"(")" +
                                     (options.empty() ? "" : "," + options));
}

class LayoutTest : public QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("a.png", 10, 20, qztest::kRed);
    picture("b.png", 30, 10, qztest::kGreen);
  }

  QXLayerJson* load(const std::string& json, const std::string& name = "layout.json") {
    folder.write(name, json);
    return QXLayerJson::create(name);
  }

  // One bone, one slot showing a 4 × 4 picture, the animation "idle"; the data file is `dataFile`.
  void writeSkeleton(const std::string& dataFile) {
    picture("tiny.png", 8, 8, qztest::kWhite);
    folder.write("tiny.atlas",
                 "\ntiny.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nbox\n"
                 "  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n");
    folder.write(dataFile, R"({"skeleton":{"spine":"3.8.55"},"bones":[{"name":"root"}],
      "slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":[{"name":"default","attachments":{"s":{"box":{"width":4,"height":4}}}}],
      "animations":{"idle":{"bones":{"root":{"rotate":[{"time":0},{"time":1,"angle":10}]}}}}})");
  }
};

}  // namespace qxtest
