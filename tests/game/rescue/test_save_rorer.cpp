// The rescue of Rorer on the shipped resources, through the touch dispatcher: when a tap brings
// the extinguisher, the order in which sprayed fires go out, the end of the fires however it is
// noticed (with every loop stopped), the sponge wiping the stains, the drifting clouds, and the
// ways into and out of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/RorerSprite.h"
#include "game/rescue/SaveRorer.h"
#include "tests/game/rescue/RescueTestSupport.h"
#include "tests/testkit/RecordingAudio.h"

using engine::Rect;
using engine::Vec2;

namespace {

Vec2 centreOf(Rect r) { return {r.getMidX(), r.getMidY()}; }

// Holding the extinguisher is a sequence: `grab` sets `finger`, `sprayOnto` and `nudge` move it on
// from there, and `letGo` lifts it at its last place. The moves are relative, so calling them
// without a `grab` would send touches from a stale point.
class SaveRorerTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    enterTheRescue();
  }
  // Apart from SetUp, so that `RorerOnEveryShape` can set the screen's shape before the scene is
  // built.
  void enterTheRescue() {
    // Installed before the scene is created, so that its sounds are recorded in `sounds` from the
    // first one on.
    engine::AudioEngine::setInstance(&sounds);
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(6);
    rorer = enter<SaveRorer>(SaveRorer::scene());
    ASSERT_NE(rorer, nullptr);
    ASSERT_NE(rorer->getExtinguisher(), nullptr);
    ASSERT_NE(rorer->getSpongia(), nullptr);
    // Tests take the first and second fire from this list without asking again whether they are
    // there.
    ASSERT_EQ(rorer->getFires().size(), size_t(SaveRorer::kFireCount));
  }

  // Plays one frame at a time and stops on the frame the state appears, so waits after it start
  // from a known moment. It looks for that exact state: one that came and went within a single
  // frame would be missed and end in the assertion.
  void until(int state, float seconds) {
    for (int frame = 0; frame < seconds * 60 && rorer->getState() != state; ++frame) play(1.0f / 60);
    ASSERT_EQ(rorer->getState(), state);
  }
  void tapTheGarden() { harness_->tap(inView(0.3f, 0.8f)); }
  // From the start until the extinguisher waits at the right edge.
  void untilTheExtinguisherWaits() {
    until(SaveRorer::kNurse, 4);
    // The wait has a limit but no check of its own. If the nurse never finished, the tap would be
    // ignored and the next assertion on the state would fail.
    for (int frame = 0; frame < 60 * 8 && !rorer->isNurseFinished(); ++frame) play(1.0f / 60);
    tapTheGarden();
    ASSERT_EQ(rorer->getState(), SaveRorer::kExtinguisherIn);
    play(1.2f);
  }
  Vec2 extinguisherAt() const { return centreOf(rorer->getExtinguisher()->getContentRectInWorld()); }
  void grab() {
    finger = extinguisherAt();
    harness_->touchDown(0, finger);
  }
  // Moves the held extinguisher so that the middle of its spray comes onto the fire, within one
  // frame. A drag step looks where the spray is before the step: the second step finds the fire.
  void sprayOnto(FireSprite* fire) {
    // The extinguisher follows the finger, so moving the finger by the gap between the two middles
    // closes it. With the fire at (500, 300) and the spray at (620, 340) the finger moves by
    // (−120, −40).
    finger += centreOf(fire->getContentRectInWorld()) - centreOf(rorer->sprayArea());
    harness_->touchMove(0, finger);
    // One point is enough: this step exists only to make the scene look again now that the spray
    // is over the fire.
    finger += Vec2{1, 0};
    harness_->touchMove(0, finger);
  }
  // A drag step too small to leave the fire, followed by a frame, for what the scene notices on a
  // move.
  void nudge() {
    finger += Vec2{1, 0};
    harness_->touchMove(0, finger);
    play(1.0f / 60);
  }
  void letGo() { harness_->touchUp(0, finger); }
  // Puts out every fire but the last `left`, one after the other, the finger still down.
  void putOutAllBut(size_t left) {
    // Both limits matter: the list shrinks as fires go out, and the count of rounds keeps a fire
    // that will not go out from looping for ever.
    for (int fire = 0; fire < SaveRorer::kFireCount && rorer->getFires().size() > left; ++fire) {
      sprayOnto(rorer->getFires().front());
      // A fire takes about 2 s to go out; the rest is a margin, so that the next round finds a new
      // one at the front.
      play(2.1f);
    }
  }
  bool anyLoopSounds() const {
    return sounds.sounding("sfx_save6_2") || sounds.sounding("sfx_dog_4") || sounds.sounding("sfx_save6_3");
  }

  qztest::RecordingAudio sounds;
  SaveRorer* rorer = nullptr;
  // Where the held finger is now, in world points.
  Vec2 finger;
};

