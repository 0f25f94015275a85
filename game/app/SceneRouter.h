#pragma once
#include <functional>

#include "game/app/GameManager.h"

namespace engine {
class Scene;
}

// The activities a pass through the loading scene can lead to.
enum class Destination { None, Title, ChoosePet, Clinic, Home, Rescue };

// The sound effects preloaded on the way to an activity.
enum class EffectSet { None, Rescue, Home, HomeAfterCure, Clinic };

// Where one jump leads: the activity, its argument (the room type for Home, the model number for
// Rescue, 0 otherwise), the effects it needs and the jump that asked for it.
struct Route {
  Destination destination = Destination::None;
  int argument = 0;
  EffectSet effects = EffectSet::None;
  JumpType jump = JumpNone;
};

// Turns a jump type into the next activity. Each activity's scene joins by registering the
// factory that builds it; an activity without one (not built yet) is no destination, and the
// loading scene stays where it is.
class SceneRouter {
 public:
  // Handed the route's argument; may return null.
  using Factory = std::function<engine::Scene*(int argument)>;

  // Unknown jump types and rescues of model numbers outside 1–6 lead nowhere.
  static Route routeFor(JumpType type, int modelNo);

  // Replaces the activity's factory; an empty one takes the activity off the map.
  static void registerDestination(Destination destination, Factory factory);
  static bool hasDestination(Destination destination);
  // The new destination scene, or null when the activity has no factory or it built nothing.
  static engine::Scene* createScene(const Route& route);

  // Back to the scenes the game ships (tests).
  static void resetForTesting();
};
