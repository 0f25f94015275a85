// The clinic's tray and visit: pulling a tool out, one active tool at a time, check marks, the
// end of the visit and the back key.
#include "tests/game/clinic/ClinicTestSupport.h"

#include "game/clinic/treatments/P010.h"
#include "game/clinic/treatments/P011.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"

namespace {

using clinictest::ClinicTest;

class CureTest : public ClinicTest {};

// The model number of the puppy that the settings and the record of cures know as "Vodod". The
// number and the name must go on meaning the same puppy for the tests below.
constexpr int kVodod = 1;

// The draw is given in slot order, so P011 lands in slot 1 and P010 in slot 2. An empty slot is
// hidden, carries no treatment and is not counted among the clinic's diseases.
TEST_F(CureTest, TheTrayShowsTheDrawnToolsAndHidesTheEmptySlots) {
  ASSERT_NE(enter(kVodod, {"P011", "P010", kEmptySlot, kEmptySlot}), nullptr);
  EXPECT_NE(disease<P011>(1), nullptr);
  EXPECT_NE(disease<P010>(2), nullptr);
  EXPECT_EQ(static_cast<QXSprite*>(tray(1))->getSpriteFileName(), "game/common/thermometer_2.png");
  EXPECT_EQ(static_cast<QXSprite*>(tray(2))->getSpriteFileName(), "game/common/electrocicon.png");
  for (int slot : {3, 4}) {
    EXPECT_FALSE(tray(slot)->isVisible());
    EXPECT_EQ(tray(slot)->getUserObject(), nullptr);
  }
  EXPECT_EQ(cure->getAllDisease().size(), 2u);
  EXPECT_FALSE(checkMark(1)->isVisible());
  EXPECT_TRUE(played("P009_1"));
}

// A tool is active as soon as it is dragged but becomes the current one only when it is out of the
// tray. Here 20 points to the left is too little and 60 is enough. In both cases letting go must
// clear the state and return the tool to its exact home.
TEST_F(CureTest, AToolReleasedBeforeItIsPulledOutSlidesBack) {
  ASSERT_NE(enter(kVodod, {"P011", "P010"}), nullptr);
  engine::Node* tool = tray(1);
  P011* check = disease<P011>(1);
  const engine::Vec2 home = tool->getPosition();
  const engine::Vec2 start = world(tool);

  // The finger stays down so that the state can be read in mid-drag; the lift comes separately
  // below.
  drag(start, start + engine::Vec2{-20, 0}, 10, 0, false);
  EXPECT_EQ(cure->getActiveDisease(), check);
  EXPECT_EQ(cure->getCurrentDisease(), nullptr) << "20 points is not out of the tray";
  EXPECT_EQ(check->getMoveStatus(), MoveStatusIdle);
  EXPECT_NE(tool->getPosition(), home) << "the active tool follows the finger";
  harness_->touchUp(0, start + engine::Vec2{-20, 0});
  play(0.5f);
  EXPECT_EQ(tool->getPosition(), home);
  EXPECT_EQ(cure->getActiveDisease(), nullptr);

  drag(start, start + engine::Vec2{-60, 0}, 10, 0, false);
  EXPECT_EQ(cure->getCurrentDisease(), check);
  EXPECT_EQ(check->getMoveStatus(), MoveStatusMovedOut);
  harness_->touchUp(0, start + engine::Vec2{-60, 0});
  play(0.5f);
  EXPECT_EQ(cure->getCurrentDisease(), nullptr);
  EXPECT_EQ(check->getMoveStatus(), MoveStatusIdle);
  EXPECT_EQ(tool->getPosition(), home);
}

// The second finger pulls its tool well past the distance that counts as out, so only the rule of
// one active tool can keep it in place.
TEST_F(CureTest, OfTwoToolsTouchedAtOnceOnlyTheFirstIsActiveAndMoves) {
  ASSERT_NE(enter(kVodod, {"P011", "P010"}), nullptr);
  engine::Node* first = tray(1);
  engine::Node* second = tray(2);
  const engine::Vec2 secondHome = second->getPosition();
  harness_->touchDown(0, world(first));
  play(1 / 60.0f);
  harness_->touchDown(1, world(second));
  play(1 / 60.0f);
  for (int i = 1; i <= 10; ++i) {
    // The target is worked out from where the tool is now, so as the tool follows, every frame
    // asks for 5 points more. The second tool must not move, so its own offsets run from -8 to
    // -80.
    harness_->touchMove(0, world(first) + engine::Vec2{-5, 0});
    harness_->touchMove(1, world(second) + engine::Vec2{-8.0f * i, 0});
    play(1 / 60.0f);
  }
  EXPECT_EQ(cure->getActiveDisease(), disease<P011>(1));
  EXPECT_EQ(second->getPosition(), secondHome);
  EXPECT_FALSE(find("electrode")->isVisible()) << "the heart check did not start";
  // The finger that was refused lifts first. The tray must be free once both are up, whichever
  // tool they had touched.
  harness_->touchUp(1, world(second));
  harness_->touchUp(0, world(first));
  play(0.5f);
  EXPECT_EQ(cure->getActiveDisease(), nullptr);
}

TEST_F(CureTest, AFinishedToolGetsItsCheckMarkAndStaysOut) {
  ASSERT_NE(enter(kVodod, {"P010", "P011", kEmptySlot, kEmptySlot}), nullptr);
  P011* check = disease<P011>(2);
  check->setCompleted(false);  // completes all the same
  // The mark is looked for on both sides of its 1.3 s delay: at 1.0 s it must still be hidden, and
  // at 1.8 s it must show.
  play(1.0f);
  EXPECT_FALSE(checkMark(2)->isVisible()) << "the mark waits 1.3 s";
  play(0.8f);
  EXPECT_TRUE(checkMark(2)->isVisible());
  EXPECT_FALSE(checkMark(1)->isVisible());
  EXPECT_EQ(cure->getCompletedSlot(), 2);
  EXPECT_TRUE(played("sfx_toolfinish"));
  auto* tool = static_cast<QXSprite*>(tray(2));
  // A finished tool is blocked in two ways, disabled and not movable, and the drag at the end
  // proves that a touch then has no effect.
  EXPECT_FALSE(tool->isEnabled());
  EXPECT_FALSE(tool->moveAble);
  EXPECT_EQ(finished, std::vector<std::string>{"P011"});
  play(2.5f);
  EXPECT_TRUE(played("P009_5")) << "one treatment is left";

  // Touching it again starts nothing.
  drag(world(tool), world(tool) + engine::Vec2{-80, 0});
  EXPECT_EQ(cure->getActiveDisease(), nullptr);
}

TEST_F(CureTest, TheVisitEndsOnceAndLeavesForHomeOrTheBookRoom) {
  // Where the visit began decides where it leads: the clinic goes home after the cure, and the
  // book room gets its visitor back.
  struct Case {
    JumpType entered;
    JumpType leavesFor;
  };
  // The loading scene builds its destination as soon as it shows: a home that builds, so that no
  // fallback to the pet selection changes the jump type under the test.
  SceneRouter::registerDestination(Destination::Home, [](int) { return engine::Scene::create(); });
  for (Case c : {Case{JumpClinic, JumpHomeAfterCure}, Case{JumpBookRoomCure, JumpBookRoom}}) {
    engine::Settings::instance().setBool("Vodod", c.entered == JumpBookRoomCure);  // the book room's are treated
    engine::Settings::instance().setBool("isFirstCured", false);
    // The false value must reach the file first. Otherwise the later look at the disk could not
    // show that the visit itself wrote the change.
    engine::Settings::instance().flush();
    finished.clear();
    ASSERT_NE(enter(kVodod, {"P010", "P011", kEmptySlot, kEmptySlot}, c.entered), nullptr);
    // Completing every treatment ends the visit. The second round repeats this on treatments
    // already done and must add no log entry, no second closing line and no second ending.
    for (const auto& d : cure->getAllDisease()) d->setCompleted(true);
    for (const auto& d : cure->getAllDisease()) d->setCompleted(true);  // again: nothing more
    play(2.0f);
    EXPECT_TRUE(cure->isVisitFinished());
    EXPECT_TRUE(GameManager::sharedGameManager()->isThisDogCureDone("Vodod"));
    // A separate Settings object reads the file itself, so a value held only in the memory of the
    // shared instance would not pass.
    EXPECT_TRUE(engine::Settings(folder / "settings.xml").getBool("isFirstCured")) << "on disk at once";
    EXPECT_EQ(finished, (std::vector<std::string>{"P010", "P011"}));
    // The sounds are counted because played() cannot tell one playing from two, and the closing
    // line must be heard exactly once.
    EXPECT_EQ(std::count_if(audio.effects.begin(), audio.effects.end(),
                            [](const std::string& f) { return f.find("P009_6") != std::string::npos; }),
              1);
    EXPECT_EQ(cure->getModel()->getSkeleton()->getAnimationName(0), "aniHappy");
    EXPECT_FALSE(cure->isEnabled());
    // The jump type is checked 8 s after the completion and the loading scene 1.5 s after that,
    // which leaves time for the happy animation and the farewell.
    play(6.0f);
    EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), c.leavesFor);
    play(1.5f);
    EXPECT_EQ(harness_->director()->getRunningScene()->getName(), "Middle");
    // The count of the closing line starts from nothing in the next pass only if the sounds of
    // this one are dropped.
    audio.effects.clear();
  }
  SceneRouter::resetForTesting();
}

