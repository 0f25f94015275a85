/*
 * Drives the title scene from its hidden starting state through the intro, and checks what its
 * buttons, animations and info dialog do to the scene, the sounds and the host. A test enters the
 * scene with enterWelcome, lets time pass with play and taps the centre of a node, then reads the
 * nodes and the fixture's host and audio records. Successive play calls add up, so the moments
 * checked are sums counted from the entry. Frame size, device type, nurse data and replaced
 * pictures are set up before enterWelcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/TransitionFade.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXSpritePList.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/menukit/ZQToolbar.h"
#include "tests/game/app/test_welcome_support.h"

namespace {

using welcometest::WelcomeTest;

// Numbers under which the host records the requests it gets; they must match what the scene sends,
// because host.count and host.last look requests up by them.
constexpr int kOpenUrl = 1;
constexpr int kComposeMail = 2;
constexpr int kHostBack = 16;
constexpr int kMoreGamesButton = 19;
constexpr int kPromptForRating = 23;
constexpr int kParentsPage = 63;

// Past the intro's last sliding step (2.3 s + 0.2 s), with a frame to spare.
constexpr float kIntroSettled = 2.6f;

// No time passes in this test, so it sees the positions from which the intro starts, not those
// where it ends.
TEST_F(WelcomeTest, BuildsTheTitleWithItsButtonsOutOfView) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  QXLayerJson* layout = welcome->getLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_FALSE(layout->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(layout->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(layout->getPosition(), engine::Vec2(512, 384));

  QXButton* play = welcome->getPlayButton();
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->isVisible());
  // Enabled although hidden: PlayIsDeadUntilItShows taps in this state and expects the button to
  // stay enabled.
  EXPECT_TRUE(play->isEnabled());
  EXPECT_EQ(play->touchPriority, -128);
  EXPECT_TRUE(play->swallowsTouches);
  EXPECT_EQ(play->idleEffectType, 1);

  QXSprite* parents = welcome->getParentsButton();
  ASSERT_NE(parents, nullptr);
  EXPECT_EQ(parents->getAnchorPoint(), engine::Vec2(1, 1));
  EXPECT_EQ(parents->touchPriority, -100);
  // The saved position is where the button rests after the intro. It is in layout coordinates, so
  // it is converted before being compared with the window. With the anchor at the top right, the
  // button's corner must rest at (1009, 753).
  engine::Vec2 corner = layout->convertToWorldSpace(parents->getSavedPosition());
  EXPECT_NEAR(corner.x, 1024 - 15, 0.01f);
  EXPECT_NEAR(corner.y, 768 - 15, 0.01f);
  // Starts 100 above its resting place, from where the intro slides it down.
  EXPECT_FLOAT_EQ(parents->getPositionY(), parents->getSavedPosition().y + 100);

  QXSprite* cloud = layout->getSubSpriteByKey("cloud");
  ASSERT_NE(cloud, nullptr);
  EXPECT_FLOAT_EQ(cloud->getSavedPosition().x, -100);  // half its width to the left of the layout
  QXSprite* front = layout->getSubSpriteByKey("bg03");
  ASSERT_NE(front, nullptr);
  EXPECT_FLOAT_EQ(front->getPositionY(), -65);

  ZQModalDialog* dialog = welcome->getInfoDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getZOrder(), 500);
  EXPECT_FALSE(dialog->isVisible());
  // These two wait 100 below their resting places, the opposite way from the parents button.
  for (int tag : {Welcome::kInfoItemTag, Welcome::kMusicItemTag}) {
    auto* item = dynamic_cast<QXSprite*>(welcome->getToolbar()->getItemByTag(tag));
    ASSERT_NE(item, nullptr) << tag;
    EXPECT_FLOAT_EQ(item->getPositionY(), item->getSavedPosition().y - 100) << tag;
  }
  engine::Node* back = welcome->getToolbar()->getItemByTag(Welcome::kBackKeyItemTag);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->isVisible());
}

TEST_F(WelcomeTest, PuppiesReplaceTheirPlaceholdersAndAreStroked) {
  // A second copy of the layout that the scene never touches: it still has the placeholders, whose
  // positions are the base for the offsets below.
  engine::RefPtr<QXLayerJson> plain = QXLayerJson::create("game/json/welcome.json");
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  struct Pet {
    const char* key;
    engine::Vec2 offset;
    float scale;  // as the skeleton data was read: the node itself keeps the placeholder's
  };
  for (const Pet& pet : {Pet{"kuby", {80, -190}, 0.8f}, Pet{"yomi", {30, -160}, 0.7f},
                         Pet{"vodod", {20, -80}, 0.7f}, Pet{"buck", {60, -140}, 1.0f}}) {
    // Found under the placeholder's key, so the skeleton must have taken over both the key and the
    // place in the layout.
    auto* skeleton = dynamic_cast<QXSkeletonAnimation*>(welcome->getLayout()->getSubNodeByKey(pet.key));
    ASSERT_NE(skeleton, nullptr) << pet.key;
    EXPECT_EQ(skeleton->getParent(), welcome->getLayout()) << pet.key;
    // For example, kuby must stand 80 to the right of its placeholder and 190 below it.
    EXPECT_EQ(skeleton->getPosition(), plain->getSubNodeByKey(pet.key)->getPosition() + pet.offset) << pet.key;
    EXPECT_EQ(skeleton->getPlayingAnimationName(0), "aniStroke") << pet.key;
    EXPECT_TRUE(skeleton->isAnimationLoop(0)) << pet.key;
  }
  QXSkeletonAnimation* nurse = welcome->getNurse();
  ASSERT_NE(nurse, nullptr);
  EXPECT_EQ(nurse->getPosition(), plain->getSubNodeByKey("doctor")->getPosition() + engine::Vec2(20, -100));
  EXPECT_EQ(nurse->getAnimationName(0), "");  // she waits for her cue
}

struct ScreenCase {
  const char* name;
  const char* deviceType;
  float rightMargin;  // times the layout scale
};

// WelcomeTest is already a gtest fixture, so only the parameter interface is mixed in;
// TestWithParam would bring in a second testing::Test base.
class WelcomeMusicSwitch : public WelcomeTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(WelcomeMusicSwitch, SitsByTheRightEdgeOfTheVisibleArea) {
  host.deviceType = GetParam().deviceType;
  // At 1280 × 720 the 1024-wide design shows 1024 × 720 / 1280 = 576 of its 768 points in height,
  // which cuts (768 - 576) / 2 = 96 off the bottom.
  setFrameSize(1280, 720);  // a wide frame: the visible area starts at y = 96
  // The layout scale that goes with this frame, 576 / 768, set before the scene is built.
  TO_SCALE_HEIGHT = 0.75f;
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  auto* music = dynamic_cast<QXSprite*>(welcome->getToolbar()->getItemByTag(Welcome::kMusicItemTag));
  auto* info = dynamic_cast<QXSprite*>(welcome->getToolbar()->getItemByTag(Welcome::kInfoItemTag));
  ASSERT_TRUE(music && info);
  EXPECT_EQ(music->getAnchorPoint(), engine::Vec2(1, 0));
  EXPECT_FLOAT_EQ(music->getScale(), 0.75f);
  EXPECT_EQ(info->getAnchorPoint(), engine::Vec2(0, 0));

  play(kIntroSettled);
  // The anchor is the bottom right corner, so this is the picture's right edge: 1024 - 160 × 0.75
  // = 904 on the small screen and 1024 - 135 × 0.75 = 922.75 on the large one. The 7 points of
  // height and the 20 on the left are not scaled.
  EXPECT_NEAR(music->getPositionX(), 1024 - GetParam().rightMargin * 0.75f, 0.01f);
  EXPECT_NEAR(music->getPositionY(), 96 + 7, 0.01f);
  EXPECT_NEAR(info->getPositionX(), 20, 0.01f);
  EXPECT_NEAR(info->getPositionY(), 96 + 7, 0.01f);
}

// Both rows use the same frame, so the device type alone decides the margin.
INSTANTIATE_TEST_SUITE_P(Screens, WelcomeMusicSwitch,
                         testing::Values(ScreenCase{"SmallScreen", "iPhone4", 160},
                                         ScreenCase{"LargeScreen", "Android", 135}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(WelcomeTest, IntroShowsPlayAtOneAndAHalfSecondsThenBringsTheButtonsIn) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  QXButton* button = welcome->getPlayButton();
  QXSprite* parents = welcome->getParentsButton();
  ASSERT_TRUE(button && parents);

  // The checks fall at 1.4, 1.6, 2.1, 2.25, 2.4 and 2.6 s, on both sides of the moments when play
  // appears and when the voice and the host's button come in.
  play(1.4f);
  EXPECT_FALSE(button->isVisible());
  play(0.2f);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(host.count(kMoreGamesButton), 0);
  play(0.5f);  // 2.1 s: the pulse has begun
  EXPECT_GT(button->getScale(), 1.0f);
  play(0.15f);  // 2.25 s
  EXPECT_EQ(audio.count("P000_1"), 0);
  play(0.15f);  // 2.4 s
  EXPECT_EQ(audio.count("P000_1"), 1);
  EXPECT_EQ(host.count(kMoreGamesButton), 1);
  EXPECT_EQ(host.last(kMoreGamesButton), "-1,-1,74,74,1,quibbet-zevuz,market://search?q=pub:Quibbet");
  play(0.2f);
  EXPECT_EQ(parents->getPosition(), parents->getSavedPosition());
  // At 2.6 s the nurse has just had her cue at 2.5 s. Her first idle does not loop, so it can end
  // and give way to the second.
  EXPECT_EQ(welcome->getNurse()->getPlayingAnimationName(0), "aniIdle");
  EXPECT_FALSE(welcome->getNurse()->isAnimationLoop(0));

  // The cloud drifts right and the light dims.
  QXSprite* cloud = welcome->getLayout()->getSubSpriteByKey("cloud");
  EXPECT_GT(cloud->getPositionX(), cloud->getSavedPosition().x);
  EXPECT_LT(welcome->getLayout()->getSubSpriteByKey("light")->getOpacity(), 255);
}

TEST_F(WelcomeTest, CloudJumpsBackToItsStartAfterEachCrossing) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  QXSprite* cloud = welcome->getLayout()->getSubSpriteByKey("cloud");
  ASSERT_NE(cloud, nullptr);
  float start = cloud->getSavedPosition().x;
  play(29.9f);
  // The cloud covers 1424 points in 30 s, about 47 a second, so at 29.9 s it is some 1419 from its
  // start. The tolerance of 8 equals about 0.17 s of drift.
  EXPECT_NEAR(cloud->getPositionX(), start + (1024 + 200 + 200) * 29.9f / 30, 8);
  play(0.5f);
  // At 30.4 s it is about 0.4 s into the next crossing, roughly 19 points along, well below the
  // limit of 100.
  EXPECT_LT(cloud->getPositionX(), start + 100);  // back at the start and drifting again
}

struct NurseCase {
  const char* name;
  float firstIdleSeconds;  // she starts it 2.5 s into the intro; the intro switches at 5.5 s
};

class WelcomeNurse : public WelcomeTest, public testing::WithParamInterface<NurseCase> {};

// Two events can bring the second idle: the end of the first one and the intro's switch at 5.5 s.
// Started at 2.5 s, the first idle would end at 3.5, 5.5 or 8.5 s in the three rows, so the end
// comes before the switch, together with it, or not before it has been replaced.
TEST_P(WelcomeNurse, EndsInTheSecondIdleLooping) {
  writeNurse(GetParam().firstIdleSeconds);
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  QXSkeletonAnimation* nurse = welcome->getNurse();
  ASSERT_NE(nurse, nullptr);
  play(9.0f);  // past 5.5 s and past a completion of either first idle and of a second-idle pass
  EXPECT_EQ(nurse->getPlayingAnimationName(0), "aniIdle2");
  EXPECT_TRUE(nurse->isAnimationLoop(0));
  // Looks again later, so that an end or a switch handled twice cannot pass by looking right at a
  // single moment.
  play(3.0f);
  EXPECT_EQ(nurse->getPlayingAnimationName(0), "aniIdle2");
  EXPECT_TRUE(nurse->isAnimationLoop(0));
}

INSTANTIATE_TEST_SUITE_P(FirstIdleLengths, WelcomeNurse,
                         testing::Values(NurseCase{"EndsBeforeTheSwitch", 1.0f},
                                         NurseCase{"EndsExactlyAtTheSwitch", 3.0f},
                                         NurseCase{"WouldEndAfterTheSwitch", 6.0f}),
                         [](const testing::TestParamInfo<NurseCase>& info) { return info.param.name; });

// At 4 s the intro's own switch at 5.5 s is still ahead, so only the end of the first idle can
// have caused the change.
TEST_F(WelcomeTest, NurseSwitchesToTheSecondIdleAsSoonAsTheFirstEnds) {
  writeNurse(1.0f);
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  play(4.0f);  // the first idle ran 2.5–3.5 s
  EXPECT_EQ(welcome->getNurse()->getPlayingAnimationName(0), "aniIdle2");
  EXPECT_TRUE(welcome->getNurse()->isAnimationLoop(0));
}

TEST_F(WelcomeTest, PlayIsDeadUntilItShows) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  harness_->tap(centreOf(welcome->getPlayButton()));
  play(0.1f);
  // An accepted tap disables the button at once, so a button that is still enabled shows that the
  // tap was ignored.
  EXPECT_TRUE(welcome->getPlayButton()->isEnabled());
  // Longer than the exit animation, so a scene change started by the early tap would show by now.
  play(2.0f);
  EXPECT_EQ(harness_->director()->getRunningScene(), welcome->getParent());
}

TEST_F(WelcomeTest, PlayLeadsToThePetSelectionOnceWhateverTheTaps) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  QXButton* button = welcome->getPlayButton();
  play(kIntroSettled);
  engine::Vec2 centre = centreOf(button);
  harness_->tap(centre);
  EXPECT_FALSE(button->isEnabled());
  play(0.45f);
  harness_->tap(centre);  // halfway through the exit animation
  play(0.1f);
  harness_->tap(centre);
  play(0.4f);  // 0.95 s after the first tap: the exit is over
  EXPECT_FALSE(button->isVisible());
  // Kept to be compared by pointer: a second scene change would put another transition in its
  // place.
  engine::Scene* fade = harness_->director()->getRunningScene();
  ASSERT_NE(dynamic_cast<engine::TransitionFade*>(fade), nullptr);
  play(0.5f);  // a repeated exit would have started a second change by now
  EXPECT_EQ(harness_->director()->getRunningScene(), fade);
  // By now 2.45 s have passed since the first tap, and the fade has handed over to the new scene.
  play(1.0f);
  EXPECT_EQ(harness_->director()->getRunningScene()->getName(), "ChoosePet");
  EXPECT_EQ(host.count(20), 1);  // leaving hides the host's more-games button
}

TEST_F(WelcomeTest, BackKeyGoesToTheHostAndTheSceneStays) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  engine::Scene* title = harness_->director()->getRunningScene();
  play(kIntroSettled);
  harness_->backKey();
  // Waits long enough for a delayed scene change to show up before the running scene is compared.
  play(2.0f);
  EXPECT_EQ(host.count(kHostBack), 1);
  EXPECT_EQ(host.last(kHostBack), "");
  EXPECT_EQ(harness_->director()->getRunningScene(), title);
}

// The taps come at 0, 0.5 and 1 s, and only the first may open the page. The last comes 2.6 s
// after the first and 1.6 s after the latest ignored one, so it counts whichever of the two the
// 1.5 s run from.
TEST_F(WelcomeTest, ParentsPageOpensOncePerOneAndAHalfSeconds) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  play(kIntroSettled);
  engine::Vec2 inside = centreOf(welcome->getParentsButton());
  harness_->tap(inside);
  play(0.5f);
  harness_->tap(inside);
  play(0.5f);
  harness_->tap(inside);
  EXPECT_EQ(host.count(kParentsPage), 1);
  EXPECT_EQ(host.last(kParentsPage), "quibbet-zevuz|https://www.quibbet.com/parents");
  play(1.6f);
  harness_->tap(inside);
  EXPECT_EQ(host.count(kParentsPage), 2);
}

TEST_F(WelcomeTest, MusicSwitchMutesAndShowsTheMutedPicture) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  auto* music = dynamic_cast<QXSprite*>(welcome->getToolbar()->getItemByTag(Welcome::kMusicItemTag));
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->getSpriteFileName(), "button/uiButton015.png");
  play(kIntroSettled);
  harness_->tap(centreOf(music));
  // The tap that mutes the background music is still expected to ask for its own button sound.
  EXPECT_EQ(audio.count("button"), 1);
  EXPECT_TRUE(QXUtils::getIsBGMusicMute());
  EXPECT_EQ(music->getSpriteFileName(), "button/uiButton016.png");
  EXPECT_EQ(harness_->director()->getRunningScene(), welcome->getParent());
}

struct DialogCase {
  const char* button;
  int action;          // the host action expected; 0 for none
  const char* prefix;  // how its argument starts
  const char* sound;
};

class WelcomeInfoDialog : public WelcomeTest, public testing::WithParamInterface<DialogCase> {};

// The close row has action 0: the dialog must go away and the host must hear nothing. The other
// rows must reach the host once and leave the dialog open.
TEST_P(WelcomeInfoDialog, ButtonsReachTheHost) {
  const DialogCase& c = GetParam();
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  play(kIntroSettled);
  harness_->tap(centreOf(welcome->getToolbar()->getItemByTag(Welcome::kInfoItemTag)));
  play(1.0f);
  EXPECT_EQ(audio.count("button"), 1);
  // Drops the sounds of the intro and of the info button, since the whole list is compared with a
  // single sound below.
  audio.effects.clear();
  ZQModalDialog* dialog = welcome->getInfoDialog();
  ASSERT_TRUE(dialog->isShowing());
  auto* content = dynamic_cast<QXSpritePList*>(dialog->getContent());
  ASSERT_NE(content, nullptr);
  // The intro has already called the host for its more-games button, which would spoil the empty
  // check in the close row.
  host.calls.clear();
  harness_->tap(centreOf(content->getSubSpriteByKey(c.button)));
  play(1.0f);
  EXPECT_EQ(audio.effects, std::vector<std::string>{std::string("sound/") + c.sound + ".mp3"});
  if (c.action) {
    ASSERT_EQ(host.count(c.action), 1);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the argument begins with the prefix.
    EXPECT_EQ(host.last(c.action).rfind(c.prefix, 0), 0u) << host.last(c.action);
    EXPECT_TRUE(dialog->isShowing());
  } else {
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(host.calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryButton, WelcomeInfoDialog,
    testing::Values(DialogCase{"btnClose", 0, "", "close"},
                    DialogCase{"btnLikeUs", kOpenUrl, "https://www.facebook.com/quibbetzevuz", "button"},
                    DialogCase{"btnContactUs", kComposeMail,
                               "support@quibbet.com|Feedback about Quibbet Zevuz!(Android) V1.2.3", "button"},
                    DialogCase{"btnRateForUs", kPromptForRating,
                               ",If you like this game please rate it to keep free updates coming. Thanks!,"
                               "market://details?id=qx.quibbetzevuz",
                               "button"}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.button); });

TEST_F(WelcomeTest, InfoDialogButtonOverThePlayButtonRatesInsteadOfPlaying) {
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  play(kIntroSettled);
  harness_->tap(centreOf(welcome->getToolbar()->getItemByTag(Welcome::kInfoItemTag)));
  play(1.0f);
  auto* content = dynamic_cast<QXSpritePList*>(welcome->getInfoDialog()->getContent());
  ASSERT_NE(content, nullptr);
  engine::Vec2 rate = centreOf(content->getSubSpriteByKey("btnRateForUs"));
  QXButton* button = welcome->getPlayButton();
  // centreOf gives a window position, while setPosition expects one in the parent's space, hence
  // the conversion.
  button->setPosition(button->getParent()->convertToNodeSpace(rate));  // the play button lies under it

  harness_->tap(rate);
  play(1.0f);
  EXPECT_EQ(host.count(kPromptForRating), 1);
  // A tap that also reached the play button would have disabled it, and the second just played
  // would have let its exit run.
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(harness_->director()->getRunningScene(), welcome->getParent());
}

struct DialogFitCase {
  const char* name;
  int width, height;
  float scale;
};

class WelcomeDialogFit : public WelcomeTest, public testing::WithParamInterface<DialogFitCase> {};

TEST_P(WelcomeDialogFit, InfoDialogStaysInsideTheVisibleArea) {
  // At scale 1.3 this picture measures 598 × 468, which still fits the 576 points of height left
  // by the wide frame.
  picture("infoDialog/bg.png", 460, 360, qztest::kWhite);  // the shipped dialog's size
  setFrameSize(GetParam().width, GetParam().height);
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  ZQModalDialog* dialog = welcome->getInfoDialog();
  ASSERT_NE(dialog, nullptr);
  // Shown directly instead of through the info button, because only the dialog's size and place
  // matter here.
  dialog->show(ZQModalDialogAnimationPop);
  play(1.0f);
  engine::Node* content = dialog->getContent()->nodeInstance();
  EXPECT_NEAR(content->getScale(), GetParam().scale, 0.001f);
  engine::Rect box = content->boundingBox();
  engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  EXPECT_GE(box.getMinX(), origin.x);
  EXPECT_LE(box.getMaxX(), origin.x + visible.width);
  EXPECT_GE(box.getMinY(), origin.y);
  EXPECT_LE(box.getMaxY(), origin.y + visible.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, WelcomeDialogFit,
                         testing::Values(DialogFitCase{"Landscape", 1024, 768, 1.3f},
                                         DialogFitCase{"Wide", 1280, 720, 1.3f},
                                         DialogFitCase{"Portrait", 800, 1280, 1.3f}),
                         [](const testing::TestParamInfo<DialogFitCase>& info) { return info.param.name; });

// With the layout file gone the scene must still be created, though it has no play button.
TEST_F(WelcomeTest, MissingLayoutLeavesAWorkingBackKey) {
  ::remove((folder / "game/json/welcome.json").c_str());
  Welcome* welcome = enterWelcome();
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->getPlayButton(), nullptr);
  // Runs past the intro's last switch at 5.5 s, so its timed steps come due without the nodes they
  // would move.
  play(6.0f);
  harness_->backKey();
  EXPECT_EQ(host.count(kHostBack), 1);
}

}  // namespace
