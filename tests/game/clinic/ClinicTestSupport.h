#pragma once
// The clinic built from the resource tree with a fixed draw, on the app scenes' fixture (a pinned
// clock moving with the frames, recorded sounds) with a scratch settings file; and the clock
// values that make the checks find the puppy healthy or ill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/Image.h"
#include "game/app/ActivityLog.h"
#include "game/app/Common.h"
#include "game/app/EffectSets.h"
#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/clinic/ClinicDraw.h"
#include "game/clinic/Cure.h"
#include "game/clinic/PCureBase.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "tests/game/app/AppTestSupport.h"

namespace clinictest {

class ClinicTest : public apptest::AppSceneTest {
 protected:
  void SetUp() override {
    apptest::AppSceneTest::SetUp();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    Common::loadEffect();
    preloadEffectSet(EffectSet::Clinic);
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    ActivityLog::setListener({});
    takeFixedClinicDraw();
    apptest::AppSceneTest::TearDown();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
  }

  // The clinic for the puppy, its tray fixed slot by slot; null when it could not be built.
  Cure* enter(int modelNo, std::vector<std::string> draw, JumpType jump = JumpClinic) {
    GameManager::sharedGameManager()->setModelNo(modelNo);
    GameManager::sharedGameManager()->setJumpType(jump);
    fixNextClinicDraw(std::move(draw));
    harness_->director()->replaceScene(Cure::scene());
    play(0.1f);
    engine::Scene* running = harness_->director()->getRunningScene();
    cure = running->getChildren().empty() ? nullptr : dynamic_cast<Cure*>(running->getChildren().front());
    return cure;
  }

  // A finger dragged in even steps from one world point to another, a frame each, then lifted.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 20, int id = 0, bool lift = true) {
    harness_->touchDown(id, from);
    play(1 / 60.0f);
    for (int i = 1; i <= steps; ++i) {
      harness_->touchMove(id, from + (to - from) * (static_cast<float>(i) / steps));
      play(1 / 60.0f);
    }
    if (lift) {
      harness_->touchUp(id, to);
      play(1 / 60.0f);
    }
  }

  static engine::Vec2 world(engine::Node* node) { return PCureBase::worldPosition(node); }
  engine::Node* tray(int slot) const { return cure->getToolJson()->getSubNodeByKey(QXUtils::stringAddInt("tool", slot, 3)); }
  engine::Node* checkMark(int slot) const {
    return cure->getToolJson()->getSubNodeByKey(QXUtils::stringAddInt("tool", slot, 3) + "_ok");
  }
  template <typename T>
  T* disease(int slot) const {
    return dynamic_cast<T*>(tray(slot)->getUserObject());
  }
  // A node of the scene by name (layout keys and the named tools).
  engine::Node* find(const std::string& name) const {
    return harness_->director()->getRunningScene()->findByName(name);
  }
  bool played(const std::string& key) const {
    return std::find_if(audio.effects.begin(), audio.effects.end(),
                        [&](const std::string& f) { return f.find("/" + key + ".") != std::string::npos; }) !=
           audio.effects.end();
  }

  // With QZ_CLINIC_SCREENSHOTS set to a folder, keeps the next frame there as <name>.png.
  void keepFrame(const std::string& name) {
    const char* dir = std::getenv("QZ_CLINIC_SCREENSHOTS");
    if (!dir) return;
    engine::Clock::advanceOverride(1000 / 60);
    engine::RefPtr<engine::Image> frame(drawFrame());
    if (frame) frame->saveToFile(std::string(dir) + "/" + name + ".png");
  }

  // A seed whose first re-seeding draws what `wanted` accepts.
  static long seedWhere(const std::function<bool()>& wanted) {
    for (long seed = 2000;; ++seed) {
      QXUtils::seedRandom(seed);
      QXUtils::randomize();
      if (wanted()) return seed;
    }
  }
  static long heartSeed(bool healthy) {
    return seedWhere([healthy] { return (QXUtils::randomInt(2) == 0) == healthy; });
  }
  // 0 healthy, 1 cold, 2 fever, as the temperature check draws them.
  static long temperatureSeed(int illness) {
    return seedWhere([illness] {
      QXUtils::randomInt(4);
      if (QXUtils::randomInt(4) == 0) return illness == 0;
      return (QXUtils::randomInt(3) != 0 ? 2 : 1) == illness;
    });
  }

  std::vector<std::string> finished;
  Cure* cure = nullptr;
};

}  // namespace clinictest
