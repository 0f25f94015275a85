/*
 * Loads a file in binary mode through a string stream, so line endings arrive unchanged.
 */
#include "engine/skeleton/TextFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

bool readTextFile(const std::string& path, std::string& out, const char* tag) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    QZ_LOGE(tag, "cannot open %s", path.c_str());
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    QZ_LOGE(tag, "cannot read %s", path.c_str());
    return false;
  }
  // Assigned only after both checks, so a failed read leaves the caller's string untouched.
  out = std::move(buffer).str();
  return true;
}

}  // namespace engine
