#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/testkit/Harness.h"
#include "tests/testkit/RecordingAudio.h"

namespace {

// Notes the action number of each call in order, whichever of the three routes it took, and drops
// the arguments. String calls are answered with an empty string.
struct RecordingHost : HostBridge {
  std::vector<int> actions;
  void callVoid(int action, const std::string&) override { actions.push_back(action); }
  void callVoidCallback(int action, int, const std::string&) override { actions.push_back(action); }
  std::string callReturnString(int action, const std::string&) override {
    actions.push_back(action);
    return "";
  }
  int count(int action) const { return static_cast<int>(std::count(actions.begin(), actions.end(), action)); }
};

class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    QXUtils::resetForTesting();
    Common::resetForTesting();
    // Audio, host and log sink all refer to members of this fixture, so TearDown has to detach
    // them before the members are destroyed.
    engine::AudioEngine::setInstance(&audio);
    engine::Settings::instance().open(scratch / "settings.xml");
    HostBridge::setInstance(&host);
    engine::Clock::setOverride(5'000'000);
    // Tag and message are joined by one space, so logged() can look for both in a single piece of
    // text.
    engine::setLogSink([this](engine::LogLevel, const char* tag, const char* message) {
      lines.push_back(std::string(tag) + " " + message);
    });
    engine::setLogLevel(engine::LogLevel::Debug);
  }
  void TearDown() override {
    engine::setLogSink(nullptr);
    engine::setLogLevel(engine::LogLevel::Info);
    HostBridge::setInstance(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }
  bool logged(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // Steps frames and moves the wall clock with them, as a device would.
  void play(qztest::Harness& h, float seconds) {
    // Rounds to whole frames at 60 a second: 2.9 s gives 174 and 0.2 s gives 12. Without the half,
    // a product just below 174 would be cut to 173.
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // Integer division makes this 16 ms, so the wall clock falls slightly behind the frames: 174
      // frames move it by 2784 ms, not 2900.
      engine::Clock::advanceOverride(1000 / 60);
      h.step();
    }
  }
  ScratchFolder scratch;
  engine::SilentAudio audio;
  RecordingHost host;
  std::vector<std::string> lines;
};

TEST_F(StartUp, ScaleFactorsFollowTheVisibleArea) {
  struct Case {
    engine::Size frame;
    float width, height;
  } cases[] = {{{1280, 720}, 1.0f, 0.75f},
               {{1024, 768}, 1.0f, 1.0f},
               {{800, 1280}, 1.0f, 1.0f}};  // upright: the whole design area, bands above and below
  for (const Case& c : cases) {
    qztest::Harness h;
    h.director()->getView().setFrameSize(c.frame);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, c.width);
    EXPECT_FLOAT_EQ(TO_SCALE_HEIGHT, c.height);
    EXPECT_GE(QXUtils::getEffectIndexByKey("sfx_dog_10"), 0);  // the common effects are registered
    h.director()->getView().setFrameSize({1024, 768});
  }
}

// A window resized or made fullscreen: scenes built from then on are laid out for the new size.
TEST_F(StartUp, ScaleFactorsFollowTheFrameWhenItChangesSize) {
  qztest::Harness h;
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  struct Case {
    engine::Size frame;
    float width, height;
  } cases[] = {{{1920, 1080}, 1.0f, 0.75f}, {{800, 1280}, 1.0f, 1.0f}, {{1024, 768}, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    h.director()->getView().setFrameSize(c.frame);
    app.applicationDidChangeFrameSize();
    EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, c.width) << c.frame.width;
    EXPECT_FLOAT_EQ(TO_SCALE_HEIGHT, c.height) << c.frame.width;
  }
}

