/*
 * Checks how a jump type and a model number become a Route, and how SceneRouter turns a Route into
 * a scene. The table-driven part calls routeFor alone, while the Registry tests register builder
 * callbacks and pass routes on to createScene. Registrations outlive a single test, so the fixture
 * resets the router before and after each one. The tests at the end compare the lists from
 * effectSetFiles with the manifest named by QZ_MANIFEST and with each other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/app/EffectSets.h"
#include "game/app/SceneRouter.h"
#include "tests/testkit/Harness.h"

namespace {

// One row holds the two inputs, then the Route fields expected for them. The name becomes part of
// the generated test's name, so it must be unique and use only letters, digits and underscores.
struct RouteCase {
  const char* name;
  JumpType jump;
  // Matters only in the rescue rows, where 1, 3 and 6 come back as the argument; the other rows
  // pass 2 and expect 0 or 5.
  int modelNo;
  Destination destination;
  int argument;
  EffectSet effects;
};

class RouteTable : public testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, LeadsWhereTheJumpTypeSays) {
  const RouteCase& c = GetParam();
  Route route = SceneRouter::routeFor(c.jump, c.modelNo);
  EXPECT_EQ(route.destination, c.destination);
  EXPECT_EQ(route.argument, c.argument);
  EXPECT_EQ(route.effects, c.effects);
}

// Rows with the same destination still differ elsewhere: JumpHome and JumpBookRoom both lead to
// Home, with argument 0 against 5, and JumpHomeAfterCure differs from JumpHome in its effect set
// alone.
INSTANTIATE_TEST_SUITE_P(
    EveryJumpType, RouteTable,
    testing::Values(RouteCase{"None", JumpNone, 2, Destination::None, 0, EffectSet::None},
                    RouteCase{"RescueOfBuck", JumpRescue, 3, Destination::Rescue, 3, EffectSet::Rescue},
                    RouteCase{"RescueOfVodod", JumpRescue, 1, Destination::Rescue, 1, EffectSet::Rescue},
                    RouteCase{"BookRoomRescueOfRorer", JumpBookRoomRescue, 6, Destination::Rescue, 6,
                              EffectSet::Rescue},
                    // No puppy 7 or 0: the effects load, but there is no scene to go to.
                    RouteCase{"RescueOfModel7", JumpRescue, 7, Destination::None, 0, EffectSet::Rescue},
                    RouteCase{"RescueOfModel0", JumpBookRoomRescue, 0, Destination::None, 0, EffectSet::Rescue},
                    RouteCase{"Home", JumpHome, 2, Destination::Home, 0, EffectSet::Home},
                    RouteCase{"BookRoom", JumpBookRoom, 2, Destination::Home, 5, EffectSet::Home},
                    RouteCase{"HomeAfterCure", JumpHomeAfterCure, 2, Destination::Home, 0, EffectSet::HomeAfterCure},
                    RouteCase{"Clinic", JumpClinic, 2, Destination::Clinic, 0, EffectSet::Clinic},
                    RouteCase{"BookRoomCure", JumpBookRoomCure, 2, Destination::Clinic, 0, EffectSet::Clinic},
                    RouteCase{"Welcome", JumpWelcome, 2, Destination::Title, 0, EffectSet::None},
                    RouteCase{"ChoosePet", JumpChoosePet, 2, Destination::ChoosePet, 0, EffectSet::None},
                    RouteCase{"UnknownSeven", static_cast<JumpType>(7), 2, Destination::None, 0, EffectSet::None},
                    RouteCase{"UnknownNegative", static_cast<JumpType>(-1), 2, Destination::None, 0, EffectSet::None}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// The builders registered below capture test locals by reference, so the reset in TearDown also
// keeps them from being called after those locals are gone.
class Registry : public testing::Test {
 protected:
  void SetUp() override { SceneRouter::resetForTesting(); }
  void TearDown() override { SceneRouter::resetForTesting(); }
  qztest::Harness harness;
};

TEST_F(Registry, BuildsTheRegisteredSceneWithTheRouteArgument) {
  // Starting at -1 tells a builder that never ran from one that was given room 0.
  int seen = -1;
  SceneRouter::registerDestination(Destination::Home, [&](int room) {
    seen = room;
    return engine::Scene::create();
  });
  EXPECT_NE(SceneRouter::createScene(SceneRouter::routeFor(JumpBookRoom, 2)), nullptr);
  EXPECT_EQ(seen, 5);
}

TEST_F(Registry, ActivitiesNotBuiltYetAndNoDestinationGiveNoScene) {
  // Registering a null builder leaves the destination counted as absent.
  SceneRouter::registerDestination(Destination::Clinic, nullptr);
  EXPECT_FALSE(SceneRouter::hasDestination(Destination::Clinic));
  EXPECT_EQ(SceneRouter::createScene(SceneRouter::routeFor(JumpClinic, 2)), nullptr);

  // Rescue does have a builder here, so the null scene must come from the route itself: model 7
  // gives Destination::None.
  bool called = false;
  SceneRouter::registerDestination(Destination::Rescue, [&](int) {
    called = true;
    return engine::Scene::create();
  });
  EXPECT_EQ(SceneRouter::createScene(SceneRouter::routeFor(JumpRescue, 7)), nullptr);
  EXPECT_FALSE(called);
}

// JumpClinic and JumpBookRoomCure both lead to Clinic, so the destination alone could not give the
// name expected in the message.
TEST_F(Registry, AMissingActivityIsLoggedByTheJumpTypeThatAskedForIt) {
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, const char*, const char* message) { lines.push_back(message); });
  SceneRouter::registerDestination(Destination::Clinic, nullptr);
  SceneRouter::createScene(SceneRouter::routeFor(JumpBookRoomCure, 2));
  // The sink writes into a local vector and has to be removed before that vector goes out of
  // scope.
  engine::setLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"createScene: no scene is built yet for JumpBookRoomCure"});
}

TEST_F(Registry, TheTitleSceneShipsAndSurvivesAReset) {
  // Overwriting the title with null first shows that the reset puts its builder back, not merely
  // that it leaves it alone.
  SceneRouter::registerDestination(Destination::Title, nullptr);
  SceneRouter::resetForTesting();
  ASSERT_TRUE(SceneRouter::hasDestination(Destination::Title));
  EXPECT_NE(SceneRouter::createScene({Destination::Title, 0, EffectSet::None}), nullptr);
}

// --- effect sets

std::set<std::string> manifestFiles() {
  // A manifest that cannot be opened gives an empty set, which the caller's ASSERT_FALSE turns
  // into a failure.
  std::ifstream in(QZ_MANIFEST);
  std::set<std::string> files;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') files.insert(line);
  return files;
}

TEST(EffectSets, EverySetFileShipsAndAppearsOnce) {
  std::set<std::string> shipped = manifestFiles();
  ASSERT_FALSE(shipped.empty());
  struct Case {
    EffectSet set;
    // Pinned, so adding a file to a set or removing one means changing its number here.
    size_t count;
  } cases[] = {{EffectSet::Rescue, 46}, {EffectSet::Home, 47}, {EffectSet::HomeAfterCure, 46}, {EffectSet::Clinic, 38}};
  for (const Case& c : cases) {
    std::vector<std::string> files = effectSetFiles(c.set);
    EXPECT_EQ(files.size(), c.count) << static_cast<int>(c.set);
    // A std::set drops repeats, so equal sizes mean that no file is listed twice.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << static_cast<int>(c.set);
    for (const std::string& file : files) EXPECT_TRUE(shipped.count(file)) << file;
  }
  EXPECT_TRUE(effectSetFiles(EffectSet::None).empty());
}

TEST(EffectSets, HomeAfterACureIsTheHomeSetWithoutTheThirdStudySound) {
  std::vector<std::string> home = effectSetFiles(EffectSet::Home);
  std::vector<std::string> afterCure = effectSetFiles(EffectSet::HomeAfterCure);
  home.erase(std::find(home.begin(), home.end(), "sound/sfx_study_3.mp3"));
  // Comparing vectors makes order count too: the shorter list must keep the order of the home
  // list.
  EXPECT_EQ(afterCure, home);
}

}  // namespace
