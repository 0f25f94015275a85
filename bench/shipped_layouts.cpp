// Builds every layout the game ships ("game/json/*.json" of a resource folder): once cold, its
// pictures loading as they do when a scene first shows it, then warm, and prints them, slowest first.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXLayerJson.h"

namespace {

// Main sets only the name when it creates one; the times start at 0 until both measurements are
// in.
struct Figure {
  std::string name;
  double coldMs = 0;
  double warmMs = 0;
};

// A folder that cannot be opened gives an empty list, which main() reports as no layouts found.
// readdir promises no order, so the names are sorted to make every run build them in the same
// sequence.
std::vector<std::string> layoutNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      // The length test keeps the subtraction from wrapping below zero and also skips a file
      // called just ".json": "a.json" has 6 characters and is compared from position 1.
      std::string name = entry->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Times only the creation. `built` is carried across calls, so one failure anywhere remains
// visible at the end.
double buildMs(const std::string& path, bool& built) {
  auto start = std::chrono::steady_clock::now();
  engine::RefPtr<QXLayerJson> layer = QXLayerJson::create(path);
  auto end = std::chrono::steady_clock::now();
  built = built && layer;
  // Dropped after the clock has been read, so teardown does not count and the next build of the
  // same path starts without this layer's reference.
  layer.reset();
  engine::AutoreleasePool::instance().drain();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RESOURCE_FOLDER\n", argv[0]);
    return 2;
  }
  auto context = engine::HeadlessContext::create(64, 64);
  auto renderer = context ? engine::Renderer::create() : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "shipped_layouts: no headless GL\n");
    return 1;
  }
  // realpath needs room for PATH_MAX bytes when given a buffer; it also fails when the path does
  // not exist.
  char folder[PATH_MAX];
  if (!realpath(argv[1], folder)) {
    std::fprintf(stderr, "shipped_layouts: no folder %s\n", argv[1]);
    return 1;
  }
  engine::FileUtils::instance().setSearchPaths({folder});
  std::vector<Figure> figures;
  bool built = true;
  for (const std::string& name : layoutNames(std::string(folder) + "/game/json")) {
    Figure figure{name};
    std::string path = "game/json/" + name;
    // Must come before the warm runs, because this build is the one that loads the pictures they
    // find in the cache. The warm figure is the third smallest of five.
    figure.coldMs = buildMs(path, built);
    figure.warmMs = bench::medianOfRuns(5, [&] { return buildMs(path, built); });
    engine::TextureCache::instance().removeAllTextures();  // the next layout starts cold too
    figures.push_back(figure);
  }
  // Also guards figures.front() below, which needs at least one entry.
  if (figures.empty() || !built) {
    std::fprintf(stderr, "shipped_layouts: %s\n", figures.empty() ? "no layouts found" : "a layout did not build");
    return 1;
  }
  std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.coldMs > b.coldMs; });
  std::printf("shipped_layouts: layouts=%zu slowest_cold_ms=%.2f\n", figures.size(), figures.front().coldMs);
  for (size_t i = 0; i < figures.size(); ++i)
    std::printf("  %-40s cold %7.2f ms  warm %6.2f ms\n", figures[i].name.c_str(), figures[i].coldMs,
                figures[i].warmMs);
  return 0;
}