TEST_F(StartUp, SplashWaitsThreeSecondsThenHandsOverAndTellsTheHost) {
  qztest::Harness h;
  GameApplication app;
  app.applicationDidFinishLaunching();
  h.step();  // the harness had a scene running: the splash replaces it at the next frame
  engine::Scene* splash = h.director()->getRunningScene();
  play(h, 2.9f);
  EXPECT_EQ(h.director()->getRunningScene(), splash);
  EXPECT_EQ(host.count(14), 0);
  play(h, 0.2f);
  EXPECT_NE(h.director()->getRunningScene(), splash);
  EXPECT_EQ(host.count(14), 1);
  // The delayed start tasks ran 2 s after start-up, and none asks for a rating unasked.
  EXPECT_EQ(host.count(21), 1);
  EXPECT_EQ(host.count(22), 0);
}

// The wait counts from the creation of the scene, on the wall clock: no frame runs during the 3000
// ms, yet nothing is left to wait for on entry.
TEST_F(StartUp, SplashEnteringLateHandsOverAtOnce) {
  qztest::Harness h;
  engine::Scene* scene = Splash::scene();  // created now...
  engine::Clock::advanceOverride(3000);    // ...entered 3000 ms later
  h.director()->replaceScene(scene);
  h.step();  // the splash enters and asks for the title at once
  h.step();  // the title replaces it
  EXPECT_NE(h.director()->getRunningScene(), scene);
  EXPECT_EQ(host.count(14), 1);
}

TEST_F(StartUp, ShortAbsencesSkipTheStartTasksLongOnesRepeatThem) {
  qztest::Harness h;
  GameApplication app;
  app.applicationDidFinishLaunching();
  play(h, 2.5f);
  ASSERT_EQ(host.count(21), 1);

  app.applicationDidEnterBackground();
  EXPECT_TRUE(h.director()->isPaused());
  engine::Clock::advanceOverride(29999);
  app.applicationWillEnterForeground();
  EXPECT_FALSE(h.director()->isPaused());
  EXPECT_TRUE(logged("QXUtils applicationWillEnterForeground: session resume less than: 30000"));
  play(h, 2.5f);
  EXPECT_EQ(host.count(21), 1);

  app.applicationDidEnterBackground();
  engine::Clock::advanceOverride(10000);
  app.applicationDidEnterBackground();  // twice: the later stamp counts
  engine::Clock::advanceOverride(29999);
  app.applicationWillEnterForeground();
  play(h, 2.5f);
  EXPECT_EQ(host.count(21), 1);

  app.applicationDidEnterBackground();
  engine::Clock::advanceOverride(30000);
  app.applicationWillEnterForeground();
  play(h, 1.9f);
  EXPECT_EQ(host.count(21), 1);
  play(h, 0.2f);
  EXPECT_EQ(host.count(21), 2);  // 2 s after the return
  EXPECT_EQ(host.count(22), 0);
}

TEST_F(StartUp, BackgroundMusicSwitchesNeverRestartATrack) {
  // Lives only in this test, so the fixture's audio is put back before it goes out of scope.
  qztest::RecordingAudio started;
  engine::AudioEngine::setInstance(&started);
  Common::playBgMusic(2);
  Common::playBgMusic(2);
  Common::stopBgMusic();
  Common::playBgMusic(2);  // the stored number stays: no restart
  Common::playBgMusic("sound/background3.png");
  Common::playBgMusic("sound/background3.png");
  Common::playBgMusic("sound/background3.mp3");  // the same track by its own name
  Common::playBgMusic("game/home.png.png");      // only the first ".png" stands for the track
  // Seven play calls lead to three starts, because a request for the current track is dropped
  // after its name has been resolved.
  EXPECT_EQ(started.music, (std::vector<std::string>{"sound/background2.mp3", "sound/background3.mp3",
                                                     "game/home.mp3.png"}));
  engine::AudioEngine::setInstance(&audio);
  size_t before = QXUtils::effectKeys().size();
  Common::loadEffect();
  Common::loadEffect();
  EXPECT_EQ(QXUtils::effectKeys().size(), before + 13 + 7 + 11 + 10);  // the second pass adds nothing
}

}  // namespace