TEST_F(SaveRorerTest, OnlyTheFirstTapOnceTheNurseHasSpokenForThreeSecondsBringsTheExtinguisher) {
  tapTheGarden();  // Rorer still plays
  until(SaveRorer::kNurse, 4);
  EXPECT_TRUE(rorer->getFrightenedRorer()->isVisible());
  EXPECT_TRUE(sounds.sounding("sfx_save6_2"));
  // The three seconds count from the start of her voice, so the test waits for that sound instead
  // of adding up times from the scene's start.
  for (int frame = 0; frame < 60 * 4 && sounds.count("P002_10") == 0; ++frame) play(1.0f / 60);
  ASSERT_EQ(sounds.count("P002_10"), 1);
  // Together with the 0.3 s below this brackets the limit: a tap at 2.8 s is ignored, one at 3.1 s
  // is taken.
  play(2.8f);
  tapTheGarden();  // she is still speaking
  EXPECT_EQ(rorer->getState(), SaveRorer::kNurse);
  EXPECT_FALSE(rorer->getDoctor()->isMoveOut());

  play(0.3f);
  tapTheGarden();
  EXPECT_EQ(rorer->getState(), SaveRorer::kExtinguisherIn);
  EXPECT_TRUE(rorer->getDoctor()->isMoveOut());
  play(1.0f);
  tapTheGarden();  // later taps change nothing
  EXPECT_EQ(rorer->getState(), SaveRorer::kExtinguisherIn);
  float right = engine::Director::getInstance()->getWinSize().width;
  EXPECT_NEAR(rorer->getExtinguisher()->getContentRectInWorld().getMaxX(), right, 11) << "at the right edge";
}

TEST_F(SaveRorerTest, OfTwoFiresUnderTheSprayTheFirstGoesOutFirstAndTheSecondOnlyOnceTheExtinguisherMovesOn) {
  FireSprite* first = rorer->getFires()[0];
  FireSprite* second = rorer->getFires()[1];
  // Twenty points apart, both fires lie under the spray at once, so their order in the list
  // decides which becomes the target.
  second->setPosition(first->getPosition() + Vec2{20, 0});
  untilTheExtinguisherWaits();
  grab();
  EXPECT_TRUE(sounds.sounding("sfx_save6_3"));
  EXPECT_NE(rorer->getParticle(), nullptr) << "the spray";
  sprayOnto(first);
  // The drag step alone chooses the target; the state changes with the next frame, which is why
  // one is played before it is checked.
  EXPECT_EQ(rorer->getTargetFire(), first);
  play(1.0f / 60);
  EXPECT_EQ(rorer->getState(), SaveRorer::kFireGoingOut);
  nudge();
  EXPECT_EQ(rorer->getTargetFire(), first) << "no other fire while one goes out";
  play(2.0f);
  EXPECT_EQ(rorer->getState(), SaveRorer::kFireOut);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(rorer->getFires().front(), second);
  // The second fire is still under the spray, but no target is chosen without a drag step; the
  // nudge below supplies it.
  EXPECT_EQ(rorer->getTargetFire(), nullptr);
  nudge();
  EXPECT_EQ(rorer->getTargetFire(), second);
}

