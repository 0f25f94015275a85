/*
 * Answers a request for an own frame with a logged error and null.
 */
#include "engine/core/Log.h"
#include "platform/android/OwnSurface.h"

namespace android {

std::unique_ptr<engine::GLContext> createOwnSurface(int, int) {
  QZ_LOGE("GameHost", "this build has no headless frame: draw into the host's surface");
  return nullptr;
}

}  // namespace android
