// Journey reader: any input either reads or is refused with a reason; what reads expands for the
// puppies, and every gesture it holds names where its fingers start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "platform/desktop/autoplay/Journey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  engine::setLogLevel(engine::LogLevel::Silent);
  autoplay::Journey journey;
  std::string error;
  if (!autoplay::parseJourney(std::string(reinterpret_cast<const char*>(bytes), size), journey, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const autoplay::Step& step : autoplay::expand(journey, {"Cara", "Rorer"})) {
    if (step.kind == autoplay::Step::Kind::Jump && step.jumpType == 0) std::abort();
    if (step.at.kind == autoplay::Target::Kind::Bone && step.at.name.empty()) std::abort();
    if (step.seconds < 0 || step.hold < 0) std::abort();
  }
  return 0;
}
