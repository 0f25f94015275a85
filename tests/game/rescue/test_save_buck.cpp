// The rescue of Buck on the shipped resources, played through the touch dispatcher: the nurse's
// tap, the drag onto the stretcher (along its line, never back, the snap), each first-aid tool
// working only in its own step, the push, the barking, the way out, and a tree without files.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/LayerExpand.h"
#include "game/rescue/SaveBuck.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

// Plays the rescue in real time steps, with the touches going through the harness, and reads the
// state back from the scene. The waiting helpers build on each other: the one that ends on the
// stretcher first brings the stretcher out, which first waits for the nurse. A test therefore
// calls just the furthest one it needs, once, from a freshly entered scene. An ASSERT inside a
// helper ends that helper, not the test that called it.
class SaveBuckTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    enterTheRescue();
  }
  // Kept apart from SetUp so that a derived fixture can change the screen shape after the base
  // SetUp and before the scene is built. The model number is set first, and the later calls in the
  // tests rely on the three parts checked here.
  void enterTheRescue() {
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    GameManager::sharedGameManager()->setModelNo(3);
    buck = enter<SaveBuck>(SaveBuck::scene());
    ASSERT_NE(buck, nullptr);
    ASSERT_NE(buck->getDogLayer(), nullptr);
    ASSERT_NE(buck->getStretcher(), nullptr);
    ASSERT_NE(buck->getCar(), nullptr);
  }

  QXLayerJson* layout() const { return buck->getSceneJson(); }
  QXSprite* tool(const char* key) const { return layout()->getSubSpriteByKey(key); }
  static Vec2 middleOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // Worked out anew on each call, so it follows Buck as he is dragged, carried or zoomed. Store
  // the result when a test needs the place where he started.
  Vec2 buckInWorld() const { return middleOf(buck->getDogLayer()->getDogSprite()); }
  Vec2 inLayout(Vec2 world) const { return layout()->convertToNodeSpace(world); }
  // The bone's coordinates count from the skeleton's origin, so adding the stretcher's position
  // gives a point in the layout. No scale or rotation of the stretcher enters the sum. Call it
  // again after the stretcher has moved.
  Vec2 stretcherBoneInLayout() const {
    const engine::Bone* bone = buck->getStretcher()->findBone("dog");
    return buck->getStretcher()->getPosition() + Vec2{bone->worldX, bone->worldY};
  }
  // One finger from `from` to `to` in a few moves, lifted at the end.
  void drag(Vec2 from, Vec2 to, bool lift = true) {
    harness_->touchDown(0, from);
    // Eight equal moves with a frame after each: a drag of 900 points advances 112.5 at a time.
    // With lift false the finger stays down, so the caller can look at the held state and must
    // send the touchUp itself.
    for (int i = 1; i <= 8; ++i) {
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / 8));
      play(1.0f / 60);
    }
    if (lift) harness_->touchUp(0, to);
  }
  void tapTheScreen() { harness_->tap({600, 420}); }
  // 2.7 s is the moment the first test proves: 1.5 + 0.5 + 0.7 s after entering, her voice has
  // been heard and a tap counts.
  void untilTheNurseHasSpoken() { play(2.7f); }
  // Ends with Buck ready to be dragged. The 3.6 s after the tap match the 1.6 + 2.0 s of the first
  // test. Without the enabled layer a drag on him would do nothing.
  void untilTheStretcherIsOut() {
    untilTheNurseHasSpoken();
    tapTheScreen();
    play(3.6f);
    ASSERT_EQ(buck->getStep(), SaveBuck::kDragBuck);
    ASSERT_TRUE(buck->getDogLayer()->isEnabled());
  }
  void untilOnTheStretcher() {
    untilTheStretcherIsOut();
    // The swipe is far longer than the way to the stretcher, so he reaches the stopping point on
    // any shape used here. The second that follows covers the snap and the zoom, and the glove's
    // step is then current.
    drag(buckInWorld(), buckInWorld() + Vec2{900, 0});
    play(1);
    ASSERT_EQ(buck->getStep(), SaveBuck::kGlove);
  }

  // Names the scene entered by SetUp. A test that enters another scene has to use the pointer it
  // gets from enter, as this one is not updated.
  SaveBuck* buck = nullptr;
};

