// A puppy whose skeleton files are broken, on the shipped resource tree: the pet selection and a
// pass through the loading scene carry on without it, the file is named once, and the child is
// never left on the loading scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Settings.h"
#include "engine/render/TextureCache.h"
#include "game/app/ChoosePet.h"
#include "game/app/Middle.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "tests/game/app/AppTestSupport.h"
#include "tests/game/app/ShadowTree.h"

namespace {

namespace fs = std::filesystem;
using apptest::everyNumberAs;

struct BrokenPuppy {
  const char* name;
  int modelNo;
  const char* file;  // resource-relative
  // The file's broken text from its shipped one; none removes the file.
  std::optional<std::string> (*breakText)(const std::string& shipped);
};

void PrintTo(const BrokenPuppy& c, std::ostream* out) { *out << c.name; }

const BrokenPuppy kCases[] = {
    {"AtlasRemoved", 4, "game/skeleton/dog/Cara.atlas", [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
    {"Empty", 5, "game/skeleton/dog/Yomi.json", [](const std::string&) -> std::optional<std::string> { return ""; }},
    {"Truncated", 5, "game/skeleton/dog/Yomi.json",
     [](const std::string& s) -> std::optional<std::string> { return s.substr(0, s.size() / 2); }},
    {"Garbage", 5, "game/skeleton/dog/Yomi.json",
     [](const std::string&) -> std::optional<std::string> { return std::string("\x89PNG\r\n\x1a\n\xff\x00{[", 12); }},
    {"Huge", 5, "game/skeleton/dog/Yomi.json",
     [](const std::string& s) -> std::optional<std::string> { return everyNumberAs(s, "1e308"); }},
    {"NaN", 5, "game/skeleton/dog/Yomi.json",
     [](const std::string& s) -> std::optional<std::string> { return everyNumberAs(s, "NaN"); }},
    {"MinusOne", 5, "game/skeleton/dog/Yomi.json",
     [](const std::string& s) -> std::optional<std::string> { return everyNumberAs(s, "-1"); }},
};

class BrokenPuppyTest : public apptest::AppSceneTest, public testing::WithParamInterface<BrokenPuppy> {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    harness_->director()->setFrameDrawer(nullptr);  // routing only: nothing to look at
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Settings::instance().open(folder / "settings.xml");
    shadowTree(GetParam());
    engine::FileUtils::instance().setSearchPaths({folder / "res"});
  }
  void TearDown() override {
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    AppSceneTest::TearDown();
  }

  void shadowTree(const BrokenPuppy& c) {
    apptest::shadowTree(folder / "res", c.file, c.breakText(apptest::readShipped(c.file)));
  }

  ChoosePet* runningChooser() const {
    engine::Scene* scene = harness_->director()->getRunningScene();
    return scene->getName() == "ChoosePet" && !scene->getChildren().empty()
               ? dynamic_cast<ChoosePet*>(scene->getChildren().front())
               : nullptr;
  }
};

TEST_P(BrokenPuppyTest, IsLeftOutOrPlayedButNeverADeadEndAndNamedOnce) {
  const BrokenPuppy& c = GetParam();
  qztest::LogCapture log;
  harness_->director()->replaceScene(ChoosePet::scene());
  harness_->step();
  ChoosePet* chooser = runningChooser();
  ASSERT_NE(chooser, nullptr);
  for (int n = 1; n <= ChoosePet::kDogCount; ++n)
    if (n != c.modelNo) {
      EXPECT_NE(chooser->getDog(n), nullptr) << n;
    }

  if (!chooser->getDog(c.modelNo)) {
    // Its panel stays empty and cannot be chosen.
    QXSprite* panel = chooser->getLayout()->getSubSpriteByKey("background" + std::to_string(c.modelNo));
    ASSERT_NE(panel, nullptr);
    harness_->tap(panel->convertToWorldSpace({panel->getContentSize().width / 2, panel->getContentSize().height / 2}));
    play(3);
    EXPECT_EQ(runningName(), "ChoosePet");
  }
  // However the puppy's rescue or home is asked for (the book room replays them), the loading
  // scene leads on: to the scene without the puppy, or back to the pet selection.
  GameManager::sharedGameManager()->setModelNo(c.modelNo);
  for (JumpType jump : {JumpRescue, JumpHome, JumpClinic}) {
    Middle::gotoMiddleScene(jump);
    play(9);
    EXPECT_NE(runningName(), "Middle") << jumpTypeName(jump);
    EXPECT_FALSE(runningName().empty()) << jumpTypeName(jump);
  }

  const std::string name = fs::path(c.file).filename();
  const auto naming = std::count_if(log.lines.begin(), log.lines.end(),
                                    [&](const std::string& line) { return line.find(name) != std::string::npos; });
  EXPECT_LE(naming, 1) << testing::PrintToString(log.lines);
  for (const std::string& line : log.lines)
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), 1) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPuppyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BrokenPuppy>& info) { return std::string(info.param.name); });

}  // namespace
