#pragma once

namespace engine {

// The game's entry points, called by the host (the desktop runner, the Android bridge) on the
// main thread. The game derives one object from it; constructing that object makes it the
// process-wide instance the host finds.
class Application {
 public:
  // The object constructed last that still lives, or null.
  static Application* instance() { return instance_; }

  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The GL view exists and the director has its frame: set the game up and run the first scene.
  // False means the game cannot start and the host quits.
  virtual bool applicationDidFinishLaunching() = 0;
  // The window lost focus or was minimised, or the activity was paused.
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // The frame (window or surface) took a new size after launching; the view already follows it.
  virtual void applicationDidChangeFrameSize() {}

 protected:
  Application();

 private:
  static inline Application* instance_ = nullptr;
};

}  // namespace engine
