// The rescue of Cara on the shipped resources: the claw's band and its lowerings (a miss, a
// catch, a lift that does not let go, the release), presses while busy or after the release, the
// nurse's dismissal, the towel rubbing each drop away once, and the ways out of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/app/GameManager.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/KQSkeletonAnimation.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/SaveCara.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

// Enters Cara's rescue anew for each test and drives it in two ways: the nurse and the towel
// through real touches, the claw through the scene's own joystick and button handlers. Waiting is
// done frame by frame until the scene reports the state wanted, with an upper limit so that a
// stuck scene fails instead of hanging. The helpers lead from the entrance to steering, and the
// claw helpers need the steering step to have been reached.
class SaveCaraTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(4);
    cara = enter<SaveCara>(SaveCara::scene());
    ASSERT_NE(cara, nullptr);
    ASSERT_NE(cara->getClaw(), nullptr);
    ASSERT_NE(cara->getDog(), nullptr);
  }

  // Walk, fall and the nurse's explanation, until a tap may send her away.
  void untilTheNurseHasSpoken() {
    // Polls for up to 12 s, as the walk and the fall come before the nurse. The flag rises before
    // she has finished, hence the further 2.5 s.
    for (int frame = 0; frame < 60 * 12 && !cara->isDoctorDismissible(); ++frame) play(1.0f / 60);
    play(2.5f);  // she walks in and speaks
  }
  void tapTheStreet() { harness_->tap({700, 450}); }
  void untilSteering() {
    untilTheNurseHasSpoken();
    tapTheStreet();
    // Stops at the first frame in which the claw can be steered, or after 6 s. The ASSERT below
    // tells the two apart.
    for (int frame = 0; frame < 60 * 6 && cara->getStep() != SaveCara::kPlayerPullCara; ++frame) play(1.0f / 60);
    ASSERT_EQ(cara->getStep(), SaveCara::kPlayerPullCara);
  }
  // This is the claw's position within its parent, while caraX and drainX are world points. The
  // tests compare them directly, so they rely on both counting x from the same origin at the same
  // scale.
  float clawX() const { return cara->getClaw()->getPositionX(); }
  float caraX() const { return worldOf(cara->getDog()).x; }
  float drainX() const { return worldOf(cara->getSceneJson()->getSubNodeByKey("trap")).x; }
  // Sets x directly and keeps the height, past the joystick and its limit. That makes exact
  // offsets possible, and places outside the band too.
  void clawTo(float x) { cara->getClaw()->setPosition({x, cara->getClaw()->getPositionY()}); }
  // Presses the button and plays the whole lowering; the lowest claw y it reached.
  float pressAndWait() {
    cara->onButtonTouch(cara->getButton(), nullptr);
    float lowest = cara->getClaw()->getPositionY();
    // Three seconds cover the way down and up again. The claw is back at the top by then, so its
    // lowest point has to be caught frame by frame. A press that is ignored returns the starting
    // height.
    for (int frame = 0; frame < 60 * 3; ++frame) {
      play(1.0f / 60);
      lowest = std::min(lowest, cara->getClaw()->getPositionY());
    }
    return lowest;
  }

  SaveCara* cara = nullptr;
};

TEST_F(SaveCaraTest, TheClawStaysWithin250PointsOfTheDrain) {
  untilSteering();
  for (float push : {1.0f, -1.0f}) {
    // Nine seconds to each side, enough to cross the whole band from one edge to the other. The
    // limit is checked after every frame, so a brief overshoot that is corrected later would also
    // fail.
    cara->onJoystickMoving({push, 0});
    for (int frame = 0; frame < 60 * 9; ++frame) {
      play(1.0f / 60);
      ASSERT_LE(std::fabs(clawX() - drainX()), SaveCara::kClawBand) << push;
    }
    // Guards against a claw that stops too early: with a band of 250 it must come to rest more
    // than 247 points from the drain.
    EXPECT_GT(std::fabs(clawX() - drainX()), SaveCara::kClawBand - 3) << "reaches the edge, " << push;
    cara->onJoystickEnd({});
    EXPECT_EQ(cara->getVelocity(), Vec2{}) << push;
  }
  // Left beyond the band (the window changed shape under it), it goes no further but comes back.
  const float beyond = drainX() + SaveCara::kClawBand + 100;
  for (float push : {1.0f, -1.0f}) {
    // 100 points past the edge, so 350 from the drain. Pushed outwards it must not move at all,
    // neither on nor back to the edge; pushed inwards it must cover more than 50 points in half a
    // second.
    clawTo(beyond);
    cara->onJoystickMoving({push, 0});
    play(0.5f);
    if (push > 0) EXPECT_FLOAT_EQ(clawX(), beyond);
    else EXPECT_LT(clawX(), beyond - 50);
    cara->onJoystickEnd({});
  }
}

