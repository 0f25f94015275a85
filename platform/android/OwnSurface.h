#pragma once
#include <memory>

#include "engine/render/GLContext.h"

namespace android {

// A frame the library makes for itself when the host lends it no surface: on the desktop an
// offscreen EGL surfaceless one (how a desktop JVM runs the game); a device build has none and
// answers null with a log line.
std::unique_ptr<engine::GLContext> createOwnSurface(int width, int height);

}  // namespace android
