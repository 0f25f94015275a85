// Any bytes as a curve file: the reader gives curves or none, and a node follows every curve it
// gives, open and closed, without a fault.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/framework/QXUtils.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogLevel(engine::LogLevel::Silent);
  g_file = "/tmp/qz-fuzz-curve-" + std::to_string(getpid()) + ".plist";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  for (bool closed : {false, true}) {
    for (auto& curve : QXUtils::readBezierActionPlist(g_file, 0.25f, closed)) {
      engine::RefPtr<engine::Node> node = engine::Node::create();
      for (auto& step : curve) {
        step->startWithTarget(node.get());
        for (float t : {0.0f, 0.3f, 1.0f}) step->update(t);
        step->stop();
      }
    }
  }
  engine::AutoreleasePool::instance().drain();
  return 0;
}