TEST_F(SaveCaraTest, OnlyALoweringCloserThan40PointsCatchesCara) {
  untilSteering();
  const float ready = cara->getClaw()->getPositionY();
  // A miss must not move her at all, so this one position serves for the three misses.
  const Vec2 inWater = cara->getDog()->getPosition();
  struct Case {
    float offset;
    bool catches;
  };
  // The misses first: they leave everything as it was for the next case.
  for (Case c : {Case{40, false}, Case{-40, false}, Case{-120, false}, Case{39, true}}) {
    // The limit is strict and the same on both sides: 40 and -40 miss, 39 catches. The catch has
    // to come last, since from then on she hangs on the claw.
    clawTo(caraX() + c.offset);
    float lowest = pressAndWait();
    EXPECT_EQ(cara->isHolding(), c.catches) << c.offset;
    // The depth depends on the outcome: a miss goes down 400 points, a catch 600. Both are
    // measured from the height at which the claw waits.
    EXPECT_NEAR(ready - lowest, c.catches ? 600 : 400, 1) << c.offset;
    EXPECT_NEAR(cara->getClaw()->getPositionY(), ready, 0.01) << "back up, " << c.offset;
    EXPECT_FALSE(cara->isBusy()) << c.offset;
    if (!c.catches) { EXPECT_EQ(cara->getDog()->getPosition(), inWater) << "Cara stays in the water, " << c.offset; }
  }
  EXPECT_EQ(audio.count("P002_8"), 1) << "the catch voice, once the claw is back up";
  EXPECT_EQ(audio.count("sfx_save5_4"), 4);
  // Cara's position is in the layout, so the claw's world point is taken there before kCarryOffset
  // is subtracted.
  Vec2 clawInLayout = cara->getSceneJson()->convertToNodeSpace(worldOf(cara->getClaw()));
  EXPECT_NEAR(cara->getDog()->getPositionY(), clawInLayout.y - SaveCara::kCarryOffset, 0.01) << "she hangs below";
  EXPECT_EQ(cara->getWater(), nullptr) << "the splashes stop";
}

TEST_F(SaveCaraTest, PressesDuringALoweringOrAfterTheReleaseAreIgnored) {
  untilSteering();
  clawTo(caraX());
  cara->onButtonTouch(cara->getButton(), nullptr);
  play(0.5f);
  cara->onButtonTouch(cara->getButton(), nullptr);  // busy
  // Together with the 0.5 s before the ignored press this makes the 3 s of one full lowering, so
  // the claw is free again for the next press.
  play(2.5f);
  EXPECT_EQ(audio.count("sfx_save5_4"), 1);
  ASSERT_TRUE(cara->isHolding());
  // Read with the claw back up and not yet moved. The release distance counts from here, not from
  // the drain.
  const float caughtX = caraX();

  // Within 160 points of where she was caught the claw only lifts her back up.
  clawTo(caughtX + SaveCara::kReleaseDistance);
  // Exactly kReleaseDistance away is still too near: she goes down and comes back up on the claw.
  // Ten points further, below, the lowering lets her go.
  pressAndWait();
  EXPECT_TRUE(cara->isHolding());
  EXPECT_FALSE(cara->isReleased());

  clawTo(caughtX + SaveCara::kReleaseDistance + 10);
  cara->onButtonTouch(cara->getButton(), nullptr);
  // The release is settled at the press, before any frame is played. She is still held until the
  // claw is down, so isReleased and isHolding are both true for a while.
  EXPECT_TRUE(cara->isReleased());
  EXPECT_EQ(cara->getSceneJson()->getSubNodeByKey("bg_3"), nullptr) << "the sewer's front goes";
  play(1.2f);
  EXPECT_FALSE(cara->isHolding()) << "let go at the bottom";
  const Vec2 setDown = cara->getDog()->getPosition();
  cara->onButtonTouch(cara->getButton(), nullptr);  // still busy
  play(1.5f);
  // The claw has had 2.7 s by now, so this press tests the release and not the busy state tested
  // just before.
  cara->onButtonTouch(cara->getButton(), nullptr);  // released
  play(1.0f);
  // The catch, the lift at 160 points and the release make three. The press during the catch and
  // the two after the release add nothing.
  EXPECT_EQ(audio.count("sfx_save5_4"), 3);
  EXPECT_EQ(cara->getDog()->getPosition(), setDown) << "she stays where she was set down";
  // At least this step, because the scene goes on by itself and may already be further when the
  // time is up.
  EXPECT_GE(cara->getStep(), SaveCara::kHideSaveTool);
}

