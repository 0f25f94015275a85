// The photo garden built from the shipped resources and played through the touch dispatcher:
// the scene buttons and their poses, running about until the screen is tapped, the framed
// photo, and the live camera on a host that has none and on one that answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefString.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/rooms/OutDoorRoom.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/home/RoomTestSupport.h"

namespace {

using engine::Vec2;

constexpr int kBuck = 3;

// A host with a temporary folder and no camera: it records what it is asked.
struct CameraHost : HostBridge {
  // Must end in a slash, because the tests build the expected photo path by plain concatenation
  // with the photo name.
  std::string tempFolder;
  // Each request as action number and argument, in the order made. Both kinds of void call land
  // here, so a test can look a request up without knowing which kind carried it.
  std::vector<std::pair<int, std::string>> calls;
  void callVoid(int action, const std::string& arg) override { calls.push_back({action, arg}); }
  // Nothing is ever answered from here. A test that wants an answer delivers it itself through
  // QXUtils::onHostCallback, which also lets it leave the request unanswered.
  void callVoidCallback(int action, int, const std::string& arg) override { calls.push_back({action, arg}); }
  // Action 40 is the request for the temporary folder; every other question gets an empty string.
  std::string callReturnString(int action, const std::string&) override { return action == 40 ? tempFolder : ""; }
  // Finds the first request with this action, or null if there was none. The pointer leads into
  // `calls`, so it is good only until the next request is recorded, since a growing vector may
  // move its elements.
  const std::string* argOf(int action) const {
    for (const auto& [a, arg] : calls)
      if (a == action) return &arg;
    return nullptr;
  }
};

// Fixture that puts the recording host in place before a room is entered and offers helpers that
// press layout nodes by key and read back the pose, backdrop and button marks.
class OutDoorRoomTest : public hometest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    GameManager::sharedGameManager()->setModelNo(kBuck);
    host.tempFolder = folder.path() + "/";
    // HostBridge is given the address of a fixture member, so TearDown has to take it out again
    // before the fixture is destroyed.
    HostBridge::setInstance(&host);
    addEffects({"button", "camera", "sfx_camera_1", "sfx_dog_1", "sfx_dog_5", "sfx_dog_9", "P007_1", "P007_2", "P007_3",
                "P007_4"});
  }
  void TearDown() override {
    HostBridge::setInstance(nullptr);
    RoomTest::TearDown();
  }

  OutDoorRoom* enter() { return enterRoom<OutDoorRoom>(ROOM_OUTDOOR); }
  static Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // A missing key ends only this helper, not the calling test, which runs on with the failure
  // recorded.
  void tapKey(OutDoorRoom* room, const std::string& key) {
    engine::Node* node = room->getLayout()->getSubNodeByKey(key);
    ASSERT_NE(node, nullptr) << key;
    harness_->tap(centreOf(node));
    play(0.05f);
  }
  // Past the click guard and the pose under way.
  void settle() { play(3); }
  std::string pose() const { return home->getModel()->getSkeleton()->getPlayingAnimationName(0); }
  // Empty when the current background is not the garden's, so a comparison with a file name fails
  // instead of crashing.
  std::string backdrop() const {
    auto* bg = dynamic_cast<OutDoorRoomBg*>(home->getCurrentBackground());
    return bg ? bg->getBackdrop()->getSpriteFileName() : "";
  }
  // The mark is the button's first child. The key must exist and the node must have a child, as
  // neither is checked here.
  bool marked(OutDoorRoom* room, int n) const {
    return room->getLayout()->getSubNodeByKey("button" + std::to_string(n))->getChildren().front()->isVisible();
  }

  CameraHost host;
};

TEST_F(OutDoorRoomTest, EachSceneButtonChangesTheBackdropAndPlaysItsPoseOnce) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  EXPECT_EQ(backdrop(), "game/background/background/background1.png");
  struct Case {
    int scene;
    const char* pose;
    const char* sound;  // besides "button"
  };
  // The garden opens on scene 1 and ignores a tap on the scene already shown, so the list starts
  // elsewhere and comes back to 1 last. That also sets up the repeated tap on button1 after the
  // loop.
  const Case cases[] = {{2, "aniStroke", "sfx_dog_9"}, {4, "aniHot", "sfx_dog_5"}, {1, "aniGetdown", "sfx_dog_1"}};
  for (const Case& c : cases) {
    // The counts run on through the whole test, so each case compares with its own starting
    // values.
    const int sounds = audio.count(c.sound), buttons = audio.count("button");
    tapKey(room, "button" + std::to_string(c.scene));
    EXPECT_EQ(room->getCurrentScene(), c.scene);
    EXPECT_EQ(backdrop(), "game/background/background/background" + std::to_string(c.scene) + ".png");
    EXPECT_EQ(pose(), c.pose);
    for (int n = 1; n <= OutDoorRoom::kSceneCount; ++n) EXPECT_EQ(marked(room, n), n == c.scene) << n;
    EXPECT_EQ(audio.count("button"), buttons + 1);
    settle();
    // Checked only after the pose has had time to end: one more sound, not two, shows that it was
    // not repeated.
    EXPECT_EQ(audio.count(c.sound), sounds + 1) << c.pose;
    EXPECT_EQ(pose(), "aniSit") << "after " << c.pose;
  }
  // The scene already shown: nothing at all.
  const int buttons = audio.count("button");
  tapKey(room, "button1");
  EXPECT_EQ(audio.count("button"), buttons);
  EXPECT_EQ(pose(), "aniSit");
}

