#pragma once
#include <string>

namespace engine {

// Reads a whole file; false (with an error line under `tag`) when it cannot be opened or read.
bool readTextFile(const std::string& path, std::string& out, const char* tag);

}  // namespace engine
