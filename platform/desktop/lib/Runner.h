#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop/lib/FrameCapture.h"
#include "platform/desktop/lib/RunnerOptions.h"

union SDL_Event;

namespace engine {
class Application;
class AudioEngine;
class GLContext;
class GLFrameDrawer;
class HeadlessContext;
}  // namespace engine

namespace desktop {

class InputMapper;
class SdlWindowContext;

// Runs an application on the desktop: a window (or an offscreen frame when headless), the audio
// engine, input, the background and foreground phases, frame pacing and screenshots.
// Losing focus or being minimised is the background; coming back is the foreground.
class Runner {
 public:
  static constexpr const char* kTitle = "Quibbet Zevuz";
  static constexpr const char* kIconName = "appIcon.png";

  explicit Runner(RunnerOptions options);
  ~Runner();  // shuts down when still running
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Starts, runs until the window closes or the frame limit is reached, shuts down.
  // The process exit code: 0, or 1 when the run could not start.
  int run(engine::Application& app);

  // The pieces of run, for tests. start is false (with a log line) when the frame, the renderer
  // or the application fails; nothing is left running then.
  bool start(engine::Application& app);
  // One frame: the pending events, then the director. False once the run should end. Whoever
  // drives the frames paces them: run() and the desktop's autoplay wait for the next frame's
  // time, the browser calls this once per animation frame.
  bool step();
  // A window sleeps until the next frame is due (vsync may have waited already); headless is
  // never paced.
  void waitForNextFrame();
  // Ends the director, flushes the settings, shuts the audio down, closes the window.
  void shutdown();

  // Saves a screenshot named `name` with the next frame drawn (needs --screenshots).
  void requestScreenshot(const std::string& name) { capture_.request(name); }
  void requestQuit() { quit_ = true; }
  // Gives the window or the offscreen frame a new size in pixels; the scene hears it at the next
  // step. False when the frame cannot take it.
  bool resizeFrame(int width, int height);

  bool isRunning() const { return started_; }
  bool isInBackground() const { return inBackground_; }
  uint64_t frameCount() const { return frames_; }
  const RunnerOptions& options() const { return options_; }
  engine::GLContext* context() const;
  SdlWindowContext* window() const { return window_.get(); }
  const FrameCapture& capture() const { return capture_; }

 private:
  using Clock = std::chrono::steady_clock;

  bool openFrame();
  void pollEvents();
  void handleEvent(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void syncFrameSize();
  void enterBackground();
  void enterForeground();
  float nextDelta();

  RunnerOptions options_;
  uint64_t frameLimit_;
  engine::Application* app_ = nullptr;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<SdlWindowContext> window_;
  std::unique_ptr<engine::HeadlessContext> headless_;
  std::unique_ptr<engine::GLFrameDrawer> drawer_;
  std::unique_ptr<InputMapper> input_;
  FrameCapture capture_;
  bool started_ = false;
  bool quit_ = false;
  bool inBackground_ = false;
  uint64_t frames_ = 0;
  Clock::time_point lastFrame_;
  Clock::time_point nextDeadline_;
};

}  // namespace desktop
