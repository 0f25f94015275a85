// Builds a 300-node layout with 20 key-frame animations again and again (pictures already in
// the texture cache) and prints the median milliseconds per build.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/Median.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/framework/QXLayerJson.h"

namespace {

// Returns the members without their enclosing braces, so layoutJson() can append what a kind needs
// before closing the object. Positions wrap to stay inside the 1024 by 768 root: i = 30 gives x =
// 1110 % 900 = 210 and y = 1590 % 700 = 190.
std::string options(const std::string& name, int i) {
  // snprintf cuts text that does not fit, which would leave broken JSON. The names used here have
  // at most four characters; longer names or more members need a larger buffer.
  char text[256];
  std::snprintf(text, sizeof text,
                "\"name\": \"%s\", \"x\": %d, \"y\": %d, \"ZOrder\": %d, \"anchorPointX\": 0.5, "
                "\"anchorPointY\": 0.5, \"tag\": %d",
                name.c_str(), (i * 37) % 900, (i * 53) % 700, i % 5, i);
  return text;
}

std::string layoutJson() {
  const char* kinds[] = {"ImageView", "Panel", "Label", "Button"};
  std::string children;
  // The root is the 300th node. Kinds repeat every four children, so n298, the last one and the
  // one main() looks up, is a Label (298 % 4 = 2).
  for (int i = 0; i < 299; ++i) {
    std::string kind = kinds[i % 4];
    std::string extra = kind == "ImageView" ? ", \"fileNameData\": {\"path\": \"bench.png\"}"
                        : kind == "Button"  ? ", \"normalData\": {\"path\": \"bench.png\"}"
                        : kind == "Label"   ? ", \"text\": \"Hi\", \"fontSize\": 20, \"fontName\": \"Arial\""
                                            : ", \"ignoreSize\": false, \"width\": 40, \"height\": 40";
    if (!children.empty()) children += ",";
    std::string name = "n";
    name += std::to_string(i);
    children += "{\"classname\": \"" + kind + "\", \"options\": {" + options(name, i) + extra + "}, \"children\": []}";
  }
  std::string animations;
  // Each animation drives five children of its own: number 0 takes n0 to n4 and number 19 takes
  // n95 to n99. The tags a * 10 + k stay distinct as long as k is below 10.
  for (int a = 0; a < 20; ++a) {
    std::string nodes;
    for (int k = 0; k < 5; ++k) {
      if (!nodes.empty()) nodes += ",";
      nodes += "{\"name\": \"n" + std::to_string(a * 5 + k) + "\", \"ActionTag\": " + std::to_string(a * 10 + k) +
               ", \"actionframelist\": [";
      // Three key frames at 0, 10 and 20 move the node to x = 0, 20 and 40, with a different
      // tweenType (1, 2, 3) on each.
      for (int f = 0; f < 3; ++f) {
        if (f) nodes += ",";
        nodes += "{\"frameid\": " + std::to_string(f * 10) + ", \"positionx\": " + std::to_string(f * 20) +
                 ", \"positiony\": 0, \"scalex\": 1, \"scaley\": 1, \"rotation\": 0, \"opacity\": 255, "
                 "\"tweenType\": " + std::to_string(f + 1) + "}";
      }
      nodes += "]}";
    }
    if (!animations.empty()) animations += ",";
    animations += "{\"name\": \"ani" + std::to_string(a) + "\", \"loop\": false, \"unittime\": 0.1, "
                  "\"actionnodelist\": [" + nodes + "]}";
  }
  return "{\"widgetTree\": {\"classname\": \"Panel\", \"options\": {" + options("root", 0) +
         ", \"ignoreSize\": false, \"width\": 1024, \"height\": 768}, \"children\": [" + children +
         "]}, \"animation\": {\"actionlist\": [" + animations + "]}}";
}

}  // namespace

int main() {
  // Declared before the renderer so that it is destroyed after it.
  auto context = engine::HeadlessContext::create(64, 64);
  auto renderer = context ? engine::Renderer::create() : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "layout: no headless GL\n");
    return 1;
  }
  // The process id keeps two runs at the same time from writing into each other's folder.
  std::string folder = "/tmp/qz-bench-layout-" + std::to_string(getpid());
  engine::FileUtils::instance().createDirectory(folder);
  engine::RefPtr<engine::Image> picture = engine::Image::create(32, 32);
  picture->saveToFile(folder + "/bench.png");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first build reads it.
  std::ofstream(folder + "/bench.json") << layoutJson();
  engine::FileUtils::instance().setSearchPaths({folder});

  bool built = true;  // every build had all its nodes
  auto build = [&] {
    auto start = std::chrono::steady_clock::now();
    engine::RefPtr<QXLayerJson> layer = QXLayerJson::create("bench.json");
    auto end = std::chrono::steady_clock::now();
    // The order guards the null case: a layer that failed to build is not asked for its node. Once
    // false, the flag stays false through the later builds.
    built = built && layer && layer->getSubNodeByKey("n298") != nullptr;
    // The end time is already taken, so letting go of the layer and draining the pool is not
    // measured, and autoreleased objects do not pile up over the 60 builds.
    layer.reset();
    engine::AutoreleasePool::instance().drain();
    return std::chrono::duration<double, std::milli>(end - start).count();
  };
  // The times are dropped, but a build that fails here still clears `built`.
  for (int run = 0; run < 10; ++run) build();  // warm-up, not counted
  double ms = bench::medianOfRuns(50, build);
  if (!built) {
    std::fprintf(stderr, "layout: the layout did not build\n");
    return 1;
  }
  std::printf("layout: median_ms_per_build=%.3f nodes=300 animations=20\n", ms);
  // rmdir removes only an empty folder, so both files have to go first.
  engine::FileUtils::instance().removeFile(folder + "/bench.png");
  engine::FileUtils::instance().removeFile(folder + "/bench.json");
  rmdir(folder.c_str());
  return 0;
}
