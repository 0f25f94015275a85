// The idle hand in every rescue, through the touch dispatcher: a child who waits is shown each
// next touch, from the nurse's tap to the last tool, and the hand goes as the child acts; a drop
// a fingertip short still counts, and a drop that misses shows the way at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/app/GameManager.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/KQSkeletonAnimation.h"
#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/rescue/BoneDot.h"
#include "game/rescue/Doctor.h"
#include "game/rescue/LayerExpand.h"
#include "game/rescue/RescueRegistry.h"
#include "game/rescue/RorerSprite.h"
#include "game/rescue/SaveBuck.h"
#include "game/rescue/SaveCara.h"
#include "game/rescue/SaveKuby.h"
#include "game/rescue/SaveRorer.h"
#include "game/rescue/SaveVodod.h"
#include "game/rescue/SaveVododLayer.h"
#include "game/rescue/SaveYomi.h"
#include "tests/game/rescue/RescueTestSupport.h"

using engine::Vec2;

namespace {

// Where the hand points at a node: the middle of its box on the screen.
Vec2 middle(engine::Node* node) {
  // A missing node gives a point far off the screen, so the comparison or the drag that uses it
  // fails the test instead of crashing on null.
  if (!node) return {-1000, -1000};
  engine::Rect box = QXUtils::calculateAABBInWorld(node);
  return {box.getMidX(), box.getMidY()};
}

// Plays rescues by touch alone. start enters a rescue and keeps its idle hint in `hint`; walk then
// goes through one round per step: wait for the hand, compare its place, miss the drop if asked,
// act, and see the hand gone. A second start points `hint` at the new scene.
class RescueHintsTest : public rescuetest::RescueTest {
 protected:
  void SetUp() override {
    RescueTest::SetUp();
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
  }
  template <typename T>
  T* start(int modelNo) {
    GameManager::sharedGameManager()->setModelNo(modelNo);
    T* rescue = enter<T>(createRescueScene(modelNo));
    hint = rescue ? rescue->getIdleHint() : nullptr;
    // Null stands for a scene of another type as well as for a rescue without an idle hint, so one
    // ASSERT_NE in the test covers both.
    return hint ? rescue : nullptr;
  }
  // Takes the hint's first child as the hand, and needs a start that succeeded, as `hint` is null
  // otherwise.
  Vec2 hand() const { return hint->convertToWorldSpace(hint->getChildren().front()->getPosition()); }
  // Plays on, the child doing nothing, until the hand shows (the step's own animations and
  // speech first, then the idle wait).
  bool untilTheHandShows(float seconds = 25) {
    // Runs frame by frame, by default up to 25 × 60 = 1500 of them, and stops on the first with
    // the hand up, so that its place is compared before anything moves on.
    for (int frame = 0; frame < seconds * 60 && !hint->isShowing(); ++frame) play(1.0f / 60);
    return hint->isShowing();
  }
  bool playUntil(const std::function<bool()>& done, float seconds = 8) {
    // The condition is asked before each frame and once more for the result, so it must not change
    // anything.
    for (int frame = 0; frame < seconds * 60 && !done(); ++frame) play(1.0f / 60);
    return done();
  }
  // One finger from `from` to `to` in a few moves, lifted at the end.
  void drag(Vec2 from, Vec2 to) {
    harness_->touchDown(0, from);
    for (int i = 1; i <= 8; ++i) {
      // The eighth move ends on `to`. A frame runs after each move but none after the lift, so a
      // check right after drag sees what the release itself did.
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / 8));
      play(1.0f / 60);
    }
    harness_->touchUp(0, to);
  }
  // The joystick's knob held to one side until `there`, then let go.
  void steer(KQJoyStick* joystick, float by, const std::function<bool()>& there) {
    Vec2 from = joystick->getPosition();
    harness_->touchDown(0, from);
    harness_->touchMove(0, from + Vec2{by / 2, 0});
    harness_->touchMove(0, from + Vec2{by, 0});
    // The result is dropped: after 10 s the knob is let go even if `there` never came true, and it
    // is left to the later steps to notice.
    playUntil(there, 10);
    harness_->touchUp(0, from + Vec2{by, 0});
    play(1.0f / 60);
  }

  // A step of a rescue: where the hand shows the next touch, the child's touch that follows
  // and, for a drop, one that misses first.
  struct Step {
    const char* what;
    // A function, because the place is asked for only once the hand shows; by then the node may
    // have moved from where it was when the list was built.
    std::function<Vec2()> target;
    std::function<void()> act;
    std::function<void()> miss = nullptr;
  };
  void walk(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      // A fatal failure leaves walk only, so the checks after it in the test still run.
      ASSERT_TRUE(untilTheHandShows());
      Vec2 at = step.target();
      EXPECT_NEAR(hand().x, at.x, kNear);
      EXPECT_NEAR(hand().y, at.y, kNear);
      if (step.miss) {
        // The drop that misses must leave the step as it was, because `act` then does the same
        // step from wherever the tool has come to rest.
        step.miss();
        play(0.3f);
        EXPECT_TRUE(hint->isShowing()) << "a missed drop shows the way at once";
      }
      step.act();
      EXPECT_FALSE(hint->isShowing()) << "the child acted";
    }
  }
  // Things that bob or sway under the hand move this far from where it first showed them.
  static constexpr float kNear = 24;

  QXIdleHint* hint = nullptr;
};

