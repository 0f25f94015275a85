// The house built from the shipped resources: the arrows at both ends of the walk, the slide
// between rooms and its guards, the back key mid-slide, and the bathroom's wash.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/TextureCache.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/rooms/LookBathRoom.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/menukit/ZQTestSupport.h"

namespace {

// The tests enter one room of the real house, tap or step frames with the wall clock under their
// control, then read back the arrows, the current room, the room layers, the host calls or the
// settings file. GameManager, Settings, Clock and the skeleton cache outlive a scene, so the
// fixture resets them around each test. State that decides the arrows, such as a finished wash, is
// recorded before enter() builds the room. The model number set in SetUp must stand for the same
// pet as the name "Cara" used with cleanThisDogDone and the isCleanCara setting.
constexpr int kCara = 4;

class LookSceneTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    GameManager::sharedGameManager()->setModelNo(kCara);
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  // The listener captures this fixture, so it is cleared before anything else is torn down. The
  // cache drops only unused data, which is why it is purged again after the base class has
  // finished.
  void TearDown() override {
    ActivityLog::setListener(nullptr);
    qztest::GLTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  // Makes the scene current and runs one frame before handing it out, so a test starts with a room
  // that is already on stage. The LookScene is the first child of the scene, not the scene itself;
  // the result is null if creation fails or that child has another type, so callers assert on it.
  LookScene* enter(ROOM_TYPE room) {
    engine::Scene* scene = LookScene::scene(room);
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    return dynamic_cast<LookScene*>(scene->getChildren().front());
  }
  // Frames with the wall clock moving along, as on a device.
  void play(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: play(0.3f) gives 18 steps even if
    // the product falls just short of 18.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      // Integer division makes this 16 per frame, so 18 frames move the wall clock by 288.
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  static bool shown(engine::Node* node) { return node && node->isVisible(); }
  static void tapNode(qztest::Harness& harness, engine::Node* node) {
    // The centre is taken in the node's own coordinates and then converted, so the tap lands on it
    // wherever its parents have moved.
    engine::Size size = node->getContentSize();
    harness.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
  }
  int roomLayers(LookScene* home) const { return static_cast<int>(home->getToolLayout()->getChildren().size()); }

  ScratchFolder folder;
  std::vector<std::string> finished;
};

TEST_F(LookSceneTest, ArrowsShowTheWayOnlyWhereTheWalkGoesOn) {
  // Without a recorded wash the bathroom would hide its next arrow and the first case would fail.
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  struct Case {
    ROOM_TYPE room;
    bool back, next, choosePet;
  };
  // The walk's two ends and a room between them: the bathroom has nothing behind it, and the book
  // room swaps the next arrow for the menu's next item.
  for (Case c : {Case{ROOM_BATHROOM, false, true, false}, Case{ROOM_LIVING, true, true, false},
                 Case{ROOM_BOOK, true, false, true}}) {
    LookScene* home = enter(c.room);
    ASSERT_NE(home, nullptr) << c.room;
    EXPECT_EQ(shown(home->getBackButton()), c.back) << c.room;
    EXPECT_EQ(shown(home->getNextButton()), c.next) << c.room;
    EXPECT_EQ(shown(home->getPopupMenu()->getItemByTag(ZQSceneMenu::kNextTag)), c.choosePet) << c.room;
  }
}

TEST_F(LookSceneTest, APuppyNeverWashedCannotLeaveTheBathroom) {
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  // SetUp has reset the game state, so no wash is recorded; the next arrow that a washed puppy
  // gets in this same room stays hidden.
  EXPECT_FALSE(shown(home->getBackButton()));
  EXPECT_FALSE(shown(home->getNextButton()));
}

TEST_F(LookSceneTest, ASecondTapDuringASlideMovesOneRoomOnly) {
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  tapNode(*harness_, home->getNextButton());
  play(0.3f);
  // The room type already names the destination while the slide is still running; only the layer
  // count tells that it is unfinished.
  EXPECT_EQ(home->getCurrentRoomType(), ROOM_DINING);
  EXPECT_EQ(roomLayers(home), 2);  // both rooms while sliding
  // This tap falls inside the slide and must be dropped. Had it counted, the room after the wait
  // would lie beyond the dining room.
  tapNode(*harness_, home->getNextButton());
  play(1.5f);
  EXPECT_EQ(home->getCurrentRoomType(), ROOM_DINING);
  EXPECT_EQ(roomLayers(home), 1);
  EXPECT_EQ(GameManager::sharedGameManager()->currentRoom, ROOM_DINING);
  EXPECT_TRUE(shown(home->getBackButton()));
}

TEST_F(LookSceneTest, TheRoomLeftBehindTakesItsPicturesWithItOnceItHasSlidOut) {
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  play(1.0f);
  const std::string bath = engine::FileUtils::instance().fullPathForFilename("game/background/bathroom.png");
  ASSERT_NE(engine::TextureCache::instance().textureForKey(bath), nullptr);
  tapNode(*harness_, home->getNextButton());
  play(1.5f);
  ASSERT_EQ(roomLayers(home), 1);
  EXPECT_EQ(engine::TextureCache::instance().textureForKey(bath), nullptr);
}

// The rooms lie side by side in a layout placed at the scale of its day: after the window changes
// shape, a slide still brings the next room exactly where the last one stood.
TEST_F(LookSceneTest, ARoomSlidInAfterTheWindowChangedShapeFillsTheScreen) {
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  auto roomOrigin = [&] {
    engine::Node* room = home->getToolLayout()->getChildren().back();
    return room->convertToWorldSpace({0, 0});
  };
  const engine::Vec2 bathroom = roomOrigin();
  const float keptScale = TO_SCALE_HEIGHT;
  setFrameSize(1200, 500);
  TO_SCALE_HEIGHT = harness_->director()->getVisibleSize().height / 768;
  tapNode(*harness_, home->getNextButton());
  play(1.5f);
  ASSERT_EQ(home->getCurrentRoomType(), ROOM_DINING);
  EXPECT_NEAR(roomOrigin().x, bathroom.x, 0.5f);
  EXPECT_NEAR(roomOrigin().y, bathroom.y, 0.5f);
  setFrameSize(1024, 768);
  TO_SCALE_HEIGHT = keptScale;
}

TEST_F(LookSceneTest, TheBackKeyMidSlideLeavesForTheTitle) {
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  tapNode(*harness_, home->getNextButton());
  play(0.2f);
  harness_->backKey();
  // Long enough for both the rest of the slide and the change of scene to finish.
  play(2.5f);
  EXPECT_EQ(harness_->director()->getRunningScene()->getName(), "Welcome");
}

// A tap on the puppy starts a one-shot animation; the arrow right after it changes the room
// while it plays. In the new room the puppy sits again and answers the next tap.
TEST_F(LookSceneTest, ThePuppyStaysAliveAfterARoomChangeDuringAOneShotAnimation) {
  setFrameSize(256, 192);  // the same design points, a quarter of the pixels to draw
  GameManager::sharedGameManager()->cleanThisDogDone("Cara");
  struct Case {
    ROOM_TYPE from;
    bool next;
    ROOM_TYPE to;
  };
  for (Case c : {Case{ROOM_LIVING, true, ROOM_BEDROOM}, Case{ROOM_BEDROOM, false, ROOM_LIVING},
                 Case{ROOM_DINING, true, ROOM_LIVING}}) {
    SCOPED_TRACE(c.to);
    LookScene* home = enter(c.from);
    ASSERT_NE(home, nullptr);
    play(1.5f);
    QXSkeletonAnimation* puppy = home->getModel()->getSkeleton();
    puppy->playAnimation("aniSit", true, 0);  // whatever the room had it do by itself
    tapNode(*harness_, home->getModel()->getModelSprite());
    ASSERT_EQ(puppy->getAnimationName(0), "aniStand");
    play(0.8f);
    tapNode(*harness_, c.next ? home->getNextButton() : home->getBackButton());
    play(3.0f);
    ASSERT_EQ(home->getCurrentRoomType(), c.to);
    EXPECT_EQ(puppy->getAnimationName(0), "aniSit");
    EXPECT_TRUE(puppy->isAnimationLoop(0));
    tapNode(*harness_, home->getModel()->getModelSprite());
    EXPECT_EQ(puppy->getAnimationName(0), "aniHappy");
    play(1.5f);
  }
}

// The corner menu's host items: the rating prompt on the game's page, the other games in the
// store's search for the maker (as on the title), as in every activity scene.
TEST_F(LookSceneTest, TheMenusRatingAndOtherGamesItemsAskTheHost) {
  zqtest::RecordingHost host;
  HostBridge::setInstance(&host);
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  // Entering the room may already have used the host, so the record is emptied to leave just the
  // two clicks.
  host.calls.clear();
  // The handler is called directly with the item, so the menu does not have to be opened first.
  home->onButtonClick(home->getPopupMenu()->getItemByTag(ZQSceneMenu::kRateTag));
  home->onButtonClick(home->getPopupMenu()->getItemByTag(ZQSceneMenu::kMoreGamesTag));
  // The host is a local object, so it is detached before the ASSERT below, which would leave the
  // test on failure.
  HostBridge::setInstance(nullptr);
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].first, 23);
  EXPECT_NE(host.calls[0].second.find("market://details?id=qx.quibbetzevuz"), std::string::npos);
  EXPECT_EQ(host.calls[1], std::make_pair(25, std::string("quibbet-zevuz,market://search?q=pub:Quibbet")));
}