// No puppy can be built for an unknown model number: the clinic still opens and its tools still
// answer, with nothing to examine.
TEST_F(CureTest, WithoutAPuppyTheClinicStillOpensAndItsToolsDoNotCrash) {
  ASSERT_NE(enter(99, {"P011", "P010"}), nullptr);
  EXPECT_EQ(cure->getModel(), nullptr);
  // Both tools are pulled right out and dropped in the room, so each check is touched with no
  // puppy there. The wait afterwards lets any delayed step run as well.
  for (int slot : {1, 2}) drag(world(tray(slot)), {400, 300});
  play(4.0f);
  for (const auto& d : cure->getAllDisease()) EXPECT_FALSE(d->isCompleted());
}

// The clinic is entered twice, before and after the cure is recorded, so the second look is at a
// newly built menu and not at one left from the first visit.
TEST_F(CureTest, TheNextItemShowsOnlyForAPuppyTreatedBefore) {
  ASSERT_NE(enter(kVodod, {"P010"}), nullptr);
  EXPECT_FALSE(cure->getPopupMenu()->getItemByTag(122)->isVisible());
  GameManager::sharedGameManager()->cureThisDogDone("Vodod");
  ASSERT_NE(enter(kVodod, {"P010"}), nullptr);
  EXPECT_TRUE(cure->getPopupMenu()->getItemByTag(122)->isVisible());
}

