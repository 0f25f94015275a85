/*
 * Drives an application frame by frame, drawing either to an SDL window or to an offscreen
 * context. Starting sets up the audio, the frame, its drawer and the input mapper before the
 * application launches; shutting down takes them apart while the GL context still exists. Each
 * step handles the pending events, brings the view's size up to date, picks a time step and hands
 * it to the audio and the director. Focus and minimise events switch a background flag, which
 * slows the event loop and keeps the time away out of the clock. The wait between steps is
 * separate, so a caller can do its own pacing.
 */
#include "platform/desktop/lib/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/GLFrameDrawer.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/TextureCache.h"
#include "platform/common/FrameFill.h"
#include "platform/common/GameFolders.h"
#include "platform/desktop/lib/InputMapper.h"
#include "platform/desktop/lib/SdlWindowContext.h"
#include "platform/desktop/lib/WindowIcon.h"

namespace desktop {
namespace {

constexpr const char* kTag = "Runner";
// A stall (a dragged window, a debugger) must not become one giant step.
constexpr float kMaxStep = 0.1f;
// How long a backgrounded window sleeps waiting for events.
constexpr int kBackgroundWaitMs = 250;

}  // namespace

// A positive frame count wins; otherwise a headless run gets 600 frames, since it has no window to
// close, and a windowed run gets 0, meaning no limit.
Runner::Runner(RunnerOptions options)
    : options_(std::move(options)),
      frameLimit_(options_.frames > 0 ? options_.frames : options_.headless ? kDefaultHeadlessFrames : 0) {}

Runner::~Runner() { shutdown(); }

engine::GLContext* Runner::context() const {
  if (window_) return window_.get();
  return headless_.get();
}

int Runner::run(engine::Application& app) {
  if (!start(app)) return 1;
  while (step()) waitForNextFrame();
  shutdown();
  return 0;
}

bool Runner::start(engine::Application& app) {
  if (started_) return true;
  engine::setLogLevel(options_.logLevel);
  platform::useGameFolders(options_.resDir, options_.dataDir);

  // A headless run is muted whatever the mute option says.
  audio_ = engine::AudioEngine::createDefault(options_.mute || options_.headless);
  engine::AudioEngine::setInstance(audio_.get());
  started_ = true;  // from here on shutdown has something to undo
  if (!openFrame()) {
    shutdown();
    return false;
  }
  // Takes the resolved limit, not options_.frames, so a headless run left at 0 still gets its
  // last-frame shot, at frame 600.
  capture_ = FrameCapture(options_.screenshotDir, options_.screenshotEvery, frameLimit_);
  // Set only after openFrame, whose first syncFrameSize would otherwise report a size change to an
  // application that has not launched yet.
  app_ = &app;
  engine::TextureCache::instance().setRealTime(!options_.headless && !options_.fixedStep);
  if (!app.applicationDidFinishLaunching()) {
    QZ_LOGE(kTag, "the application did not start");
    shutdown();
    return false;
  }
  // Read after the launch, so loading time does not count towards the first frame's delta.
  lastFrame_ = nextDeadline_ = Clock::now();
  return true;
}

bool Runner::openFrame() {
  if (options_.headless) {
    headless_ = engine::HeadlessContext::create(options_.width, options_.height);
  } else {
    window_ = SdlWindowContext::create(kTitle, options_.width, options_.height, options_.fullscreen);
    if (window_) {
      if (SDL_Surface* icon = createWindowIcon(kIconName)) {
        window_->setIcon(icon);
        SDL_FreeSurface(icon);
      }
      // The hook looks up capture_ and frames_ when it runs, so it sees the FrameCapture that
      // start assigns after this.
      window_->setPresentHook([this] { capture_.capture(*window_, frames_); });
    }
  }
  engine::GLContext* frame = context();
  if (!frame) return false;
  drawer_ = engine::GLFrameDrawer::create(frame);
  if (!drawer_) return false;
  drawer_->setClearColor(kFrameFill);
  engine::Director* director = engine::Director::getInstance();
  director->setFrameDrawer(drawer_.get());
  input_ = std::make_unique<InputMapper>(*director->getTouchDispatcher(), *director->getKeypadDispatcher(),
                                         director->getView());
  syncFrameSize();
  return true;
}

bool Runner::step() {
  if (!started_) return false;
  if (window_) pollEvents();
  // Checked after the events, so closing the window ends the run without drawing another frame.
  if (quit_) return false;
  syncFrameSize();
  float dt = nextDelta();
  // Counted before drawing, so the first frame's captures see number 1. With a limit of 3, the
  // third step still draws and then returns false.
  ++frames_;
  audio_->update(dt);
  engine::Director* director = engine::Director::getInstance();
  director->mainLoop(dt);
  // A window saves its shots just before the swap; the offscreen frame keeps what was drawn.
  if (headless_ && director->isAnimating()) capture_.capture(*headless_, frames_);
  return frameLimit_ == 0 || frames_ < frameLimit_;
}

void Runner::shutdown() {
  if (!started_) return;
  // Cleared first, so a later call, such as the destructor's after run, returns at once.
  started_ = false;
  if (input_) input_->cancelAll();
  engine::Director* director = engine::Director::getInstance();
  director->end();
  // GL objects go while their context still exists.
  if (engine::GLContext* frame = context(); frame && frame->makeCurrent())
    engine::TextureCache::instance().removeAllTextures();
  // The director holds a raw pointer, so it must let go of the drawer before the drawer is
  // destroyed. The drawer in turn goes before the context it was created on.
  director->setFrameDrawer(nullptr);
  drawer_.reset();
  input_.reset();
  window_.reset();
  headless_.reset();
  engine::Settings::instance().flush();
  engine::AudioEngine::setInstance(nullptr);
  audio_.reset();
  app_ = nullptr;
}

void Runner::pollEvents() {
  SDL_Event event;
  // A window in the background sleeps until something happens to it.
  if (inBackground_ && SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void Runner::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == window_->windowId()) handleWindowEvent(event);
      return;
    case SDL_KEYDOWN:
      // Key repeats are excluded here, or holding F11 would keep toggling; they go on to the input
      // mapper instead.
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        window_->setFullscreen(!window_->isFullscreen());
        return;
      }
      break;
    default:
      break;
  }
  input_->handle(event);
}