TEST_F(LookSceneTest, AFinishedWashIsAnnouncedOnceAndRememberedAfterARestart) {
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  auto* bathroom = dynamic_cast<LookBathRoom*>(home->getCurrentActivity());
  ASSERT_NE(bathroom, nullptr);
  PetModel* puppy = home->getModel();
  std::vector<QXSprite*> dirt;
  // Gathers eight spots, four on the head and four on the body; a key that finds nothing shows up
  // as null in the loop further down.
  for (const char* part : {"dirthead", "dirtbody"})
    for (int n = 1; n <= 4; ++n) dirt.push_back(puppy->getSubSpriteByKey(QXUtils::stringAddInt(part, n, 3)));

  bathroom->playCleanEffect();  // still dirty
  EXPECT_TRUE(finished.empty());
  for (QXSprite* spot : dirt) {
    ASSERT_NE(spot, nullptr);
    // The user tag carries the state of a spot, so setting it replaces rubbing each one with the
    // shampoo.
    spot->setUserTag(LookBathRoom::kDirtLathered);
  }
  bathroom->playCleanEffect();
  // A repeated call must not announce the wash again, so the list below still holds one name.
  bathroom->playCleanEffect();
  EXPECT_EQ(finished, std::vector<std::string>{"LookBathRoom"});
  EXPECT_TRUE(shown(home->getNextButton()));

  // On disk at once: a store reading the file (the next start) sees the wash.
  engine::Settings fromDisk(folder / "settings.xml");
  EXPECT_TRUE(fromDisk.getBool("isCleanCara"));
}

