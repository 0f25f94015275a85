#pragma once
// Shared by the QX picture tests: the headless GL fixture with a resource folder of small
// pictures (the placeholder and frame corner included) and a recorder for callbacks.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "game/framework/QXBase.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/framework/QXTestSupport.h"

namespace qxtest {

class QXPictureTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    ::mkdir((folder / "base").c_str(), 0755);
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    picture("base/none.png", 4, 4, qztest::kClear);
    picture("base/frameleft.png", 8, 8, qztest::kWhite);
  }
  void TearDown() override {
    qztest::GLTest::TearDown();
    engine::Clock::setOverride(std::nullopt);
  }

  // Writes a one-colour PNG of width × height under the resource folder.
  void picture(const std::string& name, int width, int height, engine::Color4B colour) {
    engine::RefPtr<engine::Image> image = qztest::solidImage(width, height, colour);
    ASSERT_TRUE(image->saveToFile(folder / name)) << name;
  }
  // Steps frames until the decoding thread has delivered every asynchronous load (or 5 s).
  void waitForAsyncLoads() {
    for (int i = 0; i < 5000 && engine::TextureCache::instance().pendingAsyncLoads() > 0; ++i) {
      harness_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ScratchFolder folder;
  Recorder recorder;
};

}  // namespace qxtest