void Runner::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // SDL can send both events for one resize; the second finds the size unchanged and does not
    // notify the application again.
    case SDL_WINDOWEVENT_RESIZED:
      syncFrameSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    // Minimising can also lose the focus; enterBackground ignores the second event.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      enterBackground();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      enterForeground();
      break;
    default:
      break;
  }
}

bool Runner::resizeFrame(int width, int height) {
  if (window_) return window_->setSize(width, height);
  return headless_ && headless_->resize(width, height);
}

void Runner::syncFrameSize() {
  engine::GLContext* frame = context();
  engine::Size size{static_cast<float>(frame->frameWidth()), static_cast<float>(frame->frameHeight())};
  if (size.width <= 0 || size.height <= 0) return;  // minimised
  engine::View& view = engine::Director::getInstance()->getView();
  if (size.width != view.getFrameSize().width || size.height != view.getFrameSize().height) {
    view.setFrameSize(size);
    if (app_) app_->applicationDidChangeFrameSize();
  }
  // Updated even when the frame's size is unchanged, because mouse positions come in window units,
  // which can differ from drawable pixels.
  if (window_) input_->setWindowSize(window_->windowWidth(), window_->windowHeight());
}

void Runner::enterBackground() {
  if (inBackground_) return;
  inBackground_ = true;
  QZ_LOGI(kTag, "to the background");
  input_->cancelAll();
  app_->applicationDidEnterBackground();
  // A backgrounded game may be ended without another word (logout, shutdown).
  engine::Settings::instance().flush();
}

void Runner::enterForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  QZ_LOGI(kTag, "to the foreground");
  // The time away is not game time.
  lastFrame_ = nextDeadline_ = Clock::now();
  app_->applicationWillEnterForeground();
}

float Runner::nextDelta() {
  float interval = engine::Director::getInstance()->getAnimationInterval();
  // A fixed step ignores the clock, so the deltas do not depend on how fast the machine draws.
  if (options_.headless || options_.fixedStep) return interval;
  Clock::time_point now = Clock::now();
  float dt = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  // A 2.5 s stall advances the game by only 0.1 s.
  return std::clamp(dt, 0.0f, kMaxStep);
}

void Runner::waitForNextFrame() {
  if (!window_) return;
  auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<float>(engine::Director::getInstance()->getAnimationInterval()));
  // Counts from the previous deadline, not from now, so a late wake-up does not add up. At a 16 ms
  // interval, waking 2 ms late leaves the next deadline 16 ms after the last one, and that wait is
  // shorter.
  nextDeadline_ += interval;
  Clock::time_point now = Clock::now();
  // Behind by more than a frame: start counting again rather than rushing to catch up.
  if (nextDeadline_ + interval < now) nextDeadline_ = now;
  else if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace desktop
