#pragma once
#include <functional>
#include <string>

namespace engine {
class Scene;
}

// Every scene between activities is built through `measure`: its new pictures decode off the
// frame (the scene is shown once they have arrived), and the time the build took is told to an
// observer such as the autoplay.
class SceneBuildLog {
 public:
  using Listener = std::function<void(const std::string& scene, double milliseconds)>;

  // An empty listener stops the announcements.
  static void setListener(Listener listener);
  // Runs `build` and, when it returns a scene, tells the listener the scene's name and the time
  // the construction took (a steady clock: the game's own clock may be pinned). Returns the scene.
  static engine::Scene* measure(const std::function<engine::Scene*()>& build);
};
