/*
 * Maps a puppy's model number to the function that builds its rescue scene. Both functions read
 * the same table, so a new rescue takes one more row here.
 */
#include "game/rescue/RescueRegistry.h"

#include "engine/core/Log.h"
#include "game/rescue/SaveBuck.h"
#include "game/rescue/SaveCara.h"
#include "game/rescue/SaveKuby.h"
#include "game/rescue/SaveVodod.h"
#include "game/rescue/SaveYomi.h"
#include "game/rescue/SaveRorer.h"

namespace {
constexpr RescueEntry kRescues[] = {
    {1, "SaveVodod", &SaveVodod::scene},
    {2, "SaveKuby", &SaveKuby::scene},
    {3, "SaveBuck", &SaveBuck::scene},
    {4, "SaveCara", &SaveCara::scene},
    {5, "SaveYomi", &SaveYomi::scene},
    {6, "SaveRorer", &SaveRorer::scene},
};
}  // namespace

std::span<const RescueEntry> rescueRegistry() { return kRescues; }

engine::Scene* createRescueScene(int modelNo) {
  // The first match wins: a second row with the same number would never be built here.
  for (const RescueEntry& rescue : kRescues)
    if (rescue.modelNo == modelNo) return rescue.create();
  QZ_LOGW("SceneRouter", "there is no rescue for model %d", modelNo);
  return nullptr;
}
