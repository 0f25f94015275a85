#pragma once
// Shared by the rescue tests: the shipped resource tree, fresh game state and settings, a pinned
// wall clock, recording audio, and a rescue scene played frame by frame as a device would.
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/Common.h"
#include "game/app/EffectSets.h"
#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/testkit/RecordingAudio.h"

namespace rescuetest {

class RescueTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    Common::resetForTesting();
    SceneRouter::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    QXBase::globalMovingTouchId = -1;
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::AudioEngine::setInstance(&audio);
    engine::Clock::setOverride(1'000'000);
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    // What the loading scene registers on the way to a rescue.
    Common::loadEffect();
    preloadEffectSet(EffectSet::Rescue);
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    ActivityLog::setListener(nullptr);
    qztest::GLTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    SceneRouter::resetForTesting();
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  // Runs the scene's layer (the first child of `scene`) and returns it as T.
  template <typename T>
  T* enter(engine::Scene* scene) {
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    return scene->getChildren().empty() ? nullptr : dynamic_cast<T*>(scene->getChildren().front());
  }
  // Steps frames and moves the wall clock with them.
  void play(float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  std::string runningName() const { return harness_->director()->getRunningScene()->getName(); }
  static engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  }

  ScratchFolder folder;
  qztest::RecordingAudio audio;
  std::vector<std::string> finished;
};

}  // namespace rescuetest
