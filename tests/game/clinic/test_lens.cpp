// The magnifying lens: finding what only it shows, the two-finger clipper and dropper, the tooth
// brushing and the salve.
#include "tests/game/clinic/ClinicTestSupport.h"

#include <functional>
#include <utility>

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/clinic/treatments/P006.h"
#include "game/clinic/treatments/P007.h"
#include "game/clinic/treatments/P008.h"
#include "game/clinic/treatments/P009.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/pet/PetModel.h"

namespace {

using clinictest::ClinicTest;
using engine::Vec2;

// Drives the four lens treatments with simulated touches and checks the state that the treatment,
// its nodes and the clinic report afterwards. The usual start is lensOnDisease, which enters the
// clinic with one treatment in slot 1, drags the lens out of the tray and plays until the
// treatment's own tool is ready. From there one finger (drag, touchMove) or two (twoFingers,
// pinch) work the tool. Time passes in play(), so the waits are part of each test: a squeeze
// repeated too early is ignored, and a cut is counted only some time after its squeeze.
constexpr int kCara = 4;

class LensTest : public ClinicTest {
 protected:
  // Pulls the lens out of slot 1 onto its find spot of the layout; with `find` it waits there
  // until the treatment's own game has come in.
  template <typename T>
  T* lensOnDisease(const char* treatment, bool find = true) {
    // An EXPECT, because an ASSERT from googletest can only be used in a function that returns
    // void. A failure here is recorded and the helper goes on.
    EXPECT_NE(enter(kCara, {treatment, kEmptySlot, kEmptySlot, kEmptySlot}), nullptr);
    T* lens = disease<T>(1);
    // The parameter hides the fixture's find(), hence this->. The key is built from the treatment,
    // so P006 looks for "lens_P006".
    engine::Node* spot = find ? this->find(std::string("lens_") + treatment) : nullptr;
    // Without a spot the lens is let go 150 to the left of the tray and 500 below it. A spot
    // missing from the layout ends there too, and shows up as a failed isFound() in the test.
    drag(world(tray(1)), spot ? world(spot) : world(tray(1)) + Vec2{-150, -500}, 20);
    play(3.5f);
    return lens;
  }
  // Two fingers moved together, `steps` frames, from one pair of points to another.
  void twoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, int steps = 6, bool lift = true) {
    // Goes to the dispatcher itself so that both touches arrive in one call, as fingers 1 and 2.
    // Two separate touchDown calls would make two events of it.
    auto* dispatcher = harness_->director()->getTouchDispatcher();
    dispatcher->touchesBegan({{1, a0}, {2, b0}});
    play(1 / 60.0f);
    // Counts from 1 so that the last move has t = 1 and lands exactly on a1 and b1. With 6 steps
    // the fingers cover a sixth of the way in each frame.
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      dispatcher->touchesMoved({{1, a0 + (a1 - a0) * t}, {2, b0 + (b1 - b0) * t}});
      play(1 / 60.0f);
    }
    // With `lift` false both fingers stay down, and the caller has to end touches 1 and 2 itself.
    if (lift) {
      dispatcher->touchesEnded({{1, a1}, {2, b1}});
      play(1 / 60.0f);
    }
  }
  // Fingers either side of the node's middle, `from` apart, closing (or opening) to `to`.
  void pinch(engine::Node* node, float from, float to) {
    // The middle is taken once, before the fingers go down, so the gesture doesn't follow a node
    // that moves. From 140 to 60, the fingers start 70 either side of it and end 30 either side.
    Vec2 c = middleOf(node);
    twoFingers(c - Vec2{from / 2, 0}, c + Vec2{from / 2, 0}, c - Vec2{to / 2, 0}, c + Vec2{to / 2, 0});
  }
  // Goes through the node's own space, so the scales of the node and its parents are already in
  // the result.
  static Vec2 middleOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
};

