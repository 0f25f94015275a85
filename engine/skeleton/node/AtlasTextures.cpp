/*
 * Keeps one process-wide hook that supplies the texture of an atlas page. It starts out as the
 * texture cache loader, and setting an empty hook puts that loader back.
 */
#include "engine/skeleton/node/AtlasTextures.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

AtlasTextureHook& currentHook() {
  // Built on first use, so a caller that runs during static initialisation still finds the default
  // in place.
  static AtlasTextureHook hook = loadAtlasPageTexture;
  return hook;
}

}  // namespace

Ref* loadAtlasPageTexture(AtlasPage& page) {
  Texture2D* texture = TextureCache::instance().addImage(page.path);
  if (texture && (page.width <= 0 || page.height <= 0)) {
    // Region rectangles are in the picture's pixels, which are its content size.
    page.width = static_cast<int>(texture->getContentSize().width);
    page.height = static_cast<int>(texture->getContentSize().height);
  }
  return texture;
}

void setAtlasPageTextureHook(AtlasTextureHook hook) {
  currentHook() = hook ? std::move(hook) : AtlasTextureHook(loadAtlasPageTexture);
}

const AtlasTextureHook& atlasPageTextureHook() { return currentHook(); }

}  // namespace engine
