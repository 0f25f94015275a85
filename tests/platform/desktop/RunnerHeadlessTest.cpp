/*
 * Runs the desktop runner without a window and judges it by what it leaves behind: the state of
 * the Director singleton, the counters in the test application and the files in a temporary
 * folder. Each test hands a TestApplication to a Runner and either drives start, step and shutdown
 * by hand or lets run do the whole cycle. Folder and application are declared before the runner,
 * so they outlive it.
 */
#include "platform/desktop/lib/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/platform/desktop/RunnerTestSupport.h"
#include "tests/platform/desktop/TestApplication.h"

namespace {

using desktop::Runner;
using engine::Director;

class RunnerHeadless : public ::testing::Test {
 protected:
  // Screenshots read back are autoreleased.
  void TearDown() override { engine::AutoreleasePool::instance().drain(); }
};

TEST_F(RunnerHeadless, RunsTheGivenFramesOnAFixedStepThenShutsDown) {
  qztest::TempFolder folder("headless-run");
  desktop::RunnerOptions options = qztest::quietOptions(folder, true);
  options.frames = 12;
  qztest::TestApplication app;
  Runner runner(options);
  ASSERT_TRUE(runner.start(app));
  EXPECT_EQ(runner.window(), nullptr);
  ASSERT_NE(runner.context(), nullptr);
  EXPECT_EQ(Director::getInstance()->getView().getFrameSize().width, 1024);
  // The count starts at 1 because the call that returns false still draws the last frame: eleven
  // calls return true, the twelfth returns false.
  int steps = 1;
  while (runner.step()) ++steps;
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(runner.frameCount(), 12u);
  // The delta is exact because quietOptions turns on the fixed step; with measured time it would
  // vary with the speed of the machine.
  EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), 1.0f / 60);
  runner.shutdown();

  // The application outlives the shutdown, so its records can still be read. The audio address is
  // only compared, not dereferenced.
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(Director::getInstance()->getFrameDrawer(), nullptr);
  // The audio engine was the runner's during the run and is uninstalled after it.
  EXPECT_NE(&engine::AudioEngine::instance(), app.audioDuringLaunch);
  // Settings written during the run reached the data folder.
  EXPECT_TRUE(std::filesystem::exists(folder.file("data/settings.xml")));
}

TEST_F(RunnerHeadless, WithoutAFrameLimitHeadlessStopsAtTheDefault) {
  qztest::TempFolder folder("headless-default");
  desktop::RunnerOptions options = qztest::quietOptions(folder, true);
  options.width = options.height = 64;
  qztest::TestApplication app;
  Runner runner(options);
  // options.frames keeps its default of 0, meaning no limit was given. The run still ends by
  // itself and counts as a success.
  EXPECT_EQ(runner.run(app), 0);
  EXPECT_EQ(runner.frameCount(), static_cast<uint64_t>(desktop::kDefaultHeadlessFrames));
}

TEST_F(RunnerHeadless, AnApplicationThatFailsToLaunchEndsTheRun) {
  qztest::TempFolder folder("headless-fail");
  qztest::TestApplication app;
  // The launch callback now returns false before it builds a scene. A step after the failed run
  // must return false instead of drawing.
  app.launchSucceeds = false;
  Runner runner(qztest::quietOptions(folder, true));
  EXPECT_EQ(runner.run(app), 1);
  EXPECT_FALSE(runner.isRunning());
  EXPECT_FALSE(runner.step());
  EXPECT_EQ(Director::getInstance()->getFrameDrawer(), nullptr);
}

TEST_F(RunnerHeadless, TakesPeriodicLastFrameAndNamedScreenshots) {
  qztest::TempFolder folder("headless-shots");
  desktop::RunnerOptions options = qztest::quietOptions(folder, true);
  options.width = 320;
  options.height = 240;
  options.frames = 5;
  options.screenshotEvery = 2;
  options.screenshotDir = folder.file("shots");
  qztest::TestApplication app;
  Runner runner(options);
  ASSERT_TRUE(runner.start(app));
  // The request only queues a name; the picture is written while the loop below steps.
  runner.requestScreenshot("title");
  while (runner.step()) {
  }
  std::vector<std::string> names;
  ASSERT_TRUE(engine::FileUtils::instance().listFiles(options.screenshotDir, names));
  // With five frames and a picture every 2, frames 2 and 4 are periodic; frame 5 is there because
  // it is the last.
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000002.png", "frame-000004.png", "frame-000005.png", "title.png"}));

  engine::Image* last = engine::Image::createFromFile(folder.file("shots/frame-000005.png"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->width(), 320);
  EXPECT_EQ(last->height(), 240);
  // The top left corner is background; 320x240 has the design aspect, so nothing is cropped.
  const uint8_t* corner = last->data();
  EXPECT_EQ(corner[0], qztest::TestApplication::kBackground.r);
  EXPECT_EQ(corner[1], qztest::TestApplication::kBackground.g);
  EXPECT_EQ(corner[2], qztest::TestApplication::kBackground.b);
  EXPECT_EQ(corner[3], 255);

  // The picture moves from frame to frame.
  engine::Image* earlier = engine::Image::createFromFile(folder.file("shots/frame-000002.png"));
  ASSERT_NE(earlier, nullptr);
  // Three steps of 1/60 s move the square about 17 design points, or 5 pixels at this size. At its
  // edge red changes between 40 and 230, well over the limit of 50.
  EXPECT_GT(qztest::maxChannelDifference(*earlier, *last), 50);
}

TEST_F(RunnerHeadless, TwoRunsInOneProcessDrawTheSameFrames) {
  // The second run gets a new GL context: nothing of the first may leak into it (textures).
  engine::RefPtr<engine::Image> shots[2];
  for (engine::RefPtr<engine::Image>& shot : shots) {
    // TempFolder adds a running number to the name, so the second pass gets a different folder and
    // cannot read the first one's picture.
    qztest::TempFolder folder("headless-twice");
    desktop::RunnerOptions options = qztest::quietOptions(folder, true);
    options.width = 256;
    options.height = 192;
    options.frames = 20;
    options.screenshotDir = folder.file("shots");
    qztest::TestApplication app;
    Runner runner(options);
    ASSERT_EQ(runner.run(app), 0);
    // The image is autoreleased; the RefPtr holds its own reference, which keeps the first shot
    // valid through the second run.
    shot = engine::Image::createFromFile(folder.file("shots/frame-000020.png"));
    ASSERT_NE(shot.get(), nullptr);
  }
  // Zero demands identical pixels. Pictures of different sizes would give -1 and fail too.
  EXPECT_EQ(qztest::maxChannelDifference(*shots[0], *shots[1]), 0);
}

}  // namespace
