#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"

namespace engine {
class Texture2D;
}

// Textures that skeleton atlas pages can be given by name instead of by file: an atlas page
// whose path is a registered name takes that texture, which is how a texture made at run time
// (not a file) ends up in a skeleton slot. The registry does not retain its textures; a page
// made from one does. Entries live until removed.

// Inserts; an existing entry of that name stays as it is.
void _addSlotAttachmentTexture(const std::string& name, engine::Texture2D* texture);
// The texture of that name, or null.
engine::Texture2D* _getSlotAttachmentTexture(const std::string& name);
void _removeSlotAttachmentTexture(const std::string& name);
void _clearSlotAttachmentTexture();

// The page-texture hook of the framework's atlases: the registered texture named by the page's
// path, else the page picture through the texture cache. Records the texture's size on a page
// whose atlas gives none. Null, with a log line, when neither has it.
engine::Ref* namedOrCachedPageTexture(engine::AtlasPage& page);

// An atlas file (looked up through FileUtils) read with that hook; null with a log line.
engine::RefPtr<engine::Atlas> loadAtlasWithNamedTextures(const std::string& atlasFile);
