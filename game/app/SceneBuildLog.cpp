/*
 * Times one scene build on the steady clock and reports it to a single shared listener, with
 * off-frame decoding switched on for the build alone.
 */
#include "game/app/SceneBuildLog.h"

#include <chrono>

#include "engine/core/Node.h"
#include "engine/render/TextureCache.h"

namespace {
SceneBuildLog::Listener& listener() {
  static SceneBuildLog::Listener current;
  return current;
}
}  // namespace

// The parameter hides the accessor of the same name, hence the leading `::`.
void SceneBuildLog::setListener(Listener listener) { ::listener() = std::move(listener); }

engine::Scene* SceneBuildLog::measure(const std::function<engine::Scene*()>& build) {
  auto start = std::chrono::steady_clock::now();
  engine::Scene* scene = nullptr;
  {
    engine::TextureCache::OffFrameDecoding decoding;
    scene = build();
  }
  if (scene && listener())
    listener()(scene->getName(), std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return scene;
}
