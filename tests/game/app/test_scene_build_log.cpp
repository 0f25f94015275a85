// Scenes built on the way between activities are timed for whoever listens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "game/app/SceneBuildLog.h"
#include "game/app/SceneRouter.h"
#include "tests/testkit/Harness.h"

namespace {

// Gathers each reported scene name and build time in heard, in the order the reports arrive.
class SceneBuildTimes : public testing::Test {
 protected:
  void SetUp() override {
    SceneRouter::resetForTesting();
    SceneBuildLog::setListener([this](const std::string& scene, double ms) { heard.emplace_back(scene, ms); });
  }
  void TearDown() override {
    // The listener captures the fixture, so it is removed before heard is destroyed.
    SceneBuildLog::setListener(nullptr);
    SceneRouter::resetForTesting();
  }
  qztest::Harness harness;
  std::vector<std::pair<std::string, double>> heard;
};

// Of the three calls only Clinic yields a scene: the Home builder returns null, and this test
// registers none for Rescue. The reported name is the scene's own, "Cure", not that of its
// destination.
TEST_F(SceneBuildTimes, TheRouterTellsEachBuiltScenesNameAndTime) {
  SceneRouter::registerDestination(Destination::Clinic, [](int) { return engine::Scene::createWith(nullptr, "Cure"); });
  SceneRouter::registerDestination(Destination::Home, [](int) -> engine::Scene* { return nullptr; });
  ASSERT_NE(SceneRouter::createScene({Destination::Clinic, 0, EffectSet::Clinic}), nullptr);
  EXPECT_EQ(SceneRouter::createScene({Destination::Home, 0, EffectSet::Home}), nullptr);
  EXPECT_EQ(SceneRouter::createScene({Destination::Rescue, 7, EffectSet::Rescue}), nullptr);
  ASSERT_EQ(heard.size(), 1u) << "only scenes that were built";
  EXPECT_EQ(heard[0].first, "Cure");
  // Zero is allowed, since a build this small may take less time than the clock can show.
  EXPECT_GE(heard[0].second, 0);

  SceneBuildLog::setListener(nullptr);
  EXPECT_NE(SceneRouter::createScene({Destination::Clinic, 0, EffectSet::Clinic}), nullptr);
  EXPECT_EQ(heard.size(), 1u) << "nobody listens any more";
}

}  // namespace