TEST_F(OutDoorRoomTest, EveryThirdTapOnThePuppyPlaysThePoseOfTheSceneShown) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  // The third entry is the pose that button1 plays, as scene 1 is the one shown on entry.
  const char* expected[] = {"aniStand", "aniHappy", "aniGetdown"};
  for (const char* animation : expected) {
    harness_->tap(centreOf(home->getModel()->getModelSprite()));
    play(0.05f);
    EXPECT_EQ(pose(), animation);
    settle();
  }
}

TEST_F(OutDoorRoomTest, APoseIsNotCutShortByAnotherButtonOrTheHappyTick) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  // Moves away from scene 1 first; otherwise the tap on button1 below would be ignored as the
  // scene already shown.
  tapKey(room, "button2");
  settle();
  tapKey(room, "button1");  // lying down lasts longest
  ASSERT_EQ(pose(), "aniGetdown");
  play(0.4f);
  tapKey(room, "button4");
  EXPECT_EQ(pose(), "aniGetdown");
  EXPECT_EQ(backdrop(), "game/background/background/background4.png");  // the scene still changes
  // Button1's own pose uses this same sound, so the check is against the count so far and not
  // against zero.
  const int happy = audio.count("sfx_dog_1");
  // Called directly, so the test need not wait for the tick to come round.
  room->onPlayHappyAni();
  EXPECT_EQ(pose(), "aniGetdown");
  EXPECT_EQ(audio.count("sfx_dog_1"), happy);
}

TEST_F(OutDoorRoomTest, RunningAboutLastsUntilTheScreenIsTappedThenThePuppyJumpsWhereItIs) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  QXSkeletonAnimation* skeleton = home->getModel()->getSkeleton();
  const Vec2 start = skeleton->getPosition();
  tapKey(room, "button5");
  ASSERT_TRUE(room->isPuppyRunning());
  play(2.5f);
  EXPECT_GT(skeleton->getPositionX(), start.x + 100);
  // Other poses and the happy tick wait while it runs.
  room->onPlayDogAni(2);
  room->onPlayHappyAni();
  EXPECT_EQ(skeleton->getAnimationName(0), "aniRun");

  // Near the right edge of a 4:3 screen: the whole visible part listens.
  harness_->tap({1000, 400});
  play(0.05f);
  EXPECT_FALSE(room->isPuppyRunning());
  EXPECT_EQ(pose(), "aniJump");
  // Read just after the tap and compared again two seconds later, so a jump that carried the puppy
  // on or put it back at its start would fail.
  const float stoppedAt = skeleton->getPositionX();
  EXPECT_GT(stoppedAt, start.x + 100);
  play(2);
  EXPECT_FLOAT_EQ(skeleton->getPositionX(), stoppedAt);
  EXPECT_EQ(pose(), "aniSit");
}

TEST_F(OutDoorRoomTest, ThePhotoCameraFramesTheSceneWithoutItsControlsAndCloseBringsThemBack) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  tapKey(room, "carmera");
  ZQSnapshotLayer* frame = room->getSnapshotLayer();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_NE(QXUtils::getLastScreenShotTexture(), nullptr);
  EXPECT_EQ(audio.count("sfx_camera_1"), 1);
  EXPECT_EQ(audio.count("P007_3"), 1);
  EXPECT_EQ(finished, std::vector<std::string>{"OutDoorRoom"});
  EXPECT_FALSE(room->getLayout()->getSubNodeByKey("scrollBgLayer")->isVisible());
  EXPECT_FALSE(room->getLiveCameraButton()->isVisible());
  EXPECT_FALSE(home->getNextButton()->isVisible());

  play(1);
  harness_->tap(centreOf(frame->getCloseButton()));
  play(0.1f);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(room->getLayout()->getSubNodeByKey("scrollBgLayer")->isVisible());
  EXPECT_TRUE(room->getLiveCameraButton()->isVisible());
  EXPECT_TRUE(home->getNextButton()->isVisible());
  EXPECT_TRUE(room->areButtonsEnabled());
}

