// Platforms without an offscreen context (the browser draws into its page's canvas only).
#include "engine/core/Log.h"
#include "engine/render/HeadlessContext.h"

namespace engine {

std::unique_ptr<HeadlessContext> HeadlessContext::create(int, int) {
  QZ_LOGE("GL", "no offscreen frame on this platform");
  return nullptr;
}

HeadlessContext::~HeadlessContext() = default;
bool HeadlessContext::makeCurrent() { return false; }
bool HeadlessContext::resize(int, int) { return false; }
void HeadlessContext::present() {}

}  // namespace engine
