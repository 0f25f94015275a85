#pragma once
#include <string>
#include <vector>

#include "game/app/SceneRouter.h"

// The sound files of each activity, in registration order.
std::vector<std::string> effectSetFiles(EffectSet set);

// Registers and preloads the set's effects (each playable under its file name without folder
// and extension); effects already registered are skipped.
void preloadEffectSet(EffectSet set);
