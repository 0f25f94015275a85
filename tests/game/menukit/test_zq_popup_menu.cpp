// ZQPopupMenu: rows unfold towards the middle of the screen with an overshooting ease, skip
// missing items, fold back animated or at once under the main item, which shows its "_opened"
// picture while open; removing an item from an open menu folds it first.
#include <algorithm>

#include "game/framework/QXSprite.h"
#include "game/menukit/ZQPopupMenu.h"
#include "tests/game/menukit/ZQTestSupport.h"

using engine::Vec2;

namespace {

// The menu is staged with a main item and small rows around it, opened or closed, given time to
// move, and then checked for positions, visibility, drawing order and the tags its owner received.
// The first flag of openMenu and closeMenu says whether the owner is told, and the second flag of
// closeMenu folds at once instead of with motion. Positions change over several frames, so tests
// advance 0.3 seconds before reading an unfolded row, while the opened state and the main picture
// change at the call.
constexpr float kItemSize = 40;  // with the default space of 10, one step is 50 points

class ZQPopupMenuTest : public zqtest::ZQTest {
 protected:
  void SetUp() override {
    ZQTest::SetUp();
    picture("button/menu.png", 40, 40, qztest::kGreen);
    // The open picture's name is the closed one with "_opened" before the extension, so the two
    // are made as a pair.
    picture("button/menu_opened.png", 40, 40, qztest::kRed);
    picture("button/item.png", 40, 40, qztest::kBlue);
  }

  // A menu with its main item at `main`, horizontal items 1 and 2 and vertical item 3, on stage.
  ZQPopupMenu* stageMenu(Vec2 main, std::vector<int> horizontal = {1, 2}, std::vector<int> vertical = {3}) {
    ZQPopupMenu* menu = ZQPopupMenu::create(&owner, &zqtest::Owner::onItem);
    // The final 10 is the main item's z-order, from which the order of the row items is counted
    // down.
    menu->addSpriteMenuItem("button/menu.png", main.x, main.y, kZQMainItemTag, 1, "", "", 10);
    for (int tag : {1, 2, 3}) menu->addSpriteMenuItem("button/item.png", 0, 0, tag);
    menu->setHorizontalItemTags(horizontal.data(), static_cast<int>(horizontal.size()));
    menu->setVerticalItemTags(vertical.data(), static_cast<int>(vertical.size()));
    scene()->addChild(menu);
    harness().step();
    return menu;
  }
  static std::string mainPicture(ZQPopupMenu* menu) {
    // The cast relies on the main item being a sprite that exists; with another main tag set, this
    // still reads the default one.
    return static_cast<QXSprite*>(menu->getItemByTag(kZQMainItemTag))->getSpriteFileName();
  }
  static Vec2 at(ZQPopupMenu* menu, int tag) { return menu->getItemByTag(tag)->getPosition(); }
  static bool shown(ZQPopupMenu* menu, int tag) { return menu->getItemByTag(tag)->isVisible(); }
};

TEST_F(ZQPopupMenuTest, RowsUnfoldTowardsTheMiddleOfTheScreen) {
  struct Case {
    const char* where;
    Vec2 main;
    float dx, dy;  // the direction of the horizontal and of the vertical row
  };
  // Each row runs towards the side with more room. A main item exactly on a middle line, x 512 or
  // y 384, counts as left or bottom, so its rows go right or up.
  const Case cases[] = {
      {"top left", {100, 700}, 1, -1},      {"top right", {900, 700}, -1, -1},
      {"bottom left", {100, 100}, 1, 1},    {"bottom right", {900, 100}, -1, 1},
      {"centre", {512, 384}, 1, 1},         {"vertical middle line", {512, 700}, 1, -1},
      {"horizontal middle line", {900, 384}, -1, 1},
  };
  for (const Case& c : cases) {
    ZQPopupMenu* menu = stageMenu(c.main);
    menu->openMenu(false);
    harness().advance(0.3f);
    // With a step of 50, a main item at (900, 700) puts item 1 at x 850, item 2 at x 800 and item
    // 3 at y 650.
    float step = kItemSize + 10;
    EXPECT_EQ(at(menu, 1), (Vec2{c.main.x + c.dx * step, c.main.y})) << c.where;
    EXPECT_EQ(at(menu, 2), (Vec2{c.main.x + c.dx * 2 * step, c.main.y})) << c.where;
    EXPECT_EQ(at(menu, 3), (Vec2{c.main.x, c.main.y + c.dy * step})) << c.where;
    EXPECT_TRUE(shown(menu, 1) && shown(menu, 2) && shown(menu, 3)) << c.where;
    // Leaves the stage empty for the next case's menu.
    menu->removeFromParent();
  }
}

TEST_F(ZQPopupMenuTest, ButtonSpaceWidensEachStep) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->setButtonSpace(30);
  menu->openMenu(false);
  harness().advance(0.3f);
  // The step is now 40 + 30 = 70, so the second item stands at x 240.
  EXPECT_EQ(at(menu, 2), (Vec2{100 + 2 * (kItemSize + 30), 100}));
}