TEST_F(SaveCaraTest, OnlyATapWhileTheNurseMayBeDismissedSendsHerOut) {
  play(2);  // Cara is walking
  tapTheStreet();
  // Short enough that a dismissal wrongly started by the tap would still show in isMoveOut.
  play(0.1f);
  EXPECT_FALSE(cara->getDoctor()->isMoveOut());
  EXPECT_FALSE(cara->isDoctorDismissible());

  untilTheNurseHasSpoken();
  EXPECT_EQ(audio.count("P002_5"), 1);
  tapTheStreet();
  play(0.1f);
  EXPECT_TRUE(cara->getDoctor()->isMoveOut());
  EXPECT_FALSE(cara->isDoctorDismissible());
  play(0.7f);
  // Her saved position is the place outside where she began. 0.1 + 0.7 s after the tap she must be
  // back there exactly.
  EXPECT_EQ(cara->getDoctor()->getPosition(), cara->getDoctor()->getSavedPosition()) << "walked back out";

  for (int frame = 0; frame < 60 * 6 && cara->getStep() != SaveCara::kPlayerPullCara; ++frame) play(1.0f / 60);
  // The street still receives taps while the claw is steered. Another one must neither change the
  // step nor give the hint a second time.
  tapTheStreet();  // once more: the tools do not come in again
  play(0.5f);
  EXPECT_EQ(cara->getStep(), SaveCara::kPlayerPullCara);
  EXPECT_EQ(audio.count("P002_7"), 1) << "one hint";
}

// Skips the claw and the nurse and starts at the towel, then rubs with one finger through the
// touch dispatcher. Each test sends the touchDown on the towel itself and must do so before
// calling rubOnce.
class TowelTest : public SaveCaraTest {
 protected:
  // Straight to the drying: the towel comes in over the zoomed puppy.
  void SetUp() override {
    SaveCaraTest::SetUp();
    cara->onDoctorSpeaking();  // the street takes taps from then on, as in the whole rescue
    cara->changeStateToShowHandkerchief();
    play(1);
    ASSERT_EQ(cara->getStep(), SaveCara::kWait);
    ASSERT_NE(cara->getTowel(), nullptr);
    ASSERT_EQ(cara->getDrops().size(), size_t(SaveCara::kDropCount));
  }
  Vec2 towelAt() const { return cara->getTowel()->getPosition(); }
  // Drops are placed in the puppy's own coordinates, so her transform, zoom included, gives the
  // point to rub.
  Vec2 dropAt(BoneDot* drop) const { return cara->getDog()->convertToWorldSpace(drop->getPosition()); }
  // One towel move a pixel to and fro over the point; the finger is down already.
  void rubOnce(Vec2 over, int& side) {
    // The side is the caller's variable and flips between 1 and -1, so successive calls over one
    // point lie two points apart and each is a real move.
    side = -side;
    harness_->touchMove(0, over + Vec2{static_cast<float>(side), 0});
  }
};

TEST_F(TowelTest, EachDropIsRubbedAwayOnItsFortyFifthMoveAndCountedOnce) {
  BoneDot* first = cara->getDrops().front();
  // The rescue removes the drop from its parent and its list. Without this reference the test
  // could read a freed object in the loop and in the count below.
  engine::RefPtr<BoneDot> keep(first);
  Vec2 over = dropAt(first);
  harness_->touchDown(0, towelAt());
  int side = 1, moves = 0;
  // A null parent marks the drop as gone. The cap of 100 ends the loop if it is never removed, and
  // the check for 45 then fails.
  while (first->getParent() && moves < 100) {
    rubOnce(over, side);
    ++moves;
  }
  EXPECT_EQ(moves, 45);
  const size_t left = cara->getDrops().size();
  // Asks for fewer drops, not for exactly one less, which leaves room for neighbours under the
  // towel to go with the first.
  EXPECT_LT(left, size_t(SaveCara::kDropCount));
  for (int i = 0; i < 10; ++i) rubOnce(over + Vec2{2000, 0}, side);  // away from every drop
  EXPECT_EQ(cara->getDrops().size(), left);
  EXPECT_EQ(std::count(cara->getDrops().begin(), cara->getDrops().end(), first), 0);

  harness_->touchUp(0, over);
  play(0.5f);
  EXPECT_EQ(towelAt(), cara->getTowel()->getSavedPosition()) << "drops remain: the towel goes back";
  EXPECT_TRUE(finished.empty());
}