TEST_F(SaveBuckTest, OnlyTheFirstTapAfterTheNurseHasSpokenBringsTheAmbulance) {
  const Vec2 parked = buck->getCar()->getPosition();
  play(1.5f);
  tapTheScreen();  // she is still walking in
  play(0.5f);
  EXPECT_EQ(audio.count("sfx_save1_02"), 0);
  EXPECT_FALSE(buck->getDoctor()->isMoveOut());

  play(0.7f);
  EXPECT_EQ(audio.count("P002_1"), 1);
  // Two taps in a row, then a third 1.6 s later: the sound is still counted once, so the later
  // taps start nothing again.
  tapTheScreen();
  tapTheScreen();
  play(1.6f);
  tapTheScreen();
  EXPECT_TRUE(buck->getDoctor()->isMoveOut());
  EXPECT_EQ(audio.count("sfx_save1_02"), 1);
  // Measured from the parked place read before any tap, 1.6 s after the one that counted: the
  // ambulance has come 280 points to the left.
  EXPECT_NEAR(buck->getCar()->getPositionX(), parked.x - 280, 0.01);
  play(2.0f);
  EXPECT_EQ(buck->getStep(), SaveBuck::kDragBuck);
  EXPECT_TRUE(buck->getDogLayer()->isEnabled()) << "once the stretcher is out";
}

TEST_F(SaveBuckTest, BuckFollowsTheFingerAlongHisLineNeverBackAndSnapsOntoTheStretcher) {
  untilTheStretcherIsOut();
  LayerExpand* dog = buck->getDogLayer();
  const Vec2 lay = dog->getSavedPosition();
  // The end of the drag line: level with the stretcher's bone and kDragStopShort to the left of
  // it. The remaining distance is covered by the snap, not by the finger.
  const Vec2 stop = stretcherBoneInLayout() - Vec2{SaveBuck::kDragStopShort, 0};
  const Vec2 start = buckInWorld();
  struct Case {
    float fingerDx;  // layout points right of where Buck lies
    bool moves;
  };
  for (Case c : {Case{-150, false}, Case{120, true}, Case{60, true}}) {
    // Buck stays where the previous case let him go, so he is put back first. Otherwise the 60
    // point case would start from the 120 point one and count as a move backwards.
    dog->setPosition(lay);
    Vec2 to = layout()->convertToWorldSpace(inLayout(start) + Vec2{c.fingerDx, 0});
    drag(start, to);
    play(0.2f);
    Vec2 at = dog->getPosition();
    // His layer takes the finger's own x in the layout. For a finger to the left of him the
    // expected place is where he lay, in both x and y.
    float x = c.moves ? inLayout(to).x : lay.x;
    EXPECT_NEAR(at.x, x, 0.5) << c.fingerDx;
    // The straight line through the two ends: x = lay.x gives lay.y, x = stop.x gives stop.y, and
    // halfway between gives the mean of the two heights. The finger's own height plays no part.
    float y = c.moves ? (lay.y - stop.y) * (stop.x - x) / (stop.x - lay.x) + stop.y : lay.y;
    EXPECT_NEAR(at.y, y, 0.5) << "on the line, and he stays where he was let go, " << c.fingerDx;
    EXPECT_EQ(buck->getStep(), SaveBuck::kDragBuck) << c.fingerDx;
  }

  // One long swipe past the stretcher: he stops short of its bone, which his layer then covers.
  harness_->touchDown(0, buckInWorld());
  // A single move that overshoots by far. No time is played before the checks, so the move itself
  // has to hold him at the stopping point and switch his layer off.
  harness_->touchMove(0, buckInWorld() + Vec2{900, 0});
  EXPECT_NEAR(dog->getPositionX(), stop.x, 0.01) << "never past the stretcher";
  EXPECT_NEAR(dog->getPositionY(), stop.y, 0.01);
  EXPECT_FALSE(dog->isEnabled()) << "he is on his way onto it";
  harness_->touchUp(0, buckInWorld());
  play(1);
  Vec2 bone = stretcherBoneInLayout();
  EXPECT_NEAR(dog->getPositionX(), bone.x + SaveBuck::kOnStretcherX, 0.5);
  EXPECT_NEAR(dog->getPositionY(), bone.y + SaveBuck::kOnStretcherY, 0.5);
  EXPECT_EQ(buck->getStep(), SaveBuck::kGlove);
  EXPECT_FLOAT_EQ(layout()->getScale(), layout()->getSavedScale() * SaveBuck::kZoomScale);
}

