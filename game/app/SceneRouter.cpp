/*
 * Turns a jump type into a route, and a route into a scene. A switch maps each jump to a
 * destination, an argument and a set of sounds; a registry maps each destination to the factory
 * that builds it. The registry fills itself on first use and can be changed at run time, so a
 * route may name a destination that currently has no factory.
 */
#include "game/app/SceneRouter.h"

#include <map>

#include "engine/core/Log.h"
#include "game/app/ChoosePetRoute.h"
#include "game/app/SceneBuildLog.h"
#include "game/app/TitleRoute.h"
#include "game/clinic/Cure.h"
#include "game/home/HomeRoute.h"
#include "game/rescue/RescueRegistry.h"

namespace {

constexpr int kRoomBathroom = 0;
constexpr int kRoomBookRoom = 5;
constexpr int kFirstModel = 1;
constexpr int kLastModel = 6;

using Registry = std::map<Destination, SceneRouter::Factory>;

// Each activity's scene adds its line here once it lands.
void registerShippedDestinations(Registry& registry) {
  // The integer is the route's argument: a model number for Rescue, a room for Home, and ignored
  // by the other three.
  registry[Destination::Title] = [](int) { return createTitleScene(); };
  registry[Destination::ChoosePet] = [](int) { return createChoosePetScene(); };
  registry[Destination::Clinic] = [](int) { return Cure::scene(); };
  registry[Destination::Rescue] = [](int modelNo) { return createRescueScene(modelNo); };
  registry[Destination::Home] = [](int room) { return createHomeScene(room); };
}

Registry& registry() {
  static Registry destinations = [] {
    Registry shipped;
    registerShippedDestinations(shipped);
    return shipped;
  }();
  return destinations;
}

Route destinationFor(JumpType type, int modelNo) {
  switch (type) {
    case JumpRescue:
    case JumpBookRoomRescue:
      // A model outside 1 to 6, such as 7, keeps the rescue sounds but gets no destination, so
      // createScene returns null for the route.
      if (modelNo < kFirstModel || modelNo > kLastModel) return {Destination::None, 0, EffectSet::Rescue};
      return {Destination::Rescue, modelNo, EffectSet::Rescue};
    case JumpHome:
      return {Destination::Home, kRoomBathroom, EffectSet::Home};
    case JumpBookRoom:
      return {Destination::Home, kRoomBookRoom, EffectSet::Home};
    case JumpHomeAfterCure:
      return {Destination::Home, kRoomBathroom, EffectSet::HomeAfterCure};
    case JumpClinic:
    case JumpBookRoomCure:
      return {Destination::Clinic, 0, EffectSet::Clinic};
    case JumpWelcome:
      return {Destination::Title, 0, EffectSet::None};
    case JumpChoosePet:
      return {Destination::ChoosePet, 0, EffectSet::None};
    case JumpNone:
      break;
  }
  return {};
}

}  // namespace

Route SceneRouter::routeFor(JumpType type, int modelNo) {
  Route route = destinationFor(type, modelNo);
  // Set in one place for every case above; createScene uses it to name the jump in its warning.
  route.jump = type;
  return route;
}

void SceneRouter::registerDestination(Destination destination, Factory factory) {
  // An empty factory removes the entry instead of being stored, so createScene can call whatever
  // it finds without checking.
  if (factory)
    registry()[destination] = std::move(factory);
  else
    registry().erase(destination);
}

bool SceneRouter::hasDestination(Destination destination) { return registry().count(destination) > 0; }

engine::Scene* SceneRouter::createScene(const Route& route) {
  // No destination returns null quietly, while a destination without a factory is also logged.
  if (route.destination == Destination::None) return nullptr;
  auto found = registry().find(route.destination);
  if (found == registry().end()) {
    QZ_LOGW("QXUtils", "%s: %s %s", "createScene", "no scene is built yet for", jumpTypeName(route.jump));
    return nullptr;
  }
  // Capturing by reference works because measure calls the lambda before it returns.
  return SceneBuildLog::measure([&] { return found->second(route.argument); });
}

void SceneRouter::resetForTesting() {
  // Clearing first also drops destinations added later through registerDestination, which
  // refilling alone would leave in place.
  registry().clear();
  registerShippedDestinations(registry());
}
