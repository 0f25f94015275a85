#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

class TransitionScene;

// Draws a frame; the render library provides the GL one. Without one the director only updates.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void drawFrame(Scene* scene, const View& view) = 0;
};

// Owns the running scene, the scheduler, the action manager and the input dispatchers, and runs
// one frame per mainLoop call: timers and actions, a pending scene change, drawing, then the
// autorelease pool.
class Director {
 public:
  static Director* getInstance();

  // --- view
  View& getView() { return view_; }
  Size getWinSize() const { return view_.getDesignResolution(); }
  Size getVisibleSize() const { return view_.getVisibleSize(); }
  Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
  void setFrameDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
  FrameDrawer* getFrameDrawer() const { return drawer_; }

  // --- scenes
  void runWithScene(Scene* scene);
  // Takes effect at the next frame: old onExit and cleanup, new onEnter and
  // onEnterTransitionDidFinish (a transition drives both scenes itself).
  void replaceScene(Scene* scene);
  // A scene change (the first scene too) waits while this says the incoming scene is not ready
  // to be seen, such as pictures its build asked for still on their way; the running scene
  // carries on meanwhile. Empty: always ready.
  void setSceneReadiness(std::function<bool()> ready) { sceneReady_ = std::move(ready); }
  Scene* getRunningScene() const { return running_; }
  Scene* getNextScene() const { return next_; }
  // Ends the running scene and forgets it (tests and shutdown).
  void end();

  // --- time
  void mainLoop(float dt);
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
  float getAnimationInterval() const { return animationInterval_; }
  float getDeltaTime() const { return deltaTime_; }
  uint64_t getTotalFrames() const { return totalFrames_; }

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actionManager_; }
  TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }
  KeypadDispatcher* getKeypadDispatcher() { return &keypadDispatcher_; }

  // Safe from any thread: `task` runs on the main thread at the start of the next frame, in the
  // order posted.
  void runOnMainThread(std::function<void()> task);

  // Called by a transition when it is done: its incoming scene becomes the running one.
  void finishTransition(TransitionScene* transition, Scene* incoming);

 private:
  Director();
  bool readyToChangeScene() const;
  void setNextScene();
  void runMainThreadTasks();

  View view_;
  FrameDrawer* drawer_ = nullptr;
  Scheduler scheduler_;
  ActionManager actionManager_;
  TouchDispatcher touchDispatcher_;
  KeypadDispatcher keypadDispatcher_;
  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  bool nextEndsTransition_ = false;
  std::function<bool()> sceneReady_;
  bool paused_ = false;
  bool animating_ = true;
  float animationInterval_ = 1.0f / 60;
  float deltaTime_ = 0;
  uint64_t totalFrames_ = 0;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
  std::vector<std::function<void()>> runningTasks_;
};

}  // namespace engine
