/*
 * Makes the offscreen frame through the engine's HeadlessContext and hands ownership to the
 * caller.
 */
#include "platform/android/OwnSurface.h"

#include "engine/render/HeadlessContext.h"

namespace android {

std::unique_ptr<engine::GLContext> createOwnSurface(int width, int height) {
  return engine::HeadlessContext::create(width, height);
}

}  // namespace android
