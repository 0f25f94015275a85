#pragma once
// Shared by the rescue tests: the app scene fixture on the shipped resource tree, with fresh
// settings, the rescue's sound effects registered and the finished activities noted.
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/EffectSets.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/rescue/SaveBase.h"
#include "tests/game/app/AppTestSupport.h"

namespace rescuetest {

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
    ActivityLog::setListener(nullptr);
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    AppSceneTest::TearDown();
  }

  // Runs the scene's layer (the first child of `scene`) and returns it as T.
  template <typename T>
  T* enter(engine::Scene* scene) {
    if (!scene) return nullptr;
    harness_->director()->replaceScene(scene);
    harness_->step();
    return scene->getChildren().empty() ? nullptr : dynamic_cast<T*>(scene->getChildren().front());
  }
  static engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
  }

  enum class Exit { BackKey, HomeItem };
  // Leaves the rescue as a child would, by the back key or by the corner menu's home item, and
  // plays on until another scene runs.
  void leave(SaveBase* rescue, Exit exit) {
    if (exit == Exit::BackKey) {
      harness_->backKey();
    } else {
      ZQPopupMenu* menu = rescue->getPopupMenu();
      ASSERT_NE(menu, nullptr);
      harness_->tap(itemMiddle(menu->getItemByTag(kZQMainItemTag)));
      play(0.6f);
      ASSERT_TRUE(menu->isOpened());
      harness_->tap(itemMiddle(menu->getItemByTag(SaveBase::kHomeTag)));
    }
    play(2.5f);
  }
  static const char* nameOf(Exit exit) { return exit == Exit::BackKey ? "back key" : "home item"; }
  static engine::Vec2 itemMiddle(engine::Node* node) {
    return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
  }

  std::vector<std::string> finished;
};

}  // namespace rescuetest
