// Skeleton JSON reader: any input either loads or is refused; what loads can be played.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace engine;
  setLogLevel(LogLevel::Silent);
  std::string_view json(reinterpret_cast<const char*>(bytes), size);
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr, 0.5f);
  if (!data) return 0;
  Skeleton skeleton(data);
  for (const auto& skin : data->getSkins()) skeleton.setSkin(skin.get());
  AnimationState state(data);
  state.setDefaultMix(0.1f);
  std::vector<RegionQuad> quads;
  std::vector<Vec2> vertices;
  for (const auto& animation : data->getAnimations()) {
    state.setAnimation(0, animation.get(), true);
    state.addAnimation(1, animation.get(), false, 0);
    for (int frame = 0; frame < 4; ++frame) {
      state.update(0.2f);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
    skeleton.collectRegionQuads(quads);
    for (const Slot& slot : skeleton.getSlots()) skeleton.computeSlotVertices(slot, vertices);
    (void)skeleton.getBounds();
  }
  state.clearTracks();
  return 0;
}
