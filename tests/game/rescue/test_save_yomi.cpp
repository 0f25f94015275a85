// The rescue of Yomi on the shipped resources, through the touch dispatcher: the nurse's
// dismissal and the microphone, the bad dogs leaving, a plaster sticking only near an uncovered
// scratch, peeling only once it shines (one starts shining per frame), and the end only after
// all three scratches were covered and peeled.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameManager.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/SaveYomi.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

class SaveYomiTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(5);
    yomi = enter<SaveYomi>(createRescueScene(5));
    ASSERT_NE(yomi, nullptr);
    ASSERT_NE(yomi->getDog(), nullptr);
    ASSERT_NE(yomi->getTapeStrip(), nullptr);
    // By node tag while uncovered; kept, as a covered scratch changes its tag.
    for (int n = 0; n < SaveYomi::kHurtSpotCount; ++n) {
      spots.emplace_back(dynamic_cast<BoneDot*>(yomi->getDog()->getChildByTag(SaveYomi::kFirstHurtSpotTag + n)));
      ASSERT_NE(spots.back(), nullptr) << n;
    }
  }

  void untilStep(int step, float seconds) {
    for (int frame = 0; frame < seconds * 60 && yomi->getStep() != step; ++frame) play(1.0f / 60);
    ASSERT_EQ(yomi->getStep(), step);
  }
  void untilTheNurseHasSpoken() {
    for (int frame = 0; frame < 60 * 5 && !yomi->isDoctorDismissible(); ++frame) play(1.0f / 60);
    play(2.0f);  // she walks in and speaks
  }
  void tapThePark() { harness_->tap({700, 450}); }
  engine::Node* layoutNode(const char* key) const { return yomi->getSceneJson()->getSubNodeByKey(key); }
  // Straight to the plasters, the child's own way: past the nurse, a tap on the microphone.
  void untilTreating() {
    untilTheNurseHasSpoken();
    tapThePark();
    play(0.7f);
    harness_->tap(worldOf(layoutNode("mico_s")));
    untilStep(SaveYomi::kCureYomi, 5);
  }

  BoneDot* spot(int n) const { return spots[static_cast<size_t>(n)]; }
  // Drags the strip's plaster so that its centre ends `offset` (skeleton space) from the scratch.
  void dropTape(int tape, int scratch, Vec2 offset = {}) {
    QXSprite* from = yomi->getTape(tape);
    Vec2 start = worldOf(from);
    Vec2 end = yomi->getDog()->convertToWorldSpace(spot(scratch)->getPosition() + offset);
    harness_->touchDown(0, start);
    harness_->touchMove(0, (start + end) * 0.5f);
    harness_->touchMove(0, end);
    harness_->touchUp(0, end);
  }
  std::vector<BoneDot*> plasters() const {
    std::vector<BoneDot*> out;
    for (engine::Node* child : yomi->getDog()->getChildren())
      if (auto* dot = dynamic_cast<BoneDot*>(child); dot && dot->getUserTag() == SaveYomi::kPlasterUserTag)
        out.push_back(dot);
    return out;
  }
  int shining() const {
    int count = 0;
    for (BoneDot* plaster : plasters()) count += plaster->clickAble ? 1 : 0;
    return count;
  }
  void tapPlaster(BoneDot* plaster) {
    engine::Size size = plaster->getContentSize();
    harness_->tap(plaster->convertToWorldSpace({size.width / 2, size.height / 2}));
  }

  SaveYomi* yomi = nullptr;
  std::vector<engine::RefPtr<BoneDot>> spots;
};