TEST_F(LensTest, EachDiseaseShowsOnlyInsideTheMagnifier) {
  struct Case {
    const char* treatment;
    bool onPuppy;  // tufts and eyes hide; germs and sores wait off the puppy
  };
  for (Case c : {Case{"P006", true}, Case{"P007", true}, Case{"P008", false}, Case{"P009", false}}) {
    SCOPED_TRACE(c.treatment);
    ASSERT_NE(enter(kCara, {c.treatment, kEmptySlot, kEmptySlot, kEmptySlot}), nullptr);
    auto* lens = disease<PLensBase>(1);
    auto nodes = lens->getDiseaseLayer()->getSubNodeCount();
    // With no nodes the loop below would pass without having checked anything.
    ASSERT_GT(nodes, 0);
    for (int i = 0; i < nodes; ++i) {
      // The layer also answers for nodes under other keys; the rule is tested on those whose key
      // starts with "disease".
      if (!lens->getDiseaseLayer()->getSubKeyByIndex(i).starts_with("disease")) continue;
      engine::Node* node = lens->getDiseaseLayer()->getSubNodeByIndex(i);
      if (c.onPuppy) {
        EXPECT_FALSE(node->isVisible());
      } else {
        // Germs and sores are particle systems, and they are hidden by place rather than by
        // visibility: parked at x = -1024 and brought to a positive x under the magnifier.
        EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(node), nullptr);
        EXPECT_EQ(node->getPosition(), (Vec2{-1024, 0}));
      }
      lens->setWholeDiseaseVisible(true);
      EXPECT_TRUE(c.onPuppy ? node->isVisible() : node->getPositionX() > 0) << "under the magnifier";
      // Hides everything again, since the next turn of the loop starts by expecting its node
      // hidden or parked.
      lens->setWholeDiseaseVisible(false);
    }
  }
}

// The counterpart of a find: no render model, no active disease and none of the sound that the
// clipper test expects when the lens finds something. The tool must be back at its saved position
// with its unpressed picture.
TEST_F(LensTest, ALensLetGoAwayFromTheDiseaseGoesHomeAndTheMagnifierStops) {
  auto* lens = lensOnDisease<P006>("P006", false);
  EXPECT_FALSE(lens->isFound());
  EXPECT_FALSE(cure->getRenderModel()->isVisible());
  auto* tool = static_cast<QXSprite*>(tray(1));
  EXPECT_EQ(tool->getPosition(), tool->getSavedPosition());
  EXPECT_EQ(tool->getSpriteFileName(), "game/common/lens.png") << "the pressed picture is gone";
  EXPECT_EQ(cure->getActiveDisease(), nullptr);
  EXPECT_FALSE(played("P009_3"));
}

