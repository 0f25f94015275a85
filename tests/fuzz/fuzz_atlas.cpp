// Atlas text reader: any input either loads or is refused; regions of what loads are consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace engine;
  setLogLevel(LogLevel::Silent);
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  RefPtr<Atlas> atlas = Atlas::loadText(text, "dir/", [](AtlasPage& page) -> Ref* {
    if (page.width == 0) page.width = 64;  // as a texture hook that knows the image's size
    if (page.height == 0) page.height = 64;
    return nullptr;
  });
  if (!atlas) return 0;
  for (const AtlasRegion& region : atlas->getRegions()) {
    if (region.page == nullptr || atlas->findRegion(region.name) == nullptr) std::abort();
  }
  return 0;
}
