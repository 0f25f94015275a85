// ZQToolbar: clicks reach the owner, the music switch mutes music and effects together and shows
// the matching picture, the back key clicks item 3103, the menu key reaches the host at most once
// a second.
#include <sys/inotify.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXSprite.h"
#include "tests/game/menukit/ZQTestSupport.h"

using engine::Vec2;

namespace {

class ZQToolbarTest : public zqtest::ZQTest {
 protected:
  void SetUp() override {
    ZQTest::SetUp();
    picture("button/home.png", 40, 40);
    // The def pair is what the music item shows when no files are set; the other pair is named
    // explicitly through setMusicButtonFile.
    picture("button/music_def_on.png", 40, 40, qztest::kGreen);
    picture("button/music_def_off.png", 40, 40, qztest::kRed);
    picture("button/music_on.png", 40, 40, qztest::kBlue);
    picture("button/music_off.png", 40, 40, qztest::kWhite);
  }

  ZQToolbar* stageToolbar() {
    ZQToolbar* toolbar = ZQToolbar::create(&owner, &zqtest::Owner::onItem);
    scene()->addChild(toolbar);
    return toolbar;
  }
  static std::string pictureOf(engine::Node* item) {
    // The cast is unchecked, so this is for items made by addSpriteMenuItem and not for the image
    // items of addMenuItem.
    return static_cast<QXSprite*>(item)->getSpriteFileName();
  }
};

TEST_F(ZQToolbarTest, SpriteItemsSitOnTheToolbarAndClicksReachTheOwner) {
  ZQToolbar* toolbar = stageToolbar();
  QXSprite* home = toolbar->addSpriteMenuItem("button/home.png", 100, 100, 107, 1.5f, "", "", 3, -125);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getParent(), toolbar);
  EXPECT_EQ(home->getZOrder(), 3);
  EXPECT_EQ(home->touchPriority, -125);
  EXPECT_TRUE(home->swallowsTouches);
  EXPECT_FLOAT_EQ(home->getScale(), 1.5f);
  EXPECT_EQ(toolbar->getItemByTag(107), home);
  EXPECT_EQ(toolbar->getItemByTag(999), nullptr);

  harness().step();
  harness().tap({100, 100});
  EXPECT_EQ(owner.tags, std::vector<int>{107});
}

TEST_F(ZQToolbarTest, MenuNodeHoldsImageItemsWhoseClicksReachTheOwner) {
  ZQToolbar* toolbar = stageToolbar();
  engine::Node* menu = toolbar->getChildByTag(kZQToolbarMenuTag);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getZOrder(), 1);
  // With the menu at the origin, an item's position in it is also its position on the toolbar.
  EXPECT_EQ(menu->getPosition(), (Vec2{0, 0}));

  engine::MenuItemImage* item = toolbar->addMenuItem("button/home.png", "", 300, 300, 107);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getParent(), menu);
  // The look-up by tag finds items inside the menu node as well as sprite items sitting directly
  // on the toolbar.
  EXPECT_EQ(toolbar->getItemByTag(107), item);
  // Unlike a sprite item, an image item whose picture is missing is not made at all.
  EXPECT_EQ(toolbar->addMenuItem("button/missing.png", "", 0, 0, 5), nullptr);

  harness().step();
  harness().tap({300, 300});
  EXPECT_EQ(owner.tags, std::vector<int>{107});
}

TEST_F(ZQToolbarTest, MusicItemMutesBothAndStillReachesTheOwner) {
  ZQToolbar* toolbar = stageToolbar();
  QXSprite* music = toolbar->addSpriteMenuItem("button/music_def_on.png", 100, 100, kZQMusicItemTag);
  harness().step();
  // The taps toggle, so the checks below hold only when the start is unmuted.
  ASSERT_FALSE(QXUtils::getIsBGMusicMute());

  harness().tap({100, 100});
  EXPECT_TRUE(QXUtils::getIsBGMusicMute());
  EXPECT_TRUE(QXUtils::getIsEffectMute());
  EXPECT_EQ(pictureOf(music), "button/music_def_off.png");
  EXPECT_EQ(owner.tags, std::vector<int>{kZQMusicItemTag});

  harness().tap({100, 100});
  EXPECT_FALSE(QXUtils::getIsBGMusicMute());
  EXPECT_FALSE(QXUtils::getIsEffectMute());
  EXPECT_EQ(pictureOf(music), "button/music_def_on.png");
  EXPECT_EQ(owner.tags, (std::vector<int>{kZQMusicItemTag, kZQMusicItemTag}));
}

