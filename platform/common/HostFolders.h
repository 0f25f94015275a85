#pragma once
#include <string>

namespace platform {

// What every host answers about its folders the same way.

// The folder, created when missing ("" stays "").
std::string ensureFolder(const std::string& folder);

// The names of the files in a folder that end with a suffix, given as "folder|suffix", each
// followed by a bar; hidden names are left out.
std::string listFolder(const std::string& folderAndSuffix);

}  // namespace platform