TEST_F(CureTest, TheBackKeyMidTreatmentLeavesForTheTitleAndStopsTheChecks) {
  ASSERT_NE(enter(kVodod, {"P011", "P010"}), nullptr);
  // The reference keeps the check alive after its scene is replaced. Without it the state read at
  // the end could belong to a deleted object.
  engine::RefPtr<P011> check(disease<P011>(1));
  engine::Node* mouth = find("mouth");
  ASSERT_NE(mouth, nullptr);
  // The finger stays down through the back key and lifts only after the change of scene, so a
  // touch that outlives its clinic is covered too.
  drag(world(tray(1)), world(mouth), 20, 0, false);
  play(0.2f);
  ASSERT_TRUE(check->isMeasuring());
  harness_->backKey();
  play(1.5f);
  harness_->touchUp(0, world(mouth));
  play(0.5f);
  EXPECT_EQ(harness_->director()->getRunningScene()->getName(), "Welcome");
  CureState left = check->getCureState();
  // Four seconds are longer than the 3.2 s a reading takes, so a measurement still running would
  // show up as a changed state.
  play(4.0f);
  EXPECT_EQ(check->getCureState(), left) << "no more steps once the clinic has gone";
  EXPECT_FALSE(GameManager::sharedGameManager()->isThisDogCureDone("Vodod"));
}

}  // namespace

