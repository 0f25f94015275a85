// Any bytes as a JSON layout: the reader must parse or refuse them, and the layout loader must
// build whatever they describe (and play its animations for a few frames) without a fault.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/HeadlessStage.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/ZQJson.h"

namespace {

std::string g_folder;

// Every getter on every node, by the node's own name.
void walk(zq::Json* node, int depth) {
  // The depth limit bounds the recursion on deeply nested input.
  for (zq::Json* child = node->child; child && depth < 64; child = child->next) {
    if (child->name) {
      zq::Json_getString(node, child->name, nullptr);
      zq::Json_getInt(node, child->name, 0);
      zq::Json_getFloat(node, child->name, 0);
      zq::Json_getBool(node, child->name, false);
    }
    walk(child, depth + 1);
  }
  // A size of 0 asks for item -1, which tries the out-of-range case as well.
  zq::Json_getItemAt(node, zq::Json_getSize(node) - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzzstage::start("layout", {1024, 768});
  if (mkdir((g_folder + "/base").c_str(), 0755) != 0) std::abort();
  // The seeds' pictures.
  engine::RefPtr<engine::Image> image = engine::Image::create(4, 4);
  image->saveToFile(g_folder + "/p.png");
  image->saveToFile(g_folder + "/base/none.png");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Passed as a C string, the text ends at its first zero byte, while the file below receives all
  // the bytes.
  if (zq::Json* root = zq::Json_create(text.c_str())) {
    walk(root, 0);
    zq::Json_dispose(root);
  }

  std::string file = g_folder + "/fuzz.json";
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  engine::Director* director = engine::Director::getInstance();
  if (QXLayerJson* layer = QXLayerJson::create("fuzz.json")) {
    director->getRunningScene()->addChild(layer);
    layer->playAllAnimation(true);
    director->mainLoop(0.5f);
    director->mainLoop(0.5f);
    layer->removeFromParent();
  }
  // Draining first lets go of autoreleased objects that may still hold frames or textures.
  engine::AutoreleasePool::instance().drain();
  engine::SpriteFrameCache::instance().removeSpriteFrames();
  engine::TextureCache::instance().removeUnusedTextures();
  return 0;
}