TEST_F(LookSceneTest, FoamStopsGrowingAtFiveHundredBubbles) {
  LookScene* home = enter(ROOM_BATHROOM);
  ASSERT_NE(home, nullptr);
  auto* bathroom = dynamic_cast<LookBathRoom*>(home->getCurrentActivity());
  ASSERT_NE(bathroom, nullptr);
  QXSprite* shampoo = bathroom->getLayout()->getSubSpriteByKey("shampoo");
  QXLayer* body = home->getModel()->getModelTopLayerBody();
  ASSERT_NE(shampoo, nullptr);
  // The foam leaves the bottle 100 to the right of and 120 below it: hold it there over the body.
  engine::Size size = body->getContentSize();
  engine::Vec2 onBody = body->convertToWorldSpace({size.width / 2, size.height / 2});
  // Subtracting the foam's offset finds the bottle's place: for a target of (300, 200) the bottle
  // goes to (200, 320), and its foam comes out at (300, 200).
  shampoo->setPosition(shampoo->getParent()->convertToNodeSpace(onBody) - engine::Vec2{100, -120});
  // Asks for up to 800 bubbles in batches of 8, well past the limit.
  for (int i = 0; i < 100; ++i) {
    engine::Clock::advanceOverride(120);
    bathroom->addModelBodyBubble(8);
  }
  // The limit stops further batches, not single bubbles, so the count may pass it by less than one
  // batch. With full batches from zero, 62 give 496, which is still under 500; the next makes 504,
  // and then growth ends.
  EXPECT_GT(bathroom->getFoamCount(), LookBathRoom::kMaxFoam);
  EXPECT_LE(bathroom->getFoamCount(), LookBathRoom::kMaxFoam + 8);
}

}  // namespace
