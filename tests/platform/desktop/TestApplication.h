#pragma once
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Geometry.h"
#include "tests/platform/desktop/TouchRecorder.h"

namespace qztest {

// An application whose picture changes every frame (a background over the whole design area,
// a square sliding across it, a textured checker sliding down), that records the lifecycle calls it gets and
// every touch that reaches the dispatcher, and pauses and resumes as the game does.
class TestApplication : public engine::Application {
 public:
  static constexpr engine::Color4B kBackground{40, 60, 90, 255};

  ~TestApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationDidChangeFrameSize() override { frameSizes.push_back(engine::Director::getInstance()->getVisibleSize()); }

  bool launchSucceeds = true;
  int launches = 0;
  int backgrounds = 0;
  int foregrounds = 0;
  std::vector<engine::Size> frameSizes;  // the visible size at every frame change after launch
  const void* audioDuringLaunch = nullptr;
  TouchRecorder touches;
};

}  // namespace qztest
