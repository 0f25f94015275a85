/*
 * Keeps one map from names to texture pointers, guarded by a mutex, and lets skeleton atlas pages
 * take their picture from it. loadAtlasWithNamedTextures resolves the file path and passes
 * namedOrCachedPageTexture to the atlas loader as its page hook. The hook asks the map first and
 * falls back to the engine's own page loading. A name therefore has to be registered before the
 * atlas that refers to it is loaded.
 */
#include "game/framework/QXNamedTextures.h"

#include <map>
#include <mutex>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/node/AtlasTextures.h"

namespace {

constexpr const char* kTag = "QXUtils";

// Locked because the skeleton preloader reads atlases, and so this registry, on its worker.
struct Registry {
  std::mutex mutex;
  std::map<std::string, engine::Texture2D*, std::less<>> textures;
};

Registry& registry() {
  // Built on the first call, which C++ makes safe even when two threads arrive together.
  static Registry instance;
  return instance;
}

}  // namespace

void _addSlotAttachmentTexture(const std::string& name, engine::Texture2D* texture) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.textures.emplace(name, texture);
}

engine::Texture2D* _getSlotAttachmentTexture(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto found = r.textures.find(name);
  return found == r.textures.end() ? nullptr : found->second;
}

void _removeSlotAttachmentTexture(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.textures.erase(name);
}

void _clearSlotAttachmentTexture() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.textures.clear();
}

engine::Ref* namedOrCachedPageTexture(engine::AtlasPage& page) {
  engine::Texture2D* texture = _getSlotAttachmentTexture(page.path);
  if (!texture) return engine::loadAtlasPageTexture(page);
  // One missing dimension is enough to overwrite both: a page of 0 by 256 takes the texture's
  // width and height.
  if (page.width <= 0 || page.height <= 0) {
    // Region rectangles are in the picture's pixels, which are its content size.
    page.width = static_cast<int>(texture->getContentSize().width);
    page.height = static_cast<int>(texture->getContentSize().height);
  }
  return texture;
}

engine::RefPtr<engine::Atlas> loadAtlasWithNamedTextures(const std::string& atlasFile) {
  engine::DataFileScope reading(atlasFile);
  std::string fullPath = engine::FileUtils::instance().fullPathForFilename(atlasFile);
  if (fullPath.empty()) {
    QZ_LOGE(kTag, "%s: %s", "loadAtlasWithNamedTextures", ("atlas file not found: " + atlasFile).c_str());
    return nullptr;
  }
  return engine::Atlas::loadFile(fullPath, namedOrCachedPageTexture);
}
