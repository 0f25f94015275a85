// The runner with a real SDL window on a private Xvfb server, driven by SDL_PushEvent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "platform/desktop/lib/InputMapper.h"
#include "platform/desktop/lib/Runner.h"
#include "platform/desktop/lib/SdlWindowContext.h"
#include "tests/platform/desktop/RunnerTestSupport.h"
#include "tests/platform/desktop/TestApplication.h"
#include "tests/platform/desktop/XvfbServer.h"

namespace {

using desktop::Runner;
using engine::Director;

// Feeds synthetic SDL events to a runner with a real window and checks what comes out at the other
// end: recorded touches, lifecycle counts, director state and saved pictures. A test opens its
// window with startWindow, queues input through the push helpers, then steps the runner, which is
// when the queue is read. The push helpers for window and mouse events take the window id from the
// runner, so the window must be open first. The X server is shared by the suite, while folder,
// application and runner are new for each test.
class WindowRunner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new qztest::XvfbServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs.
    if (!server_->isRunning()) GTEST_SKIP() << "no X server for window tests: " << server_->failure();
  }
  void TearDown() override {
    // The runner is null when the test was skipped before opening a window. Shutting down comes
    // first, while the application it was started with still exists.
    if (runner) runner->shutdown();
    // Modifier state belongs to SDL, not to this fixture. The pinch test leaves Ctrl set, and a
    // later plain press must not be taken for a pinch.
    SDL_SetModState(KMOD_NONE);
    engine::AutoreleasePool::instance().drain();
  }

  // Opens the window and steps a frame so it is mapped and drawn once.
  void startWindow(desktop::RunnerOptions options) {
    runner = std::make_unique<Runner>(options);
    ASSERT_TRUE(runner->start(app));
    ASSERT_NE(runner->window(), nullptr);
    qztest::keepGlDriversLoaded();
    ASSERT_TRUE(runner->step());
  }
  desktop::RunnerOptions windowOptions() { return qztest::quietOptions(folder, false); }

  // SDL copies the event into its queue, so a local may go out of scope and the same event may be
  // pushed twice. The result is 1 when queued, 0 when filtered out and negative on error.
  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = runner->window()->windowId();
    e.window.event = id;
    push(e);
  }
  void pushButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = runner->window()->windowId();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  // Only the absolute position is filled in; the button state and relative motion stay zero. A
  // drag therefore depends on the button press pushed before it.
  void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = runner->window()->windowId();
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 in a 1024x768
  // window is its centre, 512, 384.
  void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }

  static qztest::XvfbServer* server_;
  qztest::TempFolder folder{"window"};
  qztest::TestApplication app;
  // Declared last so that it is destroyed first, before the application and the folder it uses.
  std::unique_ptr<Runner> runner;
};

qztest::XvfbServer* WindowRunner::server_ = nullptr;

TEST_F(WindowRunner, TheWindowShowsWhatHeadlessDrawsForTheSameFrame) {
  engine::RefPtr<engine::Image> headlessShot;
  {
    desktop::RunnerOptions options = qztest::quietOptions(folder, true);
    options.frames = 30;
    options.screenshotDir = folder.file("headless");
    // The headless runner lives only in this block, so it is gone before the windowed one starts;
    // both work with the one shared Director.
    Runner headless(options);
    ASSERT_EQ(headless.run(app), 0);
    headlessShot = engine::Image::createFromFile(folder.file("headless/frame-000030.png"));
    ASSERT_NE(headlessShot.get(), nullptr);
  }
  desktop::RunnerOptions options = windowOptions();
  options.frames = 30;
  options.screenshotDir = folder.file("window");
  startWindow(options);
  // startWindow has already stepped once; the loop goes on until the frame limit makes step return
  // false.
  while (runner->step()) {
  }
  engine::Image* windowShot = engine::Image::createFromFile(folder.file("window/frame-000030.png"));
  ASSERT_NE(windowShot, nullptr);
  EXPECT_LE(qztest::maxChannelDifference(*headlessShot, *windowShot), 2);
}

