#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/TransitionFade.h"
#include "engine/render/TextureCache.h"
#include "game/app/CustomTransProgressInOut.h"
#include "game/app/EffectSets.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQToolbar.h"
#include "tests/game/app/MiddleTestSupport.h"

namespace {

using middletest::MiddleTest;

// Counts rather than looks up, so that a key registered twice is noticed.
int keyCount(const std::string& key) {
  const std::vector<std::string>& keys = QXUtils::effectKeys();
  return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

// The key an effect plays under: its file name without folder and extension.
std::string keyOf(const std::string& file) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare file name is taken whole.
  // "sound/button.mp3" becomes "button".
  std::string name = file.substr(file.rfind('/') + 1);
  return name.substr(0, name.rfind('.'));
}

// The keys of the common effects and of the set, each once.
std::set<std::string> expectedKeys(EffectSet set) {
  // Registers the common effects in an empty registry to learn their keys, then empties it again
  // so that the pass under test has to register everything itself. Call this before entering the
  // scene, since it wipes what is registered.
  QXUtils::resetForTesting();
  Common::loadEffect();
  std::set<std::string> keys(QXUtils::effectKeys().begin(), QXUtils::effectKeys().end());
  QXUtils::resetForTesting();
  for (const std::string& file : effectSetFiles(set)) keys.insert(keyOf(file));
  return keys;
}

TEST_F(MiddleTest, BuildsTheLayoutAroundTheCar) {
  enterMiddle(JumpNone);
  EXPECT_EQ(runningName(), "Middle");
  Middle* middle = runningMiddle();
  ASSERT_NE(middle, nullptr);
  QXLayerJson* layout = middle->getLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_FLOAT_EQ(layout->getScaleY(), TO_SCALE_HEIGHT);
  EXPECT_EQ(layout->getPosition(), engine::Vec2(512, 384));
  EXPECT_FALSE(layout->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(layout->touchPriority, -10);
  EXPECT_FALSE(layout->swallowsTouches);

  QXSkeletonAnimation* car = middle->getCar();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(layout->getSubNodeByKey("car"), car);
  // In the scene the key "car" already leads to the skeleton, so a second, untouched copy of the
  // layout has to tell where the placeholder stood.
  engine::RefPtr<QXLayerJson> plain = QXLayerJson::create("game/json/middle.json");
  EXPECT_EQ(car->getPosition(), plain->getSubNodeByKey("car")->getPosition());  // where the placeholder was
  EXPECT_EQ(car->getPlayingAnimationName(0), "aniIdle");
  EXPECT_TRUE(car->isAnimationLoop(0));
  ASSERT_NE(middle->getLogo(), nullptr);
}

// The logo overshoots to 1.2 at 0.2 s and settles at 1.0 at 0.3 s. The car waits out those 0.3 s
// and then drives for 3 s, which puts the whole animation at about 3.3 s; the other tests choose
// their waiting times around that figure.
TEST_F(MiddleTest, LogoPopsUpAndTheCarDrivesOffTheRightEdge) {
  enterMiddle(JumpNone);
  Middle* middle = runningMiddle();
  ASSERT_NE(middle, nullptr);
  QXSprite* logo = middle->getLogo();
  QXSkeletonAnimation* car = middle->getCar();
  ASSERT_TRUE(logo && car);
  engine::Vec2 start = car->getPosition();

  play(0.2f + 1.0f / 60);  // an action starts counting at its first frame
  EXPECT_NEAR(logo->getScale(), 1.2f, 0.02f);
  EXPECT_EQ(car->getPosition(), start);  // it waits 0.3 s
  play(0.1f);
  EXPECT_NEAR(logo->getScale(), 1.0f, 0.02f);
  play(1.5f);  // halfway through the drive
  EXPECT_NEAR(car->getPosition().x, (start.x + 411) / 2, 4);
  play(1.5f);
  EXPECT_NEAR(car->getPosition().x, 200 + 211, 0.01f);  // the layout's width + 211
  EXPECT_EQ(car->getPosition().y, start.y);
}

struct PassCase {
  const char* name;
  JumpType jump;
  // Shows in the result only for rescue jumps, where it becomes the number in the note; the other
  // rows keep 2.
  int modelNo;
  const char* built;  // what the stand-in destinations noted; "" for none
  EffectSet effects;
};

class MiddleRouting : public MiddleTest, public testing::WithParamInterface<PassCase> {};

TEST_P(MiddleRouting, BuildsTheDestinationWithItsEffects) {
  const PassCase& c = GetParam();
  std::set<std::string> keys = expectedKeys(c.effects);
  harness_->director()->setFrameDrawer(nullptr);  // routing only: nothing to look at
  GameManager::sharedGameManager()->setModelNo(c.modelNo);
  enterMiddle(c.jump);
  play(3.4f);

  EXPECT_EQ(built, std::vector<std::string>{c.built});
  const std::vector<std::string>& registered = QXUtils::effectKeys();
  EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), keys);
  EXPECT_EQ(registered.size(), keys.size());  // none twice
  auto* growing = dynamic_cast<CustomTransProgressInOut*>(harness_->director()->getRunningScene());
  EXPECT_TRUE(growing && growing->isReveal());
}

