// The rescue of Kuby on the shipped resources, through the touch dispatcher: the box lifted or
// dropped back, the key turned into its sector and held or left, the screwdriver's rattle and its
// tap, the lock opening once whatever the child does meanwhile, and the way on to the clinic.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Transition.h"
#include "game/app/CustomTransProgressInOut.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/SaveKuby.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

// The helpers form a chain of stages: `untilTheLockShows` starts with `untilTheBoxCanBeLifted`, so
// a test calls the latest stage it needs and never both on one scene. A fatal ASSERT inside a
// helper returns from that helper alone, and the test body goes on after it.
class SaveKubyTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    prepare();
    kuby = enter<SaveKuby>(SaveKuby::scene());
    expectTheWholeScene();
  }
  // Apart from SetUp, so that `KubyFadingIn` can choose the screen's shape first and bring the
  // scene in by itself.
  void prepare() {
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(2);
    // A known starting value: the tests later look for `JumpClinic` to see that the rescue went
    // on, or for `JumpRescue` to see that it did not.
    GameManager::sharedGameManager()->setJumpType(JumpRescue);
  }
  void expectTheWholeScene() {
    ASSERT_NE(kuby, nullptr);
    ASSERT_NE(kuby->getCar(), nullptr);
    ASSERT_NE(kuby->getCage(), nullptr);
    ASSERT_NE(kuby->getBox(), nullptr);
    ASSERT_NE(kuby->getCageArea(), nullptr);
  }

  // The truck comes and goes, the nurse speaks, a tap sends her away and frees the box.
  void untilTheBoxCanBeLifted() {
    // Long enough for the nurse to be speaking and the knocking to have begun at 3.6 s. Called
    // later in a scene's life it simply waits longer than needed.
    play(3.6f);
    ASSERT_TRUE(kuby->getSceneJson()->clickAble) << "the nurse is speaking";
    harness_->tap({800, 650});
    play(0.3f);
    ASSERT_TRUE(kuby->getBox()->isEnabled());
  }
  Vec2 boxAt() const { return worldOf(kuby->getBox()); }
  // Measured in the box's parent's space against its saved position, so 0 means back at rest and a
  // positive value means lifted.
  float boxRise() const { return kuby->getBox()->getPositionY() - kuby->getBox()->getSavedPosition().y; }
  // Drags the box by `by` in a few steps, then lets go.
  void dragBox(Vec2 by) {
    // Read once, before the touch: the box follows the finger, so asking for its place again
    // inside the loop would add the rise a second time.
    const Vec2 from = boxAt();
    harness_->touchDown(0, from);
    for (int i = 1; i <= 10; ++i) {
      // The offsets count from the start, not from the step before. With `by` = (0, 200) the
      // finger stands at 20, 40 and so on up to 200, and the release comes at the very same point.
      harness_->touchMove(0, from + by * (i / 10.0f));
      play(1.0f / 60);
    }
    harness_->touchUp(0, from + by);
  }
  void untilTheLockShows() {
    untilTheBoxCanBeLifted();
    // A rise of 149 still drops back, as another test shows; 200 is clearly enough to send the box
    // away and make the cage's area tappable.
    dragBox({0, 200});
    play(0.5f);
    harness_->tap(worldOf(kuby->getCageArea()));
    play(0.6f);
    ASSERT_NE(kuby->getLockDialog(), nullptr);
    ASSERT_TRUE(kuby->getLockDialog()->isShowing());
    ASSERT_NE(kuby->getKey(), nullptr);
    ASSERT_NE(kuby->getScrewdriver(), nullptr);
    // Fixes the sector that `kInSector2` is worked out for; the turning tests depend on this pair.
    kuby->setTargetSector(2);
  }
  // Where a finger 90 points from the key's middle turns it to `rotation`.
  Vec2 fingerFor(float rotation) const {
    // Rotation grows clockwise while the mathematical angle grows anticlockwise, hence the minus
    // sign. Rotation 0 gives −90°, a finger straight below the key; −90 gives 0°, to its right;
    // −160 gives 70°, up and slightly to the right at about (31, 85).
    double theta = (-rotation - 90) * std::numbers::pi / 180;
    return worldOf(kuby->getKey()) + Vec2{static_cast<float>(90 * std::cos(theta)), static_cast<float>(90 * std::sin(theta))};
  }
  // Puts a finger on the key and turns it to `rotation` in one step, the finger staying down.
  void turnKeyTo(float rotation) {
    // The finger goes down where it matches the key's present rotation, so the touch itself asks
    // for no turn and the whole change comes from the one move. The caller has to lift the finger.
    harness_->touchDown(0, fingerFor(kuby->getKey()->getRotation()));
    harness_->touchMove(0, fingerFor(rotation));
  }
  // Sector n spans 45 degrees, from −270 + 45n (left out) to −225 + 45n (included), and 45n − 250
  // lies 20 degrees inside it. For n = 2 that is −160; for n = 5, used as the outside, it is −25.
  static constexpr float kInSector2 = 45 * 2 - 250;   // inside (−180, −135]
  static constexpr float kOutside = 45 * 5 - 250;

  SaveKuby* kuby = nullptr;
};