TEST_F(ZQToolbarTest, MusicSwitchFollowsAnEffectMuteThatDisagrees) {
  QXUtils::setIsEffectMute(true);  // one switch: the effects take the music's new state
  ZQToolbar* toolbar = stageToolbar();
  toolbar->addSpriteMenuItem("button/music_def_on.png", 100, 100, kZQMusicItemTag);
  harness().step();
  harness().tap({100, 100});
  // Toggling each switch on its own would have turned the effects back on. Instead the music goes
  // from on to muted and the effects are set to the same.
  EXPECT_TRUE(QXUtils::getIsBGMusicMute());
  EXPECT_TRUE(QXUtils::getIsEffectMute());
}

// Counts the times settings.xml is replaced in a folder: every atomic write ends in one rename.
class SettingsWrites {
 public:
  // Non-blocking, so that count() returns when no events are left instead of waiting for the next
  // one.
  explicit SettingsWrites(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // IN_MOVED_TO reports names renamed into the folder, so writing the temporary file beforehand
    // does not count. Only renames after construction are seen.
    EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0);
  }
  ~SettingsWrites() { close(fd_); }
  // Reading takes the events off the queue, so the sum is kept in count_ and the result is the
  // total since construction, not since the last call.
  int count() {
    // The bytes are read through an inotify_event pointer, so the buffer needs that type's
    // alignment.
    alignas(inotify_event) char buffer[4096];
    // One read may return several events; the loop ends when read gives -1 for an empty queue.
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // An event without a name has len 0. Otherwise the name is padded with null bytes, and the
        // string ends at the first of them.
        if (event->len && std::string(event->name) == "settings.xml") ++count_;
        // Records vary in length: the fixed header is followed by len bytes of name, and both must
        // be skipped to reach the next one.
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};

TEST_F(ZQToolbarTest, EachTapOfTheMusicSwitchWritesTheSettingsOnceWithBothSwitchesAgreeing) {
  ZQToolbar* toolbar = stageToolbar();
  toolbar->addSpriteMenuItem("button/music_def_on.png", 100, 100, kZQMusicItemTag);
  harness().step();
  // Created after the toolbar is set up, so that only writes caused by the taps are counted.
  SettingsWrites writes(folder.path());
  for (int tap = 1; tap <= 2; ++tap) {
    harness().tap({100, 100});
    EXPECT_EQ(writes.count(), tap);
    // A second Settings object reads the file itself, so values that exist only in memory cannot
    // pass.
    engine::Settings onDisk(folder / "settings.xml");  // what a kill right now would leave
    // The first tap mutes and stores 1, the second stores 0. The default of -1 matches neither, so
    // a missing key fails.
    EXPECT_EQ(onDisk.getInt("isBGMusicMute", -1), tap % 2) << "tap " << tap;
    EXPECT_EQ(onDisk.getInt("isEffectMute", -1), tap % 2) << "tap " << tap;
  }
}

TEST_F(ZQToolbarTest, EnteringTheStageShowsThePictureOfTheStoredMuteState) {
  struct Case {
    bool muted;
    std::string on, off, expected;
  };
  const Case cases[] = {
      {false, "", "", "button/music_def_on.png"},
      {true, "", "", "button/music_def_off.png"},
      {false, "button/music_on.png", "button/music_off.png", "button/music_on.png"},
      {true, "button/music_on.png", "button/music_off.png", "button/music_off.png"},
  };
  for (const Case& c : cases) {
    QXUtils::setIsBGMusicMute(c.muted);
    ZQToolbar* toolbar = ZQToolbar::create(&owner, &zqtest::Owner::onItem);
    toolbar->setMusicButtonFile(c.on, c.off);
    // Starts with a picture that no case expects, so a right result can only come from the toolbar
    // replacing it on entering the stage. Empty file names fall back to the def pair.
    QXSprite* music = toolbar->addSpriteMenuItem("button/home.png", 100, 100, kZQMusicItemTag);
    scene()->addChild(toolbar);
    EXPECT_EQ(pictureOf(music), c.expected) << "muted " << c.muted << " files '" << c.on << "'";
    toolbar->removeFromParent();
  }
}

