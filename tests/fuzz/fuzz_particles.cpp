// Any bytes as a particle file: the system is built or refused, and what is built emits, moves
// and draws its particles for a few seconds without a fault.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/HeadlessStage.h"

namespace {
std::string g_folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzzstage::start("particles", {64, 64});
  // The texture a seed names beside itself.
  engine::RefPtr<engine::Image> image = engine::Image::create(4, 4);
  image->saveToFile(g_folder + "/tear.png");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(g_folder + "/fuzz.plist", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Director* director = engine::Director::getInstance();
  if (engine::ParticleSystem* particles = engine::ParticleSystem::create("fuzz.plist")) {
    director->getRunningScene()->addChild(particles);
    for (int frame = 0; frame < 8; ++frame) director->mainLoop(0.4f);
    particles->removeFromParent();
  }
  engine::AutoreleasePool::instance().drain();
  engine::TextureCache::instance().removeUnusedTextures();
  return 0;
}