// One unbroken run: the sound counts add up from the start, and each wait is measured from the
// step before it, so moving a line shifts the checks after it.
TEST_F(SaveKubyTest, TheWholeRescueFromTheTruckToTheClinic) {
  play(1.05f);
  EXPECT_EQ(audio.count("sfx_save2_01"), 1);
  EXPECT_EQ(audio.count("sfx_save2_02_1"), 1) << "the box drops after 1 s";
  harness_->tap({800, 650});
  play(0.3f);
  EXPECT_FALSE(kuby->getBox()->isEnabled()) << "no box before the nurse has spoken";
  untilTheBoxCanBeLifted();
  EXPECT_EQ(kuby->getCar()->getAnimationName(2), "aniBoxidle");
  EXPECT_EQ(audio.count("P002_2"), 1);
  EXPECT_EQ(audio.count("sfx_save2_02"), 1) << "the knocking";

  dragBox({0, 200});
  EXPECT_EQ(audio.count("sfx_save2_03"), 1);
  EXPECT_FALSE(kuby->getCar()->isVisible());
  EXPECT_TRUE(kuby->getCage()->isVisible());
  play(0.6f);
  // The flight goes sideways, 1000 points to the left of where the box stood.
  EXPECT_NEAR(kuby->getBox()->getPositionX(), kuby->getBox()->getSavedPosition().x - 1000, 1) << "it flies away";
  EXPECT_TRUE(kuby->getCageArea()->isEnabled());
  EXPECT_FALSE(kuby->getBox()->isEnabled());

  harness_->tap(worldOf(kuby->getCageArea()));
  play(0.6f);
  ASSERT_TRUE(kuby->getLockDialog() && kuby->getLockDialog()->isShowing());
  kuby->setTargetSector(2);
  turnKeyTo(kInSector2);
  harness_->touchUp(0, fingerFor(kInSector2));  // let go inside: the checks go on
  // About six frames in the sector start the rattle, then it ticks once a frame, so some 106
  // frames are needed and 120 is the limit. Stopping on the frame of the sound makes the next wait
  // start exactly where the lock begins to turn.
  for (int frame = 0; frame < 120 && audio.count("sfx_save2_08") == 0; ++frame) play(1.0f / 60);
  EXPECT_EQ(audio.count("sfx_save2_08"), 1) << "after 100 rattle ticks";
  EXPECT_FALSE(kuby->isRattling());
  // The turn is checked against this reading, so the test does not depend on the angle the plate
  // starts from.
  const float plate = kuby->getLockPlate()->getRotation();
  play(1.1f);
  EXPECT_NEAR(kuby->getLockPlate()->getRotation(), plate + 30, 0.01);
  EXPECT_FALSE(kuby->getLockDialog()->isShowing());
  EXPECT_FALSE(kuby->getCageArea()->isEnabled());
  play(1.0f);
  EXPECT_EQ(audio.count("sfx_save2_06"), 1);
  EXPECT_EQ(kuby->getCage()->getAnimationName(1), "aniOpen");
  play(3.2f);
  EXPECT_EQ(audio.count("sfx_dog_1"), 2);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveKuby"});
  play(1.0f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
}

TEST_F(SaveKubyTest, OnlyTheUpwardPartOfADragLiftsTheBoxAndALowReleaseBringsItBack) {
  untilTheBoxCanBeLifted();
  const Vec2 saved = kuby->getBox()->getSavedPosition();
  struct Case {
    Vec2 by;
    float rise;  // while held
  };
  // The rise while held is the larger of 20 and the finger's way up. Down by 120 or sideways by
  // 150 leaves the 20 of the pick-up; (90, 100) gives 100, not 120, since the pick-up is not added
  // on top; 149 is still a low release.
  for (Case c : {Case{{0, -120}, 20}, Case{{150, 0}, 20}, Case{{90, 100}, 100}, Case{{0, 149}, 149}}) {
    const Vec2 from = boxAt();
    harness_->touchDown(0, from);
    play(0.3f);  // the box is picked up 20 points
    harness_->touchMove(0, from + c.by);
    EXPECT_NEAR(boxRise(), c.rise, 0.5) << c.by.x << "," << c.by.y;
    // Compared exactly, without a tolerance: the sideways part of a drag must not reach the box at
    // all.
    EXPECT_EQ(kuby->getBox()->getPositionX(), saved.x) << "never sideways";
    harness_->touchUp(0, from + c.by);
    play(0.15f);
    EXPECT_EQ(kuby->getBox()->getPosition(), saved);
    EXPECT_TRUE(kuby->getCar()->isVisible()) << "the box shakes on the road again";
    EXPECT_EQ(kuby->getCar()->getAnimationName(2), "aniBoxidle");
    EXPECT_FALSE(kuby->getCage()->isVisible());
    EXPECT_FALSE(kuby->getBox()->isVisible());
    EXPECT_TRUE(kuby->getBox()->isEnabled()) << "and can be lifted again at once";
  }
  // Checked after all four rounds, because a knocking that started again after a drop would raise
  // the count to more than one.
  EXPECT_EQ(audio.count("sfx_save2_02"), 1) << "the knocking does not resume";
  EXPECT_EQ(audio.count("sfx_save2_03"), 0);
}

TEST_F(SaveKubyTest, TheKeyTurnsOnlyUnderAFingerWithinItsBounds) {
  untilTheLockShows();
  QXSprite* key = kuby->getKey();
  // The key wiggles by itself until it is touched, so its angle has to be read right before the
  // touch, and the steps below are relative to it.
  const float wiggled = key->getRotation();
  harness_->touchDown(0, fingerFor(wiggled));
  // It clicks whenever the whole degrees turned since the touch are a multiple of 15.
  for (float turned : {0.5f, 7.0f, 15.2f, 20.0f, 30.9f}) harness_->touchMove(0, fingerFor(wiggled - turned));
  // The whole degrees are 0, 7, 15, 20 and 30; 0, 15 and 30 are multiples of 15, which makes three
  // clicks.
  EXPECT_EQ(audio.count("sfx_save2_07"), 3);
  harness_->touchMove(0, fingerFor(-100));
  EXPECT_NEAR(key->getRotation(), -100, 0.01);
  // The turned angle adds up the size of every step. Had the key begun at 0, it would stand at
  // −30.9 after the loop, and going on to −100 adds 69.1, 100 in all.
  EXPECT_NEAR(kuby->getTurnedAngle(), 30.9f + std::fabs(-100 - (wiggled - 30.9f)), 0.01);
  EXPECT_EQ(key->getNumberOfRunningActions(), 0u) << "the wiggle ends for good";
  const Vec2 middle = worldOf(key);
  // A full width from the middle lies half a width beyond the box's edge, so the finger is clearly
  // off the key though still down.
  const float far = key->boundingBox().size.width;  // the box is in the key's parent's space
  harness_->touchMove(0, middle + Vec2{far, 0});
  EXPECT_NEAR(key->getRotation(), -100, 0.01) << "outside its bounding box";
  harness_->touchUp(0, middle + Vec2{far, 0});
  EXPECT_EQ(kuby->getTurnedAngle(), 0);
}

// `isKeyInSector` drops the fraction towards zero before it compares, so these cases sit right at
// the borders, where that changes the answer.
TEST_F(SaveKubyTest, TheSectorsSplitTheKeysTurnIntoEighthsByWholeDegrees) {
  struct Case {
    float rotation;
    int sector;
    bool inside;
  };
  // Sector 0 is (−270, −225]: −269.5 counts as −269 and is in, and −225.9 counts as −225 and is
  // still in, while −224.9 becomes −224 and falls to sector 1. Around zero both −0.5 and 0.5
  // become 0, which closes sector 5; sector 6 begins at 1.
  for (Case c : {Case{-270, 0, false}, Case{-269.5f, 0, true}, Case{-225, 0, true}, Case{-225.9f, 0, true},
                 Case{-224, 0, false}, Case{-224.9f, 1, true}, Case{-180, 1, true}, Case{-180, 2, false},
                 Case{45.9f, 7, false}, Case{46, 7, true}, Case{89.9f, 7, true}, Case{-0.5f, 5, true},
                 Case{-0.5f, 6, false}, Case{0.5f, 6, false}, Case{1, 6, true}}) {
    EXPECT_EQ(SaveKuby::isKeyInSector(c.rotation, c.sector), c.inside) << c.rotation << " in " << c.sector;
  }
}

TEST_F(SaveKubyTest, LeavingTheSectorStopsTheRattleButKeepsItsTicks) {
  untilTheLockShows();
  turnKeyTo(kInSector2);
  // Together with the single frame after it this pins the start of the rattle to the sixth frame
  // in the sector.
  play(5.0f / 60);
  EXPECT_FALSE(kuby->getScrewdriver()->isEnabled()) << "five frames are not enough";
  play(1.0f / 60);
  EXPECT_TRUE(kuby->getScrewdriver()->isEnabled());
  EXPECT_TRUE(kuby->isRattling());
  play(40.0f / 60);
  EXPECT_GT(kuby->getRattleTicks(), 30);
  // The 40 frames last about 667 ms, which has room for the sound at 0 and at 500 ms but not for a
  // third.
  EXPECT_EQ(audio.count("sfx_save2_05"), 2) << "one tick per 500 ms";

  harness_->touchMove(0, fingerFor(kOutside));
  play(1.0f / 60);
  // Read one frame after the move, when the scene has noticed that the key is outside; the count
  // must then stand still for a whole second.
  const int ticks = kuby->getRattleTicks();
  EXPECT_FALSE(kuby->isRattling());
  EXPECT_FALSE(kuby->getScrewdriver()->isEnabled());
  EXPECT_EQ(kuby->getScrewdriver()->getRotation(), kuby->getScrewdriver()->getSavedRotate());
  play(1.0f);
  EXPECT_EQ(kuby->getRattleTicks(), ticks) << "kept outside the sector";

  harness_->touchMove(0, fingerFor(kInSector2));
  // The ticks survive the way out but the wait in the sector starts again. With 40 ticks kept, 60
  // remain, and `kSectorFrames` frames come before them; one frame less than that sum must not
  // open the lock.
  const int remaining = SaveKuby::kRattleTicks - ticks;
  play((remaining + SaveKuby::kSectorFrames - 1) / 60.0f);
  EXPECT_EQ(audio.count("sfx_save2_08"), 0);
  play(3.0f / 60);
  EXPECT_EQ(audio.count("sfx_save2_08"), 1) << "the second visit needs only the rest";
  harness_->touchUp(0, fingerFor(kInSector2));
}

// The cage knocks once the nurse is sent away, the screwdriver rattles while the key, let go,
// stays in its sector; a child leaving then leaves the loop behind. The lock's dialog is modal:
// the back key is the only way out of it.
TEST_F(SaveKubyTest, LeavingWhileTheCageKnocksOrTheScrewdriverRattlesStopsTheLoop) {
  struct Case {
    const char* loop;
    Exit exit;
  };
  for (Case c : {Case{"sfx_save2_02", Exit::BackKey}, Case{"sfx_save2_02", Exit::HomeItem},
                 Case{"sfx_save2_09", Exit::BackKey}}) {
    SCOPED_TRACE(std::string(c.loop) + ", " + nameOf(c.exit));
    // Each round enters a new scene and replaces the pointer, so nothing from the round before is
    // left in the box or the lock.
    kuby = enter<SaveKuby>(SaveKuby::scene());
    ASSERT_NE(kuby, nullptr);
    if (std::string(c.loop) == "sfx_save2_02") {
      untilTheBoxCanBeLifted();
    } else {
      untilTheLockShows();
      turnKeyTo(kInSector2);
      harness_->touchUp(0, fingerFor(kInSector2));
      play(0.3f);
    }
    // Without this check the empty list of loops at the end would prove nothing.
    ASSERT_TRUE(audio.sounding(c.loop));
    leave(kuby, c.exit);
    EXPECT_NE(runningName(), "SaveKuby");
    // The streamed text is evaluated only when the expectation fails, that is when there is a loop
    // to name, so `begin()` is not read on an empty container.
    EXPECT_TRUE(audio.loops.empty()) << audio.loops.begin()->second;
  }
}

// Once the lock turns, nothing the child does may turn it again or wake the rattle.
class OpeningTheLock : public SaveKubyTest, public testing::WithParamInterface<bool> {};

// Both ways to open the lock run through the same disturbance: the key goes back into its sector
// for longer than a rattle needs to start, and the screwdriver is tapped again.
TEST_P(OpeningTheLock, OpensItOnceWhateverTheChildDoesMeanwhile) {
  const bool byTapping = GetParam();
  untilTheLockShows();
  const float plate = kuby->getLockPlate()->getRotation();
  turnKeyTo(kInSector2);
  // 0.3 s starts the rattle and leaves it far from its end, so the tap has to open the lock. 1.8 s
  // is 108 frames, just past the roughly 106 needed, so holding the key is enough by itself.
  play(byTapping ? 0.3f : 1.8f);
  harness_->touchUp(0, fingerFor(kInSector2));
  // Kept for the second tap, which must hit the same place after the lock has begun to open.
  const Vec2 screwdriver = worldOf(kuby->getScrewdriver());
  if (byTapping) {
    ASSERT_TRUE(kuby->getScrewdriver()->isEnabled());
    harness_->tap(screwdriver);
  }
  play(0.1f);
  EXPECT_FALSE(kuby->isRattling());
  // Meanwhile the key goes back into the sector and the screwdriver is tapped again.
  turnKeyTo(kInSector2);
  play(0.3f);
  harness_->touchUp(0, fingerFor(kInSector2));
  harness_->tap(screwdriver);
  EXPECT_FALSE(kuby->isRattling());
  play(1.2f);
  // One turn gives 30 degrees; a second one would show here as 60.
  EXPECT_NEAR(kuby->getLockPlate()->getRotation(), plate + 30, 0.01);
  play(2.0f);
  EXPECT_EQ(audio.count("sfx_save2_06"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rescue, OpeningTheLock, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "ByTappingTheScrewdriver" : "ByHoldingTheKey");
});

// The handlers are called directly with tracks 0 and 2. The cage's opening plays on track 1 and
// the idle animations on track 2, whose repeated endings must not count as a step of the story.
TEST_F(SaveKubyTest, OnlyTheOnceAnimationsMoveTheSceneOn) {
  for (int track : {0, 2}) {
    kuby->boxAnimationCompleted(kuby->getCar(), track);
    kuby->cageAnimationCompleted(kuby->getCage(), track);
  }
  // Shorter than the time the nurse takes to appear on her own, so any change seen below could
  // come only from the calls above.
  play(2.0f);
  EXPECT_FALSE(kuby->getSceneJson()->clickAble);
  EXPECT_EQ(kuby->getDoctor()->getPosition(), kuby->getDoctor()->getSavedPosition());
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpRescue);
}

