#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXUtils.h"
#include "game/rescue/RescueRegistry.h"
#include "tests/game/rescue/RescueTestSupport.h"

namespace {

class RescuesTest : public rescuetest::RescueTest {};

// A child may leave any rescue through the menu while a puppy whimpers or a fire crackles: what
// the rescue set looping must not follow the child into the next scene.
TEST_F(RescuesTest, LeavingARescueMidwayStopsEveryLoopItStarted) {
  harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
  for (const RescueEntry& rescue : rescueRegistry()) {
    SCOPED_TRACE(rescue.className);
    GameManager::sharedGameManager()->setModelNo(rescue.modelNo);
    for (float seconds : {0.5f, 6.0f, 12.0f}) {
      audio.loops.clear();
      ASSERT_NE(enter<engine::Node>(rescue.create()), nullptr);
      harness_->advance(seconds);
      const size_t looping = audio.loops.size();
      harness_->director()->replaceScene(engine::Scene::create());
      harness_->step(2);
      EXPECT_TRUE(audio.loops.empty()) << "after " << seconds << " s, " << looping << " looping, still: "
                                       << (audio.loops.empty() ? "" : audio.loops.begin()->second);
    }
  }
}

// A loop a rescue starts by itself (Vodod's rustle as he jumps, Rorer's fires) is silent while
// the game is in the background, whether the child has muted the music or not; back in the game
// it loops on, and the rescue still stops it when the child leaves.
TEST_F(RescuesTest, ALoopIsSilentInTheBackgroundAndGoesOnOnReturn) {
  harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
  struct Case {
    int modelNo;
    const char* loop;
  };
  for (Case c : {Case{1, "sfx_save3_02"}, Case{6, "sfx_save6_2"}})
    for (bool musicMuted : {false, true}) {
      SCOPED_TRACE(std::string(c.loop) + (musicMuted ? ", music muted" : ", music on"));
      QXUtils::setIsBGMusicMute(musicMuted);
      GameManager::sharedGameManager()->setModelNo(c.modelNo);
      ASSERT_NE(enter<engine::Node>(createRescueScene(c.modelNo)), nullptr);
      for (int frame = 0; frame < 60 * 6 && !audio.sounding(c.loop); ++frame) play(1.0f / 60);
      ASSERT_TRUE(audio.sounding(c.loop));
      GameApplication app;
      app.applicationDidEnterBackground();
      EXPECT_FALSE(audio.sounding(c.loop));
      app.applicationWillEnterForeground();
      EXPECT_TRUE(audio.sounding(c.loop));
      harness_->director()->replaceScene(engine::Scene::create());
      harness_->step(2);
      EXPECT_TRUE(audio.loops.empty()) << audio.loops.begin()->second;
    }
}

}  // namespace
