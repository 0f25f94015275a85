// Any bytes as a sprite sheet: its frames are added or the sheet is refused whole, and a sprite
// made from every frame it adds draws without a fault.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/PropertyList.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/HeadlessStage.h"

namespace {
std::string g_folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzzstage::start("sheet", {64, 64});
  // The sheet's own texture by the default name.
  engine::RefPtr<engine::Image> image = engine::Image::create(16, 16);
  image->saveToFile(g_folder + "/fuzz.png");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(g_folder + "/fuzz.plist", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
  if (cache.addSpriteFramesWithFile("fuzz.plist")) {
    engine::PListValue root = engine::PropertyList::readFile(g_folder + "/fuzz.plist");
    const engine::PListValue& frames = root["frames"];
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (size_t i = 0; i < frames.size(); ++i) {
      if (engine::SpriteFrame* frame = cache.spriteFrameByName(frames.keyAt(i))) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) scene->addChild(sprite);
      }
    }
    engine::Director::getInstance()->mainLoop(0.1f);
    scene->removeAllChildren();
  }
  cache.removeSpriteFrames();
  engine::AutoreleasePool::instance().drain();
  engine::TextureCache::instance().removeUnusedTextures();
  return 0;
}
