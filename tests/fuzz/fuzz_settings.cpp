// Any bytes as the settings file: loading never crashes, and whatever the store then writes in its
// place loads again cleanly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

std::string scratchFolder() {
  std::string pattern = "/tmp/qz-fuzz-settings-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratchFolder() + "/settings.xml";
  ::unlink((path + ".broken").c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  {
    engine::Settings store(path);
    store.setString("fuzz:after", "a value of our own");
    if (!store.flush()) return 0;
  }
  engine::Settings reopened(path);
  if (!reopened.open(path) || reopened.getString("fuzz:after") != "a value of our own") std::abort();
  return 0;
}
