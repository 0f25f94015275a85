// Layouts that still parse but are not the scene's (another scene's layout in their place, every
// number −1 or past any int), on the shipped resource tree: the scene names the first key it misses in one line,
// and the child can still leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "tests/game/app/AppTestSupport.h"
#include "tests/game/app/ShadowTree.h"

namespace {

struct BrokenLayout {
  const char* name;
  Destination destination;
  int argument;  // the model number of a rescue, the room of the home
  const char* layout;
  const char* everyNumber;  // what each number becomes; none: the loading scene's layout stands in
};

const BrokenLayout kCases[] = {
    {"VododRescueWithAnotherLayout", Destination::Rescue, 1, "game/json/save_Vodod.json", nullptr},
    {"KubyRescueAllMinusOne", Destination::Rescue, 2, "game/json/save_Kuby.json", "-1"},
    {"BuckRescueWithAnotherLayout", Destination::Rescue, 3, "game/json/save_Buck.json", nullptr},
    {"CaraRescueAllMinusOne", Destination::Rescue, 4, "game/json/save_Cara.json", "-1"},
    {"YomiRescueWithAnotherLayout", Destination::Rescue, 5, "game/json/save_Yomi.json", nullptr},
    {"RorerRescueAllMinusOne", Destination::Rescue, 6, "game/json/save_Rorer.json", "-1"},
    {"BookRoomWithAnotherLayout", Destination::Home, 5, "game/json/bookRoom.json", nullptr},
    {"DiningRoomWithAnotherLayout", Destination::Home, 1, "game/json/LookDining.json", nullptr},
    {"DiningRoomAllMinusOne", Destination::Home, 1, "game/json/LookDining.json", "-1"},
    // Numbers that overflowed an int on their way: a tree's z-order, the puppy's mouth.
    {"VododRescueHugeNumbers", Destination::Rescue, 1, "game/json/save_Vodod.json", "1e308"},
    {"CaraInTheDiningRoomHugeNumbers", Destination::Home, 1, "game/json/model_Cara.json", "1e308"},
};

class BrokenLayoutTest : public apptest::AppSceneTest, public testing::WithParamInterface<BrokenLayout> {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    harness_->director()->setFrameDrawer(nullptr);  // nothing here looks at pixels
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Settings::instance().open(folder / "settings.xml");
    const BrokenLayout& c = GetParam();
    const std::string shipped = apptest::readShipped(c.layout);
    apptest::shadowTree(folder / "res", c.layout,
                        c.everyNumber ? apptest::everyNumberAs(shipped, c.everyNumber)
                                      : apptest::readShipped("game/json/middle.json"));
    engine::FileUtils::instance().setSearchPaths({folder / "res"});
  }
  void TearDown() override {
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    AppSceneTest::TearDown();
  }
};

TEST_P(BrokenLayoutTest, NamesAMissingKeyOnceAndTheBackKeyStillLeaves) {
  const BrokenLayout& c = GetParam();
  GameManager::sharedGameManager()->setModelNo(c.destination == Destination::Rescue ? c.argument : 4);
  qztest::LogCapture log;
  engine::Scene* scene = SceneRouter::createScene({c.destination, c.argument, EffectSet::None});
  ASSERT_NE(scene, nullptr);
  const std::string name = scene->getName();
  harness_->director()->replaceScene(scene);
  play(3);
  // Taps all over the scene find nothing to finish, and break nothing either.
  for (float x = 100; x < 1000; x += 200)
    for (float y = 100; y < 700; y += 200) harness_->tap({x, y});
  play(1);

  const std::string file = c.layout;
  const auto naming = std::count_if(log.lines.begin(), log.lines.end(),
                                    [&](const std::string& line) { return line.find(file) != std::string::npos; });
  // Every key is still there when only the numbers are wrong: nothing to name, then.
  EXPECT_EQ(naming, c.everyNumber ? 0 : 1) << testing::PrintToString(log.lines);
  if (!c.everyNumber) {
    const bool namesAKey = std::any_of(log.lines.begin(), log.lines.end(),
                                       [](const std::string& line) { return line.find("has no key") != std::string::npos; });
    EXPECT_TRUE(namesAKey) << testing::PrintToString(log.lines);
  }

  harness_->backKey();
  play(3);
  EXPECT_NE(runningName(), name);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLayoutTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BrokenLayout>& info) { return std::string(info.param.name); });

}  // namespace
