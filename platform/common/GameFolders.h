#pragma once
#include <string>

namespace platform {

// Points the engine's files at the resource root and at the writable data folder (created when
// missing) and opens the settings store there. Every platform starts the game through this;
// a missing folder is logged and the game starts anyway.
void useGameFolders(const std::string& resDir, const std::string& dataDir);

}  // namespace platform