Vec2 onVodod(SaveVodod* vodod) {
  QXSkeletonAnimation* dog = vodod->getVododLayer()->getSkeleton();
  // The bounds follow the skeleton's pose, so the middle is worked out on each call, once for the
  // comparison and again for the tap.
  engine::Rect body = dog->getSkeletonBounds();
  return dog->convertToWorldSpace({body.getMidX(), body.getMidY()});
}

TEST_F(RescueHintsTest, VododsRescueShowsEachNextTouchToAChildWhoWaits) {
  auto* vodod = start<SaveVodod>(1);
  ASSERT_NE(vodod, nullptr);
  QXLayerJson* layout = vodod->getSceneJson();
  walk({{"the nurse has spoken", [=] { return middle(vodod->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({820, 620}); }},
        {"the ladder to the tree", [=] { return middle(vodod->getLadderLayer()); },
         [=, this] { drag(middle(vodod->getLadderLayer()), middle(layout->getSubNodeByKey("ladder_1"))); },
         [=, this] { drag(middle(vodod->getLadderLayer()), middle(vodod->getLadderLayer()) - Vec2{150, 0}); }},
        {"the swipe up", [=] { return middle(layout->getSubNodeByKey("arrowtip")); },
         [=, this] { drag({860, 200}, {860, 360}); }},
        {"Vodod down at the ladder's foot, for one more tap", [=] { return onVodod(vodod); },
         [=, this] { harness_->tap(onVodod(vodod)); }}});
  EXPECT_GE(vodod->getStep(), SaveVodod::kFarewell);
}

TEST_F(RescueHintsTest, KubysRescueShowsEachNextTouchToAChildWhoWaits) {
  auto* kuby = start<SaveKuby>(2);
  ASSERT_NE(kuby, nullptr);
  walk({{"the nurse has spoken", [=] { return middle(kuby->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({800, 650}); }},
        {"the box lifted off, from the layout's finger",
         [=] { return worldOf(kuby->getSceneJson()->getSubNodeByKey("finger")); },
         [=, this] {
           EXPECT_FALSE(kuby->getSceneJson()->getSubNodeByKey("finger")->isVisible()) << "one hand at a time";
           // Read again here, since the missed lift came first. 200 points up take the box off,
           // while the 60 of the miss are not enough.
           Vec2 box = worldOf(kuby->getBox());
           drag(box, box + Vec2{0, 200});
         },
         [=, this] {
           Vec2 box = worldOf(kuby->getBox());
           drag(box, box + Vec2{0, 60});
         }},
        {"a tap on the cage", [=] { return middle(kuby->getCage()); },
         [=, this] { harness_->tap(worldOf(kuby->getCageArea())); }},
        {"the key", [=] { return middle(kuby->getKey()); }, [=, this] { harness_->tap(worldOf(kuby->getKey())); }}});
  EXPECT_TRUE(kuby->getLockDialog()->isShowing());
}

TEST_F(RescueHintsTest, BucksRescueShowsEachNextTouchToAChildWhoWaits) {
  auto* buck = start<SaveBuck>(3);
  ASSERT_NE(buck, nullptr);
  QXLayerJson* layout = buck->getSceneJson();
  // Puts off the drag until the step's turn: both places are worked out when the returned function
  // runs. The node `on` is looked up while the list is being built, though, so it has to exist
  // from the start of the rescue.
  auto dropOn = [=, this](const char* tool, engine::Node* on) {
    return [=, this] { drag(middle(layout->getSubSpriteByKey(tool)), middle(on)); };
  };
  walk({{"the nurse has spoken", [=] { return middle(buck->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({600, 420}); }},
        {"Buck onto the stretcher", [=] { return middle(buck->getDogLayer()); },
         [=, this] { drag(middle(buck->getDogLayer()), middle(buck->getDogLayer()) + Vec2{900, 0}); }},
        {"the glove", [=] { return middle(layout->getSubSpriteByKey("glove")); }, dropOn("glove", buck->getWound()),
         [=, this] { drag(middle(layout->getSubSpriteByKey("glove")), {60, 700}); }},
        {"the bandage", [=] { return middle(layout->getSubSpriteByKey("band")); }, dropOn("band", buck->getWound())},
        {"the mask", [=] { return middle(layout->getSubSpriteByKey("respirator")); },
         dropOn("respirator", layout->getSubNodeByKey("headLayer"))},
        {"the push, where the prompt's finger starts", [=] {
           return buck->getSceneJson()->convertToWorldSpace(buck->getDogLayer()->getPosition() + Vec2{-100, -150});
         },
         [=, this] {
           EXPECT_FALSE(buck->getFinger()->isVisible()) << "one hand at a time";
           harness_->tap(middle(buck->getStretcherArea()));
         }}});
  EXPECT_EQ(buck->getStep(), SaveBuck::kDriveOff);
}

TEST_F(RescueHintsTest, CarasRescueShowsEachNextTouchToAChildWhoWaits) {
  auto* cara = start<SaveCara>(4);
  ASSERT_NE(cara, nullptr);
  // Only the distance across counts. `place` is in the space of the dog's parent and is brought to
  // the screen before it is compared with the claw's x.
  auto clawFrom = [=](Vec2 place) {
    QXSkeletonAnimation* dog = cara->getDog();
    return std::fabs(cara->getClaw()->getPositionX() - dog->getParent()->convertToWorldSpace(place).x);
  };
  // Where she hung on when the claw took her, written by one step and read by the next through a
  // reference. Measured from her own position the distance would not grow, as she travels with the
  // claw.
  Vec2 caught;
  walk({{"the nurse has spoken", [=] { return middle(cara->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({700, 450}); }},
        {"the claw steered over her", [=] { return middle(cara->getJoystick()); },
         [=, this] {
           steer(cara->getJoystick(), 80,
                 [=] { return clawFrom(cara->getDog()->getPosition()) < SaveCara::kCatchReach; });
         }},
        {"the button to catch her", [=] { return middle(cara->getButton()); },
         [=, this, &caught] {
           caught = cara->getDog()->getPosition();  // she hangs from the claw from here on
           harness_->tap(middle(cara->getButton()));
           // Waits up to 8 s for the catch to finish, so that the next step starts with her held.
           ASSERT_TRUE(playUntil([=] { return cara->isHolding() && !cara->isBusy(); }));
         }},
        {"the claw steered away", [=] { return middle(cara->getJoystick()); },
         [=, this, &caught] {
           steer(cara->getJoystick(), 80, [=, &caught] { return clawFrom(caught) > SaveCara::kReleaseDistance; });
         }},
        {"the button to let her go", [=] { return middle(cara->getButton()); },
         [=, this] { harness_->tap(middle(cara->getButton())); }},
        {"the towel", [=] { return middle(cara->getTowel()); },
         [=, this] { drag(middle(cara->getTowel()), middle(cara->getDrops().front())); },
         [=, this] { drag(middle(cara->getTowel()), middle(cara->getTowel()) + Vec2{0, 250}); }}});
  EXPECT_TRUE(cara->isReleased());
}

TEST_F(RescueHintsTest, YomisAndRorersRescuesShowEachNextTouchToAChildWhoWaits) {
  auto* yomi = start<SaveYomi>(5);
  ASSERT_NE(yomi, nullptr);
  auto spot = [=](int n) {
    // The hurt spots are tagged upwards from kFirstHurtSpotTag, so n counts from 0. A child of
    // another type gives null, which middle turns into a point off the screen.
    return dynamic_cast<BoneDot*>(yomi->getDog()->getChildByTag(SaveYomi::kFirstHurtSpotTag + n));
  };
  walk({{"the nurse has spoken", [=] { return middle(yomi->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({700, 450}); }},
        {"the microphone", [=] { return middle(yomi->getSceneJson()->getSubNodeByKey("mico_s")); },
         [=, this] { harness_->tap(middle(yomi->getSceneJson()->getSubNodeByKey("mico_s"))); }},
        {"a plaster", [=] { return middle(yomi->getTape(0)); },
         [=, this] { drag(middle(yomi->getTape(0)), middle(spot(0))); },
         [=, this] { drag(middle(yomi->getTape(0)), {60, 400}); }}});
  ASSERT_TRUE(untilTheHandShows());
  engine::Node* plaster = nullptr;
  // The loop does not stop at a match, so the last one would win; only one tape has been dropped
  // on a spot by now.
  for (engine::Node* child : yomi->getDog()->getChildren())
    if (auto* dot = dynamic_cast<BoneDot*>(child); dot && dot->getUserTag() == SaveYomi::kPlasterUserTag) plaster = dot;
  ASSERT_NE(plaster, nullptr);
  EXPECT_NEAR(hand().x, middle(plaster).x, kNear) << "the shining plaster, to peel it off";
  EXPECT_NEAR(hand().y, middle(plaster).y, kNear);

  // Replaces the running scene, and `hint` with it, so nothing of Yomi's may be used from here on.
  auto* rorer = start<SaveRorer>(6);
  ASSERT_NE(rorer, nullptr);
  walk({{"the nurse has spoken", [=] { return middle(rorer->getDoctor()->getNurse()); },
         [=, this] { harness_->tap({512, 300}); }},
        {"the extinguisher", [=] { return middle(rorer->getExtinguisher()); },
         [=, this] { drag(middle(rorer->getExtinguisher()), middle(rorer->getFires().front().get())); }}});
}

// Buck's wound is small under a child's finger: a glove a fingertip beside it still counts.
TEST_F(RescueHintsTest, TheGloveCountsAFingertipFromTheWound) {
  auto* buck = start<SaveBuck>(3);
  ASSERT_NE(buck, nullptr);
  ASSERT_TRUE(untilTheHandShows());
  harness_->tap({600, 420});
  ASSERT_TRUE(untilTheHandShows());
  drag(middle(buck->getDogLayer()), middle(buck->getDogLayer()) + Vec2{900, 0});
  ASSERT_TRUE(untilTheHandShows());
  ASSERT_EQ(buck->getStep(), SaveBuck::kGlove);
  QXSprite* glove = buck->getSceneJson()->getSubSpriteByKey("glove");
  engine::Rect wound = buck->getWound()->getContentRectInWorld();
  // From below, so that only the end of each drag comes near the wound.
  for (float below : {60.0f, 30.0f}) {
    // The finger lifts as far left of the wound's middle as below its lower edge: 60 and 60
    // points, where the glove must not count, then 30 and 30, where it must.
    drag(middle(glove), {wound.getMidX() - below, wound.getMinY() - below});
    EXPECT_EQ(buck->getStep(), below < 40 ? SaveBuck::kBandage : SaveBuck::kGlove) << below << " points off";
  }
}

}  // namespace
