#include "game/rescue/RescueRegistry.h"

#include "engine/core/Log.h"
#include "game/rescue/SaveCara.h"
#include "game/rescue/SaveRorer.h"

namespace {
constexpr RescueEntry kRescues[] = {
    {4, "SaveCara", &SaveCara::scene},
    {6, "SaveRorer", &SaveRorer::scene},
};
}  // namespace

std::span<const RescueEntry> rescueRegistry() { return kRescues; }

engine::Scene* createRescueScene(int modelNo) {
  for (const RescueEntry& rescue : kRescues)
    if (rescue.modelNo == modelNo) return rescue.create();
  QZ_LOGW("SceneRouter", "no rescue is built yet for model %d", modelNo);
  return nullptr;
}
