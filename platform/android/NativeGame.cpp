/*
 * Owns the running game between the host's calls and the engine: it sets up folders, sound, a GL
 * frame and the application, then passes on frames, touches, keys and pauses. Two kinds of frame
 * exist, the host's surface and an own one for headless runs, and the choice also decides how time
 * advances and whether the size may change. The director, audio and settings it works with are
 * shared singletons, so the destructor has to detach what start() attached.
 */
#include "platform/android/NativeGame.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/GLFrameDrawer.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "platform/android/HostSurface.h"
#include "platform/common/FrameFill.h"
#include "platform/android/OwnSurface.h"
#include "platform/common/GameFolders.h"

namespace android {
namespace {

constexpr const char* kTag = "GameHost";
// A stall (the host's thread held up) must not become one giant step.
constexpr float kMaxStep = 0.1f;

}  // namespace

std::unique_ptr<NativeGame> NativeGame::create(const GameConfig& config) {
  if (config.width <= 0 || config.height <= 0) {
    QZ_LOGE(kTag, "no game on a frame of %d x %d pixels", config.width, config.height);
    return nullptr;
  }
  // A failed start destroys the half-built game, so the destructor must cope with frame_, drawer_
  // and app_ still being null.
  std::unique_ptr<NativeGame> game(new NativeGame(config.headless));
  if (!game->start(config)) return nullptr;
  return game;
}

NativeGame::NativeGame(bool headless) : headless_(headless) {}

bool NativeGame::start(const GameConfig& config) {
  platform::useGameFolders(config.resDir, config.dataDir);
  audio_ = engine::AudioEngine::createDefault(headless_);
  engine::AudioEngine::setInstance(audio_.get());
  if (headless_) {
    frame_ = createOwnSurface(config.width, config.height);
  } else {
    auto surface = std::make_unique<HostSurface>(config.width, config.height);
    // A second, non-owning view of frame_, kept for its resize(). It stays null in a headless
    // game, which is how resize() tells the two apart.
    hostSurface_ = surface.get();
    frame_ = std::move(surface);
  }
  if (frame_) drawer_ = engine::GLFrameDrawer::create(frame_.get());
  if (!drawer_) {
    QZ_LOGE(kTag, "no GL frame to draw the game into");
    return false;
  }
  drawer_->setClearColor(kFrameFill);
  engine::Director* director = engine::Director::getInstance();
  director->setFrameDrawer(drawer_.get());
  syncFrameSize();
  engine::TextureCache::instance().setRealTime(!headless_);
  app_ = std::make_unique<GameApplication>();
  if (!app_->applicationDidFinishLaunching()) {
    QZ_LOGE(kTag, "the application did not start");
    return false;
  }
  // Taken after launching, so that loading time does not count towards the first step.
  lastFrame_ = Clock::now();
  return true;
}

// The order matters: touches are cancelled before the director ends, and textures are deleted with
// the frame's context current. The drawer is detached while it still exists, since the members are
// destroyed only after this body. The application goes before the audio instance is cleared,
// because it still has sounds to stop.
NativeGame::~NativeGame() {
  cancelTouches();
  engine::Director* director = engine::Director::getInstance();
  director->end();
  // GL objects go while their context still exists.
  if (frame_ && frame_->makeCurrent()) engine::TextureCache::instance().removeAllTextures();
  director->setFrameDrawer(nullptr);
  engine::Settings::instance().flush();
  app_.reset();  // stops the sounds it started
  engine::AudioEngine::setInstance(nullptr);
}

void NativeGame::resize(int width, int height) {
  if (!hostSurface_) {
    QZ_LOGW(kTag, "a headless frame keeps its size");
    return;
  }
  if (width <= 0 || height <= 0) return;  // the surface is going away
  hostSurface_->resize(width, height);
  syncFrameSize();
  if (app_) app_->applicationDidChangeFrameSize();  // the scale factors, and the running scene
}

void NativeGame::syncFrameSize() {
  engine::Size size{static_cast<float>(frame_->frameWidth()), static_cast<float>(frame_->frameHeight())};
  engine::Director::getInstance()->getView().setFrameSize(size);
}

void NativeGame::drawFrame() {
  float dt = nextDelta();
  audio_->update(dt);
  engine::Director::getInstance()->mainLoop(dt);
}

float NativeGame::nextDelta() {
  // Headless frames advance by a fixed interval, however long they take to draw. With a host the
  // real time counts, up to the limit: a gap of 0.016 s passes unchanged, one of 0.5 s becomes 0.1
  // s.
  if (headless_) return engine::Director::getInstance()->getAnimationInterval();
  Clock::time_point now = Clock::now();
  float dt = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  return std::clamp(dt, 0.0f, kMaxStep);
}

void NativeGame::touches(TouchPhase phase, const std::vector<FrameTouch>& touches) {
  engine::Director* director = engine::Director::getInstance();
  const engine::View& view = director->getView();
  points_.clear();
  for (const FrameTouch& t : touches) points_.push_back({t.id, view.frameToDesign({t.x, t.y})});
  engine::TouchDispatcher& dispatcher = *director->getTouchDispatcher();
  switch (phase) {
    case TouchPhase::Began:
      return dispatcher.touchesBegan(points_);
    case TouchPhase::Moved:
      return dispatcher.touchesMoved(points_);
    case TouchPhase::Ended:
      return dispatcher.touchesEnded(points_);
    case TouchPhase::Cancelled:
      return dispatcher.touchesCancelled(points_);
  }
}

// Ends the fingers still down, for which no further event may come. Their locations come from the
// dispatcher, so they skip the frameToDesign conversion that touches() applies to host pixels.
// They are copied into points_ first, so the walk over the active touches is over before the
// dispatcher cancels them.
void NativeGame::cancelTouches() {
  engine::TouchDispatcher& dispatcher = *engine::Director::getInstance()->getTouchDispatcher();
  points_.clear();
  for (engine::Touch* touch : dispatcher.activeTouches()) points_.push_back({touch->getID(), touch->getLocation()});
  if (!points_.empty()) dispatcher.touchesCancelled(points_);
}

bool NativeGame::key(int keyCode) {
  engine::KeypadDispatcher& keys = *engine::Director::getInstance()->getKeypadDispatcher();
  switch (keyCode) {
    case kKeyBack:
      keys.dispatch(engine::KeypadDispatcher::Key::Back);
      return true;
    case kKeyMenu:
      keys.dispatch(engine::KeypadDispatcher::Key::Menu);
      return true;
    default:
      return false;
  }
}

void NativeGame::pause() {
  // Repeated calls do nothing, and resume() acts only after a pause, so the application sees the
  // two events in strict alternation.
  if (inBackground_) return;
  inBackground_ = true;
  QZ_LOGI(kTag, "to the background");
  cancelTouches();
  app_->applicationDidEnterBackground();
  // A paused app may be killed without another word.
  engine::Settings::instance().flush();
}

void NativeGame::resume() {
  if (!inBackground_) return;
  inBackground_ = false;
  QZ_LOGI(kTag, "to the foreground");
  // The time away is not game time.
  lastFrame_ = Clock::now();
  app_->applicationWillEnterForeground();
}

}  // namespace android