TEST_F(SaveYomiTest, TheNurseGoesOnlyAfterSpeakingAndTheMicrophoneScaresTheBadDogsAway) {
  play(1.5f);  // the bad dogs are in, the nurse is on her way
  EXPECT_EQ(audio.count("sfx_dog_4"), 1);
  EXPECT_EQ(layoutNode("baddog_0_e"), nullptr) << "end markers go once used";
  tapThePark();
  play(0.1f);
  EXPECT_FALSE(yomi->getDoctor()->isMoveOut());

  untilTheNurseHasSpoken();
  EXPECT_EQ(audio.count("P002_4"), 1);
  const Vec2 dogsInPlace = layoutNode("baddog_1_s")->getPosition();
  tapThePark();
  play(0.7f);
  EXPECT_TRUE(yomi->getDoctor()->isMoveOut());
  auto* mico = dynamic_cast<QXSprite*>(layoutNode("mico_s"));
  ASSERT_NE(mico, nullptr);
  EXPECT_TRUE(mico->clickAble);
  EXPECT_NEAR(mico->getPositionX(), layoutNode("mico_e")->getPositionX(), 0.01);

  harness_->tap(worldOf(mico));
  harness_->tap(worldOf(mico));  // once is enough
  EXPECT_EQ(audio.count("sfx_save4_2"), 1);
  play(0.6f);
  EXPECT_FALSE(layoutNode("baddog_0_s")->isVisible());
  EXPECT_TRUE(layoutNode("baddog_c")->isVisible());
  EXPECT_EQ(audio.count("sfx_dog_10"), 1);
  untilStep(SaveYomi::kCureYomi, 3);
  auto* bad = dynamic_cast<QXSprite*>(layoutNode("baddog_1_s"));
  EXPECT_NE(bad->getPosition(), dogsInPlace);
  EXPECT_EQ(bad->getPosition(), bad->getSavedPosition()) << "back where it came from";
  EXPECT_EQ(mico->getParent(), nullptr) << "the microphone goes after its shake";
  EXPECT_EQ(yomi->getSceneJson()->getChildByTag(SaveYomi::kSoundWaveTag), nullptr);
  EXPECT_EQ(audio.count("sfx_dog_5"), 1) << "Yomi whimpers";
}

// Yomi whimpers once the bad dogs have gone; a child leaving then, by the back key or the menu's
// home item, leaves the whimper behind.
TEST_F(SaveYomiTest, LeavingWhileYomiWhimpersStopsTheWhimper) {
  for (Exit exit : {Exit::BackKey, Exit::HomeItem}) {
    SCOPED_TRACE(nameOf(exit));
    yomi = enter<SaveYomi>(createRescueScene(5));
    ASSERT_NE(yomi, nullptr);
    untilTreating();
    ASSERT_TRUE(audio.sounding("sfx_dog_5"));
    leave(yomi, exit);
    EXPECT_NE(runningName(), "SaveYomi");
    EXPECT_TRUE(audio.loops.empty()) << audio.loops.begin()->second;
  }
}

TEST_F(SaveYomiTest, APlasterSticksOnlyWithinAFingertipOfAnUncoveredScratch) {
  untilTreating();
  struct Case {
    const char* name;
    int tape, scratch;
    Vec2 offset;
    bool sticks;
  };
  // In order: the misses leave the scratch free for the next case.
  for (Case c : {Case{"too far", 0, 0, {41, 0}, false}, Case{"just in reach", 1, 0, {0, 39}, true},
                 Case{"a covered scratch", 2, 0, {}, false}, Case{"the next scratch", 2, 1, {-20, -20}, true}}) {
    QXSprite* tape = yomi->getTape(c.tape);
    const size_t before = plasters().size();
    dropTape(c.tape, c.scratch, c.offset);
    play(0.3f);
    EXPECT_EQ(tape->getPosition(), tape->getSavedPosition()) << "back on the strip: " << c.name;
    EXPECT_EQ(plasters().size(), before + (c.sticks ? 1 : 0)) << c.name;
    if (c.sticks) {
      BoneDot* plaster = plasters().back();
      EXPECT_EQ(plaster->getUserData2(), spot(c.scratch)) << c.name;
      EXPECT_EQ(plaster->getSpriteFileName(), tape->getSpriteFileName()) << c.name;
      EXPECT_EQ(plaster->getBoneName(), spot(c.scratch)->getBoneName()) << c.name;
      EXPECT_EQ(spot(c.scratch)->getTag(), SaveYomi::kCoveredTag) << c.name;
    }
  }
  EXPECT_EQ(audio.count("sfx_save4_3"), 2);
  EXPECT_EQ(spot(2)->getTag(), SaveYomi::kFirstHurtSpotTag + 2) << "untouched";
}

