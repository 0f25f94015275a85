// Any bytes as a node property list or a menu description: building sprites and layers from it,
// or reading its menu entries, must never crash.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/framework/QXLayerPList.h"
#include "game/framework/QXSpritePList.h"
#include "game/menukit/ZQMenuPListInfo.h"

namespace {
// The process id that goes into this name keeps fuzzers running side by side from overwriting each
// other's file.
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  g_file = "/tmp/qz-fuzz-plist-nodes-" + std::to_string(getpid()) + ".plist";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stream is a temporary, so it is flushed and closed before the readers below open the file.
  std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  for (bool lazy : {false, true}) {
    engine::RefPtr<QXSpritePList> sprite = QXSpritePList::create(g_file, lazy);
    engine::RefPtr<QXLayerPList> layer = QXLayerPList::create(g_file, lazy);
  }
  ZQMenuPListInfo menu(g_file);
  // Runs from -1 up to the count itself, so with two menus it asks for -1, 0, 1 and 2 and covers
  // indices outside the list. The cap of 64 bounds the time a huge count could take.
  for (int i = -1; i <= menu.getMenuCount() && i < 64; ++i) {
    menu.getMenuItemPath(i);
    menu.getMenuItemIndexByName(menu.getMenuItemName(i));
    (void)menu.getMenuItemCount(i);
    (void)menu.haveSubMenuItems(i);
    (void)menu.haveBackButton(i);
  }
  // No frame loop runs here to empty the pool between inputs.
  engine::AutoreleasePool::instance().drain();
  return 0;
}
