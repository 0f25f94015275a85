// Any bytes as a text bitmap-font description.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/BMFont.h"

// Silences the log once, then parses each input as a font description and, if a font comes back,
// looks up one kerning pair in it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto font = engine::BMFont::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (font) font->kerning('A', 'V');
  return 0;
}
