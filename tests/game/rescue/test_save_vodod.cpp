// The rescue of Vodod on the shipped resources, through the touch dispatcher: taps that come too
// early, the ladder's bobbing, track and stop against the tree, the upward swipe that must go
// further than 40 points, the climb down, the one tap that ends the rescue, and the clouds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/SaveVodod.h"
#include "game/rescue/SaveVododLayer.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

class SaveVododTest : public rescuetest::RescueTest {
 protected:
  // The check for Vodod's skeleton stands here and not in `enterTheRescue`, because
  // `SaveVododWithoutVodod` uses that method and expects the skeleton to be missing.
  void SetUp() override {
    RescueTest::SetUp();
    enterTheRescue();
    ASSERT_NE(dog(), nullptr);
  }
  void enterTheRescue() {
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(1);
    vodod = enter<SaveVodod>(SaveVodod::scene());
    ASSERT_NE(vodod, nullptr);
    ASSERT_NE(vodod->getLadderLayer(), nullptr);
    ASSERT_NE(vodod->getLadderLayer()->getSkeleton(), nullptr);
    ASSERT_NE(vodod->getVododLayer(), nullptr);
    ASSERT_NE(vodod->getDoctor(), nullptr);
  }

  // Answers with a bool and leaves the assertion to the caller. It stops on the frame the step
  // appears, and a step passed over within one frame would count as not reached.
  bool playUntil(int step, float seconds = 12) {
    for (int frame = 0; frame < seconds * 60 && vodod->getStep() != step; ++frame) play(1.0f / 60);
    return vodod->getStep() == step;
  }
  SaveLadderLayer* ladder() const { return vodod->getLadderLayer(); }
  // Null when the skeleton could not be read.
  QXSkeletonAnimation* dog() const { return vodod->getVododLayer()->getSkeleton(); }
  engine::Node* layoutNode(const char* key) const { return vodod->getSceneJson()->getSubNodeByKey(key); }
  static Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    // Converted from the node's own space, so the scale and position of its parents are already
    // included and the result can be used as a touch.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // High in the sky, away from the ladder, the nurse's bubble and the menu.
  void tapTheSky() { harness_->tap({820, 620}); }
  void bringTheLadder() {
    ASSERT_TRUE(playUntil(SaveVodod::kWaitForTap));
    // The one tap that counts; the wait after it lets the ladder come in from the side.
    tapTheSky();
    play(1.2f);
  }
  // A drag from `from` to `to` in small moves, a frame each.
  void drag(Vec2 from, Vec2 to, int moves = 30) {
    std::vector<Vec2> path;
    // Gives `moves` + 1 points including both ends. The cast keeps the division from being done in
    // whole numbers, which would give 0 for every point but the last.
    for (int i = 0; i <= moves; ++i) path.push_back(from + (to - from) * (static_cast<float>(i) / moves));
    harness_->drag(path);
  }
  void setTheLadderAgainstTheTree() {
    bringTheLadder();
    // Carries the middle of the ladder to the middle of its mark at the tree. The assertion after
    // it is the starting point of the swipe tests.
    drag(centreOf(ladder()), centreOf(layoutNode("ladder_1")));
    ASSERT_EQ(vodod->getStep(), SaveVodod::kLadderAgainstTree);
  }

  SaveVodod* vodod = nullptr;
};

TEST_F(SaveVododTest, TapsBeforeTheNurseHasSpokenDoNothingAndATapThenBringsTheLadder) {
  const Vec2 parked = ladder()->getPosition();
  // Half a second is 30 frames, so the counter keeps step with the playing: at most 24 taps in 12
  // s. The step is looked at again before each tap, so none falls into the time when it would
  // count.
  for (int frame = 0; frame < 60 * 12 && vodod->getStep() != SaveVodod::kWaitForTap; frame += 30) {
    tapTheSky();
    play(0.5f);
  }
  ASSERT_EQ(vodod->getStep(), SaveVodod::kWaitForTap);
  EXPECT_EQ(ladder()->getPosition(), parked);
  // Not moved yet is not enough: an action already running would move the ladder later.
  EXPECT_EQ(ladder()->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(vodod->getDoctor()->isMoveOut());
  EXPECT_TRUE(vodod->getDoctor()->getSceneJson()->getSubNodeByKey("SaveText01")->isVisible());
  EXPECT_EQ(audio.count("P002_3"), 1);
  EXPECT_EQ(audio.count("sfx_save3_01"), 1) << "the leaves rustle as he lands";

  tapTheSky();
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLadderWaits);
  EXPECT_TRUE(vodod->getDoctor()->isMoveOut());
  play(1.0f);
  engine::Director* director = harness_->director();
  // The visible origin is taken off once, for the strip cut away at the right; with an origin of 0
  // this is simply the full width.
  const float rightEdge = director->getWinSize().width - director->getVisibleOrigin().x;
  EXPECT_NEAR(ladder()->getContentRectInWorld().getMaxX(), rightEdge, 2) << "in at the right edge";
  EXPECT_EQ(ladder()->getPositionY(), parked.y);
  tapTheSky();  // once more: the ladder does not come again
  play(1.0f);
  // The distance is given in the layout's points, so it is multiplied by the layout's scale to
  // compare it with world points.
  EXPECT_NEAR(ladder()->getContentRectInWorld().getMaxX(), rightEdge + 20 * vodod->getSceneJson()->getScale(), 2)
      << "and bobs 20 points out";
}