TEST_F(TowelTest, TheRescueEndsOnlyWhenNoDropRemainsAndTheTowelIsLetGo) {
  harness_->touchDown(0, towelAt());
  int side = 1;
  // Each round gives 45 moves to the drop now in front, enough to remove it, so kDropCount rounds
  // must do. If neighbours go too, the list is empty sooner and the loop ends early.
  for (int round = 0; round < SaveCara::kDropCount && !cara->getDrops().empty(); ++round) {
    Vec2 over = dropAt(cara->getDrops().front());
    for (int i = 0; i < 45; ++i) rubOnce(over, side);
  }
  ASSERT_TRUE(cara->getDrops().empty());
  play(0.5f);
  EXPECT_TRUE(finished.empty()) << "still holding the towel";
  // Letting go is what ends the rescue. The second grab and release follow at once, before any
  // time is played, and must not report the end again.
  harness_->touchUp(0, towelAt());
  harness_->touchDown(0, towelAt());  // a second grab on its way out changes nothing
  harness_->touchUp(0, towelAt());
  play(0.5f);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveCara"});
  EXPECT_EQ(audio.count("P002_11"), 1);
  // The way to the clinic opens some seconds after the rescue is finished. The size check after it
  // shows that no second end was reported meanwhile.
  play(4.2f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
  EXPECT_EQ(finished.size(), 1u);
}

// --- ways out

struct LeaveCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  // How the child came into the rescue; it decides where the end leads.
  JumpType startedBy;
  // What the settings hold before the end. With false the test shows that the flag gets set, with
  // true that it is kept.
  bool savedBefore;
  JumpType next;
};

class Leaving : public SaveCaraTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, TheEndGoesOnToTheClinicOrBackToTheBookRoomAndRecordsTheFirstRescue) {
  const LeaveCase& c = GetParam();
  GameManager::sharedGameManager()->setJumpType(c.startedBy);
  // Written out before the end is played, so the file starts with the case's own value and the
  // last check cannot pass on something left from before.
  engine::Settings::instance().setBool(SaveBase::kFirstSavedKey, c.savedBefore);
  engine::Settings::instance().flush();
  // Called twice in a row, as a repeated end must still lead to the one expected place. The change
  // comes between 0.9 and 1.1 s.
  cara->gotoCureScene();
  cara->gotoCureScene();
  play(0.9f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), c.startedBy) << "1 s later";
  play(0.2f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), c.next);
  // On disk at once: a game killed on the way to the clinic has it at its next start.
  EXPECT_TRUE(engine::Settings(folder / "settings.xml").getBool(SaveBase::kFirstSavedKey, false));
}

INSTANTIATE_TEST_SUITE_P(
    Rescue, Leaving,
    testing::Values(LeaveCase{"FirstRescue", JumpRescue, false, JumpClinic},
                    LeaveCase{"AgainFromTheBookRoom", JumpBookRoomRescue, true, JumpBookRoom}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(SaveCaraTest, TheBackKeyLeadsToTheTitleAndTheHomeItemThroughTheLoadingScene) {
  untilSteering();
  // Leaves with the joystick still pushed, so the way out is taken while the claw is moving.
  cara->onJoystickMoving({1, 0});
  play(0.2f);
  harness_->backKey();
  harness_->backKey();
  play(1.2f);
  EXPECT_EQ(runningName(), "Welcome");

  SaveCara* again = enter<SaveCara>(SaveCara::scene());
  ASSERT_NE(again, nullptr);
  play(2);  // mid-walk
  again->onButtonClick(again->getPopupMenu()->getItemByTag(SaveBase::kHomeTag));
  // The second click comes while the scene is already leaving. The jump type is set at once, the
  // scene change follows within 1.2 s.
  again->onButtonClick(again->getPopupMenu()->getItemByTag(SaveBase::kHomeTag));
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpWelcome);
  play(1.2f);
  EXPECT_EQ(runningName(), "Middle");
}

TEST_F(SaveCaraTest, TheNextItemShowsOnlyForAPuppyCuredBefore) {
  EXPECT_FALSE(cara->getPopupMenu()->getItemByTag(SaveBase::kNextTag)->isVisible());
  GameManager::sharedGameManager()->cureThisDogDone("Cara");
  // The rescue is entered again after the cure is recorded, and the item is checked in the new
  // scene's menu, not in the one built before.
  SaveCara* again = enter<SaveCara>(SaveCara::scene());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->getPopupMenu()->getItemByTag(SaveBase::kNextTag)->isVisible());
}

