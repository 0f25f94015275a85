// The living room built from the shipped resources, for the room's and the toys' tests: an audio
// engine that knows which looping effects still play, and fingers through the touch dispatcher.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/home/toys/ToyBaseLayer.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/testkit/RecordingAudio.h"

namespace qztest {

class LivingRoomTest : public GLTest {
 protected:
  static constexpr int kYomi = 5;

  void SetUp() override {
    GLTest::SetUp();
    QXUtils::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    GameManager::sharedGameManager()->setModelNo(kYomi);
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    engine::AudioEngine::setInstance(&audio);
    for (const char* key : {"sfx_general_11", "P006_1", "P006_3", "P006_4", "sfx_dog_1", "radio", "guitar", "musicbox",
                            "sfx_livingroom_1", "sfx_livingroom_2", "sfx_livingroom_3", "sfx_livingroom_4",
                            "sfx_livingroom_5", "sfx_livingroom_6", "sfx_livingroom_7"})
      QXUtils::addEffect(std::string("sound/") + key + ".mp3");
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    ActivityLog::setListener(nullptr);
    GLTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  LivingRoom* enter() {
    engine::Scene* scene = LookScene::scene(ROOM_LIVING);
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    home = dynamic_cast<LookScene*>(scene->getChildren().front());
    return home ? dynamic_cast<LivingRoom*>(home->getCurrentActivity()) : nullptr;
  }
  // Frames with the wall clock moving along, as on a device.
  void play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  static QXSprite* icon(LivingRoom* room, int tag) {
    for (engine::Node* child : room->getToyBar()->getChildren())
      if (child->getTag() == tag) return dynamic_cast<QXSprite*>(child);
    return nullptr;
  }
  static engine::Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // Taps the icon of a toy kind, wherever the bar has it.
  void tapIcon(LivingRoom* room, int tag) {
    QXSprite* item = icon(room, tag);
    ASSERT_NE(item, nullptr) << tag;
    harness_->tap(centreOf(item));
    play(0.4f);
  }
  // A finger from `from` to `to` in `moves` moves, one a frame with the clock moving along.
  void drag(engine::Vec2 from, engine::Vec2 to, int moves = 20) {
    harness_->touchDown(0, from);
    for (int i = 1; i <= moves; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
      harness_->step();
    }
    harness_->touchUp(0, to);
    harness_->step();
  }

  ScratchFolder folder;
  RecordingAudio audio;
  std::vector<std::string> finished;
  LookScene* home = nullptr;
};

}  // namespace qztest
