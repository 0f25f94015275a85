// The living room played through the touch dispatcher: toys chosen from the bar by tap or by
// pulling them up, one toy out at a time, the throw lock, and the circle gesture on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "engine/input/Touch.h"
#include "game/framework/QXButton.h"
#include "game/home/toys/GestureCircle.h"
#include "game/home/toys/ToyAudioLayer.h"
#include "game/home/toys/ToyBallLayer.h"
#include "game/home/toys/ToyCarLayer.h"
#include "game/home/toys/ToyClubLayer.h"
#include "game/home/toys/ToyGuitarLayer.h"
#include "game/home/toys/ToyMusicboxLayer.h"
#include "game/home/toys/ToyPaperplaneLayer.h"
#include "game/home/toys/ToyShockBoxLayer.h"
#include "tests/game/home/LivingRoomTest.h"

namespace {

using engine::Vec2;
using qztest::LivingRoomTest;

// The toys are brought out one after another in a single visit, so each pass after the first also
// checks the swap. Tags 3 and 4 share ToyClubLayer, so the type cannot tell them apart; the
// picture's file name and the sprite's tag do.
TEST_F(LivingRoomTest, EachIconBringsOutItsToyAndTheNextToyPutsThePreviousOneBack) {
  LivingRoom* room = enter();
  ASSERT_NE(room, nullptr);
  struct Case {
    int tag;
    const std::type_info& layer;
    const char* picture;
  };
  const Case cases[] = {
      {0, typeid(ToyBallLayer), "game/livingroom/ball.png"},
      {1, typeid(ToyAudioLayer), "game/livingroom/audio.png"},
      {2, typeid(ToyCarLayer), "game/livingroom/toycar.png"},
      {3, typeid(ToyClubLayer), "game/livingroom/frisbee.png"},
      {4, typeid(ToyClubLayer), "game/livingroom/club.png"},
      {5, typeid(ToyShockBoxLayer), "game/livingroom/shockbox.png"},
      {6, typeid(ToyGuitarLayer), "game/livingroom/guitar.png"},
      {7, typeid(ToyMusicboxLayer), "game/livingroom/musicbox.png"},
      {8, typeid(ToyPaperplaneLayer), "game/livingroom/paperplane.png"},
  };
  QXSprite* previous = nullptr;
  for (const Case& c : cases) {
    // Counted before the tap, because the total keeps growing over the loop; the check below wants
    // exactly one more.
    const int sounds = audio.count("sfx_general_11");
    tapIcon(room, c.tag);
    ToyBaseLayer* toy = room->getActiveToyLayer();
    ASSERT_NE(toy, nullptr) << c.tag;
    // typeid on the dereferenced pointer compares the object's exact class, so a layer derived
    // from the expected one would fail here where a dynamic_cast would pass.
    EXPECT_EQ(typeid(*toy), c.layer) << c.tag;
    EXPECT_EQ(toy->getToySprite()->getSpriteFileName(), c.picture);
    EXPECT_EQ(toy->getToySprite()->getTag(), c.tag);
    EXPECT_EQ(toy->getParent(), room);
    EXPECT_FALSE(icon(room, c.tag)->isVisible()) << c.tag;
    EXPECT_EQ(audio.count("sfx_general_11"), sounds + 1) << c.tag;
    // Null on the first pass, when no toy has been put back yet.
    if (previous) {
      EXPECT_TRUE(previous->isVisible()) << c.tag;
      EXPECT_EQ(previous->getPosition(), previous->getSavedPosition()) << c.tag;
    }
    // Counts the layers still attached to the room: getActiveToyLayer could already name the new
    // toy while the old one was still a child.
    int toysInRoom = 0;
    for (engine::Node* child : room->getChildren()) toysInRoom += dynamic_cast<ToyBaseLayer*>(child) != nullptr;
    EXPECT_EQ(toysInRoom, 1) << c.tag;
    previous = icon(room, c.tag);
    play(0.3f);
  }
  // One tag past either end of the table's 0 to 8.
  EXPECT_EQ(LivingRoom::mappingFileName(9), "");
  EXPECT_EQ(LivingRoom::mappingFileName(-1), "");
}

// Three pulls of the same icon: 90 points, then out to 200 and back to 90, then 250. Only the last
// brings the toy out, so what counts is the distance when the finger lifts, not the farthest it
// reached. After each pull the bar must scroll again.
TEST_F(LivingRoomTest, AnIconPulledUpMoreThanAHundredPointsBringsOutItsToyAndLessSnapsBack) {
  LivingRoom* room = enter();
  ASSERT_NE(room, nullptr);
  QXSprite* shockbox = icon(room, 5);
  const Vec2 from = centreOf(shockbox);
  // The position inside the bar, kept apart from the touch point above, so the snap back can be
  // compared exactly.
  const Vec2 slot = shockbox->getPosition();

  drag(from, from + Vec2{0, 90});
  play(0.3f);
  EXPECT_EQ(room->getActiveToyLayer(), nullptr);
  EXPECT_TRUE(shockbox->isVisible());
  EXPECT_EQ(shockbox->getPosition(), slot);
  EXPECT_FALSE(room->getToyBar()->isScrollPaused());

  // Up and out, then back down to 90 before letting go: still not out.
  harness_->touchDown(0, from);
  // Each value is an offset from the start, not from the move before: 130 and 200 pass the
  // hundred, and 90 ends under it.
  for (float y : {40.0f, 80.0f, 130.0f, 200.0f, 90.0f}) {
    engine::Clock::advanceOverride(16);
    harness_->touchMove(0, from + Vec2{0, y});
    harness_->step();
  }
  harness_->touchUp(0, from + Vec2{0, 90});
  play(0.3f);
  EXPECT_EQ(room->getActiveToyLayer(), nullptr);
  EXPECT_TRUE(shockbox->isVisible());
  EXPECT_FALSE(room->getToyBar()->isScrollPaused());

  drag(from, from + Vec2{0, 250});
  play(0.3f);
  ASSERT_NE(room->getActiveToyLayer(), nullptr);
  EXPECT_NE(dynamic_cast<ToyShockBoxLayer*>(room->getActiveToyLayer()), nullptr);
  EXPECT_FALSE(shockbox->isVisible());
  EXPECT_FALSE(room->getToyBar()->isScrollPaused());
  // The picture under the finger is gone with the finger.
  int loose = 0;
  // The dragged picture is recognised as a sprite directly under the room at z-order 10000. Each
  // comparison adds 0 or 1.
  for (engine::Node* child : room->getChildren())
    loose += dynamic_cast<QXSprite*>(child) != nullptr && child->getZOrder() == 10000;
  EXPECT_EQ(loose, 0);
}

// The lock is set by hand instead of by a real throw. The same tap on tag 2 is refused while it is
// on and works once it is off, which shows that the lock was the reason.
TEST_F(LivingRoomTest, WhileAThrownToyIsAwayTheBarIgnoresTapsAndPulls) {
  LivingRoom* room = enter();
  ASSERT_NE(room, nullptr);
  tapIcon(room, 1);
  ToyBaseLayer* radio = room->getActiveToyLayer();
  LivingRoom::setThrowing(true);
  tapIcon(room, 2);
  const Vec2 from = centreOf(icon(room, 5));
  drag(from, from + Vec2{0, 250});
  play(0.3f);
  // Compares pointers, so the radio must be the same layer, not a fresh one put in its place.
  EXPECT_EQ(room->getActiveToyLayer(), radio);
  EXPECT_TRUE(icon(room, 2)->isVisible());
  EXPECT_TRUE(icon(room, 5)->isVisible());
  EXPECT_FALSE(room->getToyBar()->isScrollPaused());
  LivingRoom::setThrowing(false);
  tapIcon(room, 2);
  EXPECT_NE(dynamic_cast<ToyCarLayer*>(room->getActiveToyLayer()), nullptr);
}

// The throw flag is static and outlives a room, so one left set would lock the next visit's bar;
// entering has to clear it.
TEST_F(LivingRoomTest, LeavingTheRoomPutsTheToyBackAndANewRoomStartsUnlocked) {
  LivingRoom* room = enter();
  ASSERT_NE(room, nullptr);
  tapIcon(room, 7);
  room->onEndedPlayGame();
  EXPECT_EQ(room->getActiveToyLayer(), nullptr);
  EXPECT_TRUE(icon(room, 7)->isVisible());
  LivingRoom::setThrowing(true);
  ASSERT_NE(enter(), nullptr);
  EXPECT_FALSE(LivingRoom::isThrowing());
}

// --- the circle gesture on its own

class CircleTarget : public engine::Ref {
 public:
  void onDone() { ++done; }
  void onTouched() { ++touched; }
  // Latches: once a move sees the crossing, later moves cannot clear it. Needs circle set before
  // the first touch.
  void onMoving() { crossedWhileMoving = crossedWhileMoving || circle->isTwoPointCross(); }
  int done = 0, touched = 0;
  bool crossedWhileMoving = false;
  GestureCircle* circle = nullptr;
};

// The finger's path: the angles (degrees) on the ring it passes, one point after the other.
struct Stroke {
  const char* what;
  // 0 is the right of the ring and 90 the top, so falling values run clockwise.
  std::vector<float> degrees;
  bool done;
};

TEST(GestureCircle, OnlyAWholeClockwiseRingCompletesAndTwoNeighboursStartTheWinding) {
  const Vec2 centre{400, 300};
  const Stroke strokes[] = {
      {"clockwise from the right", {0, -45, -90, -135, -180, -225, -270, -315, -360}, true},
      {"clockwise from the top", {90, 45, 0, -45, -90, -135, -180, -225, -270}, true},
      {"counter-clockwise", {0, 45, 90, 135, 180, 225, 270}, false},
      {"with a gap at the bottom", {0, -45, -90, -180, -225, -270, -315, -360}, false},
      {"three quarters", {0, -45, -90, -135, -180, -225, -270}, false},
  };
  for (const Stroke& s : strokes) {
    engine::RefPtr<CircleTarget> target(new CircleTarget);
    // Drops the reference that came with new, leaving the RefPtr as the only owner.
    target->release();
    engine::RefPtr<GestureCircle> circle(
        GestureCircle::createWithPoint(centre, target.get(), &CircleTarget::onDone));
    ASSERT_NE(circle, nullptr);
    circle->setOnTouched(&CircleTarget::onTouched);
    circle->setOnMoving(&CircleTarget::onMoving);
    // Set only now because the circle needs its target at creation, so the two cannot be linked in
    // one step.
    target->circle = circle;
    auto at = [&](float degrees) {
      const float r = degrees * 3.14159265f / 180;
      // For example, -90 gives the point kRadius straight below the centre.
      return centre + Vec2{std::cos(r), std::sin(r)} * GestureCircle::kRadius;
    };
    engine::Touch touch(0, at(s.degrees.front()));
    ASSERT_TRUE(circle->onTouchBegan(&touch)) << s.what;
    // The first move repeats the point where the touch began.
    for (float d : s.degrees) {
      touch.moveTo(at(d));
      circle->onTouchMoved(&touch);
    }
    circle->onTouchEnded(&touch);
    // Compared with exactly 1, so a ring that reported itself done twice would fail too.
    EXPECT_EQ(target->done, s.done ? 1 : 0) << s.what;
    EXPECT_EQ(target->touched, 1) << s.what;
    EXPECT_EQ(circle->circleDone(), s.done) << s.what;
    // The winding feedback starts once two neighbouring points are visited; a counter-clockwise
    // finger never visits a second point.
    EXPECT_EQ(target->crossedWhileMoving, std::string(s.what) != "counter-clockwise") << s.what;
  }
}

TEST(GestureCircle, TouchesAwayFromTheRingOrWhileDisabledAreNotTaken) {
  engine::RefPtr<GestureCircle> circle(GestureCircle::create({400, 300}, nullptr, nullptr));
  ASSERT_NE(circle, nullptr);
  engine::Touch middle(0, {400, 300});
  EXPECT_FALSE(circle->onTouchBegan(&middle));  // the ring's middle is outside every hit square
  engine::Touch onRing(1, {500, 300});
  EXPECT_TRUE(circle->onTouchBegan(&onRing));
  circle->setDisabled(true);
  // The same point was taken a moment ago, so its position cannot be why it is refused.
  EXPECT_FALSE(circle->onTouchBegan(&onRing));
}

// The toy prompt waits three seconds into the visit; a child who leaves before does not hear it
// in the next room.
TEST_F(LivingRoomTest, TheToyPromptStaysBehindWhenTheChildLeavesFirst) {
  LivingRoom* room = enter();
  ASSERT_NE(room, nullptr);
  // Half a second short of the prompt; the two seconds after the tap carry the clock past its
  // moment.
  play(2.5f);
  harness_->tap(centreOf(home->getNextButton()));
  play(2.0f);
  // Without this, the silence below could just mean that the child never left.
  EXPECT_EQ(home->getCurrentRoomType(), ROOM_BEDROOM);
  EXPECT_EQ(audio.count("P006_4"), 0);
}

}  // namespace