TEST_F(SaveCaraTest, APhotoHidesTheMenuUntilTheFrameIsClosed) {
  ZQPopupMenu* menu = cara->getPopupMenu();
  cara->onButtonClick(menu->getItemByTag(SaveBase::kCameraTag));
  cara->onButtonClick(menu->getItemByTag(SaveBase::kCameraTag));  // within 3 s: one photo
  EXPECT_EQ(std::count(audio.effects.begin(), audio.effects.end(), "sound/camera.wav"), 1);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(cara->getSnapshotLayer()->isVisible());
  // The picture is kept while its frame is open and given up when the frame is closed, as the last
  // check shows.
  EXPECT_NE(QXUtils::getLastScreenShotTexture(), nullptr);
  cara->onSnapshotButtonClick(cara->getSnapshotLayer()->getCloseButton(), nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(QXUtils::getLastScreenShotTexture(), nullptr);
}

// --- the frame around the rescues

TEST_F(SaveCaraTest, DotsRideOnTheirBonesAndADotWithoutItsBoneKeepsItsPlace) {
  // A bone name the skeleton does not have: the dot is still created, and playing frames must
  // leave it where it was put.
  BoneDot* lost = BoneDot::create("game/bathroom/droplet.png", "no-such-bone");
  ASSERT_NE(lost, nullptr);
  lost->setPosition({5, 7});
  cara->getDog()->addChild(lost);
  play(0.5f);
  EXPECT_EQ(lost->getPosition(), (Vec2{5, 7}));
  // The drops are there from the start of the scene, long before the drying, so no towel is needed
  // here.
  BoneDot* drop = cara->getDrops().front();
  const engine::Bone* bone = cara->getDog()->findBone(drop->getBoneName());
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(drop->getPosition(), (Vec2{bone->worldX, bone->worldY}));
  EXPECT_EQ(drop->getBoneName(), "water01");
  // The number follows "water0" without padding, so the last bone is water022. Other spellings
  // would not be found in the skeleton.
  EXPECT_EQ(cara->getDrops().back()->getBoneName(), "water022");
}

TEST_F(SaveCaraTest, TheNurseGoesOutOnceAndOnlyAfterComingIn) {
  Doctor* doctor = cara->getDoctor();
  ASSERT_NE(doctor, nullptr);
  doctor->onPlayMoveOut();
  EXPECT_FALSE(doctor->isMoveOut()) << "still at her place";
  // Puts her 300 points from her own place, so that the speech and the way out are tested from a
  // position she has to walk back from.
  doctor->setPosition(doctor->getSavedPosition() + Vec2{300, 0});
  doctor->onPlayMoveIn(4);
  // Of the six texts just the one with the number passed to onPlayMoveIn may show, here the
  // fourth.
  for (int speech = 1; speech <= 6; ++speech) {
    std::string key = "SaveText0" + std::to_string(speech);
    EXPECT_EQ(doctor->getSceneJson()->getSubNodeByKey(key)->isVisible(), speech == 4) << key;
  }
  doctor->onPlayMoveOut();
  doctor->onPlayMoveOut();
  EXPECT_TRUE(doctor->isMoveOut());
  play(0.7f);
  EXPECT_EQ(doctor->getPosition(), doctor->getSavedPosition());
}

TEST_F(SaveCaraTest, TheRegistryBuildsTheRescuesThatLanded) {
  // Goes through the router with a puppy's number, as a jump in the game does, and not through
  // SaveCara::scene directly.
  engine::Scene* scene = SceneRouter::createScene(SceneRouter::routeFor(JumpRescue, 4));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "SaveCara");
  // Each registered entry must be able to build its scene. A number without an entry gives null,
  // which callers have to expect.
  for (const RescueEntry& rescue : rescueRegistry()) EXPECT_NE(rescue.create(), nullptr) << rescue.className;
  EXPECT_EQ(createRescueScene(7), nullptr) << "no puppy 7";
}

}  // namespace