TEST_F(SaveRorerTest, AFireUnderTheSprayStaysTheTargetThroughSeveralDragStepsInOneFrame) {
  untilTheExtinguisherWaits();
  grab();
  FireSprite* first = rorer->getFires().front();
  sprayOnto(first);
  ASSERT_EQ(rorer->getTargetFire(), first);
  // No frame is played between these moves, so each of them meets a target that has been chosen
  // but has not begun to go out.
  for (int step = 0; step < 3; ++step) {
    finger += Vec2{1, 0};
    harness_->touchMove(0, finger);
  }
  EXPECT_EQ(rorer->getTargetFire(), first) << "the other fires are not under the spray";
  play(2.1f);
  // Looks for the pointer in the list and does not read the fire itself.
  EXPECT_EQ(std::count(rorer->getFires().begin(), rorer->getFires().end(), first), 0) << "put out";
}

// `moveAfter` counts only together with `holdUntilOut`: a finger already lifted has no further
// step to make.
struct LastFireCase {
  const char* name;
  bool holdUntilOut;  // else the finger lifts while the fire still shrinks
  bool moveAfter;     // one more drag step before letting go
};

class TheLastFire : public SaveRorerTest, public testing::WithParamInterface<LastFireCase> {};

// The end of the last fire may be noticed on a drag step, at the release, or by the scene itself
// after an early release; all three must lead to the same silence and the same next state.
TEST_P(TheLastFire, StopsEveryLoopAndPutsTheExtinguisherAwayHoweverItsEndIsNoticed) {
  const LastFireCase& c = GetParam();
  untilTheExtinguisherWaits();
  grab();
  putOutAllBut(1);
  sprayOnto(rorer->getFires().front());
  if (!c.holdUntilOut) {
    // Lifted without a frame in between: the fire is already the target, so it goes on shrinking
    // although the spray has ended.
    letGo();
    EXPECT_FALSE(sounds.sounding("sfx_save6_3")) << "the spray stops at once";
    EXPECT_TRUE(sounds.sounding("sfx_save6_2")) << "the fire still burns";
    EXPECT_EQ(rorer->getParticle(), nullptr);
  }
  play(2.1f);
  if (c.holdUntilOut) {
    if (c.moveAfter) nudge();
    letGo();
  }
  EXPECT_TRUE(rorer->getFires().empty());
  EXPECT_FALSE(anyLoopSounds());
  // At least this state, not exactly it, because the story may already have moved on by the time
  // of the check.
  EXPECT_GE(rorer->getState(), SaveRorer::kAllFiresOut);
  play(0.7f);
  QXSprite* tool = rorer->getExtinguisher();
  EXPECT_EQ(tool->getPosition(), tool->getSavedPosition()) << "gone back";
  // Counted before the new touch; an unchanged count afterwards shows that the extinguisher was
  // not taken up again.
  const int sprays = sounds.count("sfx_save6_3");
  harness_->touchDown(0, extinguisherAt());
  harness_->touchUp(0, extinguisherAt());
  EXPECT_EQ(sounds.count("sfx_save6_3"), sprays) << "put away";
  EXPECT_EQ(rorer->getState(), SaveRorer::kCleaning) << "Rorer jumped to his place";
}

INSTANTIATE_TEST_SUITE_P(Rescue, TheLastFire,
                         testing::Values(LastFireCase{"NoticedByADragStep", true, true},
                                         LastFireCase{"NoticedAtTheRelease", true, false},
                                         LastFireCase{"GoingOutAfterTheRelease", false, false}),
                         [](const testing::TestParamInfo<LastFireCase>& info) { return std::string(info.param.name); });

