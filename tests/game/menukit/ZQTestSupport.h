#pragma once
// Shared by the menu kit tests: headless GL with a resource folder of small one-colour pictures,
// a fresh settings store, a host that records its calls and an owner that records its clicks.
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/Settings.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQToolbar.h"
#include "tests/game/framework/QXPictureTestSupport.h"

namespace zqtest {

struct RecordingHost : HostBridge {
  std::vector<std::pair<int, std::string>> calls;
  void callVoid(int action, const std::string& arg) override { calls.push_back({action, arg}); }
  void callVoidCallback(int action, int, const std::string& arg) override { calls.push_back({action, arg}); }
  std::string callReturnString(int action, const std::string& arg) override {
    calls.push_back({action, arg});
    return "";
  }
};

// The scene that owns a toolbar or a snapshot layer: the tags it was handed, in order.
struct Owner : engine::Ref {
  std::vector<int> tags;
  void onItem(engine::Node* item) { tags.push_back(item ? item->getTag() : -1); }
  void onButton(engine::Node* node, engine::Touch*) { tags.push_back(node ? node->getTag() : -1); }
};

class ZQTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    QXUtils::resetForTesting();
    ZQToolbar::s_keyMenuClickedTime = 0;
    engine::AudioEngine::setInstance(&audio);
    HostBridge::setInstance(&host);
    engine::Settings::instance().open(folder / "settings.xml");
    folderFor("button/snapshot/x");
  }
  void TearDown() override {
    QXPictureTest::TearDown();
    HostBridge::setInstance(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    QXUtils::resetForTesting();
  }

  // Makes the folders on the way to a resource name.
  void folderFor(const std::string& name) {
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      ::mkdir((folder / name.substr(0, slash)).c_str(), 0755);
  }
  void picture(const std::string& name, int width, int height, engine::Color4B colour = qztest::kWhite) {
    folderFor(name);
    QXPictureTest::picture(name, width, height, colour);
  }
  engine::Scene* scene() const { return harness_->scene(); }
  qztest::Harness& harness() const { return *harness_; }

  engine::SilentAudio audio;
  RecordingHost host;
  Owner owner;
};

}  // namespace zqtest