INSTANTIATE_TEST_SUITE_P(
    EveryJumpType, MiddleRouting,
    testing::Values(PassCase{"RescueOfCara", JumpRescue, 4, "Rescue 4", EffectSet::Rescue},
                    PassCase{"BookRoomRescueOfYomi", JumpBookRoomRescue, 5, "Rescue 5", EffectSet::Rescue},
                    PassCase{"RescueOfModel7", JumpRescue, 7, "ChoosePet 0", EffectSet::Rescue},
                    PassCase{"HomeInTheBathroom", JumpHome, 2, "Home 0", EffectSet::Home},
                    PassCase{"HomeInTheBookRoom", JumpBookRoom, 2, "Home 5", EffectSet::Home},
                    PassCase{"HomeAfterCure", JumpHomeAfterCure, 2, "Home 0", EffectSet::HomeAfterCure},
                    PassCase{"Clinic", JumpClinic, 2, "Clinic 0", EffectSet::Clinic},
                    PassCase{"BookRoomCure", JumpBookRoomCure, 2, "Clinic 0", EffectSet::Clinic},
                    PassCase{"Welcome", JumpWelcome, 2, "Title 0", EffectSet::None},
                    PassCase{"ChoosePet", JumpChoosePet, 2, "ChoosePet 0", EffectSet::None},
                    // Nowhere to go: back to the pet selection.
                    PassCase{"None", JumpNone, 2, "ChoosePet 0", EffectSet::None},
                    PassCase{"Unknown", static_cast<JumpType>(7), 2, "ChoosePet 0", EffectSet::None}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST_F(MiddleTest, AFullPassShrinksIntoTheLoadingSceneWaitsThenGrowsIntoTheDestination) {
  engine::Scene* from = engine::Scene::create();
  from->setName("Rescue");
  harness_->director()->replaceScene(from);
  harness_->step();
  int stopsBefore = audio.stopAllCalls;

  Middle::gotoMiddleScene(JumpClinic);
  EXPECT_EQ(GameManager::sharedGameManager()->getJumpType(), JumpClinic);
  EXPECT_GT(audio.stopAllCalls, stopsBefore);
  harness_->step();
  auto* shrinking = dynamic_cast<CustomTransProgressInOut*>(harness_->director()->getRunningScene());
  ASSERT_NE(shrinking, nullptr);
  EXPECT_FALSE(shrinking->isReveal());

  int frames = 0;
  while (runningName() != "Middle" && frames < 120) {
    play(1.0f / 60);
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 2);  // one second of shrinking shape
  play(0.25f);
  EXPECT_TRUE(built.empty()) << "built before the logo settled";
  play(0.1f);
  // Built early, so that its pictures decode off the frame while the logo waits.
  EXPECT_EQ(built, std::vector<std::string>{"Clinic 0"});
  play(2.9f);
  EXPECT_EQ(runningName(), "Middle") << "shown before the animation was over";
  play(0.1f);
  EXPECT_EQ(built, std::vector<std::string>{"Clinic 0"});
  auto* growing = dynamic_cast<CustomTransProgressInOut*>(harness_->director()->getRunningScene());
  ASSERT_NE(growing, nullptr);
  EXPECT_TRUE(growing->isReveal());
  play(1.1f);
  EXPECT_EQ(runningName(), "Clinic");
}

TEST_F(MiddleTest, TwoPassesTowardsTheClinicRegisterAndPreloadEachEffectOnce) {
  harness_->director()->setFrameDrawer(nullptr);
  // Effect registration outlives a scene, so the second pass meets the keys of the first and must
  // leave them as they are.
  for (int pass = 0; pass < 2; ++pass) {
    enterMiddle(JumpClinic);
    play(3.4f);
  }
  ASSERT_EQ(built, (std::vector<std::string>{"Clinic 0", "Clinic 0"}));
  for (const std::string& file : effectSetFiles(EffectSet::Clinic)) {
    EXPECT_EQ(keyCount(keyOf(file)), 1) << file;
    EXPECT_EQ(audio.preloads[file], 1) << file;
  }
  EXPECT_EQ(audio.preloads["sound/button.mp3"], 1);  // the common set too
}

// Frames before the build, so that the driver has let go of their memory when the destination's
// pictures arrive.
TEST_F(MiddleTest, DropsUnusedTexturesWellBeforeBuildingTheDestination) {
  engine::RefPtr<engine::Image> image = qztest::solidImage(4, 4, qztest::kRed);
  engine::TextureCache::instance().addImage(image, "left-over");
  bool leftOverAtBuild = true;
  SceneRouter::registerDestination(Destination::Clinic, [&](int) {
    leftOverAtBuild = engine::TextureCache::instance().textureForKey("left-over") != nullptr;
    return engine::Scene::create();
  });
  enterMiddle(JumpClinic);
  ASSERT_NE(engine::TextureCache::instance().textureForKey("left-over"), nullptr);
  play(0.5f);
  EXPECT_EQ(engine::TextureCache::instance().textureForKey("left-over"), nullptr);
  EXPECT_TRUE(built.empty());
  play(2.9f);
  EXPECT_FALSE(leftOverAtBuild);
  // What the loading scene shows stays.
  EXPECT_NE(engine::TextureCache::instance().textureForKey("game/middle/logo.png"), nullptr);
}

struct FallbackCase {
  const char* name;
  JumpType jump;
  int modelNo;
  Destination unbuilt;  // its factory builds nothing, as when its files are broken
  const char* landsOn;
};

class MiddleFallsBack : public MiddleTest, public testing::WithParamInterface<FallbackCase> {};

// Never a dead end: a destination that cannot be built sends the child back, with one line.
TEST_P(MiddleFallsBack, ToThePetSelectionOrTheTitleWhenTheDestinationCannotBeBuilt) {
  const FallbackCase& c = GetParam();
  harness_->director()->setFrameDrawer(nullptr);
  if (c.unbuilt != Destination::None) SceneRouter::registerDestination(c.unbuilt, [](int) { return nullptr; });
  GameManager::sharedGameManager()->setModelNo(c.modelNo);
  qztest::LogCapture log;
  enterMiddle(c.jump);
  play(8);
  EXPECT_EQ(runningName(), c.landsOn);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("cannot be built"), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    NowhereToGo, MiddleFallsBack,
    testing::Values(FallbackCase{"JumpNone", JumpNone, 2, Destination::None, "ChoosePet"},
                    FallbackCase{"UnknownJumpType", static_cast<JumpType>(7), 2, Destination::None, "ChoosePet"},
                    FallbackCase{"RescueOfModel7", JumpRescue, 7, Destination::None, "ChoosePet"},
                    FallbackCase{"BrokenRescue", JumpRescue, 5, Destination::Rescue, "ChoosePet"},
                    FallbackCase{"BrokenHome", JumpHome, 5, Destination::Home, "ChoosePet"},
                    FallbackCase{"BrokenClinic", JumpClinic, 2, Destination::Clinic, "ChoosePet"},
                    FallbackCase{"BrokenPetSelection", JumpChoosePet, 2, Destination::ChoosePet, "Title"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

TEST_F(MiddleTest, BackKeyFadesThroughWhiteToTheTitleWithoutRouting) {
  enterMiddle(JumpClinic);
  play(1);
  harness_->backKey();
  harness_->backKey();  // a second press changes nothing
  harness_->step();
  auto* fade = dynamic_cast<engine::TransitionFade*>(harness_->director()->getRunningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->getColor(), engine::Color3B::white());
  EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
  play(4);  // past the moment the clinic would have been shown
  EXPECT_EQ(runningName(), "Title");
  // The clinic was built as the logo settled, and is dropped unseen.
  EXPECT_EQ(built, (std::vector<std::string>{"Clinic 0", "Title 0"}));
}

// A journey (or a child's tap) may leave the loading scene for another one before its logo has
// settled: the one leaving must not build the destination of the new jump as well.
TEST_F(MiddleTest, ALoadingSceneLeftEarlyBuildsNothingForTheNextOne) {
  enterMiddle(JumpHome);
  ASSERT_NE(runningMiddle(), nullptr);
  play(0.1f);
  Middle::gotoMiddleScene(JumpClinic);
  play(1.0f + 3.5f);
  EXPECT_EQ(built, std::vector<std::string>{"Clinic 0"});
}

TEST_F(MiddleTest, BackKeyWhileTheShapeStillShrinksAlsoEndsOnTheTitle) {
  Middle::gotoMiddleScene(JumpClinic);
  harness_->step();
  auto* shrinking = dynamic_cast<CustomTransProgressInOut*>(harness_->director()->getRunningScene());
  ASSERT_NE(shrinking, nullptr);
  // While the shape shrinks, the running scene is the transition itself, so the loading layer is
  // reached through its incoming scene.
  auto* middle = dynamic_cast<Middle*>(shrinking->getInScene()->getChildren().front());
  ASSERT_NE(middle, nullptr);
  // Holding a reference keeps the toolbar alive after its scene is gone, so the dispatcher can
  // still be asked about it at the end.
  engine::RefPtr<ZQToolbar> toolbar = middle->getToolbar();
  play(0.5f);
  harness_->backKey();
  play(5);
  EXPECT_EQ(runningName(), "Title");
  EXPECT_EQ(built, std::vector<std::string>{"Title 0"});
  // The loading scene was told it left: its back key is no longer listened to.
  EXPECT_FALSE(harness_->director()->getKeypadDispatcher()->isRegistered(toolbar));
}

TEST_F(MiddleTest, ABrokenLayoutStillMovesOnAfterTheAnimation) {
  folder.write("game/json/middle.json", "{ not json");
  harness_->director()->setFrameDrawer(nullptr);
  enterMiddle(JumpHome);
  play(0.25f);
  EXPECT_TRUE(built.empty());
  play(0.1f);
  EXPECT_EQ(built, std::vector<std::string>{"Home 0"});  // at the moment a logo would have settled
  play(2.9f);
  EXPECT_EQ(runningName(), "Middle");
  play(0.1f);
  EXPECT_NE(runningName(), "Middle");
}

}  // namespace