TEST_F(ZQPopupMenuTest, AListedTagWithoutAnItemLeavesNoGap) {
  ZQPopupMenu* menu = stageMenu({100, 100}, {1, 99, 2}, {98, 3});
  menu->openMenu(false);
  harness().advance(0.3f);
  // Item 2 takes the second place although its tag is listed third: 100 + 2 × 50 = 200. Item 3
  // likewise moves up to the first place of its row.
  EXPECT_EQ(at(menu, 2), (Vec2{200, 100}));
  EXPECT_EQ(at(menu, 3), (Vec2{100, 150}));
}

TEST_F(ZQPopupMenuTest, UnfoldingOvershootsThenSettles) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->openMenu(false);
  float furthest = 0;
  // Twelve frames catch the overshoot, and the thirteenth lands exactly on the target.
  for (int frame = 0; frame < 12; ++frame) {
    harness().step();
    furthest = std::max(furthest, at(menu, 1).x);
  }
  EXPECT_GT(furthest, 150.5f);  // a back-out ease passes its target before settling
  harness().step();
  EXPECT_EQ(at(menu, 1), (Vec2{150, 100}));
}

TEST_F(ZQPopupMenuTest, ItemsStartFoldedUnderTheMainItem) {
  ZQPopupMenu* menu = stageMenu({300, 300});
  for (int tag : {1, 2, 3}) {
    EXPECT_FALSE(shown(menu, tag)) << tag;
    EXPECT_EQ(at(menu, tag), (Vec2{300, 300})) << tag;
  }
  // Main z-order 10: the nearest item of a row lies just under it.
  EXPECT_EQ(menu->getItemByTag(1)->getZOrder(), 9);
  // Each place further out lies one lower, so the second item has 10 - 2 = 8; the vertical row
  // starts counting afresh.
  EXPECT_EQ(menu->getItemByTag(2)->getZOrder(), 8);
  EXPECT_EQ(menu->getItemByTag(3)->getZOrder(), 9);
}

TEST_F(ZQPopupMenuTest, ClickingTheMainItemTogglesAndTellsTheOwner) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  harness().tap({100, 100});
  EXPECT_TRUE(menu->isOpened());
  EXPECT_EQ(mainPicture(menu), "button/menu_opened.png");
  // Lets the rows finish unfolding before the second tap.
  harness().advance(0.3f);

  harness().tap({100, 100});
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(mainPicture(menu), "button/menu.png");
  EXPECT_EQ(owner.tags, (std::vector<int>{kZQMainItemTag, kZQMainItemTag}));
}

TEST_F(ZQPopupMenuTest, AnimatedFoldMovesItemsBackThenHidesThem) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->openMenu(false);
  harness().advance(0.3f);
  menu->closeMenu(false, false);
  // Partway through the fold, item 2 must be visible and between its open place at 200 and the
  // main item at 100. A further 0.15 seconds complete the fold, and only then are the items
  // hidden.
  harness().advance(0.1f);
  EXPECT_TRUE(shown(menu, 2));
  EXPECT_GT(at(menu, 2).x, 100);
  EXPECT_LT(at(menu, 2).x, 200);
  harness().advance(0.15f);
  for (int tag : {1, 2, 3}) {
    EXPECT_FALSE(shown(menu, tag)) << tag;
    EXPECT_EQ(at(menu, tag), (Vec2{100, 100})) << tag;
  }
  EXPECT_TRUE(owner.tags.empty());
}

TEST_F(ZQPopupMenuTest, NotifyingOpenAndCloseTellTheOwnerAboutTheMainItem) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->openMenu(true);
  menu->openMenu(true);  // already open: nothing
  menu->closeMenu(true, false);
  // One entry for the open and one for the close; the repeated open adds none.
  EXPECT_EQ(owner.tags, (std::vector<int>{kZQMainItemTag, kZQMainItemTag}));
}

TEST_F(ZQPopupMenuTest, ClosingAClosedMenuDoesNothingUnlessAtOnce) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  engine::Node* item = menu->getItemByTag(1);
  // Puts the item somewhere a closed menu would not have it, so that any folding shows.
  item->setVisible(true);
  item->setPosition(500, 500);

  menu->closeMenu(false, false);
  harness().advance(0.3f);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->getPosition(), (Vec2{500, 500}));

  // Folding at once works whatever the state, so it can put stray items back under the main one.
  menu->closeMenu(false, true);
  EXPECT_FALSE(item->isVisible());
  EXPECT_EQ(item->getPosition(), (Vec2{100, 100}));
  EXPECT_FALSE(menu->isOpened());
  EXPECT_TRUE(owner.tags.empty());
}