TEST_F(SaveBuckTest, EachToolWorksOnlyInItsOwnStep) {
  untilOnTheStretcher();
  QXSprite* glove = tool("glove");
  QXSprite* band = tool("band");
  QXSprite* mask = tool("respirator");
  ASSERT_TRUE(glove && band && mask);
  engine::Node* head = layout()->getSubNodeByKey("headLayer");
  QXSprite* wound = buck->getWound();
  ASSERT_TRUE(head && wound);

  // Out of turn: the bandage and the mask before the glove, the mask before the bandage.
  struct Case {
    QXSprite* tool;
    engine::Node* target;
    int stepAfter;
  };
  // The six cases form one sequence and must keep this order, since each starts in the step the
  // one before left. A refused tool repeats the current step: band and mask leave kGlove, then the
  // glove brings kBandage, the mask leaves that, and so on to kPushStretcher.
  for (Case c : {Case{band, wound, SaveBuck::kGlove}, Case{mask, head, SaveBuck::kGlove},
                 Case{glove, wound, SaveBuck::kBandage}, Case{mask, head, SaveBuck::kBandage},
                 Case{band, wound, SaveBuck::kRespirator}, Case{mask, head, SaveBuck::kPushStretcher}}) {
    // Taken before the drag and in world coordinates, so the tool can be returned through whatever
    // parent it has.
    const Vec2 rest = middleOf(c.tool);
    // The finger stays down here because the glove counts as held just until it is lifted; after
    // touchUp the check could not tell the tools apart.
    drag(rest, middleOf(c.target), false);
    EXPECT_EQ(buck->getDogLayer()->isGloveHeld(), c.tool == glove) << "the salve goes on with the glove only";
    harness_->touchUp(0, middleOf(c.target));
    EXPECT_FALSE(buck->getDogLayer()->isGloveHeld());
    play(0.8f);
    EXPECT_EQ(buck->getStep(), c.stepAfter) << layout()->getSubKeyByNode(c.tool);
    if (buck->getStep() == SaveBuck::kBandage) { EXPECT_TRUE(wound->isVisible()) << "uncovered"; }
    // An unused tool is left where it was dropped; bring it back for the next case.
    if (c.tool->isTouchRegistered()) c.tool->setPosition(c.tool->getParent()->convertToNodeSpace(rest));
  }
  EXPECT_FALSE(glove->isVisible());
  EXPECT_FALSE(band->isVisible()) << "it is on Buck now";
  // The bandage is now shown through a slot of Buck's skeleton, which is why its own sprite is
  // hidden while the mask remains a sprite.
  EXPECT_EQ(buck->getBuck()->getReplacedSlotCount(), 1u);
  EXPECT_FALSE(wound->isVisible());
  EXPECT_EQ(buck->getBandage(), band);
  EXPECT_EQ(buck->getRespirator(), mask);
  EXPECT_EQ(band->getSpriteFileName(), "game/rescue/buck/band_1.png");
  EXPECT_EQ(mask->getSpriteFileName(), "game/rescue/buck/respirator_1.png");
  EXPECT_FALSE(mask->isTouchRegistered());
  // Six drags were made and three of them refused, so a count of one also shows that a refused
  // tool makes neither sound.
  for (const char* sound : {"sfx_save1_04", "sfx_save1_06"}) EXPECT_EQ(audio.count(sound), 1) << sound;

  const engine::Bone* face = buck->getBuck()->findBone("facemask");
  ASSERT_NE(face, nullptr);
  // Bone and mask live in different coordinate spaces. Each is taken to the world through its own
  // node before they are compared, to within a point.
  Vec2 faceInWorld = buck->getBuck()->convertToWorldSpace({face->worldX, face->worldY});
  Vec2 maskInWorld = mask->getParent()->convertToWorldSpace(mask->getPosition());
  EXPECT_NEAR(maskInWorld.x, faceInWorld.x, 1);
  EXPECT_NEAR(maskInWorld.y, faceInWorld.y, 1) << "the mask sits on his face";
  EXPECT_TRUE(buck->getArrow()->isVisible());
  EXPECT_TRUE(buck->getFinger()->isVisible());
  EXPECT_TRUE(buck->getDogLayer()->isEnabled());
}

