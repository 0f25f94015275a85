// Any bytes as a property list; whatever reads must write out and read back to the same text,
// and must not upset the particle reader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/render/ParticleConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::PListValue value = engine::PropertyList::readMemory(reinterpret_cast<const char*>(data), size, "fuzz");
  if (value.isNull()) return 0;
  std::string xml = engine::PropertyList::toXml(value);
  engine::PListValue back = engine::PropertyList::readMemory(xml.data(), xml.size(), "fuzz round trip");
  if (back.type() != value.type() || engine::PropertyList::toXml(back) != xml) std::abort();
  engine::ParticleConfig config;
  config.load(value, "fuzz");
  return 0;
}