TEST_F(LensTest, TheClipperClosesOnlyWhenTwoFingersStartOnItAndSqueeze) {
  auto* lens = lensOnDisease<P006>("P006");
  ASSERT_TRUE(lens->isFound());
  EXPECT_TRUE(played("P009_3"));
  EXPECT_EQ(cure->getCurrentDisease(), lens) << "the lens let go of the finger without a release";
  QXSprite* clipper = lens->getClipper();
  ASSERT_TRUE(clipper->isVisible());
  const Vec2 c = middleOf(clipper);
  const engine::Rect box = clipper->getContentRectInWorld();
  // 40 points left of the clipper's box, level with its middle.
  const Vec2 outside{box.origin.x - 40, c.y};

  struct Case {
    const char* what;
    std::function<void()> gesture;
  };
  // Each gesture breaks one condition and keeps to the others as far as it can. In "one finger
  // outside" the gap does shrink, but the left finger starts off the clipper; "spreading" and
  // "held still" start on it but the gap grows from 60 to 160 or stays at 120.
  const std::vector<Case> idle = {
      {"one finger", [&] { drag(c + Vec2{60, 0}, c - Vec2{60, 0}, 6); }},
      {"one finger outside", [&] { twoFingers(outside, c + Vec2{60, 0}, outside + Vec2{40, 0}, c); }},
      {"spreading", [&] { pinch(clipper, 60, 160); }},
      {"held still", [&] { pinch(clipper, 120, 120); }},
  };
  for (const Case& idleCase : idle) {
    SCOPED_TRACE(idleCase.what);
    idleCase.gesture();
    EXPECT_FALSE(lens->isClipperClosed());
    // Long enough for a cut to be counted, as the real squeeze below shows, so a zero afterwards
    // means that none was started.
    play(1.0f);
    EXPECT_EQ(lens->getCutCount(), 0);
  }

  const Vec2 a{c.x - 60, c.y}, b{c.x + 60, c.y};
  // Each finger moves in by a single point, so the gap goes from 120 to 118. The fingers stay down
  // because the closed state is checked before the release.
  twoFingers(a, b, a + Vec2{1, 0}, b - Vec2{1, 0}, 2, false);
  EXPECT_TRUE(lens->isClipperClosed()) << "any squeeze closes it";
  EXPECT_EQ(clipper->getSpriteFileName(), "game/treat/fangdajing/clipper_02.png");
  // Ends the touches that twoFingers left down. The open picture comes back within a tenth of a
  // second, while the cut itself is counted later.
  harness_->director()->getTouchDispatcher()->touchesEnded({{1, a}, {2, b}});
  play(0.1f);
  EXPECT_EQ(clipper->getSpriteFileName(), "game/treat/fangdajing/clipper.png");
  EXPECT_TRUE(played("sfx_magnifying_1"));
  play(1.0f);
  EXPECT_EQ(lens->getCutCount(), 1);
}

TEST_F(LensTest, SixCutsDropEveryTuftAndCompleteTheClipping) {
  auto* lens = lensOnDisease<P006>("P006");
  QXSprite* clipper = lens->getClipper();
  pinch(clipper, 140, 60);
  pinch(clipper, 140, 60);  // while the first cut is made: ignored
  play(1.0f);
  EXPECT_EQ(lens->getCutCount(), 1);
  // The first cut is made above, so this starts at 2. Looking at isCompleted() before each squeeze
  // shows that no earlier cut ends the treatment.
  for (int cut = 2; cut <= P006::kTufts; ++cut) {
    EXPECT_FALSE(lens->isCompleted());
    pinch(clipper, 140, 60);
    play(1.0f);
    EXPECT_EQ(lens->getCutCount(), cut);
  }
  EXPECT_TRUE(lens->isCompleted());
  EXPECT_EQ(finished, std::vector<std::string>{"P006"});
  // Checks all the tufts and not just the last: each must have come to rest at kFallY.
  for (int i = 1; i <= P006::kTufts; ++i)
    EXPECT_FLOAT_EQ(lens->getDiseaseLayer()->getSubNodeByKey(QXUtils::stringAddInt("disease", i, 3))->getPositionY(),
                    P006::kFallY);
  // The clipper leaves the scene a little after completion. It is still read here, so it has to
  // outlive its removal from its parent.
  play(1.0f);
  EXPECT_EQ(clipper->getParent(), nullptr);
}

