// Any bytes as a sound file: the header probe says playable or not, and a length that is a number.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/SoundFiles.h"
#include "engine/core/Log.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  g_file = "/tmp/qz-fuzz-sound-" + std::to_string(getpid()) + ".wav";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  engine::SoundFileInfo info = engine::probeSoundFile(g_file);
  if (!std::isfinite(info.seconds)) std::abort();
  return 0;
}