TEST_F(SaveKubyTest, ABoxPickedUpBeforeItKnocksStaysQuiet) {
  // After the tap and 0.22 s the clock stands at 3.57 s, just before the knocking. The drag's ten
  // frames then carry the held box past 3.6 s, and its release at 60 points drops it back with no
  // knock to follow.
  play(3.35f);  // the nurse has just begun to speak; the knocking starts at 3.6 s
  harness_->tap({800, 650});
  play(0.22f);
  ASSERT_TRUE(kuby->getBox()->isEnabled());
  dragBox({0, 60});
  play(1.0f);
  EXPECT_EQ(audio.count("sfx_save2_02"), 0);
}

// The rescue comes in the way the loading scene brings it, through its shape, on every screen.
class KubyFadingIn : public SaveKubyTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  // Calls the base's SetUp and skips that of `SaveKubyTest`, which would enter the scene directly
  // and before the shape is set.
  void SetUp() override {
    RescueTest::SetUp();
    useShape(GetParam());
    prepare();
    engine::Scene* scene = SaveKuby::scene();
    ASSERT_NE(scene, nullptr);
    kuby = dynamic_cast<SaveKuby*>(scene->getChildren().front());
    expectTheWholeScene();
    harness_->director()->replaceScene(
        CustomTransProgressInOut::create(Middle::kTransitionSeconds, scene, Middle::kShapeFile, false));
    // One step lets the director take up the transition, which the test expects as the running
    // scene.
    harness_->step();
  }
};

