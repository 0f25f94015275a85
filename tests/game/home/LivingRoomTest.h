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
#include "tests/game/home/RoomTestSupport.h"

namespace qztest {

class LivingRoomTest : public hometest::RoomTest {
 protected:
  static constexpr int kYomi = 5;

  void SetUp() override {
    RoomTest::SetUp();
    GameManager::sharedGameManager()->setModelNo(kYomi);
    addEffects({"sfx_general_11", "P006_1", "P006_3", "P006_4", "sfx_dog_1", "radio", "guitar", "musicbox",
                "sfx_livingroom_1", "sfx_livingroom_2", "sfx_livingroom_3", "sfx_livingroom_4", "sfx_livingroom_5",
                "sfx_livingroom_6", "sfx_livingroom_7"});
  }

  LivingRoom* enter() { return enterRoom<LivingRoom>(ROOM_LIVING); }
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

};

}  // namespace qztest
