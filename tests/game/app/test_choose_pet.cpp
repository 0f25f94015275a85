/*
 * Plays the pet selection scene frame by frame on a small generated resource folder and checks how
 * it is built, prompted, chosen from and left. The fixture writes the layout, skeletons and
 * pictures first; a test then sets its game state, calls enter() to show the scene, and moves it
 * on with taps and play(). Time is simulated: each frame advances the scene by a sixtieth of a
 * second and the pinned wall clock by 16 ms. Results are read from the layer kept in chooser, from
 * the recorded audio, and from the jump type and the name of the running scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/core/Settings.h"
#include "game/app/ChoosePet.h"
#include "game/app/ChoosePetRoute.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQToolbar.h"
#include "game/pet/PetModel.h"
#include "tests/game/app/AppTestSupport.h"

namespace {

// In the order of the model numbers: puppy n is kNames[n - 1]. The same names form the file names
// in SetUp and are what cureThisDogDone is given.
const char* const kNames[] = {"Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"};

// One box on a body bone. "aniIdle" and "aniSit" last 0.5 s, "aniHappy" 1.5 s (the bark comes
// while it plays).
constexpr const char* kDogSkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 40}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"}, {"name": "neck", "bone": "body"},
            {"name": "glass", "bone": "body"}, {"name": "hat", "bone": "body"}],
  "skins": [{"name": "default", "attachments": {"body": {"body": {"width": 60, "height": 80}}}}],
  "animations": {
    "aniIdle": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.5, "y": 2}]}}},
    "aniSit": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.5, "y": -2}]}}},
    "aniHappy": {"bones": {"body": {"translate": [{"time": 0}, {"time": 1.5, "y": 20}]}}}
  }
})";

// The region has to be called "body", like the attachment in kDogSkeleton, and the page is the 8 ×
// 8 picture that SetUp writes: "Kuby" gives a page called Kuby.png.
std::string dogAtlas(const std::string& name) {
  return name + ".png\nsize: 8,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                "body\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

// The raw string is closed around the name, so "Kuby" gives a panel called "model_Kuby".
std::string modelLayout(const std::string& name) {
  return R"({"widgetTree": {"classname": "Panel", "options": {"name": "model_)" + name +
         R"(", "anchorPointX": 0.5, "anchorPointY": 0.5, "ignoreSize": false, "width": 100, "height": 150},
    "children": [{"classname": "ImageView", "options": {"name": "model", "x": 0, "y": 0, "ZOrder": 10,
      "ignoreSize": false, "width": 100, "height": 150, "fileNameData": {"path": "base/none.png"}}, "children": []}]}})";
}

// One image entry of a layout. The text in `extra` lands inside the options right after the
// z-order, so it must bring its own leading comma; `children` is a comma-separated list without
// brackets, and empty for none.
std::string image(const std::string& name, float x, float y, int z, const std::string& file,
                  const std::string& extra = "", const std::string& children = "") {
  return R"({"classname": "ImageView", "options": {"name": ")" + name + R"(", "x": )" + std::to_string(x) +
         R"(, "y": )" + std::to_string(y) + R"(, "ZOrder": )" + std::to_string(z) + extra +
         R"(, "fileNameData": {"path": ")" + file + R"("}}, "children": [)" + children + "]}";
}

// A 1024 × 768 selection layout: panel n is 150 × 300 and centred at (87 + 170 (n − 1), 354) on
// the screen; the fence of puppy 1 starts visible.
std::string chooseLayout() {
  std::string children = image("background", 0, 0, 0, "game/choose/bg.png") + "," +
                         image("back", -450, 320, 50, "game/choose/back.png");
  for (int n = 1; n <= 6; ++n) {
    // Offsets count from the layout's centre, which the scene puts at (512, 384). Panel 4 has x =
    // -425 + 510 = 85, so it appears at 597 on the screen, and its y of -30 appears at 354.
    const float x = -425.0f + 170.0f * (n - 1);
    const std::string k = std::to_string(n);
    children += "," + image("background" + k, x, -30, 5, "game/background/choose_role/Background01.png");
    // The placeholder stands 30 to the right of its panel's centre. The scene is expected to take
    // those 30 off again, which brings the puppy over the middle of the panel.
    children += "," + image("dog" + k, x + 30, -50, 10, "base/none.png");
    children += "," + image("flower" + k, x, -140, 11, "game/choose/flowers.png");
    // Only fence 1 starts visible, so finding it hidden later shows that the scene hid it. The
    // lock is a child of its fence and disappears with it, but can still be looked up by its own
    // key.
    children += "," + image("fence" + k, x, -70, 12, "game/choose/fence.png", n == 1 ? "" : R"(, "visible": false)",
                            image("lock" + k, 0, 10, 0, "game/choose/lock.png"));
  }
  return R"({"widgetTree": {"classname": "Panel", "options": {"name": "choose", "x": 0, "y": 0, "width": 1024,
           "height": 768, "anchorPointX": 0.5, "anchorPointY": 0.5}, "children": [)" +
         children + R"(]}, "animation": {"actionlist": []}})";
}

class ChoosePetTest : public apptest::AppSceneTest {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    // The cache is keyed by file name: puppies of the same name from earlier tests are read afresh.
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    makeFolders({"base", "game", "game/json", "game/choose", "game/background", "game/background/choose_role",
                 "game/skeleton", "game/skeleton/dog"});
    // Settings are kept in this test's own scratch folder, so nothing saved by one test reaches
    // the next.
    engine::Settings::instance().open(folder / "settings.xml");
    folder.write("game/json/choose.json", chooseLayout());
    for (const char* name : kNames) {
      const std::string dog = name;
      folder.write("game/json/model_" + dog + ".json", modelLayout(dog));
      folder.write("game/skeleton/dog/" + dog + ".json", kDogSkeleton);
      folder.write("game/skeleton/dog/" + dog + ".atlas", dogAtlas(dog));
      picture("game/skeleton/dog/" + dog + ".png", 8, 8, qztest::kBlue);
    }
    picture("base/none.png", 4, 4, qztest::kClear);
    picture("game/choose/bg.png", 64, 48, qztest::kGreen);
    picture("game/choose/back.png", 40, 40, qztest::kWhite);
    picture("game/choose/flowers.png", 20, 10, qztest::kRed);
    picture("game/choose/fence.png", 20, 20, qztest::kWhite);
    picture("game/choose/lock.png", 8, 8, qztest::kWhite);
    // Both panel pictures look the same; tests tell them apart by file name, not by pixels.
    picture("game/background/choose_role/Background01.png", 150, 300, qztest::kWhite);
    picture("game/background/choose_role/Background03.png", 150, 300, qztest::kWhite);
    Common::loadEffect();
    // A bare scene in place of the real title, which lets the back tests leave without any of the
    // title's resources.
    SceneRouter::registerDestination(Destination::Title, [](int) {
      engine::Scene* title = engine::Scene::create();
      title->setName("Title");
      return title;
    });
  }
  void TearDown() override {
    // Lets go of the layer before the base class takes the stage down. The cache is swept last,
    // because data that a living puppy still uses would stay in it.
    chooser = nullptr;
    AppSceneTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  }

  // Shows the scene without a transition: it has entered after one frame.
  void enter(JumpType jump = JumpNone) {
    // Set before the scene is created, since the jump type tells where the child comes from and
    // decides whether the music starts.
    GameManager::sharedGameManager()->setJumpType(jump);
    harness_->director()->replaceScene(ChoosePet::scene());
    // Comes to exactly one frame, in which the replacement takes place; before it the old scene is
    // still the running one, and the lookup below would miss the new layer.
    play(1.0f / 60);
    chooser = runningChooser();
  }
  // Gives null when another scene is running, a transition included, and otherwise the scene's
  // first child, which is the layer.
  ChoosePet* runningChooser() const {
    engine::Scene* scene = harness_->director()->getRunningScene();
    if (scene->getName() != "ChoosePet" || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<ChoosePet*>(scene->getChildren().front());
  }

  QXSprite* panel(int n) const { return chooser->getLayout()->getSubSpriteByKey("background" + std::to_string(n)); }
  engine::Node* node(const std::string& key, int n) const {
    return chooser->getLayout()->getSubNodeByKey(key + std::to_string(n));
  }
  // Taps at the fixed place the layout gives the panel on a 1024 × 768 screen, for example (597,
  // 354) for puppy 4. The scene is not asked, so this works for an empty panel too.
  void tapPanel(int n) { harness_->tap({87.0f + 170.0f * (n - 1), 354}); }
  std::string dogAnimation(int n) const { return chooser->getDog(n)->getSkeleton()->getPlayingAnimationName(0); }

  // Kept alive across scene changes, so that tests can still ask it afterwards.
  engine::RefPtr<ChoosePet> chooser;
};

TEST_F(ChoosePetTest, BuildsTheLayoutWithEveryPuppyOnItsPanel) {
  // The same layout read without the scene gives the untouched positions against which the scene's
  // own shifts are measured.
  engine::RefPtr<QXLayerJson> plain = QXLayerJson::create("game/json/choose.json");
  enter();
  ASSERT_TRUE(chooser);
  QXLayerJson* layout = chooser->getLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_FLOAT_EQ(layout->getScaleY(), TO_SCALE_HEIGHT);
  EXPECT_EQ(layout->getPosition(), engine::Vec2(512, 384));
  EXPECT_FALSE(layout->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(layout->touchPriority, -10);
  EXPECT_FALSE(layout->swallowsTouches);
  ASSERT_NE(chooser->getToolbar(), nullptr);
  EXPECT_NE(chooser->getToolbar()->getItemByTag(kZQBackKeyItemTag), nullptr);
  // The whole layout is visible on a 4:3 screen: the button only gets its nudge.
  EXPECT_EQ(layout->getSubNodeByKey("back")->getPosition(),
            plain->getSubNodeByKey("back")->getPosition() + engine::Vec2(5, -5));

  // In model-number order. All six skeletons and model layouts are alike here, so the differences
  // in scale come from the puppy's identity and not from its files.
  const float scales[] = {0.33f, 0.3f, 0.4f, 0.28f, 0.32f, 0.38f};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(kNames[n - 1]);
    PetModel* dog = chooser->getDog(n);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->getModelNo(), n);
    EXPECT_FLOAT_EQ(dog->getScale(), scales[n - 1]);
    engine::Vec2 placeholder = plain->getSubNodeByKey("dog" + std::to_string(n))->getPosition();
    EXPECT_EQ(dog->getPosition(), placeholder - engine::Vec2(30, 0));
    EXPECT_FLOAT_EQ(dog->getSkeleton()->getUserTag(), static_cast<float>(n));
    QXSprite* board = panel(n);
    ASSERT_NE(board, nullptr);
    // The panel carries its puppy as user object, and panel and skeleton both carry the model
    // number as their tag, so either one leads back to the right puppy.
    EXPECT_EQ(board->getUserObject(), dog);
    EXPECT_FLOAT_EQ(board->getUserTag(), static_cast<float>(n));
    EXPECT_EQ(board->touchPriority, -200);
    EXPECT_TRUE(board->swallowsTouches);
    EXPECT_FALSE(node("fence", n)->isVisible());  // every puppy is available
  }
}

TEST_F(ChoosePetTest, CuredPuppiesSitAmongFlowersAndTheOthersStandIdleOnTheOtherPanel) {
  GameManager::sharedGameManager()->cureThisDogDone("Kuby");
  GameManager::sharedGameManager()->cureThisDogDone("Yomi");
  enter();
  ASSERT_TRUE(chooser);
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(kNames[n - 1]);
    // Kuby and Yomi stand second and fifth in kNames.
    const bool cured = n == 2 || n == 5;
    EXPECT_EQ(dogAnimation(n), cured ? "aniSit" : "aniIdle");
    EXPECT_TRUE(chooser->getDog(n)->getSkeleton()->isAnimationLoop(0));
    EXPECT_EQ(node("flower", n)->isVisible(), cured);
    EXPECT_EQ(panel(n)->getSpriteFileName(), cured ? "game/background/choose_role/Background01.png"
                                                   : "game/background/choose_role/Background03.png");
  }
}

TEST_F(ChoosePetTest, PromptsOnEntryAfter22SecondsAndEvery10SecondsAfter) {
  enter();
  EXPECT_EQ(audio.count("P001_7"), 1);
  struct Mark {
    float at;
    int prompts;
  };
  // The one frame that enter() has already played counts towards the times below.
  float now = 1.0f / 60;
  // Each mark is a time since entry, and the loop plays only the difference from the mark before.
  // The marks lie 0.1 s on either side of 22 s and 32 s, so a prompt that is early or late fails;
  // the counts include the prompt given on entry.
  for (Mark mark : {Mark{21.9f, 1}, Mark{22.1f, 2}, Mark{31.9f, 2}, Mark{32.1f, 3}, Mark{42.1f, 4}}) {
    play(mark.at - now);
    now = mark.at;
    EXPECT_EQ(audio.count("P001_7"), mark.prompts) << "at " << mark.at << " s";
  }
  EXPECT_EQ(runningName(), "ChoosePet");  // the looping idle never leaves
}

// A child who does not know to tap is shown: a hand taps on the first puppy, goes at any touch
// and, once a puppy is chosen, never comes back.
TEST_F(ChoosePetTest, AHandTapsOnAPuppyWhileTheChildWaits) {
  enter();
  QXIdleHint* hint = chooser->getIdleHint();
  ASSERT_NE(hint, nullptr);
  play(QXIdleHint::kIdleSeconds + 0.1f);
  ASSERT_TRUE(hint->isShowing());
  engine::Rect first = QXUtils::calculateAABBInWorld(panel(1));
  // The hand's position is relative to the hint, so it is converted to world space before it is
  // compared with the panel's world rectangle.
  engine::Vec2 hand = hint->convertToWorldSpace(hint->getChildren().front()->getPosition());
  EXPECT_NEAR(hand.x, first.getMidX(), 1);
  EXPECT_NEAR(hand.y, first.getMidY(), 1);
  tapPanel(4);
  EXPECT_FALSE(hint->isShowing());
  // Twice the waiting time: a hint that had merely started its wait afresh would be showing again
  // by now.
  play(QXIdleHint::kIdleSeconds * 2);
  EXPECT_FALSE(hint->isShowing()) << "chosen";
}

TEST_F(ChoosePetTest, ChoiceRestartsTheCountOfSecondsWithoutAChoice) {
  enter();
  // Stops short of 22 s, which would be the tenth count and bring the second prompt. The tap
  // therefore resets a count that is well under way, and only the prompt from the entry has been
  // heard.
  play(19.5f);
  EXPECT_EQ(chooser->getNoChooseSeconds(), 7);  // counted at 13, 14, ..., 19 s
  tapPanel(4);
  EXPECT_EQ(chooser->getNoChooseSeconds(), 0);
  EXPECT_EQ(audio.count("P001_7"), 1);
}

// Another click was accepted `gap` ms before the tap on the panel.
struct GuardCase {
  int gapMillis;
  bool chosen;
};
class ChoosePetGuardTest : public ChoosePetTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ChoosePetGuardTest, ATapSoonAfterAnotherClickIsIgnored) {
  enter();
  // Takes a click itself, which starts the guard's interval just as a tap elsewhere would.
  ASSERT_TRUE(QXUtils::canClick(0));
  // The clock moves 16 ms for each whole frame, a little less than the nominal gap: 450 ms is 27
  // frames or 432 ms, and 600 ms is 36 frames or 576 ms.
  play(GetParam().gapMillis / 1000.0f);
  tapPanel(3);
  EXPECT_EQ(dogAnimation(3), GetParam().chosen ? "aniHappy" : "aniIdle");
  // The number of a voice cue is not the puppy's number: puppy 3 is announced by P001_1, puppy 2
  // by P001_2.
  EXPECT_EQ(audio.count("P001_1"), GetParam().chosen ? 1 : 0);
  // An accepted choice disables the whole layer, while a tap refused by the guard leaves it open
  // for another try.
  EXPECT_EQ(chooser->isEnabled(), !GetParam().chosen);
}
INSTANTIATE_TEST_SUITE_P(Gaps, ChoosePetGuardTest,
                         ::testing::Values(GuardCase{100, false}, GuardCase{450, false}, GuardCase{600, true}));

TEST_F(ChoosePetTest, TheChosenPuppyRejoicesTheOthersTurnGreyAndNoSecondChoiceIsPossible) {
  enter();
  play(1);
  tapPanel(2);
  EXPECT_EQ(dogAnimation(2), "aniHappy");
  // The happy animation must not loop, because the scene leaves when it ends.
  EXPECT_FALSE(chooser->getDog(2)->getSkeleton()->isAnimationLoop(0));
  EXPECT_EQ(audio.count("P001_2"), 1);

  const engine::Color3B grey{127, 127, 127}, white{255, 255, 255};
  // The key without a number is the backdrop behind everything; the panels are "background1" to
  // "background6".
  auto* backdrop = dynamic_cast<QXSprite*>(chooser->getLayout()->getSubNodeByKey("background"));
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->getColor2(), grey);
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(kNames[n - 1]);
    const engine::Color3B expected = n == 2 ? white : grey;
    EXPECT_EQ(panel(n)->getColor2(), expected);
    EXPECT_EQ(chooser->getDog(n)->getSkeleton()->getColor2(), expected);
    EXPECT_EQ(dynamic_cast<QXSprite*>(node("flower", n))->getColor2(), expected);
    // Fences and locks are hidden at this point but must carry the tint all the same.
    EXPECT_EQ(dynamic_cast<QXSprite*>(node("fence", n))->getColor2(), expected);
    EXPECT_EQ(dynamic_cast<QXSprite*>(node("lock", n))->getColor2(), expected);
  }

  // The guard has run out after this wait and the happy animation of 1.5 s has not, so a refused
  // second tap can only be due to the first choice.
  play(0.6f);  // past the click guard, still rejoicing
  tapPanel(5);
  EXPECT_EQ(dogAnimation(5), "aniIdle");
  EXPECT_EQ(audio.count("P001_4"), 0);
  EXPECT_EQ(dogAnimation(2), "aniHappy");
}

TEST_F(ChoosePetTest, TheHappyBarkComesOneSecondAfterTheChoice) {
  enter();
  tapPanel(1);
  // Checks at 0.9 s and 1.1 s enclose the moment of the bark, well before the happy animation ends
  // at 1.5 s.
  play(0.9f);
  EXPECT_EQ(audio.count("sfx_dog_1"), 0);
  play(0.2f);
  EXPECT_EQ(audio.count("sfx_dog_1"), 1);
}

struct LeaveCase {
  // Names the test case and, for a cured puppy, is also the name handed to cureThisDogDone, so it
  // has to match the model number.
  const char* name;
  int modelNo;
  // Decides where the choice leads: a cured puppy goes home, the others go to their rescue.
  bool cured;
  JumpType jump;
};
class ChoosePetLeaveTest : public ChoosePetTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ChoosePetLeaveTest, OnlyTheFinishedHappyAnimationLeavesForThePuppysActivity) {
  const LeaveCase& c = GetParam();
  if (c.cured) GameManager::sharedGameManager()->cureThisDogDone(c.name);
  enter();
  // Idle and sitting animations last 0.5 s, so about four of them end here. An end handler that
  // did not look at which animation had finished would already leave.
  play(2);  // idle and sitting loops end several times
  GameManager* game = GameManager::sharedGameManager();
  EXPECT_EQ(game->getJumpType(), JumpNone);
  tapPanel(c.modelNo);
  // The happy animation lasts 1.5 s: 1.4 s after the tap nothing may have happened, and at 1.6 s
  // the jump must be set.
  play(1.4f);
  EXPECT_EQ(game->getJumpType(), JumpNone);
  EXPECT_EQ(runningName(), "ChoosePet");
  play(0.2f);
  EXPECT_EQ(game->getJumpType(), c.jump);
  EXPECT_EQ(game->getModelNo(), c.modelNo);
  EXPECT_EQ(chooser->getNoChooseSeconds(), 0);
}
INSTANTIATE_TEST_SUITE_P(Puppies, ChoosePetLeaveTest,
                         ::testing::Values(LeaveCase{"Buck", 3, false, JumpRescue}, LeaveCase{"Yomi", 5, true, JumpHome},
                                           LeaveCase{"Rorer", 6, false, JumpRescue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoosePetTest, ThePromptTimerStopsOnceThePuppyLeaves) {
  enter();
  // Long enough for the count to be running, since it starts at 13 s.
  play(20);
  tapPanel(1);
  play(1.6f);
  ASSERT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpRescue);
  // Goes from about 21.6 s to 22.5 s after entry. The count rises on whole seconds, so a timer
  // still running would have counted at 22 s.
  play(0.9f);  // the scene still runs while the loading scene comes in
  EXPECT_EQ(chooser->getNoChooseSeconds(), 0);
  play(0.3f);
  EXPECT_EQ(runningName(), "Middle");
}

struct BackCase {
  const char* name;
  bool key;
};
class ChoosePetBackTest : public ChoosePetTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(ChoosePetBackTest, BackFadesToTheTitleScene) {
  enter();
  // The button lies at (-450, 320) from the centre, which is (62, 704) on the screen; the nudge of
  // (5, -5) brings it to (67, 699).
  if (GetParam().key)
    harness_->backKey();
  else
    harness_->tap({67, 699});  // the back button
  // The title must not be running after 0.5 s but must be after 1.1 s, so the fade has to end
  // between the two.
  play(0.5f);
  EXPECT_NE(runningName(), "Title");  // still fading
  play(0.6f);
  EXPECT_EQ(runningName(), "Title");
}
INSTANTIATE_TEST_SUITE_P(Ways, ChoosePetBackTest,
                         ::testing::Values(BackCase{"Button", false}, BackCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoosePetTest, BackDuringTheHappyAnimationWinsOverTheChoice) {
  enter();
  tapPanel(2);
  // A third of the way through the happy animation, which leaves 1 s of it to end within the 1.2 s
  // played after the back key. That end must not set a jump any more.
  play(0.5f);
  harness_->backKey();
  play(1.2f);  // the happy animation ends during the fade
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpNone);
  EXPECT_EQ(runningName(), "Title");
}

struct MusicCase {
  JumpType jump;
  bool plays;
};
class ChoosePetMusicTest : public ChoosePetTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(ChoosePetMusicTest, MusicStartsOnlyWhenTheBookRoomSentTheChild) {
  // An exact count, so starting the music twice on one visit fails as well.
  enter(GetParam().jump);
  EXPECT_EQ(std::count(audio.music.begin(), audio.music.end(), "sound/background1.mp3"), GetParam().plays ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Jumps, ChoosePetMusicTest,
                         ::testing::Values(MusicCase{JumpChoosePet, true}, MusicCase{JumpNone, false},
                                           MusicCase{JumpWelcome, false}));

TEST_F(ChoosePetTest, EveryVisitFromTheBookRoomRestartsTheTitleMusic) {
  enter(JumpChoosePet);
  QXUtils::playBackgroundMusic("sound/background4.mp3");  // the home's, until the book room sends the child back
  enter(JumpChoosePet);
  // The recording holds every start in order, so a second visit that skipped the title music
  // because it had played before would leave the last entry out.
  EXPECT_EQ(audio.music,
            (std::vector<std::string>{"sound/background1.mp3", "sound/background4.mp3", "sound/background1.mp3"}));
}

// The skeleton file is gone before the scene is built, and SetUp has swept the cache, so Cara
// cannot come from data read by an earlier test.
TEST_F(ChoosePetTest, APuppyThatCannotBeReadLeavesItsPanelEmptyAndTheOthersChoosable) {
  ::unlink((folder / "game/skeleton/dog/Cara.json").c_str());
  GameManager::sharedGameManager()->cureThisDogDone("Cara");  // not even a cured one looks cured
  enter();
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->getDog(4), nullptr);
  EXPECT_EQ(panel(4)->getSpriteFileName(), "game/background/choose_role/Background03.png");
  EXPECT_FALSE(node("flower", 4)->isVisible());
  tapPanel(4);
  EXPECT_TRUE(chooser->isEnabled());
  EXPECT_EQ(audio.count("P001_5"), 0);
  // Waits out the click guard, so that the tap on puppy 6 counts even if the one on the empty
  // panel was taken as a click.
  play(0.6f);
  tapPanel(6);
  EXPECT_EQ(dogAnimation(6), "aniHappy");
}

TEST_F(ChoosePetTest, TheRouterBuildsThisSceneForTheBookRoomsJump) {
  SceneRouter::resetForTesting();
  // Neither scene is ever run here; the references keep them alive for the checks and release them
  // at the end.
  engine::RefPtr<engine::Scene> scene(SceneRouter::createScene(SceneRouter::routeFor(JumpChoosePet, 1)));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "ChoosePet");
  engine::RefPtr<engine::Scene> direct(createChoosePetScene());
  EXPECT_EQ(direct->getName(), "ChoosePet");
}

}  // namespace