TEST_F(LensTest, TheDropperDropsPastFourFifthsAndFourDropsHealEachEye) {
  auto* lens = lensOnDisease<P007>("P007");
  ASSERT_TRUE(lens->isFound());
  EXPECT_EQ(lens->getFoundEye(), 1);
  QXSprite* dropper = lens->getDropper();
  ASSERT_TRUE(dropper->isVisible());

  // The gap shrinks from 150 to 127.5, which is 0.85 of the start and so short of the four fifths
  // that a drop needs. The squeezes below go to 100, about 0.67.
  pinch(dropper, 150, 150 * 0.85f);
  play(1.2f);
  EXPECT_EQ(lens->getDropCount(), 0) << "a shallow squeeze gives no drop";
  EXPECT_FLOAT_EQ(dropper->getScaleX(), 1.0f);

  // The eye's opacity after each drop. The values agree with factors of 0.8, 0.6, 0.4 and 0.2
  // applied in turn with the fraction cut off: 255 gives 204, then 122, 48 and 9. The redness
  // never reaches 0 by this; the fourth drop is what ends the eye.
  const uint8_t expected[] = {204, 122, 48, 9};
  for (uint8_t opacity : expected) {
    EXPECT_EQ(lens->getCurrentEye(), 1);
    pinch(dropper, 150, 100);
    // Read straight after the squeeze, so the opacity must change with the drop and not at the end
    // of the tears.
    EXPECT_EQ(lens->getEye(1)->getOpacity(), opacity);
    // If this one counted, the next opacity would be a step too low and the eye would be done
    // after two rounds.
    pinch(dropper, 150, 100);  // before the tears stop: the same squeeze
    play(1.2f);
  }
  EXPECT_EQ(lens->getCurrentEye(), 2) << "the second eye follows the first";
  // The count starts again for the second eye, which is still at full opacity.
  EXPECT_EQ(lens->getDropCount(), 0);
  EXPECT_EQ(lens->getEye(2)->getOpacity(), 255);
  EXPECT_FALSE(lens->isCompleted());
  for (int drop = 0; drop < P007::kDropsPerEye; ++drop) {
    pinch(dropper, 150, 100);
    play(1.2f);
  }
  EXPECT_TRUE(lens->isCompleted());
  // 0 stands for no eye left to treat.
  EXPECT_EQ(lens->getCurrentEye(), 0);
  EXPECT_EQ(finished, std::vector<std::string>{"P007"});
}

// The puppy and its marks carry the screen's scale once, as the magnifier and the tools do, and
// the zoom doubles that scale: the lens finds the eye on its spot and the dropper shows.
class LensOnEveryShape : public LensTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  // The base sets the clinic up first and the shape is applied to it, before a test enters a
  // treatment and lays anything out.
  void SetUp() override {
    LensTest::SetUp();
    useShape(GetParam());
  }
};

TEST_P(LensOnEveryShape, TheLensFindsTheRedEyeOnItsSpotAndTheZoomShowsTheDropper) {
  auto* lens = lensOnDisease<P007>("P007");
  ASSERT_TRUE(lens->isFound());
  EXPECT_NEAR(cure->getModel()->getScale(), 1, 1e-6) << "the layout alone scales the puppy";
  // Twice the saved scale, not twice 1: on a shape whose layout is scaled, the zoom has to build
  // on that scale.
  EXPECT_FLOAT_EQ(cure->getSceneJson()->getScale(), 2 * cure->getSceneJson()->getSavedScale());
  QXSprite* dropper = lens->getDropper();
  EXPECT_TRUE(inView(dropper->getContentRectInWorld()));
  // Both distances take the same factor, so the squeeze still ends at two thirds of its start and
  // counts as a drop.
  pinch(dropper, 150 * TO_SCALE_HEIGHT, 100 * TO_SCALE_HEIGHT);  // fingers as far apart on the dropper as on 4:3
  EXPECT_EQ(lens->getDropCount(), 1);
}

// Runs the TEST_P above once for each shape. The TEST_F tests of LensTest are not repeated by it.
INSTANTIATE_TEST_SUITE_P(Clinic, LensOnEveryShape,
                         testing::Values(apptest::kLaptop, apptest::kPhone), apptest::shapeName);