TEST_P(KubyFadingIn, TapsWhileTheSceneComesInLeaveTheTruckTheNurseAndTheKnockingInTheirOrder) {
  // Four rounds of 0.2 s stay within the transition, each tapping a place further right and then
  // the box; the 0.3 s afterwards sees it finished.
  for (int tap = 0; tap < 4; ++tap) {
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(harness_->scene()), nullptr) << "still coming in";
    harness_->tap(inView(0.3f + 0.15f * tap, 0.5f));
    harness_->tap(boxAt());
    play(0.2f);
  }
  play(0.3f);
  ASSERT_EQ(runningName(), "SaveKuby");
  // The scene now runs by itself, but the box must still refuse both a tap and a drag until the
  // nurse's turn is over.
  harness_->tap(boxAt());
  dragBox({0, 60});
  EXPECT_FALSE(kuby->getBox()->isEnabled()) << "no box before the nurse has spoken";
  EXPECT_TRUE(kuby->getCar()->isVisible());
  play(3.6f);
  EXPECT_EQ(kuby->getCar()->getAnimationName(2), "aniBoxidle") << "the truck came and went";
  EXPECT_EQ(audio.count("P002_2"), 1) << "the nurse speaks";
  EXPECT_EQ(audio.count("sfx_save2_02"), 1) << "the knocking";
  ASSERT_TRUE(kuby->getSceneJson()->clickAble);
  harness_->tap(inView(0.8f, 0.85f));
  play(0.3f);
  EXPECT_TRUE(kuby->getBox()->isEnabled()) << "now its turn";
}

INSTANTIATE_TEST_SUITE_P(Rescue, KubyFadingIn,
                         testing::Values(apptest::kTablet, apptest::kLaptop, apptest::kPhone),
                         apptest::shapeName);

TEST_F(SaveKubyTest, PickingKubyOpensHisRescue) {
  engine::Scene* scene = createRescueScene(2);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "SaveKuby");
}

}  // namespace
