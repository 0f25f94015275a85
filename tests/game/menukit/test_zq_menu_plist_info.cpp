// ZQMenuPListInfo: entries of "menuItems" by index and by name, their folders next to the file,
// sub-items and the back flag; a missing or broken file reads as an empty menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/FileUtils.h"
#include "game/menukit/ZQMenuPListInfo.h"
#include "tests/engine/core/ScratchFolder.h"

namespace {

// The reader is run against small property lists written to a scratch folder, which SetUp makes
// the only search path. Each test opens a file by its path relative to that folder and queries it
// by index, by name or by entry. The three entries differ in what they carry: the first has all
// keys, the second writes its count as text and leaves its back value empty, and the third has
// only a name, so defaults can be told from values.
constexpr const char* kMenu = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>menuItems</key>
  <array>
    <dict><key>name</key><string>hats</string><key>count</key><integer>6</integer>
          <key>back</key><true/>
          <key>subItems</key><array><string>red</string></array></dict>
    <dict><key>name</key><string>glasses</string><key>count</key><string>4</string>
          <key>back</key><string></string></dict>
    <dict><key>name</key><string>necks</string></dict>
  </array>
</dict></plist>)";

class ZQMenuPListInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    ::mkdir((folder / "menu").c_str(), 0755);
    // The file sits in a subfolder so that its path has a folder part for the entry paths to build
    // on.
    folder.write("menu/clothes.plist", kMenu);
    engine::FileUtils::instance().setSearchPaths({folder.path()});
  }
  ScratchFolder folder;
};

TEST_F(ZQMenuPListInfoTest, ReadsEntriesByIndexAndName) {
  ZQMenuPListInfo info("menu/clothes.plist");
  ASSERT_EQ(info.getMenuCount(), 3);
  EXPECT_EQ(info.getMenuItemName(0), "hats");
  EXPECT_EQ(info.getMenuItemCount(0), 6);
  EXPECT_EQ(info.getMenuItemCount(1), 4);  // numbers written as text count too
  EXPECT_EQ(info.getMenuItemCount(2), 0);
  ASSERT_NE(info.getMenuItemInfo(1), nullptr);
  EXPECT_EQ(info.getMenuItemName(*info.getMenuItemInfo(1)), "glasses");
  // One past the end and below zero both give null rather than reading outside the list; the name
  // lookup answers with an empty string.
  EXPECT_EQ(info.getMenuItemInfo(3), nullptr);
  EXPECT_EQ(info.getMenuItemInfo(-1), nullptr);
  EXPECT_EQ(info.getMenuItemName(7), "");

  EXPECT_EQ(info.getMenuItemIndexByName("necks"), 2);
  EXPECT_EQ(info.getMenuItemIndexByName("shoes"), -1);
  EXPECT_EQ(info.getMenuItemIndexByName(""), -1);
}

TEST_F(ZQMenuPListInfoTest, EntryFoldersLieNextToTheFile) {
  ZQMenuPListInfo info("menu/clothes.plist");
  EXPECT_EQ(info.getMenuPath(), "menu/");
  EXPECT_EQ(info.getMenuItemPath(1), "menu/glasses/");
  EXPECT_EQ(info.getMenuItemPath(*info.getMenuItemInfo(0)), "menu/hats/");

  folder.write("top.plist", kMenu);
  // A file name without a folder part leaves the prefix empty, so the result has no leading slash.
  EXPECT_EQ(ZQMenuPListInfo("top.plist").getMenuItemPath(2), "necks/");
}

TEST_F(ZQMenuPListInfoTest, SubItemsAndTheBackFlag) {
  ZQMenuPListInfo info("menu/clothes.plist");
  EXPECT_TRUE(info.haveSubMenuItems(0));
  ASSERT_NE(info.getSubMenuItemsInfo(0), nullptr);
  EXPECT_EQ(info.getSubMenuItemsInfo(0)->size(), 1u);
  EXPECT_FALSE(info.haveSubMenuItems(1));
  // An index outside the list answers like an entry without sub-items.
  EXPECT_FALSE(info.haveSubMenuItems(9));

  EXPECT_TRUE(info.haveBackButton(0));
  // The value decides, not the presence of the key.
  EXPECT_FALSE(info.haveBackButton(1));  // present but empty
  EXPECT_FALSE(info.haveBackButton(2));  // absent
  EXPECT_FALSE(info.haveBackButton(5));
}

TEST_F(ZQMenuPListInfoTest, MissingOrBrokenFilesReadAsEmptyMenus) {
  // This file breaks off inside the array, while the next is well formed but holds text where the
  // array belongs. The first name in the loop has no file at all.
  folder.write("menu/broken.plist", "<plist><dict><key>menuItems</key><array><dict>");
  folder.write("menu/wrong.plist",
               "<plist version=\"1.0\"><dict><key>menuItems</key><string>x</string></dict></plist>");
  for (const char* file : {"menu/none.plist", "menu/broken.plist", "menu/wrong.plist"}) {
    ZQMenuPListInfo info(file);
    EXPECT_EQ(info.getMenuCount(), 0) << file;
    EXPECT_EQ(info.getMenuItemIndexByName("hats"), -1) << file;
    EXPECT_FALSE(info.haveBackButton(0)) << file;
    EXPECT_EQ(info.getMenuItemInfo(0), nullptr) << file;
  }
}

}  // namespace