TEST_F(LensTest, BrushingClearsTheStainButEveryBitOfTartarMustGo) {
  auto* lens = lensOnDisease<P008>("P008");
  ASSERT_TRUE(lens->isFound());
  QXLayerJson* popup = lens->getPopup();
  ASSERT_NE(popup, nullptr);
  QXSprite* brush = lens->getBrush();
  ASSERT_NE(brush, nullptr);
  // Brushing along the teeth without reaching the outer bits of tartar.
  const Vec2 grip = world(find("brush_rub"));
  harness_->touchDown(0, middleOf(brush));
  play(1 / 60.0f);
  // The finger swings 25 points either side of the grip point, 50 from move to move. That is
  // enough rubbing to clear the stain but stays away from the outer tartar.
  for (int move = 0; move < 80; ++move) {
    harness_->touchMove(0, grip + Vec2{move % 2 == 0 ? -25.0f : 25.0f, 0});
    play(1 / 60.0f);
  }
  EXPECT_EQ(popup->getSubSpriteByKey("tooth_bad")->getOpacity(), 0) << "fourteen bubbles clear the stain";
  // The bit still carries the tartar tag, which is why the treatment is not complete although the
  // stain is gone.
  EXPECT_EQ(popup->getSubSpriteByKey("dreg001")->getUserTag(), P008::kTartarTag);
  EXPECT_FALSE(lens->isCompleted());
  // Sweeps 400 points in 51 moves without lifting the finger. The steps are short, 8 points, so
  // that the brush passes over the bits instead of jumping across them.
  for (int x = -200; x <= 200; x += 8) {
    harness_->touchMove(0, grip + Vec2{static_cast<float>(x), 0});
    play(1 / 60.0f);
  }
  harness_->touchUp(0, grip);
  play(2.0f);
  EXPECT_TRUE(lens->isCompleted());
  EXPECT_EQ(finished, std::vector<std::string>{"P008"});
  play(1.0f);
  EXPECT_EQ(find("brush"), nullptr) << "the dialog closed";
}

TEST_F(LensTest, OneBlobOfSalveRunsOutBeforeASoreHealsAndTheTubeServesAnother) {
  auto* lens = lensOnDisease<P009>("P009");
  ASSERT_TRUE(lens->isFound());
  play(0.5f);
  // The tube is looked up again at each tap, and the wait gives the blob time to come out;
  // getBlob() is read only after it.
  auto tapTube = [&] {
    harness_->tap(world(find("to_tool")));
    play(0.8f);
  };
  tapTube();
  QXSprite* blob = lens->getBlob();
  ASSERT_NE(blob, nullptr);
  EXPECT_FLOAT_EQ(blob->getScale(), 1.5f);
  EXPECT_TRUE(played("sfx_magnifying_6"));
  engine::Node* sore = find("disease_sore1");
  const Vec2 grip = world(find("salve_rub"));
  harness_->touchDown(0, world(blob));
  play(1 / 60.0f);
  int moves = 0;
  // A used up blob is no longer what getBlob() returns. The old pointer is only compared, not
  // followed, and the limit of 200 ends the loop if the blob never runs out.
  while (lens->getBlob() == blob && moves < 200) {
    harness_->touchMove(0, grip + Vec2{moves % 2 == 0 ? -5.0f : 5.0f, 0});
    play(1 / 60.0f);
    ++moves;
  }
  harness_->touchUp(0, grip);
  // (1.5 - 0.5) / 0.01 = 100. The tolerance of 1 leaves room for rounding when the small step is
  // taken off again and again.
  EXPECT_NEAR(moves, 100, 1) << "scale 1.5 down to 0.5 in steps of 0.01";
  // Each rub takes 2 off the sore, so 100 rubs leave it at 55.
  EXPECT_EQ(sore->getOpacity(), 255 - 2 * moves);
  EXPECT_FALSE(lens->isCompleted());
  play(1.0f);
  tapTube();
  ASSERT_NE(lens->getBlob(), nullptr);
  harness_->touchDown(0, world(lens->getBlob()));
  play(1 / 60.0f);
  // After about 100 rubs three or so are missing, and five are allowed.
  for (int move = 0; move < 5 && !lens->isCompleted(); ++move) {
    harness_->touchMove(0, grip + Vec2{move % 2 == 0 ? -5.0f : 5.0f, 0});
    play(1 / 60.0f);
  }
  harness_->touchUp(0, grip);
  EXPECT_TRUE(lens->isCompleted()) << "103 rubs heal a sore";
  // At 2 a rub the sore would still be near 49 after 103 rubs, so the 0 comes from the healing
  // itself and not from the fading.
  EXPECT_EQ(sore->getOpacity(), 0);
  EXPECT_EQ(finished, std::vector<std::string>{"P009"});
}

