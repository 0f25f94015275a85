#pragma once
// Shared by the app scene tests: a fixture that starts from fresh game state with a pinned wall
// clock, recording audio and a scratch resource folder, and plays frames as a device would, on
// the screen shapes a child may hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/testkit/RecordingAudio.h"

namespace apptest {

// A window in pixels: wider ones show more of each layout at its sides.
struct Shape {
  const char* name;
  int width, height;
};
inline const Shape kTablet{"FourByThree", 1024, 768}, kSixteenByTen{"SixteenByTen", 1280, 800},
    kLaptop{"SixteenByNine", 1280, 720}, kPhone{"Phone", 1560, 720};
inline std::string shapeName(const testing::TestParamInfo<Shape>& info) { return info.param.name; }

class AppSceneTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    Common::resetForTesting();
    SceneRouter::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    QXBase::globalMovingTouchId = -1;
    engine::AudioEngine::setInstance(&audio);
    engine::Clock::setOverride(1'000'000);
  }
  void TearDown() override {
    TO_SCALE_WIDTH = TO_SCALE_HEIGHT = 1;
    qztest::GLTest::TearDown();
    SceneRouter::resetForTesting();
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  // Makes the sub-folders, parents first, and has files looked up in the scratch folder alone.
  void makeFolders(std::initializer_list<const char*> subs) {
    for (const char* sub : subs) ::mkdir((folder / sub).c_str(), 0755);
    engine::FileUtils::instance().setSearchPaths({folder.path()});
  }

  void picture(const std::string& name, int width, int height, engine::Color4B colour) {
    engine::RefPtr<engine::Image> image = qztest::solidImage(width, height, colour);
    ASSERT_TRUE(image->saveToFile(folder / name)) << name;
  }

  // Steps frames and moves the wall clock with them, as a device would.
  void play(float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  // The window takes the shape and the layouts the scale the game gives them at start-up.
  void useShape(const Shape& shape) {
    setFrameSize(shape.width, shape.height);
    engine::Size visible = harness_->director()->getVisibleSize();
    TO_SCALE_WIDTH = visible.width / 1024;
    TO_SCALE_HEIGHT = visible.height / 768;
  }
  // A point at these fractions of the part of the window in view.
  engine::Vec2 inView(float x, float y) const {
    engine::Vec2 origin = harness_->director()->getVisibleOrigin();
    engine::Size size = harness_->director()->getVisibleSize();
    return origin + engine::Vec2{size.width * x, size.height * y};
  }
  // Whether all of the world rectangle is in view.
  bool inView(engine::Rect rect) const {
    engine::Rect visible{harness_->director()->getVisibleOrigin(), harness_->director()->getVisibleSize()};
    return visible.containsPoint(rect.origin) && visible.containsPoint({rect.getMaxX(), rect.getMaxY()});
  }
  std::string runningName() const { return harness_->director()->getRunningScene()->getName(); }

  ScratchFolder folder;
  qztest::RecordingAudio audio;
};

}  // namespace apptest