TEST_F(WindowRunner, TheWindowIsTitledAfterTheGame) {
  startWindow(windowOptions());
  EXPECT_STREQ(SDL_GetWindowTitle(runner->window()->window()), "Quibbet Zevuz");
  EXPECT_TRUE(SDL_GetWindowFlags(runner->window()->window()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowRunner, AnUprightWindowShowsTheWholeWidthAndTouchesLandWhereTheyShow) {
  desktop::RunnerOptions options = windowOptions();
  options.screenshotDir = folder.file("shots");
  startWindow(options);
  SDL_SetWindowSize(runner->window()->window(), 600, 800);
  engine::View& view = Director::getInstance()->getView();
  // The resize reaches the view through window events, perhaps some steps later. The limit of 300
  // steps turns a resize that never arrives into a failed check instead of a hang.
  for (int i = 0; i < 300 && view.getFrameSize().width != 600; ++i) runner->step();
  ASSERT_EQ(view.getFrameSize().width, 600);
  ASSERT_EQ(view.getFrameSize().height, 800);
  // Scale 600/1024: the whole design area shows, 450 pixels high between two 175-pixel bands.
  EXPECT_NEAR(Director::getInstance()->getVisibleSize().width, 1024, 0.01);
  EXPECT_NEAR(Director::getInstance()->getVisibleSize().height, 768, 0.01);
  EXPECT_NEAR(Director::getInstance()->getVisibleOrigin().x, 0, 0.01);
  EXPECT_NEAR(Director::getInstance()->getVisibleOrigin().y, 0, 0.01);
  // The application hears of it once the view already has the new size.
  ASSERT_FALSE(app.frameSizes.empty());
  EXPECT_NEAR(app.frameSizes.back().width, 1024, 0.01);

  runner->requestScreenshot("resized");
  runner->step();
  engine::Image* shot = engine::Image::createFromFile(folder.file("shots/resized.png"));
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 600);
  ASSERT_EQ(shot->height(), 800);
  // Both sides of the design area are in view: its left and right edges are the scene's.
  for (int y : {176, 400, 623}) {
    // The design area covers rows 175 to 624, so rows 176 and 623 lie just inside its top and
    // bottom; columns 0 and 599 are the outermost of the window.
    for (int x : {0, 599}) {
      const uint8_t* p = shot->data() + 4 * (y * 600 + x);
      EXPECT_EQ(p[0], qztest::TestApplication::kBackground.r) << x << "," << y;
      EXPECT_EQ(p[2], qztest::TestApplication::kBackground.b) << x << "," << y;
    }
  }
  // Touches follow the new mapping: the window's left edge is design x 0, its middle the middle,
  // and the top of the design area is 175 pixels down.
  struct Case {
    int x, y;
    engine::Vec2 design;
  };
  // One window pixel is 1024/600 design units: x 599 gives 1022.3, and y 400 is 225 pixels below
  // the top of the area, so 768 - 384 = 384.
  for (Case c : {Case{0, 400, {0, 384}}, Case{300, 400, {512, 384}}, Case{599, 175, {1022.3f, 768}}}) {
    pushButton(true, SDL_BUTTON_LEFT, c.x, c.y);
    runner->step();
    ASSERT_NE(app.touches.last(0), nullptr);
    EXPECT_NEAR(app.touches.last(0)->location.x, c.design.x, 0.1) << c.x << "," << c.y;
    EXPECT_NEAR(app.touches.last(0)->location.y, c.design.y, 0.1) << c.x << "," << c.y;
    pushButton(false, SDL_BUTTON_LEFT, c.x, c.y);
    runner->step();
  }
}

TEST_F(WindowRunner, FocusLossAndReturnAreTheBackgroundAndTheForeground) {
  startWindow(windowOptions());
  Director* director = Director::getInstance();
  // Holds a touch down so that losing the focus has something to cancel.
  pushButton(true, SDL_BUTTON_LEFT, 100, 100);
  runner->step();

  // Minimising also takes the focus away: one background phase.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  runner->step();
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_TRUE(runner->isInBackground());
  EXPECT_TRUE(director->isPaused());
  EXPECT_FALSE(director->isAnimating());
  // The touch held when the focus went was cancelled.
  EXPECT_EQ(app.touches.summary(), "began 0, cancelled 0");
  // Stepping in the background must leave the frame count as it is.
  uint64_t frames = director->getTotalFrames();
  runner->step();
  EXPECT_EQ(director->getTotalFrames(), frames);

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  runner->step();
  EXPECT_EQ(app.foregrounds, 1);
  EXPECT_FALSE(runner->isInBackground());
  EXPECT_FALSE(director->isPaused());
  // The step that handles the return also runs a frame, hence exactly one more.
  EXPECT_EQ(director->getTotalFrames(), frames + 1);
  EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(WindowRunner, PushedMouseAndFingerEventsArriveAsTouches) {
  startWindow(windowOptions());
  // The window is 1024x768 over the 1024x768 design area: a pixel is a point, y flipped.
  pushButton(true, SDL_BUTTON_LEFT, 100, 68);
  pushMotion(120, 68);
  pushButton(true, SDL_BUTTON_RIGHT, 120, 68);  // a second finger while the first holds
  pushMotion(140, 68);
  pushButton(false, SDL_BUTTON_RIGHT, 140, 68);
  pushButton(false, SDL_BUTTON_LEFT, 140, 68);
  pushFinger(SDL_FINGERDOWN, 555, 0.5f, 0.5f);
  pushFinger(SDL_FINGERUP, 555, 0.5f, 0.5f);
  runner->step();
  // One step delivers the whole queue in order. The finger arrives as touch 1 although 0 is free
  // too, and SDL's own id 555 does not show.
  EXPECT_EQ(app.touches.summary(), "began 0, moved 0, began 1, moved 0, ended 1, ended 0, began 1, ended 1");
  EXPECT_NEAR(app.touches.events[0].location.x, 100, 0.01);
  EXPECT_NEAR(app.touches.events[0].location.y, 700, 0.01);
  EXPECT_NEAR(app.touches.events[2].location.x, 120, 0.01);  // the right button's finger
  EXPECT_NEAR(app.touches.events[4].location.x, 120, 0.01);  // still where it went down
  EXPECT_NEAR(app.touches.events[6].location.x, 512, 0.01);
  EXPECT_NEAR(app.touches.events[6].location.y, 384, 0.01);

  // Ctrl + drag: a pinch about the pressed point.
  app.touches.events.clear();
  // Must be set before the step, since that is when the queued press is handled.
  SDL_SetModState(KMOD_LCTRL);
  pushButton(true, SDL_BUTTON_LEFT, 500, 368);
  pushMotion(560, 368);
  pushButton(false, SDL_BUTTON_LEFT, 560, 368);
  runner->step();
  EXPECT_EQ(app.touches.summary(), "began 0, began 1, moved 0, moved 1, ended 0, ended 1");
  const float span = desktop::InputMapper::kPinchHalfSpan;
  // The fingers start a half span either side of x 500. Dragging 60 to the right moves each 60
  // outwards, so the gap grows by 120.
  EXPECT_NEAR(app.touches.last(0)->location.x, 500 + span + 60, 0.01);
  EXPECT_NEAR(app.touches.last(1)->location.x, 500 - span - 60, 0.01);
}

TEST_F(WindowRunner, F11TogglesFullscreen) {
  startWindow(windowOptions());
  SDL_Event key{};
  // The zeroed event has no repeat flag, so each push counts as a fresh key press.
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  push(key);
  runner->step();
  EXPECT_TRUE(runner->window()->isFullscreen());
  push(key);
  runner->step();
  EXPECT_FALSE(runner->window()->isFullscreen());
}

TEST_F(WindowRunner, ClosingTheWindowQuitsCleanly) {
  startWindow(windowOptions());
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(runner->step());
  // Called here because the checks below look at the state after shutdown; TearDown calls it
  // again, so a second call has to be harmless.
  runner->shutdown();
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(Director::getInstance()->getFrameDrawer(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder.file("data/settings.xml")));
}

}  // namespace
