#include "platform/common/GameFolders.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace platform {

void useGameFolders(const std::string& resDir, const std::string& dataDir) {
  constexpr const char* kTag = "Folders";
  engine::FileUtils& files = engine::FileUtils::instance();
  files.setSearchPaths({resDir});
  if (!files.isDirectoryExist(resDir)) QZ_LOGW(kTag, "no resource folder at %s", resDir.c_str());
  files.setWritablePath(dataDir);
  if (!files.createDirectory(files.getWritablePath())) QZ_LOGE(kTag, "cannot create the data folder %s", dataDir.c_str());
  // The store opens on first use; anything that touched it before now saw another folder.
  std::string settingsPath = files.getWritablePath() + "settings.xml";
  if (engine::Settings::instance().path() != settingsPath) engine::Settings::instance().open(settingsPath);
}

}  // namespace platform
