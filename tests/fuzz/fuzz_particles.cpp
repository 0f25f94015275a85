// Any bytes as a particle file: the system is built or refused, and what is built emits, moves
// and draws its particles for a few seconds without a fault.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace {
std::unique_ptr<engine::HeadlessContext> g_context;
std::string g_folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  g_context = engine::HeadlessContext::create(64, 64);
  char pattern[] = "/tmp/qz-fuzz-particles-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_folder = pattern;
  engine::FileUtils::instance().setSearchPaths({g_folder});
  // The texture a seed names beside itself.
  engine::RefPtr<engine::Image> image = engine::Image::create(4, 4);
  image->saveToFile(g_folder + "/tear.png");
  engine::Director* director = engine::Director::getInstance();
  director->getView().setDesignResolution({64, 64});
  director->getView().setFrameSize({64, 64});
  director->startAnimation();
  director->runWithScene(engine::Scene::create());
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
