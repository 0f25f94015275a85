// The bedroom built from the shipped resources and played through the touch dispatcher: items
// tapped, pulled out of the bar onto the puppy or dropped beside it, the bar scrolled, the voice
// guard, the photo, and a broken layout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/rooms/LookBedRoom.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/home/RoomTestSupport.h"

namespace {

using engine::Vec2;

constexpr int kKuby = 2;
// The first three items of the bar: a hat, glasses and a necklace.
constexpr const char* kHatIcon = "001";
constexpr const char* kGlassesIcon = "002";
constexpr const char* kNecklaceIcon = "003";

class LookBedRoomTest : public hometest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    GameManager::sharedGameManager()->setModelNo(kKuby);
    addEffects({"sfx_general_01", "sfx_bedroom_1", "sfx_bedroom_2", "P008_1", "P008_2", "P008_3", "P008_4"});
  }

  LookBedRoom* enter() { return enterRoom<LookBedRoom>(ROOM_BEDROOM); }
  static QXSprite* item(LookBedRoom* room, const std::string& name) {
    for (engine::Node* child : room->getScrollBar()->getChildren())
      if (child->getName() == name && child->isVisible()) return dynamic_cast<QXSprite*>(child);
    return nullptr;
  }
  static Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  void tap(LookBedRoom* room, const char* name) {
    QXSprite* icon = item(room, name);
    ASSERT_NE(icon, nullptr) << name;
    harness_->tap(centreOf(icon));
  }
  // A finger from `from` to `to` in 20 moves, one a frame with the clock moving along.
  void drag(Vec2 from, Vec2 to) {
    harness_->touchDown(0, from);
    for (int i = 1; i <= 20; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / 20));
      harness_->step();
    }
    harness_->touchUp(0, to);
    harness_->step();
  }
  Vec2 onPuppy() const { return centreOf(home->getModel()->getModelSprite()); }
  std::string worn(const char* slot) const { return home->getModel()->getSlotPath(slot); }
  int voices() const { return audio.count("P008_1") + audio.count("P008_3") + audio.count("P008_4"); }
  // Full-size pieces under the finger, flying or falling.
  static int piecesInRoom(LookBedRoom* room) {
    QXLayerJson* layout = room->getLayout();
    int pieces = 0;
    for (engine::Node* child : layout->getChildren())
      if (child != layout->getSubNodeByKey("scrollBg") && dynamic_cast<QXSprite*>(child) && child->isVisible()) ++pieces;
    return pieces;
  }

};

TEST_F(LookBedRoomTest, ATapPutsEachKindOfDressOnAndASecondTapTakesItOff) {
  struct Case {
    const char* icon;
    const char* slot;
    const char* sound;
  };
  for (Case c : {Case{kHatIcon, "hat", "sfx_bedroom_2"}, Case{kGlassesIcon, "glass", "sfx_bedroom_2"},
                 Case{kNecklaceIcon, "neck", "sfx_bedroom_1"}}) {
    LookBedRoom* room = enter();
    ASSERT_NE(room, nullptr);
    const std::string icon = item(room, c.icon)->getSpriteFileName();
    const int sounds = audio.count(c.sound);
    tap(room, c.icon);
    // The full-size picture: the icon's name without "icon_"; remembered for the other rooms.
    EXPECT_EQ(worn(c.slot), "game/bedroom/" + icon.substr(icon.find("icon_") + 5)) << c.icon;
    EXPECT_EQ(audio.count(c.sound), sounds + 1) << c.icon;
    play(0.2f);
    tap(room, c.icon);
    EXPECT_EQ(worn(c.slot), "base/none.png") << c.icon;
    play(0.2f);
  }
  // Announced once a visit, when something has been put on.
  EXPECT_EQ(finished, (std::vector<std::string>{"LookBedRoom", "LookBedRoom", "LookBedRoom"}));
}

TEST_F(LookBedRoomTest, TwoTapsWithinATenthOfASecondDressOnceAndTheVoiceWaitsTwoSeconds) {
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  const int welcome = audio.count("P008_2");
  EXPECT_EQ(welcome, 1);
  tap(room, kHatIcon);
  tap(room, kHatIcon);  // the clock has not moved: the guard drops it
  EXPECT_NE(worn("hat"), "base/none.png");
  EXPECT_EQ(voices(), 1);
  play(0.5f);
  tap(room, kGlassesIcon);
  EXPECT_NE(worn("glass"), "base/none.png");
  EXPECT_EQ(voices(), 1);  // still within 2 s of the first
  play(2.0f);
  tap(room, kNecklaceIcon);
  EXPECT_EQ(voices(), 2);
}

