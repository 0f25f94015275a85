// The X-ray: the window steered with the joystick stays within its bounds, finds the break, and
// the bone puzzle takes each piece only on the slot with its tag.
#include "tests/game/clinic/ClinicTestSupport.h"

#include <functional>
#include <utility>

#include "game/clinic/treatments/P012.h"
#include "game/clinic/treatments/P013.h"
#include "game/framework/KQJoyStick.h"
#include "game/pet/PetModel.h"

namespace {

using clinictest::ClinicTest;

// Plays the X-ray examination and its two cures, the gauze of P012 and the bone puzzle of P013.
// The cure state leads through it: examine() taps the tray and waits for Check, the window over
// the break gives Transit, and Curing follows once the machine has gone. Steering has a test of
// its own; the others put the window on the break directly with windowOverBreak(). A cure is
// finished at its last move but completed only after the sparkles, so the tests wait between the
// two.
constexpr int kBuck = 3, kCara = 4;

class XRayTest : public ClinicTest {
 protected:
  // Taps the X-ray in the tray and waits until the machine is down.
  template <typename T>
  T* examine(int modelNo, const char* treatment) {
    // Returns null when the clinic can't be entered, for the caller's ASSERT_NE to catch.
    if (!enter(modelNo, {treatment})) return nullptr;
    T* xray = disease<T>(1);
    // Taken once, so that the finger lifts where it went down even if the tool moves in between.
    engine::Vec2 at = world(tray(1));
    harness_->touchDown(0, at);
    play(1 / 60.0f);
    harness_->touchUp(0, at);
    play(1.6f);
    return xray;
  }
  // Holds the joystick tilted towards `direction` for `seconds`, then lets go.
  void steer(PXRayBase* xray, engine::Vec2 direction, float seconds) {
    engine::Vec2 centre = world(xray->getJoyStick());
    // The stick is held with finger 1, while the other touches here use finger 0.
    harness_->touchDown(1, centre);
    play(1 / 60.0f);
    // `direction` is expected to have length 1, which makes the tilt 40 points whichever way it
    // goes. One move is enough: the window travels for as long as the stick is held.
    harness_->touchMove(1, centre + direction * 40);
    play(seconds);
    harness_->touchUp(1, centre + direction * 40);
    play(1 / 60.0f);
  }
  // Puts the window right over the break, as a child steering well would.
  static void windowOverBreak(PXRayBase* xray, engine::Node* focus) {
    // setPosition works in the parent's space, so the break's world position is converted to that
    // first.
    engine::Vec2 onPuppy = xray->getMachine()->getParent()->convertToNodeSpace(world(focus));
    // The window hangs kStencilDrop below the machine, so the machine goes that far above the
    // break for the window to cover it.
    xray->getMachine()->setPosition(onPuppy + engine::Vec2{0, PXRayBase::kStencilDrop});
    // Setting the machine's position bypasses the steering that otherwise carries the marker
    // along, so the marker is placed by hand. The break is found in the next frame played, not
    // here.
    xray->getMarker()->setPosition(onPuppy);
  }
};

TEST_F(XRayTest, TheWindowStopsAtEachLimitButSlidesAlongTheOtherAxis) {
  P012* xray = examine<P012>(kCara, "P012");
  ASSERT_NE(xray, nullptr);
  ASSERT_EQ(xray->getCureState(), Check);
  const engine::Rect bounds = xray->machineBounds();
  // The window may end up past a limit, but by no more than one step of its movement.
  const float step = PXRayBase::kSpeed;
  // The four flags name the limits that the window must have passed at the end of the case.
  struct Case {
    const char* what;
    engine::Vec2 direction;
    float seconds;
    bool atMinX, atMaxX, atMinY, atMaxY;
  };
  // Away from the breaks, low on the legs: left, then down along the left edge, then
  // diagonally to the opposite corner.
  const Case cases[] = {
      {"left", {-1, 0}, 4, true, false, false, false},
      {"down the left edge", {-0.7071f, -0.7071f}, 6, true, false, true, false},
      {"up and right", {0.7071f, 0.7071f}, 9, false, true, false, true},
  };
  for (const Case& c : cases) {
    const float startY = xray->getMachine()->getPositionY();
    steer(xray, c.direction, c.seconds);
    engine::Vec2 p = xray->getMachine()->getPosition();
    // If the window had met a break on the way, the state would have moved on and the limits would
    // no longer be what is tested.
    EXPECT_EQ(xray->getCureState(), Check) << c.what;
    EXPECT_GE(p.x, bounds.getMinX() - step) << c.what;
    EXPECT_LE(p.x, bounds.getMaxX() + step) << c.what;
    EXPECT_GE(p.y, bounds.getMinY() - step) << c.what;
    EXPECT_LE(p.y, bounds.getMaxY() + step) << c.what;
    // Strictly less: together with the checks above, the window must come to rest between the
    // limit and one step beyond it.
    if (c.atMinX) { EXPECT_LT(p.x, bounds.getMinX()) << c.what; }
    if (c.atMaxX) { EXPECT_GT(p.x, bounds.getMaxX()) << c.what; }
    if (c.atMinY) { EXPECT_LT(p.y, bounds.getMinY()) << c.what; }
    if (c.atMaxY) { EXPECT_GT(p.y, bounds.getMaxY()) << c.what; }
    // Applies to a purely sideways push that ends at neither the top nor the bottom: the height
    // must not drift.
    if (!c.atMinY && !c.atMaxY && c.direction.y == 0) { EXPECT_FLOAT_EQ(p.y, startY) << c.what; }
    // The stencil and its invisible twin travel with the machine.
    EXPECT_LT((xray->getMarker()->getPosition() - xray->getXRayStencilPostion()).length(), 0.01f) << c.what;
    EXPECT_EQ(xray->getVelocity(), engine::Vec2{}) << c.what;  // let go: it stops
  }
}

TEST_F(XRayTest, TheWindowOverTheBreakFindsItAndTheLayoutsPuppyIsNotInTheWindow) {
  P012* xray = examine<P012>(kCara, "P012");
  ASSERT_NE(xray, nullptr);
  QXLayerJson* bones = xray->getDiseaseLayer();
  engine::Node* placeholder = bones->getSubNodeByKey("model");
  ASSERT_NE(placeholder, nullptr);
  // The layout carries a puppy of its own under "model". It must be out of the scene although its
  // key still finds it.
  EXPECT_EQ(placeholder->getParent(), nullptr);
  EXPECT_EQ(bones->getParent(), xray->getClippingZone());
  // The variant picks the break, and its number ends both keys: variant 1 has its spot in
  // "bone_hurt_pos_1" and its picture in "bone_hurt_1".
  engine::Node* focus = bones->getSubNodeByKey("bone_hurt_pos_" + std::to_string(xray->getVariant()));
  EXPECT_TRUE(bones->getSubNodeByKey("bone_hurt_" + std::to_string(xray->getVariant()))->isVisible());

  windowOverBreak(xray, focus);
  // A single frame is enough for the window to find the break.
  play(1 / 60.0f);
  EXPECT_TRUE(played("sfx_X-ray_2"));
  EXPECT_TRUE(played("P009_3"));  // the clinic announces what it found
  EXPECT_EQ(xray->getCureState(), Transit);
  // In Transit the joystick is still in the clinic.
  EXPECT_EQ(xray->getJoyStick()->getParent(), cure);
  play(2.7f);
  EXPECT_EQ(xray->getCureState(), Curing);
  EXPECT_EQ(xray->getClippingZone()->getParent(), nullptr);  // the machine has gone
}

TEST_F(XRayTest, TheGauzeWrapsOnlyOnLongSwipesThatAlternateAndStopsAfterThree) {
  P012* xray = examine<P012>(kCara, "P012");
  ASSERT_NE(xray, nullptr);
  windowOverBreak(xray, xray->getDiseaseLayer()->getSubNodeByKey("bone_hurt_pos_" + std::to_string(xray->getVariant())));
  // Covers the change from Transit to Curing, which the test above gives 2.7 seconds.
  play(3);
  ASSERT_EQ(xray->getCureState(), Curing);
  ASSERT_NE(xray->getGauze()->getParent(), nullptr);
  // Diagonal swipes count for the thigh, and their sideways part for the front leg.
  struct Swipe {
    const char* what;
    engine::Vec2 by;
    int wraps;
  };
  // One run on the same gauze, so each row depends on those before it. `wraps` is the total after
  // the swipe, not what it adds: a refused swipe repeats the number above it.
  const Swipe swipes[] = {
      {"the first wrap goes right, not left", {-120, -120}, 0},
      {"too short", {40, 40}, 0},
      {"right", {120, 120}, 1},
      {"right again: it must turn", {120, 120}, 1},
      {"left", {-120, -120}, 2},
      {"right, the last", {120, 120}, 3},
      {"no more after three", {-120, -120}, 3},
  };
  for (const Swipe& swipe : swipes) {
    // Read anew for each swipe, so that the finger takes hold of the gauze wherever the last one
    // left it.
    engine::Vec2 from = world(xray->getGauze());
    drag(from, from + swipe.by, 8);
    play(0.5f);
    EXPECT_EQ(xray->getWraps(), swipe.wraps) << swipe.what;
  }
  EXPECT_TRUE(played("sfx_X-ray_3"));
  EXPECT_TRUE(xray->isFinished());
  EXPECT_FALSE(xray->isCompleted()) << "the sparkles play out first";
  play(3);
  EXPECT_TRUE(xray->isCompleted());
  EXPECT_EQ(xray->getGauze()->getParent(), nullptr);
  EXPECT_EQ(finished, std::vector<std::string>{"P012"});
}

TEST_F(XRayTest, AQuitExaminationPutsTheTrayBackAndCanBeTakenAgain) {
  P012* xray = examine<P012>(kCara, "P012");
  ASSERT_NE(xray, nullptr);
  engine::Node* close = cure->getChildByTag(PXRayBase::kCloseTag);
  ASSERT_NE(close, nullptr);
  engine::Vec2 at = world(close);
  harness_->touchDown(0, at);
  play(1 / 60.0f);
  harness_->touchUp(0, at);
  play(1.5f);
  EXPECT_EQ(xray->getCureState(), Inactive);
  EXPECT_EQ(xray->getMachine()->getParent(), nullptr);
  EXPECT_EQ(cure->getChildByTag(PXRayBase::kCloseTag), nullptr);
  // Kept to show below that the second examination uses the same clipping node again instead of
  // making another.
  engine::ClippingNode* zone = xray->getClippingZone();
  // Taps the tray as examine() does but without entering again, which would open the treatment
  // afresh and not test the one that was quit.
  harness_->touchDown(0, world(tray(1)));
  play(1 / 60.0f);
  harness_->touchUp(0, world(tray(1)));
  play(1.6f);
  EXPECT_EQ(xray->getCureState(), Check);
  EXPECT_EQ(xray->getClippingZone(), zone);
  EXPECT_EQ(zone->getParent(), cure->getModel());
}

TEST_F(XRayTest, ABonePieceCountsOnlyOnTheSlotWithItsTagAndClose) {
  P013* xray = examine<P013>(kBuck, "P013");
  ASSERT_NE(xray, nullptr);
  windowOverBreak(xray, xray->getDiseaseLayer()->getSubNodeByKey("bone_hurt_pos_" + std::to_string(xray->getVariant())));
  play(3);
  ASSERT_EQ(xray->getCureState(), Curing);
  QXLayerJson* bones = xray->getBoneLayout();
  // Pieces have the digit twice and slots once, "bone_22" and "bone_2". Equal digits don't make a
  // pair; the tags do.
  for (int i = 0; i < P013::kPieces; ++i) {
    const std::string key = "bone_" + std::to_string(i) + std::to_string(i);
    engine::Node* piece = bones->getSubNodeByKey(key);
    const engine::Vec2 home = piece->getPosition();
    for (int s = 0; s < P013::kPieces; ++s) {
      engine::Node* slot = bones->getSubNodeByKey("bone_" + std::to_string(s));
      // Slots with the piece's own tag are left for later; the piece is tried on all the others,
      // including those already filled.
      if (slot->getTag() == piece->getTag()) continue;
      drag(world(piece), world(slot), 10);
      play(0.3f);
      EXPECT_EQ(piece->getPosition(), home) << key << " on the wrong slot bone_" << s;
    }
    engine::Node* own = nullptr;
    // Looks the slot up by tag, the same rule that the puzzle goes by.
    for (int s = 0; s < P013::kPieces; ++s)
      if (bones->getSubNodeByKey("bone_" + std::to_string(s))->getTag() == piece->getTag())
        own = bones->getSubNodeByKey("bone_" + std::to_string(s));
    ASSERT_NE(own, nullptr) << key;
    drag(world(piece), world(own) + engine::Vec2{0, 60}, 10);  // its slot, but beyond a fingertip
    play(0.3f);
    EXPECT_EQ(piece->getPosition(), home) << key << " short of its slot";
    // The misses so far must not have counted: only the earlier pieces are in place.
    EXPECT_EQ(xray->getPiecesPlaced(), i);
    // About 7 points off the slot. The drop is taken, and the piece must then sit exactly on the
    // slot, not where the finger left it.
    drag(world(piece), world(own) + engine::Vec2{5, -5}, 10);
    play(0.1f);
    EXPECT_EQ(piece->getPosition(), own->getPosition()) << key;
    EXPECT_EQ(xray->getPiecesPlaced(), i + 1);
  }
  EXPECT_TRUE(played("sfx_X-ray_4"));
  EXPECT_TRUE(xray->isFinished());
  play(3);
  EXPECT_TRUE(xray->isCompleted());
  EXPECT_EQ(finished, std::vector<std::string>{"P013"});
}

TEST_F(XRayTest, KubyNeverGetsTheXRayEvenWhenAskedFor) {
  constexpr int kKuby = 2;
  ASSERT_NE(enter(kKuby, {"P012", "P013"}), nullptr);
  // All four slots are searched, as the treatments could have landed in any of them. The cast
  // gives null for another kind of treatment and for a slot without one.
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(dynamic_cast<PXRayBase*>(tray(slot)->getUserObject()), nullptr);
}

// Each step of the X-ray and its two cures: the hand shows on what to touch next and where it
// goes, after six idle seconds or, for a bone piece dropped on the wrong outline, at once.
TEST_F(XRayTest, TheHandShowsEachStepsNextTouch) {
  using Step = std::pair<engine::Node*, engine::Node*>;
  // As in the lens test, `reach` runs in the loop and returns the node to touch with its
  // destination, or null where there is none.
  struct Case {
    const char* what;
    std::function<Step()> reach;
    Wait wait;
  };
  // Generic, so that it hands back the P012 or P013 it was given and the caller can go on to the
  // gauze or the bone layout.
  auto curing = [this](auto* xray) {
    windowOverBreak(xray, xray->getDiseaseLayer()->getSubNodeByKey("bone_hurt_pos_" + std::to_string(xray->getVariant())));
    play(3);
    return xray;
  };
  auto outline = [](QXLayerJson* bones, engine::Node* piece) {
    for (int s = 0; s < P013::kPieces; ++s)
      if (engine::Node* slot = bones->getSubNodeByKey("bone_" + std::to_string(s)); slot->getTag() == piece->getTag())
        return slot;
    // The cast is needed because all returns of a lambda must have one type, and a bare nullptr is
    // not a Node*.
    return static_cast<engine::Node*>(nullptr);
  };
  const Case cases[] = {
      {"a tap on the X-ray",
       [this] {
         enter(kCara, {"P012"});
         return Step{tray(1), nullptr};
       },
       Wait::Idle},
      {"the joystick", [this] { return Step{examine<P012>(kCara, "P012")->getJoyStick(), nullptr}; }, Wait::Idle},
      {"the gauze swiped the way of the wrap",
       [this, curing] {
         P012* xray = curing(examine<P012>(kCara, "P012"));
         EXPECT_TRUE(cure->getIdleHint()->isShowing()) << "the first swipe shows at once";
         return Step{xray->getGauze(), find("wrapend")};
       },
       Wait::Idle},
      {"a bone piece onto its outline",
       [this, curing, outline] {
         QXLayerJson* bones = curing(examine<P013>(kBuck, "P013"))->getBoneLayout();
         engine::Node* piece = bones->getSubNodeByKey("bone_00");
         return Step{piece, outline(bones, piece)};
       },
       Wait::Idle},
      {"a bone piece dropped on another outline",
       [this, curing, outline] {
         QXLayerJson* bones = curing(examine<P013>(kBuck, "P013"))->getBoneLayout();
         engine::Node* piece = bones->getSubNodeByKey("bone_00");
         engine::Node* own = outline(bones, piece);
         // The first slot that isn't the piece's own will do. One miss is enough, and it is
         // returned without a wait because the hand should show at once.
         for (int s = 0; s < P013::kPieces; ++s)
           if (engine::Node* slot = bones->getSubNodeByKey("bone_" + std::to_string(s)); slot != own) {
             drag(world(piece), world(slot), 10);
             break;
           }
         return Step{piece, own};
       },
       Wait::AfterMiss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [target, destination] = c.reach();
    expectIdleHand(target, destination, c.wait);
  }
}

}  // namespace