// Starts where the fires end, which takes the whole extinguisher part to reach, so every test of
// the sponge begins with six stains or as many as `kBlotCount` says.
class StainTest : public SaveRorerTest {
 protected:
  void SetUp() override {
    SaveRorerTest::SetUp();
    untilTheStains();
  }
  void untilTheStains() {
    untilTheExtinguisherWaits();
    grab();
    putOutAllBut(0);
    // A further drag step lets the scene notice that the last fire is out.
    nudge();
    letGo();
    play(2.0f);  // the jump, the zoom and the sponge
    ASSERT_EQ(rorer->getState(), SaveRorer::kCleaning);
    ASSERT_EQ(rorer->getBlots().size(), size_t(SaveRorer::kBlotCount));
  }
  Vec2 spongeAt() const { return centreOf(rorer->getSpongia()->getContentRectInWorld()); }
  Vec2 blotAt(QXSprite* blot) const { return centreOf(blot->getContentRectInWorld()); }
};

TEST_F(StainTest, ASpongeHeldStillWipesAStainIn42FramesAndTheRubSoundsAtMostEvery400ms) {
  play(2.0f);  // the sponge waiting at the edge wipes nothing by itself
  for (QXSprite* blot : rorer->getBlots()) EXPECT_EQ(blot->getOpacity2(), 255);
  QXSprite* blot = rorer->getBlots()[2];
  harness_->touchDown(0, spongeAt());
  // The finger took hold of the sponge at its middle, so moving it to the middle of the stain puts
  // the two middles together.
  harness_->touchMove(0, blotAt(blot));
  EXPECT_NE(rorer->getParticle(), nullptr) << "bubbles";
  int frames = 0;
  // Capped at 100 frames, so a stain that never goes fails the count below and does not hang the
  // test.
  while (blot->isVisible() && frames < 100) {
    play(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 42);
  EXPECT_EQ(blot->getUserTag(), 1);
  // The 42 frames last 700 ms. After the sounds at 0 and 416 ms a third would come at about 830
  // ms, when the stain is already gone.
  EXPECT_EQ(sounds.count("sfx_save6_4"), 2) << "at 0 and 416 ms";
  harness_->touchUp(0, blotAt(blot));
  EXPECT_EQ(rorer->getParticle(), nullptr);
  EXPECT_EQ(rorer->getState(), SaveRorer::kCleaning) << "five stains left";
}

TEST_F(StainTest, TheLastStainZoomsBackAndTheRescueGoesOnToTheClinic) {
  // One touch serves all the stains: the sponge is led from one to the next without being let go.
  harness_->touchDown(0, spongeAt());
  for (QXSprite* blot : rorer->getBlots()) {
    // Sixty frames leave room beyond the 42 that one stain needs, and the loop ends early once it
    // is wiped.
    for (int frame = 0; frame < 60 && blot->isVisible(); ++frame) {
      harness_->touchMove(0, blotAt(blot));
      play(1.0f / 60);
    }
    EXPECT_FALSE(blot->isVisible());
  }
  harness_->touchUp(0, spongeAt());
  play(1.0f / 60);
  EXPECT_GE(rorer->getState(), SaveRorer::kClean);
  EXPECT_FALSE(rorer->getSpongia()->moveAble);
  play(1.4f);
  EXPECT_EQ(rorer->getSceneJson()->getScale(), rorer->getSceneJson()->getSavedScale()) << "zoomed back";
  EXPECT_EQ(rorer->getSpongia()->getPosition(), rorer->getSpongia()->getSavedPosition());
  EXPECT_EQ(finished, std::vector<std::string>{"SaveRorer"});
  EXPECT_EQ(sounds.count("P002_11"), 1);
  // This wait and the next bracket the way on: not yet after 4.7 s, but done after 5.2 s. The
  // single entry in `finished` shows that the longer wait did not report the rescue twice.
  play(4.7f);
  EXPECT_NE(GameManager::sharedGameManager()->getJumpType(), JumpClinic) << "4 s, then 1 s more";
  play(0.5f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
  EXPECT_EQ(finished.size(), 1u);
}

// From 16:10 the extinguisher's edge is in view from the start; the zoom on Rorer must show all
// of him whatever the screen's scale.
class RorerOnEveryShape : public StainTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  // Skips the SetUp of both classes above it: the shape must come before the scene, and the first
  // test needs the scene from its very start, not from the stains.
  void SetUp() override {
    RescueTest::SetUp();
    useShape(GetParam());
    enterTheRescue();
  }
  void dragTheExtinguisherLeft() {
    const Vec2 at = extinguisherAt();
    harness_->drag({at, at + Vec2{-150, 0}, at + Vec2{-300, 0}});
  }
};

TEST_P(RorerOnEveryShape, TheExtinguisherTakesNoDragBeforeItComesInAndTheFiresAndTheNurseStillCome) {
  // The extinguisher must still be exactly here after both early drags.
  const Vec2 parked = rorer->getExtinguisher()->getPosition();
  dragTheExtinguisherLeft();  // Rorer still plays
  until(SaveRorer::kNurse, 4);
  EXPECT_TRUE(rorer->getFires().front()->isVisible()) << "the fires burn";
  for (int frame = 0; frame < 60 * 4 && sounds.count("P002_10") == 0; ++frame) play(1.0f / 60);
  ASSERT_EQ(sounds.count("P002_10"), 1);
  dragTheExtinguisherLeft();  // she speaks
  EXPECT_EQ(rorer->getExtinguisher()->getPosition(), parked);
  EXPECT_EQ(rorer->getState(), SaveRorer::kNurse);
  // Taking hold of the extinguisher starts this sound at once, so a count of zero shows that the
  // early touches never took hold.
  EXPECT_EQ(sounds.count("sfx_save6_3"), 0) << "no spraying";

  for (int frame = 0; frame < 60 * 8 && !rorer->isNurseFinished(); ++frame) play(1.0f / 60);
  tapTheGarden();
  EXPECT_EQ(rorer->getState(), SaveRorer::kExtinguisherIn);
  EXPECT_TRUE(rorer->getDoctor()->isMoveOut()) << "she leaves";
  play(1.2f);
  grab();
  EXPECT_TRUE(sounds.sounding("sfx_save6_3")) << "its turn now";
  letGo();
}

TEST_P(RorerOnEveryShape, TheZoomOnRorerShowsAllOfHimAndTheSponge) {
  untilTheStains();
  play(1.0f);  // the zoom is over
  RorerSprite* dog = rorer->getRorer();
  // His skeleton's box reaches a little past his ears and paws: on a 4:3 screen it stands 1.08
  // screens tall, as on every other; an absolute zoom made him twice as tall as a phone's screen.
  const Rect all = dog->nodeToWorldTransform().applyToRect(dog->getSkeleton()->getSkeletonBoundingBox());
  const engine::Size visible = harness_->director()->getVisibleSize();
  // A share of the visible height, so one number fits every shape: on a view 768 points high he
  // would stand about 829.
  EXPECT_NEAR(all.size.height / visible.height, 1.08f, 0.01f);
  // A rectangle without size stands for his middle point. The whole box could not pass, being
  // taller than the screen.
  EXPECT_TRUE(inView(Rect{all.getMidX(), all.getMidY(), 0, 0})) << "in the middle of the screen";
  EXPECT_TRUE(inView(rorer->getSpongia()->getContentRectInWorld()));
}

INSTANTIATE_TEST_SUITE_P(Rescue, RorerOnEveryShape,
                         testing::Values(apptest::kTablet, apptest::kSixteenByTen, apptest::kLaptop,
                                         apptest::kPhone),
                         apptest::shapeName);

TEST_F(SaveRorerTest, CloudsComeEveryTenSecondsAcrossTheSkyAndGoPastTheRightEdge) {
  QXLayerJson* layout = rorer->getSceneJson();
  engine::Node* lowest = layout->getSubNodeByKey("clound_1");
  engine::Node* highest = layout->getSubNodeByKey("clound_3");
  engine::Node* end = layout->getSubNodeByKey("clound_4");
  // The clouds go once they reach the end mark's position less its own width.
  const float reach = end->getPositionX() - end->getContentSize().width;
  ASSERT_EQ(rorer->getClouds().size(), 1u);
  // The counted reference keeps the cloud alive after the scene drops it, so that its parent and
  // last position can still be read.
  engine::RefPtr<QXSprite> first = rorer->getClouds().front();
  // The heights are cut to whole numbers, lower end included and upper end left out: marks at
  // 410.6 and 520.3 would allow 410 up to but not including 520.
  EXPECT_GE(first->getPositionY(), std::floor(lowest->getPositionY()));
  EXPECT_LT(first->getPositionY(), std::floor(highest->getPositionY()));
  play(10.05f);
  EXPECT_EQ(rorer->getClouds().size(), 2u);
  float lastX = first->getPositionX();
  for (int frame = 0; frame < 60 * 40 && first->getParent(); ++frame) {
    // Holds the position before the frame, so after the loop it is the last one at which the cloud
    // was still in the scene.
    lastX = first->getPositionX();
    play(1.0f / 60);
  }
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_LT(lastX, reach) << "still short of the edge the frame before";
  EXPECT_GE(first->getPositionX(), reach);
  EXPECT_EQ(std::count(rorer->getClouds().begin(), rorer->getClouds().end(), first), 0);
}

TEST_F(SaveRorerTest, WithoutItsFilesTheSceneStillRunsAndTakesTouches) {
  // Leaves the test's own folder as the sole search path, so the second scene finds none of the
  // shipped files.
  engine::FileUtils::instance().setSearchPaths({folder.path()});
  SaveRorer* bare = enter<SaveRorer>(SaveRorer::scene());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getExtinguisher(), nullptr) << "an empty layout";
  play(3);
  harness_->tap({300, 620});
  harness_->drag({{900, 300}, {600, 300}, {500, 400}});
  // Long enough to pass the ten seconds after which a new cloud is due, which must also work
  // without a layout.
  play(11);
  EXPECT_EQ(runningName(), "SaveRorer");
}

