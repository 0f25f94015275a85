#pragma once
#include <span>

namespace engine {
class Scene;
}

// One line per rescue: the puppy's model number, the scene's class name (its
// finished activity) and what builds it.
struct RescueEntry {
  int modelNo;
  const char* className;
  engine::Scene* (*create)();
};

std::span<const RescueEntry> rescueRegistry();
// The rescue of the model number; null (one log line) for a number that is no puppy.
engine::Scene* createRescueScene(int modelNo);