TEST_F(OutDoorRoomTest, TheLiveCameraHandsThePuppysPictureToTheHostAndCarriesOnWithoutAnAnswer) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  harness_->tap(centreOf(room->getLiveCameraButton()));
  play(0.5f);
  const std::string photo = host.tempFolder + OutDoorRoom::kPuppyPhotoName;
  const std::string* arg = host.argOf(30);
  ASSERT_NE(arg, nullptr);
  // The whole string is compared, so the order of the fields and the closing bar are fixed along
  // with the path.
  EXPECT_EQ(*arg, photo + "|1|0|0|1|0|");
  EXPECT_TRUE(engine::FileUtils::instance().isFileExist(photo));
  // No answer: the garden goes on as before.
  EXPECT_TRUE(room->areButtonsEnabled());
  EXPECT_FALSE(room->getSnapshotLayer()->isVisible());
  tapKey(room, "button2");
  EXPECT_EQ(room->getCurrentScene(), 2);
}

TEST_F(OutDoorRoomTest, TheHostsPhotoIsFramedAndTheButtonsWaitUntilItIsClosed) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  harness_->tap(centreOf(room->getLiveCameraButton()));
  play(0.1f);
  const std::string photo = host.tempFolder + OutDoorRoom::kPuppyPhotoName;
  // The test plays the host: same tag, and action 30 as in the request. The path is that of the
  // picture the room itself wrote, so no other image is needed.
  QXUtils::onHostCallback(OutDoorRoom::kLiveCameraTag, photo, 30);
  play(0.1f);
  EXPECT_TRUE(room->getSnapshotLayer()->isVisible());
  EXPECT_FALSE(room->areButtonsEnabled());
  // A second Settings opened on the same file sees what was written, not what the shared instance
  // holds in memory.
  EXPECT_TRUE(engine::Settings(folder / "settings.xml").getBool("isFirstPhoto")) << "on disk at once";
  EXPECT_TRUE(home->getModel()->getSkeleton()->isVisible());
  EXPECT_EQ(finished, std::vector<std::string>{"OutDoorRoom"});

  // Calling the handler directly shows that the room itself refuses, and not merely that a touch
  // fails to reach the button under the frame.
  room->onClickButton(room->getLayout()->getSubNodeByKey("button3"), nullptr);
  EXPECT_EQ(room->getCurrentScene(), 1);
  play(1);
  harness_->tap(centreOf(room->getSnapshotLayer()->getCloseButton()));
  play(0.5f);
  EXPECT_TRUE(room->areButtonsEnabled());
  tapKey(room, "button3");
  EXPECT_EQ(room->getCurrentScene(), 3);
}

TEST_F(OutDoorRoomTest, AnswersThatAreNotThePhotoLeaveTheRoomAsItIs) {
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  // The tag decides here, not the unreadable path: a missing file under kLiveCameraTag is framed
  // further down.
  room->onDialogCallBack(7, "/nowhere.png");
  EXPECT_TRUE(room->areButtonsEnabled());
  EXPECT_FALSE(room->getSnapshotLayer()->isVisible());
  // A photo the host names but that cannot be read still gives a framed picture to close.
  room->onDialogCallBack(OutDoorRoom::kLiveCameraTag, folder.path() + "/missing.png");
  EXPECT_TRUE(room->getSnapshotLayer()->isVisible());
  EXPECT_TRUE(home->getModel()->getSkeleton()->isVisible());
  // A backdrop notification without a scene number changes nothing.
  for (const char* text : {"", "0", "6", "12", "x"})
    engine::NotificationCenter::instance().postNotification("OutDoorBgChanged", engine::RefString::create(text));
  // Posted without any object, so there is not even a text to read a number from.
  engine::NotificationCenter::instance().postNotification("OutDoorBgChanged");
  EXPECT_EQ(backdrop(), "game/background/background/background1.png");
}

TEST_F(OutDoorRoomTest, ABrokenLayoutLeavesAGardenWithoutButtonsThatStillTakesPhotos) {
  mkdir((folder / "game").c_str(), 0700);
  mkdir((folder / "game/json").c_str(), 0700);
  // The JSON stops inside an array, so it cannot be parsed.
  folder.write("game/json/outroom.json", "{\"nodeTree\": [1, 2");
  // The scratch folder comes first, so its broken layout hides the shipped one while all other
  // resources are still found in the second path. This must be set before enter(), which builds
  // the room.
  engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});
  OutDoorRoom* room = enter();
  ASSERT_NE(room, nullptr);
  settle();
  EXPECT_EQ(room->getLayout()->getSubNodeByKey("button1"), nullptr);
  room->onPlayDogAni(OutDoorRoom::kSceneCount);
  harness_->tap({512, 400});
  play(0.1f);
  EXPECT_FALSE(room->isPuppyRunning());
  // Called directly because the broken layout supplies no camera button to tap.
  room->screenShot("");
  EXPECT_TRUE(room->getSnapshotLayer()->isVisible());
}

}  // namespace
