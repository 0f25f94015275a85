#pragma once
// Shared by the rescue tests: the app scene fixture on the shipped resource tree, with fresh
// settings, the rescue's sound effects registered and the finished activities noted, and the
// screen shapes a child may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/EffectSets.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "tests/game/app/AppTestSupport.h"

namespace rescuetest {

// A window in pixels: wider ones show more of each layout at its sides.
struct Shape {
  const char* name;
  int width, height;
};
inline const Shape kTablet{"FourByThree", 1024, 768}, kSixteenByTen{"SixteenByTen", 1280, 800},
    kLaptop{"SixteenByNine", 1280, 720}, kPhone{"Phone", 1560, 720};
inline std::string shapeName(const testing::TestParamInfo<Shape>& info) { return info.param.name; }

class RescueTest : public apptest::AppSceneTest {
 protected:
  void SetUp() override {
    AppSceneTest::SetUp();
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
    engine::Settings::instance().open(folder / "settings.xml");
    // What the loading scene registers on the way to a rescue.
    Common::loadEffect();
    preloadEffectSet(EffectSet::Rescue);
    ActivityLog::setListener([this](const std::string& name) { finished.push_back(name); });
  }
  void TearDown() override {
    TO_SCALE_WIDTH = TO_SCALE_HEIGHT = 1;
    ActivityLog::setListener(nullptr);
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    AppSceneTest::TearDown();
  }

  // The window takes the shape and the layouts the scale the game gives them at start-up.
  void useShape(const Shape& shape) {
    setFrameSize(shape.width, shape.height);
    engine::Size visible = harness_->director()->getVisibleSize();
    TO_SCALE_WIDTH = visible.width / 1024;
    TO_SCALE_HEIGHT = visible.height / 768;
  }
  // Runs the scene's layer (the first child of `scene`) and returns it as T.
  template <typename T>
  T* enter(engine::Scene* scene) {
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    return scene->getChildren().empty() ? nullptr : dynamic_cast<T*>(scene->getChildren().front());
  }
  // A point at these fractions of the part of the window in view.
  engine::Vec2 inView(float x, float y) const {
    engine::Vec2 origin = harness_->director()->getVisibleOrigin();
    engine::Size size = harness_->director()->getVisibleSize();
    return origin + engine::Vec2{size.width * x, size.height * y};
  }
  static engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  }

  std::vector<std::string> finished;
};

}  // namespace rescuetest