// The spray sounds while a finger holds the extinguisher: the back key leaves then (the menu
// waits for that finger); the fires crackle until they are out: the home item leaves then.
// Either way no loop follows the child.
TEST_F(SaveRorerTest, LeavingWhileTheSpraySoundsOrTheFiresCrackleStopsEveryLoop) {
  struct Case {
    bool spraying;
    Exit exit;
  };
  for (Case c : {Case{true, Exit::BackKey}, Case{false, Exit::HomeItem}}) {
    SCOPED_TRACE(nameOf(c.exit));
    rorer = enter<SaveRorer>(SaveRorer::scene());
    ASSERT_NE(rorer, nullptr);
    untilTheExtinguisherWaits();
    if (c.spraying) grab();
    // Checks both directions: the spray sounds in the first case and is silent in the second, so
    // each exit is tried against the loops it is meant for.
    ASSERT_EQ(sounds.sounding("sfx_save6_3"), c.spraying);
    ASSERT_TRUE(sounds.sounding("sfx_save6_2"));
    leave(rorer, c.exit);
    // The finger outlives the scene it was holding on to, and its release must start nothing
    // again.
    if (c.spraying) letGo();
    EXPECT_NE(runningName(), "SaveRorer");
    EXPECT_FALSE(anyLoopSounds());
    EXPECT_TRUE(sounds.loops.empty()) << sounds.loops.begin()->second;
  }
}

TEST_F(SaveRorerTest, PickingRorerLeadsHereAndTheBackKeySilencesTheFires) {
  // This scene is only created and named; the steps below go on in the one that SetUp entered.
  engine::Scene* scene = SceneRouter::createScene(SceneRouter::routeFor(JumpRescue, 6));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "SaveRorer");
  until(SaveRorer::kNurse, 4);
  ASSERT_TRUE(anyLoopSounds());
  harness_->backKey();
  // Time for the change to the other scene to finish before its name is asked for.
  play(1.2f);
  EXPECT_EQ(runningName(), "Welcome");
  EXPECT_FALSE(anyLoopSounds());
}

}  // namespace
