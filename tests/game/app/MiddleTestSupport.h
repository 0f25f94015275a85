#pragma once
// Shared by the loading-scene tests: a resource folder with a small loading layout, car skeleton
// and shape picture, an audio engine that counts what it is asked, and stand-in scenes for every
// destination that record how they were built.
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "game/app/Common.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace middletest {

// Plays nothing; counts preloads per file and the stops of every effect.
class RecordingAudio final : public engine::AudioEngine {
 public:
  std::map<std::string, int> preloads;
  int stopAllCalls = 0;

  bool playMusic(const std::string&, bool) override { return true; }
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void rewindMusic() override {}
  bool isMusicPlaying() const override { return false; }
  void setMusicVolume(float) override {}
  float musicVolume() const override { return 1; }
  bool preloadEffect(const std::string& file) override {
    ++preloads[file];
    return true;
  }
  void unloadEffect(const std::string&) override {}
  unsigned int playEffect(const std::string&, bool) override { return 0; }
  void stopEffect(unsigned int) override {}
  void stopAllEffects() override { ++stopAllCalls; }
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  bool isEffectPlaying(unsigned int) const override { return false; }
  void setEffectsVolume(float) override {}
  float effectsVolume() const override { return 1; }
  void update(float) override {}
};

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

class MiddleTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    Common::resetForTesting();
    SceneRouter::resetForTesting();
    GameManager::sharedGameManager()->resetForTesting();
    QXBase::globalMovingTouchId = -1;
    engine::AudioEngine::setInstance(&audio);
    engine::Clock::setOverride(1'000'000);
    for (const char* sub :
         {"base", "game", "game/json", "game/middle", "game/background", "game/skeleton", "game/skeleton/hushiche"})
      ::mkdir((folder / sub).c_str(), 0755);
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    folder.write("game/json/middle.json", kLayoutJson);
    folder.write("game/skeleton/hushiche/hushiche.json", kCarJson);
    folder.write("game/skeleton/hushiche/hushiche.atlas", kCarAtlas);
    picture("game/skeleton/hushiche/hushiche.png", 8, 8, qztest::kBlue);
    picture("game/middle/logo.png", 20, 10, qztest::kWhite);
    picture("base/none.png", 4, 4, qztest::kClear);
    picture("game/background/tu.png", 16, 16, qztest::kWhite);
    standIns();
  }
  void TearDown() override {
    qztest::GLTest::TearDown();
    SceneRouter::resetForTesting();
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  void picture(const std::string& name, int width, int height, engine::Color4B colour) {
    engine::RefPtr<engine::Image> image = qztest::solidImage(width, height, colour);
    ASSERT_TRUE(image->saveToFile(folder / name)) << name;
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

  // Steps frames and moves the wall clock with them, as a device would.
  void play(float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  std::string runningName() const { return harness_->director()->getRunningScene()->getName(); }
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

  ScratchFolder folder;
  RecordingAudio audio;
  std::vector<std::string> built;
};

}  // namespace middletest
