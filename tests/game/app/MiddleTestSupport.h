#pragma once
// Shared by the loading-scene tests: a resource folder with a small loading layout, car skeleton
// and shape picture, and stand-in scenes for every destination that record how they were built.
#include <string>
#include <utility>
#include <vector>

#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/SceneRouter.h"
#include "tests/game/app/AppTestSupport.h"

namespace middletest {

// A layout of 200 × 100 with a logo and a car placeholder, like the shipped one but small.
inline constexpr const char* kLayoutJson = R"({
  "widgetTree": {"classname": "Panel", "options": {"name": "middle", "x": 0, "y": 0, "width": 200, "height": 100,
                                                   "anchorPointX": 0.5, "anchorPointY": 0.5},
    "children": [
      {"classname": "ImageView", "options": {"name": "logo", "x": 0, "y": 20, "ZOrder": 10,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/middle/logo.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "car", "x": -60, "y": -30, "ZOrder": 5,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []}
    ]},
  "animation": {"actionlist": []}
})";

// One box on the root that bobs while "aniIdle" plays.
inline constexpr const char* kCarJson = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
  "slots": [{"name": "body", "bone": "body", "attachment": "van"}],
  "skins": [{"name": "default", "attachments": {"body": {"van": {"width": 8, "height": 8}}}}],
  "animations": {"aniIdle": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.3, "y": 4}, {"time": 0.6}]}}}}
})";

inline constexpr const char* kCarAtlas =
    "\nhushiche.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "van\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";

class MiddleTest : public apptest::AppSceneTest {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    makeFolders({"base", "game", "game/json", "game/middle", "game/background", "game/skeleton",
                 "game/skeleton/hushiche"});
    folder.write("game/json/middle.json", kLayoutJson);
    folder.write("game/skeleton/hushiche/hushiche.json", kCarJson);
    folder.write("game/skeleton/hushiche/hushiche.atlas", kCarAtlas);
    picture("game/skeleton/hushiche/hushiche.png", 8, 8, qztest::kBlue);
    picture("game/middle/logo.png", 20, 10, qztest::kWhite);
    picture("base/none.png", 4, 4, qztest::kClear);
    picture("game/background/tu.png", 16, 16, qztest::kWhite);
    standIns();
  }

  // Every destination builds a scene named after it and notes "Name argument".
  void standIns() {
    const std::pair<Destination, const char*> names[] = {{Destination::Title, "Title"},
                                                         {Destination::ChoosePet, "ChoosePet"},
                                                         {Destination::Clinic, "Clinic"},
                                                         {Destination::Home, "Home"},
                                                         {Destination::Rescue, "Rescue"}};
    for (const auto& [destination, name] : names) {
      std::string label = name;
      SceneRouter::registerDestination(destination, [this, label](int argument) {
        built.push_back(label + " " + std::to_string(argument));
        engine::Scene* scene = engine::Scene::create();
        scene->setName(label);
        return scene;
      });
    }
  }

  // The loading layer of the running scene, when it is the loading scene.
  Middle* runningMiddle() const {
    engine::Scene* scene = harness_->director()->getRunningScene();
    if (scene->getName() != "Middle" || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Middle*>(scene->getChildren().front());
  }
  // Shows the loading scene without the shape transition: it has appeared after one frame.
  void enterMiddle(JumpType jump) {
    GameManager::sharedGameManager()->setJumpType(jump);
    harness_->director()->replaceScene(Middle::scene());
    harness_->step();
  }

  std::vector<std::string> built;
};

}  // namespace middletest
