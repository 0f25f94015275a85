// The heart and temperature checks played through each of their outcomes.
#include "tests/game/clinic/ClinicTestSupport.h"

#include "engine/nodes/ProgressTimer.h"
#include "game/clinic/treatments/P010.h"
#include "game/clinic/treatments/P011.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/pet/PetModel.h"

namespace {

using clinictest::ClinicTest;

// The tests here put the check they need in slot 1 of the tray, which is where the helpers pick it
// up. Each helper seeds the random draw just before contact, so the outcome is settled by the test
// and not by how many frames went before.
class ChecksTest : public ClinicTest {
 protected:
  // Puts the heart check's electrode on the heart with the seed that decides the outcome.
  P010* electrodeOnHeart(bool healthy, engine::Vec2 miss = {}) {
    P010* heart = disease<P010>(1);
    engine::Vec2 pad = world(find("heart_pad")) + miss;
    // The finger stops 100 points below the target and stays down, so the seed can be set while
    // the pad is still short of the heart.
    drag(world(tray(1)), pad + engine::Vec2{0, -100}, 10, 0, false);
    // The search for a seed draws numbers itself, so the generator must be set back to the seed it
    // found before the check draws.
    QXUtils::seedRandom(heartSeed(healthy));
    for (int i = 1; i <= 5; ++i) {
      // Five moves of 20 points close the gap: the offsets are -80, -60, -40, -20 and 0, so the
      // last one is exactly on the target, including any miss asked for.
      harness_->touchMove(0, pad + engine::Vec2{0, -100 + 20.0f * i});
      play(1 / 60.0f);
    }
    harness_->touchUp(0, pad);
    play(1 / 60.0f);
    return heart;
  }
  // Puts the thermometer into the mouth with the seed that decides the illness.
  P011* thermometerInMouth(int illness) {
    P011* temperature = disease<P011>(1);
    engine::Vec2 mouth = world(find("mouth"));
    // Held 150 points to the right of the mouth until the seed is set. The single move that
    // follows then brings the thermometer in.
    drag(world(tray(1)), mouth + engine::Vec2{150, 0}, 15, 0, false);
    keepFrame("thermometer-held");
    QXUtils::seedRandom(temperatureSeed(illness));
    harness_->touchMove(0, mouth);
    play(1 / 60.0f);
    harness_->touchUp(0, mouth);
    play(1 / 60.0f);
    return temperature;
  }
  // Drags a named node and keeps the finger down on the target for the hold time before lifting,
  // for cures that need a moment of contact. A missing node ends only this helper, not the test
  // that called it.
  void dragNode(const std::string& name, engine::Vec2 to, float hold = 0.1f) {
    engine::Node* node = find(name);
    ASSERT_NE(node, nullptr) << name;
    drag(world(node), to, 15, 0, false);
    play(hold);
    harness_->touchUp(0, to);
    play(1 / 60.0f);
  }
};

constexpr int kCara = 4;

// No pill or other cure is given: after the healthy trace the check must end by itself, put the
// electrode away, show the tray tool again and log its name exactly once.
TEST_F(ChecksTest, AHealthyHeartCompletesTheCheckWithoutACure) {
  ASSERT_NE(enter(kCara, {"P010"}), nullptr);
  P010* heart = electrodeOnHeart(true);
  EXPECT_EQ(heart->getMonitor()->getAnimationName(0), "aniIdle1");
  EXPECT_TRUE(played("sfx_electrocardiogram_2"));
  play(3.5f);
  EXPECT_TRUE(heart->isCompleted());
  EXPECT_TRUE(played("P010_1"));
  EXPECT_FALSE(heart->getElectrode()->isVisible());
  EXPECT_TRUE(tray(1)->isVisible());
  EXPECT_EQ(finished, std::vector<std::string>{"P010"});
}

TEST_F(ChecksTest, AnIllHeartIsCuredPillByPillAndAStrayPillGoesBack) {
  ASSERT_NE(enter(kCara, {"P010"}), nullptr);
  P010* heart = electrodeOnHeart(false);
  EXPECT_EQ(heart->getMonitor()->getAnimationName(0), "aniIdle2");
  play(5.0f);
  ASSERT_EQ(heart->getCureState(), Curing);
  EXPECT_TRUE(played("P009_3"));
  engine::Node* pills = heart->getPillBox()->getSubNodeByKey("Image_1");
  ASSERT_EQ(pills->getChildrenCount(), 3u);
  keepFrame("heart-ill");

  engine::Node* stray = find("pill1");
  engine::Vec2 home = stray->getPosition();
  // A drop 250 points to the side of the mouth is a miss. The pill must return to the very
  // position saved above and still be counted in the box.
  dragNode("pill1", world(find("mouth")) + engine::Vec2{250, 0});
  play(0.4f);
  EXPECT_EQ(stray->getPosition(), home);
  EXPECT_EQ(pills->getChildrenCount(), 3u);

  // Completion is denied before each pill, the third included, so the check may end only after the
  // last one is swallowed.
  for (const char* pill : {"pill1", "pill2", "pill3"}) {
    EXPECT_FALSE(heart->isCompleted());
    dragNode(pill, world(find("mouth")));
  }
  EXPECT_EQ(pills->getChildrenCount(), 0u);
  play(0.2f);
  EXPECT_TRUE(heart->isCompleted());
  // This sound belongs to the healthy result, so an ill heart must end without it even though it
  // is cured.
  EXPECT_FALSE(played("P010_1"));
  EXPECT_EQ(finished, std::vector<std::string>{"P010"});
}

// A fingertip's width off still lands the pad on the heart; a real miss sends the pad back
// while the arrow stays a moment to show where it goes.
TEST_F(ChecksTest, APadDroppedWithinAFingertipOfTheHeartStillCounts) {
  struct Case {
    engine::Vec2 miss;
    bool counts;
  };
  // The hits lie 35, about 38.2 (27 on both axes) and 38 points from the heart, and the misses lie
  // 70 points away. Where the limit falls between those distances is left open.
  for (Case c : {Case{{35, 0}, true}, Case{{-27, -27}, true}, Case{{0, -38}, true}, Case{{70, 0}, false},
                 Case{{0, -70}, false}}) {
    SCOPED_TRACE(testing::Message() << c.miss.x << "," << c.miss.y);
    ASSERT_NE(enter(kCara, {"P010"}), nullptr);
    P010* heart = electrodeOnHeart(true, c.miss);
    play(0.2f);
    EXPECT_EQ(heart->getElectrode()->isVisible(), c.counts);
    EXPECT_EQ(heart->getCureState() == Inactive, !c.counts);
    if (!c.counts) {
      // At this point 0.2 s have passed since the drop. The arrow must still be there now and be
      // gone 1.5 s later.
      EXPECT_NE(find("hint"), nullptr) << "the arrow shows where the pad goes";
      play(1.5f);
      EXPECT_EQ(find("hint"), nullptr);
    }
  }
}

TEST_F(ChecksTest, TheElectrodeStopsRisingBeforeItsLeadShows) {
  ASSERT_NE(enter(kCara, {"P010"}), nullptr);
  P010* heart = disease<P010>(1);
  // The finger goes far up the screen and stays down, so the pad is measured while it is still
  // being held.
  drag(world(tray(1)), {400, 740}, 20, 0, false);
  QXSprite* pad = heart->getElectrode();
  // The lower edge is the pad's position less the part of its scaled height below the anchor. With
  // an anchor of 0.5 and a height of 200 at scale 1, a pad at y 100 has its edge at 0. The edge
  // may not rise above the screen's bottom by more than half a point.
  float bottom = world(pad).y - pad->getAnchorPoint().y * pad->getContentSize().height * pad->getScaleY();
  EXPECT_LE(bottom, 0.5f);
  EXPECT_LT(world(pad).x, 400);
  harness_->touchUp(0, {400, 740});
  play(0.2f);
  EXPECT_FALSE(pad->isVisible()) << "let go away from the heart, the electrode goes";
  EXPECT_TRUE(tray(1)->isVisible());
  EXPECT_EQ(heart->getCureState(), Inactive);
  EXPECT_EQ(cure->getActiveDisease(), nullptr);
}

TEST_F(ChecksTest, TheThermometerReadsEachIllnessAndItsCureEndsTheCheck) {
  struct Case {
    int illness;
    float reading;
  };
  // The readings are percentages of the mercury bar, not degrees: 60 for healthy, 40 for a cold
  // and 80 for a fever.
  for (Case c : {Case{0, 60}, Case{1, 40}, Case{2, 80}}) {
    SCOPED_TRACE(c.illness);
    // Both lists keep growing over the passes of the loop, so without clearing them a sound or a
    // name from the pass before could satisfy this one.
    finished.clear();
    audio.effects.clear();
    ASSERT_NE(enter(kCara, {"P011"}), nullptr);
    P011* temperature = thermometerInMouth(c.illness);
    ASSERT_TRUE(temperature->isMeasuring());
    // The reading is checked after 3.2 s and the result 2 s later, because the illness is known
    // before the check moves on to its cure.
    play(3.2f);
    EXPECT_FLOAT_EQ(temperature->getMercury()->getPercentage(), c.reading);
    EXPECT_EQ(temperature->getIllness(), c.illness);
    play(2.0f);
    if (c.illness == 0) {
      EXPECT_TRUE(temperature->isCompleted());
      EXPECT_TRUE(played("P010_1"));
      continue;
    }
    ASSERT_EQ(temperature->getCureState(), Curing);
    EXPECT_FALSE(temperature->isCompleted());
    keepFrame(c.illness == 1 ? "cold" : "fever");
    if (c.illness == 1) {
      dragNode("pillbox", world(find("mouth_pill")), 0.2f);
      EXPECT_TRUE(played("sfx_electrocardiogram_5"));
      play(2.5f);
    } else {
      QXSprite* bag = temperature->getIceBag();
      const engine::Vec2 start = world(bag);
      // Let go 300 points to the left of the mouth, the bag is not on the head and must slide back
      // to its start.
      dragNode("icebag", world(find("mouth")) + engine::Vec2{-300, 0});
      play(0.4f);
      EXPECT_EQ(world(bag), start) << "dropped before cooling, the bag goes back";
      dragNode("icebag", world(find("head_front")), 0.2f);
      // The two waits together give the bag 2.7 s on the head, with a frame kept in the middle of
      // the cooling.
      play(1.0f);
      keepFrame("cooling");
      play(1.7f);
      EXPECT_TRUE(played("sfx_thermometer_5"));
      EXPECT_FALSE(temperature->isCompleted()) << "the bag must go into the tray";
      dragNode("icebag", world(find("icetray")));
    }
    play(1.0f);
    EXPECT_TRUE(temperature->isCompleted());
    EXPECT_EQ(finished, std::vector<std::string>{"P011"});
  }
}

TEST_F(ChecksTest, AfterTheResultTheThermometerCannotStartAgain) {
  ASSERT_NE(enter(kCara, {"P011"}), nullptr);
  P011* temperature = thermometerInMouth(2);
  // Longer than the 5.2 s that the test of the readings needs to reach the cure, so the fever
  // result is already in.
  play(5.5f);
  ASSERT_EQ(temperature->getCureState(), Curing);
  engine::Vec2 from = world(tray(1));
  // The same drag that began the measuring at first, this time with the finger lifted at the end.
  // It must neither measure again nor leave the tool active, which would block the rest of the
  // tray.
  drag(from, world(find("mouth")));
  play(0.5f);
  EXPECT_EQ(temperature->getCureState(), Curing);
  EXPECT_FALSE(temperature->isMeasuring());
  EXPECT_EQ(cure->getActiveDisease(), nullptr) << "the tray is free for the other tools";
}

}  // namespace
