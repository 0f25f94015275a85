#pragma once
// Shared by the room tests: the house on the shipped resource tree with fresh settings, the wall
// clock pinned, the sounds recorded and the finished activities noted.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/testkit/RecordingAudio.h"

namespace hometest {

class RoomTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    engine::AudioEngine::setInstance(&audio);
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    ActivityLog::setListener(nullptr);
    qztest::GLTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  // Registers the effects a room plays by key, as the loading scene would on the way home.
  static void addEffects(std::initializer_list<const char*> keys) {
    for (const char* key : keys) QXUtils::addEffect(std::string("sound/") + key + ".mp3");
  }
  // Opens the house on `room`; its activity as `Room`, or null.
  template <typename Room>
  Room* enterRoom(ROOM_TYPE room) {
    engine::Scene* scene = LookScene::scene(room);
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    home = dynamic_cast<LookScene*>(scene->getChildren().front());
    return home ? dynamic_cast<Room*>(home->getCurrentActivity()) : nullptr;
  }
  // Frames with the wall clock moving along, as on a device.
  void play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }

  ScratchFolder folder;
  qztest::RecordingAudio audio;
  std::vector<std::string> finished;
  LookScene* home = nullptr;
};

}  // namespace hometest