TEST_F(SaveYomiTest, APlasterPeelsOnlyOnceItShinesAndTheRescueEndsWhenAllThreeArePeeled) {
  const Vec2 standing = yomi->getDog()->getPosition();
  const float layoutScale = yomi->getSceneJson()->getScale();
  untilTreating();
  EXPECT_NEAR(yomi->getSceneJson()->getScale(), layoutScale * 2.5f, 1e-4) << "zoomed on Yomi";
  EXPECT_NEAR(yomi->getDog()->getPositionY(), standing.y - 30, 0.01) << "she steps down as the view zooms";
  for (int n = 0; n < SaveYomi::kHurtSpotCount; ++n) dropTape(n, n);
  ASSERT_EQ(plasters().size(), 3u);
  play(1);
  tapPlaster(plasters().front());
  EXPECT_EQ(audio.count("sfx_save4_4"), 0) << "not shining yet";

  for (int frame = 0; frame < 300 && shining() == 0; ++frame) play(1.0f / 60);
  EXPECT_EQ(shining(), 1);
  play(1.0f / 60);
  EXPECT_EQ(shining(), 2) << "one more a frame";
  play(1.0f / 60);
  EXPECT_EQ(shining(), 3);

  std::vector<BoneDot*> stuck = plasters();
  for (int n = 0; n < 2; ++n) tapPlaster(stuck[n]);
  play(1.5f);
  EXPECT_EQ(audio.count("sfx_save4_4"), 2);
  EXPECT_EQ(yomi->getStep(), SaveYomi::kCureYomi) << "one scratch is still covered";
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(yomi->getDog()->getChildren().size(), 2u) << "the last scratch and its plaster";

  tapPlaster(stuck[2]);
  play(1.2f);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveYomi"});
  EXPECT_EQ(audio.count("sfx_dog_1"), 1);
  EXPECT_EQ(audio.count("P002_11"), 1);
  EXPECT_FALSE(yomi->getTape(0)->moveAble) << "the strip is put away";
  play(0.5f);  // the view zooms back out
  EXPECT_NEAR(yomi->getSceneJson()->getScale(), layoutScale, 1e-4);
  EXPECT_NEAR(yomi->getDog()->getPositionY(), standing.y, 0.01);
  play(3.4f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic) << "3 s after she is well, and 1 s more";
}

// Without its files the scene is empty but every step still runs, and the rescue can end.
class SaveYomiWithoutFiles : public rescuetest::RescueTest {};

TEST_F(SaveYomiWithoutFiles, EveryStepRunsOnAnEmptyScene) {
  engine::FileUtils::instance().setSearchPaths({folder.path()});
  SaveYomi* yomi = enter<SaveYomi>(SaveYomi::scene());
  ASSERT_NE(yomi, nullptr);
  EXPECT_EQ(yomi->getDog(), nullptr);
  play(2);
  EXPECT_EQ(yomi->getStep(), SaveYomi::kWait) << "the bad dogs' time has run";
  for (void (SaveYomi::*step)() : {&SaveYomi::changeStateToshowMicrophone, &SaveYomi::changStateToCureYomi,
                                   &SaveYomi::changStateToCureYomiDone}) {
    (yomi->*step)();
    play(2);
  }
  EXPECT_EQ(finished, std::vector<std::string>{"SaveYomi"});
  play(2.5f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
}

}  // namespace