// The ladder waits for its step: dragged against the tree while Vodod still jumps, it stays, the
// nurse comes all the same and the jump's rustle stops when he lands.
TEST_F(SaveVododTest, ALadderDraggedDuringTheJumpStaysAndTheNurseStillComes) {
  // The drag is meant for the jump; had the scene already gone further, the test would say nothing
  // about it.
  ASSERT_EQ(vodod->getStep(), SaveVodod::kJumpIntoTree);
  const Vec2 parked = ladder()->getPosition();
  drag(centreOf(ladder()), centreOf(layoutNode("ladder_1")));
  EXPECT_EQ(ladder()->getPosition(), parked);
  ASSERT_TRUE(playUntil(SaveVodod::kWaitForTap));
  EXPECT_EQ(audio.count("P002_3"), 1);
  // This loop belongs to the jump, and the refused drag must not keep it from being stopped at the
  // landing.
  EXPECT_FALSE(audio.sounding("sfx_save3_02"));
}

TEST_F(SaveVododTest, TheLadderStopsBobbingAtTheFirstDragKeepsToItsTrackAndStopsAgainstTheTree) {
  bringTheLadder();
  const engine::Rect track = ladder()->getCustomizeMoveAbleRect();
  ASSERT_GT(track.size.width, 0);
  EXPECT_EQ(track.getMinY(), layoutNode("ladder_1")->getPositionY() + 1);

  // The 90 points upward must be lost: the track holds the ladder at one height, and the sideways
  // part alone takes effect.
  drag(centreOf(ladder()), centreOf(ladder()) + Vec2{-60, 90}, 6);
  EXPECT_EQ(ladder()->getPositionY(), track.getMinY()) << "on its track";
  const Vec2 dropped = ladder()->getPosition();
  // Left alone for a while, since a bobbing that had merely paused for the drag would show itself
  // now.
  play(1.5f);
  EXPECT_EQ(ladder()->getPosition(), dropped) << "no more bobbing";

  // Far more than the track allows, so the ladder must stop at the right end of it.
  drag(centreOf(ladder()), centreOf(ladder()) + Vec2{1500, 0}, 10);
  EXPECT_FLOAT_EQ(ladder()->getPositionX(), track.getMaxX()) << "not off the screen";
  // One for each drag so far, not one for each move.
  EXPECT_EQ(audio.count("sfx_save3_05"), 2);
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLadderWaits);
  EXPECT_FALSE(layoutNode("arrowtip")->isVisible());

  drag(centreOf(ladder()), centreOf(layoutNode("ladder_1")));
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLadderAgainstTree);
  EXPECT_TRUE(layoutNode("arrowtip")->isVisible());
  EXPECT_GE(ladder()->getPositionX(), track.getMinX());
  const Vec2 against = ladder()->getPosition();
  // Once it is against the tree, even a long pull to the right must leave it exactly where it is.
  drag(centreOf(ladder()), centreOf(ladder()) + Vec2{300, 0}, 10);
  EXPECT_EQ(ladder()->getPosition(), against) << "against the tree it stays";
}

// `up` is in points along the vertical, negative for a swipe downwards.
struct SwipeCase {
  const char* name;
  bool onTheLadder;
  float up;
  bool setsTheLadderUp;
};

