/*
 * Creates a folder on demand and packs a folder's matching file names into one bar-separated
 * string.
 */
#include "platform/common/HostFolders.h"

#include <vector>

#include "engine/core/FileUtils.h"

namespace platform {

std::string ensureFolder(const std::string& folder) {
  engine::FileUtils& files = engine::FileUtils::instance();
  if (!folder.empty() && !files.isDirectoryExist(folder)) files.createDirectory(folder);
  return folder;
}

std::string listFolder(const std::string& folderAndSuffix) {
  size_t bar = folderAndSuffix.find('|');
  const std::string folder = folderAndSuffix.substr(0, bar);
  std::string suffix = bar == std::string::npos ? "" : folderAndSuffix.substr(bar + 1);
  // Text after a second bar is dropped: "dir|.png|x" looks for ".png". With no bar the suffix is
  // empty, which every name ends with.
  suffix = suffix.substr(0, suffix.find('|'));
  std::vector<std::string> names;
  engine::FileUtils::instance().listFiles(folder, names);
  std::string out;
  for (const std::string& name : names)
    if (!name.starts_with(".") && name.ends_with(suffix)) out += name + "|";
  return out;
}

}  // namespace platform