// Each step of the lens treatments: six idle seconds show the hand on what to touch next, and a
// lens let go away from the disease shows the way as soon as it is home.
TEST_F(LensTest, SixIdleSecondsShowTheHandOnEachStepsNextTouch) {
  using Step = std::pair<engine::Node*, engine::Node*>;
  // `reach` plays up to the step and returns the node to touch and the node to bring it to, or
  // null where there is no second one. It runs inside the loop below, because the nodes exist only
  // once its treatment has been opened.
  struct Case {
    const char* what;
    std::function<Step()> reach;
    Wait wait;
  };
  const Case cases[] = {
      {"the lens let go away from the disease",
       [this] {
         // The same miss as lensOnDisease makes with `find` false, but without its 3.5 seconds of
         // waiting, since the hand is expected soon after the lens is home.
         enter(kCara, {"P006", kEmptySlot, kEmptySlot, kEmptySlot});
         drag(world(tray(1)), world(tray(1)) + Vec2{-150, -500}, 20);
         return Step{tray(1), cure->getModel()->getSkeleton()};
       },
       Wait::AfterMiss},
      {"a squeeze on the clipper",
       [this] {
         play(1.0f);
         return Step{lensOnDisease<P006>("P006")->getClipper(), nullptr};
       },
       Wait::Idle},
      {"a squeeze on the dropper",
       [this] {
         play(1.0f);
         return Step{lensOnDisease<P007>("P007")->getDropper(), nullptr};
       },
       Wait::Idle},
      {"the brush onto the tartar",
       [this] {
         auto* lens = lensOnDisease<P008>("P008");
         play(1.0f);
         return Step{lens->getBrush(), find("dreg001")};
       },
       Wait::Idle},
      {"a tap on the tube",
       [this] {
         auto* lens = lensOnDisease<P009>("P009");
         play(0.5f);
         return Step{lens->getTube(), nullptr};
       },
       Wait::Idle},
      {"the salve onto a sore",
       [this] {
         // There is no blob to point at until the tube has been tapped, so the step includes the
         // tap.
         auto* lens = lensOnDisease<P009>("P009");
         play(0.5f);
         harness_->tap(world(find("to_tool")));
         play(0.8f);
         return Step{lens->getBlob(), find("disease_sore1")};
       },
       Wait::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [target, destination] = c.reach();
    expectIdleHand(target, destination, c.wait);
  }
}

// The hand leads the finger to the tartar: a bit comes off under the finger as well as under the
// brush's head, which rides high above it.
TEST_F(LensTest, TartarComesOffUnderTheFingerThatHoldsTheBrush) {
  auto* lens = lensOnDisease<P008>("P008");
  play(1.0f);
  auto* tartar = dynamic_cast<QXSprite*>(find("dreg001"));
  ASSERT_NE(tartar, nullptr);
  // The last argument keeps the finger down, so the tag is checked while the brush is still held;
  // the touch is ended at the bottom of the test.
  drag(world(lens->getBrush()), world(tartar), 20, 0, false);
  // Makes sure that the next check means something: with the brush's own point outside the bit's
  // box, the finger is what took it off.
  EXPECT_FALSE(tartar->getContentRectInWorld().containsPoint(world(lens->getBrush()))) << "the head is elsewhere";
  EXPECT_EQ(tartar->getUserTag(), P008::kFallenTag);
  harness_->touchUp(0, world(tartar));
  play(1 / 60.0f);
}

}  // namespace