TEST_F(SaveBuckTest, TheStretcherTakesAPushOnlyOnceBuckIsCaredForThenTheAmbulanceLeavesForTheClinic) {
  untilOnTheStretcher();
  harness_->tap(middleOf(buck->getStretcherArea()));
  play(0.5f);
  EXPECT_EQ(buck->getStep(), SaveBuck::kGlove) << "the layer is off until the prompt";

  // The three tools in their working order. Each wait of 0.8 s lets the step change before the
  // next tool is picked up; a tool dropped too early would be refused.
  drag(middleOf(tool("glove")), middleOf(buck->getWound()));
  play(0.8f);
  drag(middleOf(tool("band")), middleOf(buck->getWound()));
  play(0.8f);
  drag(middleOf(tool("respirator")), middleOf(layout()->getSubNodeByKey("headLayer")));
  play(0.8f);
  ASSERT_EQ(buck->getStep(), SaveBuck::kPushStretcher);

  harness_->tap(middleOf(buck->getStretcherArea()));
  EXPECT_EQ(buck->getStep(), SaveBuck::kDriveOff);
  EXPECT_EQ(audio.count("sfx_save1_03"), 2) << "once for the stretcher out, once for the push";
  play(1.0f);
  const engine::Bone* bone = buck->getStretcher()->findBone("dog");
  // Read again after a second of rolling, because both the stretcher and its bone may have moved
  // since the push.
  Vec2 onBone = buck->getStretcher()->getPosition() + Vec2{bone->worldX, bone->worldY};
  EXPECT_NEAR(buck->getDogLayer()->getPositionX(), onBone.x + SaveBuck::kOnStretcherX, 1) << "he rides along";
  harness_->tap(middleOf(buck->getStretcherArea()));  // again: nothing more
  play(2.5f);
  EXPECT_FALSE(buck->getDogLayer()->isVisible());
  EXPECT_FALSE(buck->getRespirator()->isVisible());
  EXPECT_EQ(audio.count("sfx_save1_05"), 1);
  EXPECT_TRUE(finished.empty()) << "the ambulance is still driving off";
  // Counted from the push: at 1.0 + 2.5 = 3.5 s the rescue is not yet reported as finished, at 5.0
  // s it is, once despite the second tap, and by 6.1 s the jump to the clinic is set.
  play(1.5f);
  EXPECT_EQ(finished, std::vector<std::string>{"SaveBuck"});
  play(1.1f);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
}

TEST_F(SaveBuckTest, BuckBarksUntilATouchOnHimOnceTheStretcherIsOut) {
  play(7.1f);
  EXPECT_EQ(audio.count("sfx_dog_3"), 3) << "at 0, 3 and 6 s";
  harness_->tap(buckInWorld());  // his layer is still off
  // From 7.1 to 10.1 s one more bark falls due, at 9 s. A fourth bark proves that the tap on the
  // disabled layer did not quiet him.
  play(3);
  EXPECT_EQ(audio.count("sfx_dog_3"), 4);

  tapTheScreen();
  play(3.6f);
  ASSERT_TRUE(buck->getDogLayer()->isEnabled());
  const int barks = audio.count("sfx_dog_3");
  harness_->tap(buckInWorld());
  // Long enough for two more barks at 3 s apart, so an unchanged count means that they have
  // stopped.
  play(7);
  EXPECT_EQ(audio.count("sfx_dog_3"), barks);
}

// Runs the zoom check once for each screen shape. SetUp calls the base RescueTest version and not
// SaveBuckTest's, which would enter the rescue before the shape is set.
class OnEveryScreen : public SaveBuckTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    useShape(GetParam());
    enterTheRescue();
  }
};

TEST_P(OnEveryScreen, TheZoomShowsBuckOnTheStretcherAndTheGloveBesideHim) {
  untilOnTheStretcher();
  EXPECT_TRUE(inView(buck->getDogLayer()->getContentRectInWorld()));
  EXPECT_TRUE(inView(tool("glove")->getContentRectInWorld()));
  // The skeleton's box is given in the dog layer's coordinates, so that layer's transform takes it
  // to the world. It covers limbs that may reach beyond the layer's content rectangle checked
  // above.
  EXPECT_TRUE(inView(buck->getDogLayer()->nodeToWorldTransform().applyToRect(buck->getBuck()->getSkeletonBoundingBox())))
      << "all of Buck";
}

INSTANTIATE_TEST_SUITE_P(Rescue, OnEveryScreen, testing::Values(apptest::kTablet, apptest::kLaptop, apptest::kPhone),
                         apptest::shapeName);

TEST_F(SaveBuckTest, WithoutItsFilesTheSceneStillRunsAndTakesTaps) {
  // SetUp has already entered the rescue with its files, so two sources must go: the search paths
  // now point at the test's own folder, and unused skeleton data is dropped from the cache.
  engine::FileUtils::instance().setSearchPaths({folder.path()});
  QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  SaveBuck* bare = enter<SaveBuck>(SaveBuck::scene());
  ASSERT_NE(bare, nullptr);
  // The same gestures a child would make, at times when the full scene would react to them. Here
  // they meet null parts and must pass without a crash.
  play(3);
  tapTheScreen();
  harness_->drag({{300, 300}, {700, 300}});
  play(2);
  EXPECT_EQ(bare->getDogLayer(), nullptr);
  EXPECT_EQ(bare->getCar(), nullptr);
  // Still the child's: the menu opens and the back key leaves.
  EXPECT_EQ(runningName(), "SaveBuck");
  ZQPopupMenu* menu = bare->getPopupMenu();
  ASSERT_NE(menu, nullptr);
  harness_->tap(itemMiddle(menu->getItemByTag(kZQMainItemTag)));
  play(0.6f);
  EXPECT_TRUE(menu->isOpened());
  harness_->backKey();
  play(1.2f);
  EXPECT_EQ(runningName(), "Welcome");
}

}  // namespace