TEST_F(ZQToolbarTest, ImageMusicItemGetsANewNormalPicture) {
  QXUtils::setIsBGMusicMute(true);
  ZQToolbar* toolbar = ZQToolbar::create(&owner, &zqtest::Owner::onItem);
  engine::MenuItemImage* music = toolbar->addMenuItem("button/home.png", "", 100, 100, kZQMusicItemTag);
  engine::Node* before = music->getNormalImage();
  scene()->addChild(toolbar);
  // An image item gets a whole new node for its picture, so a pointer to the old one must not be
  // kept across this.
  ASSERT_NE(music->getNormalImage(), before);
  auto* picture = static_cast<engine::Sprite*>(music->getNormalImage());
  // The texture cache returns the same object for the same file, so comparing pointers is enough
  // to identify the picture.
  EXPECT_EQ(picture->getTexture(), engine::TextureCache::instance().addImage("button/music_def_off.png"));
}

TEST_F(ZQToolbarTest, BackKeyClicksItem3103OrDoesNothing) {
  ZQToolbar* toolbar = stageToolbar();
  harness().step();
  harness().backKey();
  EXPECT_TRUE(owner.tags.empty());

  toolbar->addSpriteMenuItem(kQXSpritePlaceholder, 0, 0, kZQBackKeyItemTag);
  harness().backKey();
  EXPECT_EQ(owner.tags, std::vector<int>{kZQBackKeyItemTag});
}

TEST_F(ZQToolbarTest, ItemsWithoutTheirPictureStillTakeKeysAndPictures) {
  ::remove((folder / kQXSpritePlaceholder).c_str());
  ZQToolbar* toolbar = stageToolbar();
  QXSprite* back = toolbar->addSpriteMenuItem(kQXSpritePlaceholder, 0, 0, kZQBackKeyItemTag);
  QXSprite* music = toolbar->addSpriteMenuItem(kQXSpritePlaceholder, 100, 100, kZQMusicItemTag);
  ASSERT_TRUE(back && music);
  // The back key clicks the item by its tag, so it works even though the item is invisible and has
  // no picture.
  back->setVisible(false);
  harness().step();
  harness().backKey();
  EXPECT_EQ(owner.tags, std::vector<int>{kZQBackKeyItemTag});
  // Called by hand because the music item was added after the toolbar had entered the stage.
  toolbar->musicButtonStatus();
  EXPECT_EQ(pictureOf(music), "button/music_def_on.png");
}

TEST_F(ZQToolbarTest, MenuKeyReachesTheHostAtMostOncePerSecond) {
  stageToolbar();
  harness().step();
  struct Press {
    int64_t atMillis;
    size_t hostCallsAfter;
  };
  // Times since the first press; the guard counts from the last accepted one.
  const Press presses[] = {{0, 1}, {999, 1}, {1000, 2}, {1500, 2}, {1999, 2}, {2000, 3}};
  for (const Press& p : presses) {
    // The press at 999 is refused and the one at 1000 accepted, so exactly one second is enough.
    // The press at 1999 is only 999 after that one and is refused; 2000 is accepted again.
    engine::Clock::setOverride(2'000'000 + p.atMillis);
    harness().menuKey();
    EXPECT_EQ(host.calls.size(), p.hostCallsAfter) << "at +" << p.atMillis << " ms";
  }
  EXPECT_EQ(host.calls.front(), (std::pair<int, std::string>{16, ""}));
}

TEST_F(ZQToolbarTest, TwoToolbarsShareTheMenuKeyGuard) {
  stageToolbar();
  stageToolbar();
  harness().step();
  harness().menuKey();
  // Both toolbars are on stage for the one key press, so the time of the last accepted press has
  // to be common to them and not kept in each.
  EXPECT_EQ(host.calls.size(), 1u);
}

}  // namespace