TEST_F(LookBedRoomTest, AnItemPulledUpOntoThePuppyFliesOnAndTheBarKeepsACopy) {
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  QXSprite* glasses = item(room, kGlassesIcon);
  ASSERT_NE(glasses, nullptr);
  const Vec2 slot = glasses->getPosition();
  drag(centreOf(glasses), onPuppy());
  EXPECT_EQ(worn("glass"), "base/none.png");  // still flying
  EXPECT_EQ(piecesInRoom(room), 1);
  play(0.5f);
  EXPECT_EQ(worn("glass"), "game/bedroom/glass1.png");
  EXPECT_EQ(finished, std::vector<std::string>{"LookBedRoom"});
  play(1.2f);
  EXPECT_EQ(piecesInRoom(room), 0);
  QXSprite* copy = item(room, kGlassesIcon);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, glasses);
  EXPECT_EQ(copy->getPosition(), slot);
  EXPECT_FLOAT_EQ(copy->getScale(), 1);
  // The copy works like the item it replaces.
  tap(room, kGlassesIcon);
  EXPECT_EQ(worn("glass"), "base/none.png");
}

TEST_F(LookBedRoomTest, APieceDroppedBesideThePuppyFallsAwayAndDressesNothing) {
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  QXSprite* necklace = item(room, kNecklaceIcon);
  ASSERT_NE(necklace, nullptr);
  drag(centreOf(necklace), onPuppy() + Vec2{-380, 120});
  play(0.3f);
  EXPECT_EQ(piecesInRoom(room), 1);  // falling
  play(0.5f);
  EXPECT_EQ(piecesInRoom(room), 0);
  EXPECT_EQ(worn("neck"), "base/none.png");
  EXPECT_TRUE(finished.empty());
  EXPECT_NE(item(room, kNecklaceIcon), nullptr);
  EXPECT_FALSE(room->getScrollBar()->isScrollPaused());
}

TEST_F(LookBedRoomTest, ASidewaysDragScrollsTheBarInsteadOfPullingAnItemOut) {
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  QXHScrollLayer* bar = room->getScrollBar();
  const float start = bar->getPositionX();
  drag(centreOf(item(room, kNecklaceIcon)), centreOf(item(room, kNecklaceIcon)) + Vec2{-300, 30});
  play(1.0f);
  EXPECT_LT(bar->getPositionX(), start - 100);
  EXPECT_EQ(piecesInRoom(room), 0);
  EXPECT_EQ(worn("neck"), "base/none.png");
}

TEST_F(LookBedRoomTest, TheFirstItemsStandInViewOnAFourByThreeScreen) {
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  engine::Rect view{engine::Director::getInstance()->getVisibleOrigin(), engine::Director::getInstance()->getVisibleSize()};
  for (const char* name : {kHatIcon, kGlassesIcon, kNecklaceIcon}) {
    engine::Rect box = item(room, name)->getContentRectInWorld();
    EXPECT_TRUE(view.containsPoint(box.origin) && view.containsPoint({box.getMaxX(), box.getMaxY()})) << name;
  }
}

// The child takes a photo with the menu's camera: the bar is not in it, and comes back when the
// photo is closed.
TEST_F(LookBedRoomTest, APhotoHidesTheBar) {
  setFrameSize(256, 192);  // the same design points, a quarter of the pixels to draw
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  engine::Node* scrollBg = room->getLayout()->getSubNodeByKey("scrollBg");
  ASSERT_NE(scrollBg, nullptr);
  ZQPopupMenu* menu = home->getPopupMenu();
  harness_->tap(centreOf(menu->getItemByTag(kZQMainItemTag)));
  play(0.6f);
  ASSERT_TRUE(menu->isOpened());
  harness_->tap(centreOf(menu->getItemByTag(ZQSceneMenu::kCameraTag)));
  play(1.0f);
  ZQSnapshotLayer* photo = home->getSnapshotLayer();
  ASSERT_NE(photo, nullptr);
  ASSERT_TRUE(photo->isVisible());
  EXPECT_NE(photo->getPhoto(), nullptr);
  EXPECT_FALSE(scrollBg->isVisible());
  harness_->tap(centreOf(photo->getCloseButton()));
  play(0.5f);
  EXPECT_FALSE(photo->isVisible());
  EXPECT_TRUE(scrollBg->isVisible());
}

TEST_F(LookBedRoomTest, ABrokenLayoutLeavesARoomWithoutABar) {
  mkdir((folder / "game").c_str(), 0700);
  mkdir((folder / "game/json").c_str(), 0700);
  folder.write("game/json/bedroom.json", "{\"nodeTree\": [1, 2");
  engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});
  LookBedRoom* room = enter();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->getScrollBar(), nullptr);
  harness_->tap(onPuppy());
  play(1.0f);
  EXPECT_TRUE(finished.empty());
}

}  // namespace
