#pragma once
#include "engine/skeleton/Atlas.h"

namespace engine {

// Where the page textures of atlases that are read for drawing come from. Main thread only: the
// hook creates GL textures.

// The default: the page picture through the texture cache (the page path is the atlas folder
// joined to the page name). Fills in the page size from the texture when the atlas gives none.
// Null, with the cache's log line, when the picture is missing or broken.
Ref* loadAtlasPageTexture(AtlasPage& page);

// Replaces the hook that drawable skeletons give their atlases, for pictures that are not files
// (a hook can fall back on loadAtlasPageTexture). An empty hook restores the default.
void setAtlasPageTextureHook(AtlasTextureHook hook);
const AtlasTextureHook& atlasPageTextureHook();

}  // namespace engine