class Swiping : public SaveVododTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(Swiping, OnlyAnUpwardSwipeOfMoreThan40PointsSetsTheLadderUp) {
  const SwipeCase& c = GetParam();
  setTheLadderAgainstTheTree();
  Vec2 from = c.onTheLadder ? centreOf(ladder()) : Vec2{860, 160};
  // Two equal halves, so no single move goes further than 40 points: 41 arrives as twice 20.5 and
  // 80 as twice 40. The ladder therefore goes up only if the way is measured from the start of the
  // swipe.
  harness_->drag({from, from + Vec2{0, c.up / 2}, from + Vec2{0, c.up}});
  EXPECT_EQ(vodod->getStep(), c.setsTheLadderUp ? SaveVodod::kLadderSettles : SaveVodod::kLadderAgainstTree);
  EXPECT_EQ(layoutNode("arrowtip")->isVisible(), !c.setsTheLadderUp);
  EXPECT_EQ(audio.count("sfx_save3_03"), c.setsTheLadderUp ? 1 : 0);
  EXPECT_EQ(ladder()->getSkeleton()->getPlayingAnimationName(), c.setsTheLadderUp ? "aniIdle1" : "");
  // The swipe belongs to the ladder; the layout underneath must not be dragged along.
  EXPECT_EQ(vodod->getSceneJson()->getPosition(), vodod->getSceneJson()->getSavedPosition()) << "the park stays";
}

INSTANTIATE_TEST_SUITE_P(Rescue, Swiping,
                         testing::Values(SwipeCase{"Exactly40", false, 40, false}, SwipeCase{"By41", false, 41, true},
                                         SwipeCase{"Downwards", false, -80, false},
                                         SwipeCase{"UpTheLadder", true, 80, true}),
                         [](const testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(SaveVododTest, VododClimbsDownAndOnlyATapWhileHeIsHappyEndsTheRescue) {
  setTheLadderAgainstTheTree();
  harness_->drag({{860, 160}, {860, 220}});
  ASSERT_EQ(vodod->getStep(), SaveVodod::kLadderSettles);
  // The drag that set it against the tree has ended: it must not move, nor go back a step.
  const Vec2 against = ladder()->getPosition();
  drag(centreOf(ladder()), centreOf(ladder()) + Vec2{200, 0}, 10);
  EXPECT_EQ(ladder()->getPosition(), against);
  // At least this step, because the frames played during the drag may already have brought the
  // next one.
  EXPECT_GE(vodod->getStep(), SaveVodod::kLadderSettles);

  ASSERT_TRUE(playUntil(SaveVodod::kClimbDown, 3));
  tapTheSky();
  EXPECT_EQ(vodod->getStep(), SaveVodod::kClimbDown) << "a tap while he climbs";
  ASSERT_TRUE(playUntil(SaveVodod::kHappy, 4));
  // Just over one interval of 2 s, which holds the bark at its start and the one after it.
  play(2.1f);
  EXPECT_GE(audio.count("sfx_dog_1"), 2) << "he barks every 2 s";

  // Changes the animation alone while the step stays `kHappy`, which shows that the tap depends on
  // both. The right animation is put back before the tap that counts.
  dog()->playAnimation("aniFear1", true);
  tapTheSky();
  EXPECT_EQ(vodod->getStep(), SaveVodod::kHappy) << "only while he plays aniHappyidle";
  dog()->playAnimation("aniHappyidle", true);
  tapTheSky();
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLeaving);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveVodod"});
  EXPECT_EQ(audio.count("P002_11"), 1);
  EXPECT_EQ(audio.count("sfx_save3_04"), 1);
  // Taken after the farewell has begun; the second tap and the long wait must add no bark.
  const int barks = audio.count("sfx_dog_1");
  tapTheSky();
  // With the 0.4 s below this brackets the way on to the clinic between 4.7 and 5.1 s after the
  // tap.
  play(4.7f);
  EXPECT_EQ(audio.count("sfx_dog_1"), barks) << "the barking ends with the farewell";
  EXPECT_NE(GameManager::sharedGameManager()->getJumpType(), JumpClinic) << "4 s, then 1 s";
  play(0.4f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
  EXPECT_EQ(finished.size(), 1u);
}

// Vodod's own skeleton unreadable: no leap and no climb end by themselves, yet the nurse comes,
// the ladder goes against the tree, and a tap then ends the rescue.
class SaveVododWithoutVodod : public SaveVododTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    std::filesystem::create_directories(folder / "game/skeleton/piantou/vodod");
    std::ofstream(folder / "game/skeleton/piantou/vodod/piantouVodod.json") << "{ not a skeleton";
    // The test's folder is searched first, so its broken file hides the shipped skeleton while
    // everything else still comes from the resources. This has to be set before the scene is
    // entered.
    engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});
    enterTheRescue();
    ASSERT_EQ(dog(), nullptr);
  }
};