TEST_F(ZQPopupMenuTest, FoldingAtOnceMidUnfoldStopsTheMotion) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->openMenu(false);
  harness().advance(0.05f);
  menu->closeMenu(false, true);
  EXPECT_EQ(mainPicture(menu), "button/menu.png");
  // Time for the interrupted unfolding to have finished; if its motion were still running, it
  // would have carried the items out again.
  harness().advance(0.3f);
  EXPECT_EQ(at(menu, 1), (Vec2{100, 100}));
  EXPECT_FALSE(shown(menu, 1));
}

TEST_F(ZQPopupMenuTest, RemovingAnItemFromAnOpenMenuFoldsAndRemovesItHalfASecondLater) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->openMenu(false);
  harness().advance(0.3f);
  // Holds the item past its removal, so its parent can still be read afterwards.
  engine::RefPtr<engine::Node> item(menu->getItemByTag(2));
  menu->removeItem(2);
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(owner.tags, std::vector<int>{kZQMainItemTag});
  // The item leaves its row at once, while its node stays a child until the fold is over: still
  // attached after 0.45 seconds, gone after 0.55.
  EXPECT_EQ(menu->getHorizontalItemCount(), 1);
  harness().advance(0.45f);
  EXPECT_EQ(item->getParent(), menu);
  harness().advance(0.1f);
  EXPECT_EQ(item->getParent(), nullptr);

  // Reopening leaves no place for it.
  menu->openMenu(false);
  harness().advance(0.3f);
  EXPECT_EQ(at(menu, 1), (Vec2{150, 100}));
}

TEST_F(ZQPopupMenuTest, RemovingFromAClosedMenuIsImmediateAndUnknownTagsAreIgnored) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->removeItem(3);
  // Nothing has to fold, so the item is gone without a frame passing, and the owner is not told.
  EXPECT_EQ(menu->getItemByTag(3), nullptr);
  EXPECT_EQ(menu->getVerticalItemCount(), 0);
  menu->removeItem(77);
  EXPECT_EQ(menu->getHorizontalItemCount(), 2);
  EXPECT_TRUE(owner.tags.empty());
}

TEST_F(ZQPopupMenuTest, WithoutAMainItemNothingOpens) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  // No item has this tag, so opening is refused before the owner hears of it, even though
  // notification was asked for.
  menu->setMainItemTag(55);
  menu->openMenu(true);
  EXPECT_FALSE(menu->isOpened());
  EXPECT_TRUE(owner.tags.empty());
}

TEST_F(ZQPopupMenuTest, ChangingTheMainItemOfAnOpenMenuFoldsUnderTheNewOne) {
  ZQPopupMenu* menu = stageMenu({100, 100});
  menu->addSpriteMenuItem("button/menu.png", 700, 600, 50, 1, "", "", 4);
  menu->openMenu(false);
  harness().advance(0.3f);
  menu->setMainItemTag(50);
  EXPECT_FALSE(menu->isOpened());
  EXPECT_EQ(mainPicture(menu), "button/menu.png");  // tag 3101 keeps its closed picture
  // Read with no time passed, so this fold is immediate and uses the new main item's position.
  EXPECT_EQ(at(menu, 1), (Vec2{700, 600}));
  // Counted down from the new main item's z-order of 4: item 2 is second in its row, so 4 - 2.
  EXPECT_EQ(menu->getItemByTag(2)->getZOrder(), 2);
}

// The plain name already holds an underscore, so closing must take off just the "_opened" part and
// not cut at the first underscore it finds.
TEST_F(ZQPopupMenuTest, UnderscoresOfTheMainPictureSurviveOpening) {
  picture("button/ui_menu.png", 40, 40);
  picture("button/ui_menu_opened.png", 40, 40);
  ZQPopupMenu* menu = ZQPopupMenu::create(&owner, &zqtest::Owner::onItem);
  QXSprite* main = menu->addSpriteMenuItem("button/ui_menu.png", 100, 100, kZQMainItemTag);
  scene()->addChild(menu);
  menu->openMenu(false);
  EXPECT_EQ(main->getSpriteFileName(), "button/ui_menu_opened.png");
  menu->closeMenu(false, false);
  EXPECT_EQ(main->getSpriteFileName(), "button/ui_menu.png");
}

}  // namespace
