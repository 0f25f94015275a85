#pragma once
#include <string>

namespace engine {

// Makes a file just renamed into place at `path` outlast the process: on a disk its folder's
// entry is synced; in the browser the in-memory files are copied to the page's persistent
// storage, so they survive a reload.
void makeDurable(const std::string& path);

}  // namespace engine