TEST_F(SaveVododWithoutVodod, TheRescueStillEnds) {
  setTheLadderAgainstTheTree();
  harness_->drag({{860, 160}, {860, 220}});
  // With no skeleton there is no end of an animation to wait for, so this step has to be reached
  // without one.
  ASSERT_TRUE(playUntil(SaveVodod::kHappy, 4));
  tapTheSky();
  play(1.0f / 60);
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLeaving);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveVodod"});
}

// From about 2:1 the ladder is in view from the start: until the tap that brings it in, a drag
// on it is a touch on the park, and the steps keep their order.
class VododOnEveryShape : public SaveVododTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  // The shape has to be set before the scene is built, so the SetUp of `SaveVododTest` is passed
  // over.
  void SetUp() override {
    RescueTest::SetUp();
    useShape(GetParam());
    enterTheRescue();
  }
};

TEST_P(VododOnEveryShape, TheLadderTakesNoDragWhileTheNurseSpeaksAndVododStillComesDown) {
  ASSERT_TRUE(playUntil(SaveVodod::kNurseSpeaks));
  // Waits for her voice, so that the drag falls into her speech and not into her way in.
  for (int frame = 0; frame < 60 * 3 && audio.count("P002_3") == 0; ++frame) play(1.0f / 60);
  ASSERT_EQ(audio.count("P002_3"), 1) << "she speaks";
  const Vec2 parked = ladder()->getPosition();
  drag(centreOf(ladder()), centreOf(layoutNode("ladder_1")));
  EXPECT_EQ(ladder()->getPosition(), parked);
  EXPECT_EQ(vodod->getStep(), SaveVodod::kNurseSpeaks);
  EXPECT_EQ(audio.count("sfx_save3_05"), 0) << "no touch on the ladder at all";

  ASSERT_TRUE(playUntil(SaveVodod::kWaitForTap));
  harness_->tap(inView(0.8f, 0.8f));
  play(1.2f);
  ASSERT_EQ(vodod->getStep(), SaveVodod::kLadderWaits);
  drag(centreOf(ladder()), centreOf(layoutNode("ladder_1")));
  ASSERT_EQ(vodod->getStep(), SaveVodod::kLadderAgainstTree);
  // Time alone must not set the ladder up; only the swipe below does.
  play(3);
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLadderAgainstTree);
  // A place given as a share of the view, so the swipe starts on the screen whatever its shape.
  const Vec2 swipe = inView(0.84f, 0.2f);
  harness_->drag({swipe, swipe + Vec2{0, 60}});
  EXPECT_EQ(vodod->getStep(), SaveVodod::kLadderSettles);
  EXPECT_TRUE(playUntil(SaveVodod::kHappy, 8)) << "down the ladder";
}

INSTANTIATE_TEST_SUITE_P(Rescue, VododOnEveryShape,
                         testing::Values(apptest::kTablet, apptest::kLaptop, apptest::kPhone),
                         apptest::shapeName);

TEST_F(SaveVododTest, ACloudComesEveryTenSecondsAndGoesOnceItHasDriftedPastTheEnd) {
  ASSERT_EQ(vodod->getClouds().size(), 1u);
  // Held by a counted reference, because the scene lets go of the cloud before the last checks ask
  // it for its parent.
  engine::RefPtr<QXSprite> first = vodod->getClouds().front();
  engine::Node* from = layoutNode("clound_1");
  EXPECT_EQ(first->getParent(), vodod->getSceneJson());
  EXPECT_EQ(first->getZOrder(), from->getZOrder());
  play(10.1f);
  ASSERT_EQ(vodod->getClouds().size(), 2u);
  for (const auto& cloud : vodod->getClouds()) {
    // The height is a whole number from the lower mark, included, up to the higher one, left out.
    EXPECT_GE(cloud->getPositionY(), static_cast<int>(from->getPositionY()));
    EXPECT_LT(cloud->getPositionY(), static_cast<int>(layoutNode("clound_3")->getPositionY()));
  }
  EXPECT_GT(first->getPositionX(), from->getPositionX()) << "drifting right";
  play(20.2f);
  EXPECT_EQ(first->getParent(), nullptr);
  // After 30.3 s four clouds have come, at about 0, 10, 20 and 30 s, and the first has gone, which
  // leaves three.
  EXPECT_EQ(vodod->getClouds().size(), 3u);
  EXPECT_NE(vodod->getClouds().front(), first);
}

TEST_F(SaveVododTest, PickingVododLeadsToHisRescue) {
  engine::Scene* scene = SceneRouter::createScene(SceneRouter::routeFor(JumpRescue, 1));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "SaveVodod");
  // The registry is also asked directly, besides the way through the router.
  EXPECT_NE(createRescueScene(1), nullptr);
}

}  // namespace
