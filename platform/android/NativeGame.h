#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"

class GameApplication;

namespace engine {
class AudioEngine;
class GLContext;
class GLFrameDrawer;
}  // namespace engine

namespace android {

class HostSurface;

struct GameConfig {
  int width = 0;  // the frame, in pixels
  int height = 0;
  std::string resDir;   // the resource root
  std::string dataDir;  // settings and saved files
  // The library makes its own offscreen frame instead of drawing into the host's surface.
  bool headless = false;
};

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// A finger in frame pixels, origin at the top left, as the host's touch events give it.
struct FrameTouch {
  int id;
  float x, y;
};

// The game as a Java host runs it: the frame, the audio engine, the application and the
// lifecycle around them. Everything is called on the host's GL thread, with the host's context
// current (the headless frame makes its own current).
class NativeGame {
 public:
  // Android's key codes of the keys the game answers.
  static constexpr int kKeyBack = 4;
  static constexpr int kKeyMenu = 82;

  // Null, with a log line, when the frame or the renderer cannot be had.
  static std::unique_ptr<NativeGame> create(const GameConfig& config);
  // Ends the director, drops the textures while the frame still exists, flushes the settings.
  ~NativeGame();
  NativeGame(const NativeGame&) = delete;
  NativeGame& operator=(const NativeGame&) = delete;

  // The host's surface changed size (a headless frame keeps the size it was made with).
  void resize(int width, int height);
  // Advances the game by the time since the last frame (headless: exactly one frame interval)
  // and draws it.
  void drawFrame();
  void touches(TouchPhase phase, const std::vector<FrameTouch>& touches);
  // True when the key is one the game takes (back or menu).
  bool key(int keyCode);
  void pause();
  void resume();

 private:
  using Clock = std::chrono::steady_clock;

  explicit NativeGame(bool headless);
  bool start(const GameConfig& config);
  void syncFrameSize();
  void cancelTouches();
  float nextDelta();

  bool headless_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::GLContext> frame_;
  HostSurface* hostSurface_ = nullptr;  // frame_, when it is the host's
  std::unique_ptr<engine::GLFrameDrawer> drawer_;
  std::unique_ptr<GameApplication> app_;
  bool inBackground_ = false;
  Clock::time_point lastFrame_;
  std::vector<engine::TouchPoint> points_;  // reused for every dispatch
};

}  // namespace android
