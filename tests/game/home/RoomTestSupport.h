#pragma once
// Shared by the room tests: the app scene fixture with the house on the shipped resource tree,
// fresh settings and the finished activities noted.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "tests/game/app/AppTestSupport.h"

namespace hometest {

class RoomTest : public apptest::AppSceneTest {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    ActivityLog::setListener(nullptr);
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    AppSceneTest::TearDown();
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

  std::vector<std::string> finished;
  LookScene* home = nullptr;
};

}  // namespace hometest
