#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/app/GameManager.h"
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

}  // namespace
