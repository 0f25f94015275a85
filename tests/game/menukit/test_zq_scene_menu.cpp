// ZQSceneMenu: the corner menu every activity scene shows, the other-games item making way for
// the opened column, and the share buttons acting on the last photo through the host.
#include <algorithm>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "tests/game/menukit/ZQTestSupport.h"

namespace {

// Answers the temporary-folder question the photo saving asks.
struct PhotoHost : zqtest::RecordingHost {
  std::string temp;
  std::vector<int> unserved;
  // The base call is made for its recording and its empty answer is dropped. Only action 40 gets a
  // real answer, the folder in `temp`.
  std::string callReturnString(int action, const std::string& arg) override {
    RecordingHost::callReturnString(action, arg);
    return action == 40 ? temp : "";
  }
  // With `unserved` empty every action is served, so a test lists only what its host lacks.
  bool serves(int action) const override {
    return std::find(unserved.begin(), unserved.end(), action) == unserved.end();
  }
};

// The tests build the menu from small pictures in a temporary folder and stage it in the harness's
// scene. What the menu offers is then checked against the host's answers, and what sharing does
// against the calls the host recorded.
class ZQSceneMenuTest : public zqtest::ZQTest {
 protected:
  void SetUp() override {
    ZQTest::SetUp();
    // The pictures must exist before a menu is built. Their height of 60 is part of the distance
    // checked in the other-games test.
    for (const char* name : {"menu", "menu_opened", "home", "music_on", "music_off", "camera", "rate", "moregame",
                             "next"})
      picture(std::string("button/") + name + ".png", 80, 60);
    photoHost.temp = folder.path() + "/";
    // This must follow ZQTest::SetUp, which installs the plain recording host and would otherwise
    // replace this one. The base TearDown clears the instance again.
    HostBridge::setInstance(&photoHost);
  }
  ZQPopupMenu* stageMenu() {
    ZQPopupMenu* menu = ZQSceneMenu::createPopupMenu(&owner, &zqtest::Owner::onItem, -125, 1);
    scene()->addChild(menu);
    harness().step();
    return menu;
  }
  PhotoHost photoHost;
};

TEST_F(ZQSceneMenuTest, CarriesTheCornerItemsByNameWithNextHidden) {
  ZQPopupMenu* menu = stageMenu();
  ASSERT_NE(menu, nullptr);
  struct Item {
    int tag;
    const char* name;
  };
  // Names and picture files differ in places: the music item has two pictures but one name, and
  // the next item is called menuNext.
  for (Item item : {Item{kZQMainItemTag, "menu"}, Item{ZQSceneMenu::kHomeTag, "home"}, Item{kZQMusicItemTag, "music"},
                    Item{ZQSceneMenu::kCameraTag, "camera"}, Item{ZQSceneMenu::kRateTag, "rate"},
                    Item{ZQSceneMenu::kMoreGamesTag, "moregame"}, Item{ZQSceneMenu::kNextTag, "menuNext"}}) {
    engine::Node* node = menu->getItemByTag(item.tag);
    ASSERT_NE(node, nullptr) << item.name;
    EXPECT_EQ(node->getName(), item.name);
  }
  EXPECT_FALSE(menu->getItemByTag(ZQSceneMenu::kNextTag)->isVisible());
  EXPECT_EQ(menu->getHorizontalItemCount(), 1);
  EXPECT_EQ(menu->getVerticalItemCount(), 3);
}

// A host that cannot rate, show the other games or share gets no button for them.
TEST_F(ZQSceneMenuTest, LeavesOutTheItemsTheHostDoesNotServe) {
  // 23 is rating, 25 the other games and 8 sharing a photo. They are set before stageMenu because
  // the menu leaves items out while it is being built.
  photoHost.unserved = {23, 25, 8};
  ZQPopupMenu* menu = stageMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getItemByTag(ZQSceneMenu::kRateTag), nullptr);
  EXPECT_EQ(menu->getItemByTag(ZQSceneMenu::kMoreGamesTag), nullptr);
  EXPECT_NE(menu->getItemByTag(ZQSceneMenu::kCameraTag), nullptr);
  // Two items are gone but the column shrinks only from 3 to 2, since the other-games item sits
  // below it and is not counted.
  EXPECT_EQ(menu->getVerticalItemCount(), 2);
  ZQSceneMenu::moveMoreGameItem(menu);  // nothing to move, nothing breaks
  picture("snapshotBg.png", 512, 384);
  for (const char* name : {"close", "facebook", "email", "photos"})
    picture(std::string("button/snapshot/") + name + ".png", 40, 40);
  ZQSnapshotLayer* frame = ZQSceneMenu::createPhotoFrame(&owner, &zqtest::Owner::onButton, 1);
  ASSERT_NE(frame, nullptr);
  std::vector<int> tags;
  for (const auto& button : frame->getButtons()) tags.push_back(button->getTag());
  // Comparing whole vectors checks the order as well: mail comes before album, and the facebook
  // button is missing because action 8 is not served.
  EXPECT_EQ(tags, (std::vector<int>{ZQSceneMenu::kMailTag, ZQSceneMenu::kAlbumTag}));
}

TEST_F(ZQSceneMenuTest, TheOtherGamesItemMakesWayForTheOpenedColumnAndComesBack) {
  ZQPopupMenu* menu = stageMenu();
  engine::Node* more = menu->getItemByTag(ZQSceneMenu::kMoreGamesTag);
  const engine::Vec2 start = more->getPosition();
  menu->openMenu(false);
  // The item goes where the menu's present state asks, so this call must come after openMenu or
  // closeMenu.
  ZQSceneMenu::moveMoreGameItem(menu);
  harness().advance(0.5f);
  // Each of the three column items takes its height of 60 and a gap of 10, so the item moves down
  // 210 points.
  EXPECT_NEAR(more->getPositionY(), start.y - (60 + 10) * 3, 0.5f);  // below the three column items
  menu->closeMenu(false, true);
  ZQSceneMenu::moveMoreGameItem(menu);
  harness().advance(0.5f);
  EXPECT_NEAR(more->getPositionY(), start.y, 0.5f);
}

TEST_F(ZQSceneMenuTest, ShareButtonsActOnTheLastPhotoAndOtherTagsAreLeftToTheScene) {
  scene()->addChild(engine::LayerColor::create({255, 0, 0, 255}, 1024, 768));
  // Sharing works on the last captured photo, so a capture has to succeed first.
  ASSERT_NE(QXUtils::captureScreen(scene(), false), nullptr);
  ASSERT_TRUE(ZQSceneMenu::shareLastPhoto(ZQSceneMenu::kMailTag));
  ASSERT_FALSE(photoHost.calls.empty());
  // Only the last call matters, because saving the photo may already have asked the host for its
  // folder.
  auto [action, argument] = photoHost.calls.back();
  EXPECT_EQ(action, 2);
  // rfind from position 0 tests for a prefix. The leading bar means the first field, the
  // recipient, is empty.
  EXPECT_EQ(argument.rfind("|Quibbet Zevuz|", 0), 0u) << argument;
  EXPECT_NE(argument.find("|" + folder.path() + "/screenshot.jpg"), std::string::npos) << argument;

  // False tells the scene that the tag is not a share button and is its own to handle.
  EXPECT_FALSE(ZQSceneMenu::shareLastPhoto(kZQSnapshotCloseTag));
  EXPECT_FALSE(ZQSceneMenu::shareLastPhoto(ZQSceneMenu::kCameraTag));
}

}  // namespace