namespace {

using clinictest::ClinicTest;
class MagnifierTest : public ClinicTest {};

// The magnifier draws the room and the puppy into a round window: clear at the corners,
// opaque in the middle; it draws only while a lens is out.
TEST_F(MagnifierTest, DrawsARoundWindowOnlyWhileVisiting) {
  ASSERT_NE(enter(1, {"P010"}), nullptr);
  engine::RenderTexture* lens = cure->getRenderModel();
  ASSERT_NE(lens, nullptr);
  EXPECT_FALSE(lens->isVisible());
  // The place to look at is set before the lens comes out, so the first frame drawn into it
  // already shows that part of the room.
  cure->setVisitModelPosition({420, 300});
  cure->beginVisitModel();
  play(0.1f);
  EXPECT_TRUE(lens->isVisible());
  engine::RefPtr<engine::Image> picture(lens->readPixels());
  ASSERT_NE(picture, nullptr);
  // The picture has four bytes to a pixel with alpha last, stored row by row. In a picture 200
  // wide, the pixel at (3, 3) has its alpha at (3 * 200 + 3) * 4 + 3 = 2415.
  auto alpha = [&](int x, int y) { return picture->data()[(static_cast<size_t>(y) * picture->width() + x) * 4 + 3]; };
  const int w = picture->width(), h = picture->height();
  // Two opposite corners, each sampled three pixels in from the edge, must be fully clear and the
  // centre fully opaque, which a plain square picture would fail.
  EXPECT_EQ(alpha(3, 3), 0);
  EXPECT_EQ(alpha(w - 4, h - 4), 0);
  EXPECT_EQ(alpha(w / 2, h / 2), 255);
  cure->endVisitModel();
  EXPECT_FALSE(lens->isVisible());
}

}  // namespace

namespace {

using clinictest::ClinicTest;
class CureMenuTest : public ClinicTest {};

TEST_F(CureMenuTest, TheCameraTakesAPhotoAndClosingItBringsTheMenuBack) {
  ASSERT_NE(enter(1, {"P010"}), nullptr);
  ZQPopupMenu* menu = cure->getPopupMenu();
  // The tap point is half the content size in the node's own space, turned into world coordinates,
  // so it is right whatever the node's anchor or scale.
  auto centre = [](engine::Node* n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
  };
  harness_->tap(centre(menu->getItemByTag(kZQMainItemTag)));
  // The items need time to unfold. The camera is tapped only once the menu reports itself open,
  // because its place is read at that moment.
  play(0.6f);
  ASSERT_TRUE(menu->isOpened());
  harness_->tap(centre(menu->getItemByTag(109)));
  play(1.5f);
  EXPECT_TRUE(played("camera"));
  // The menu stays hidden for as long as the photo is up, and only the tap on the photo's close
  // button brings it back.
  EXPECT_FALSE(menu->isVisible());
  ZQSnapshotLayer* photo = cure->getSnapshotLayer();
  ASSERT_TRUE(photo->isVisible());
  ASSERT_NE(photo->getPhoto(), nullptr);
  harness_->tap(centre(photo->getCloseButton()));
  play(0.5f);
  EXPECT_FALSE(photo->isVisible());
  EXPECT_TRUE(menu->isVisible());
}

}  // namespace
