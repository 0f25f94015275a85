#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

enum class AtlasFilter { Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest,
                         MipMapNearestLinear, MipMapLinearLinear };
enum class AtlasWrap { ClampToEdge, Repeat };

// One texture page of an atlas. The texture is whatever the creation hook returned (the runtime
// never looks inside it); the page keeps a reference to it.
struct AtlasPage {
  std::string name;  // file name as written in the atlas, joined to the atlas folder in `path`
  std::string path;
  std::string format = "RGBA8888";
  int width = 0, height = 0;  // pixels; the hook may fill them in when the atlas has no size line
  AtlasFilter minFilter = AtlasFilter::Nearest, magFilter = AtlasFilter::Nearest;
  AtlasWrap wrapU = AtlasWrap::ClampToEdge, wrapV = AtlasWrap::ClampToEdge;
  RefPtr<Ref> texture;
};

// A picture packed into a page. Sizes are those of the picture as drawn (before a 90° packing
// turn); `original*` and `offset*` describe the whitespace the packer stripped (offset from the
// bottom left of the original picture).
struct AtlasRegion {
  std::string name;
  const AtlasPage* page = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  int originalWidth = 0, originalHeight = 0;
  float offsetX = 0, offsetY = 0;
  bool rotate = false;  // stored turned 90° counter-clockwise in the page
  int index = -1;
  float u = 0, v = 0, u2 = 0, v2 = 0;  // page rectangle in texture coordinates, v down
};

// Creates the texture of a page from its path; returns null when it cannot. The page takes its own
// reference to what it returns. It may set the page's width and height (pixel size of the
// texture), which the atlas needs when its text gives none.
using AtlasTextureHook = std::function<Ref*(AtlasPage& page)>;

// A texture atlas in the libGDX text format that Spine exports. Immutable after loading.
class Atlas : public Ref {
 public:
  // Null (with an error line) when the file cannot be read or is malformed. `hook` may be empty:
  // pages then have no texture.
  static RefPtr<Atlas> loadFile(const std::string& path, const AtlasTextureHook& hook);
  // `directory` is prefixed to page names to form their paths ("" for none).
  static RefPtr<Atlas> loadText(std::string_view text, const std::string& directory,
                                const AtlasTextureHook& hook);

  const std::vector<AtlasPage>& getPages() const { return pages_; }
  const std::vector<AtlasRegion>& getRegions() const { return regions_; }
  const AtlasRegion* findRegion(std::string_view name) const;

 private:
  Atlas() = default;
  bool parse(std::string_view text, const std::string& directory);
  void createTextures(const AtlasTextureHook& hook);

  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string_view, size_t> regionIndex_;
};

}  // namespace engine
