/*
 * Loads layout files from the resource folder and checks that they still offer what the scenes ask
 * of them. A table pairs each file with its node count and some of its keys, and one loop runs
 * over it while the log is captured. Afterwards two of the layouts are created again for closer
 * checks of buttons, animations, pictures and sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

struct ShippedLayout {
  const char* file;
  // Must equal getSubNodeCount exactly, so adding or removing a node in the file means changing
  // this number; `keys` may name just a part of the nodes.
  int nodes;
  std::vector<const char*> keys;
};

// The layouts the title, selection, loading and pet scenes are built from, with the keys those
// scenes look up.
TEST(ShippedLayouts, LoadWithTheirNamedNodes) {
  ASSERT_NE(qztest::sharedFrameDrawer(), nullptr);
  qztest::Harness harness;
  // The file names in the table are relative to this folder, so the path must be set before the
  // first create.
  engine::FileUtils::instance().setSearchPaths({QZ_RES_DIR});
  const ShippedLayout layouts[] = {
      {"game/json/welcome.json", 13, {"bg01", "light", "cloud", "house", "title", "play", "parents", "buck", "doctor"}},
      {"game/json/choose.json", 32, {"background", "back", "dog1", "fence1", "lock1", "dog6", "lock6"}},
      {"game/json/middle.json", 3, {"bg", "logo", "car"}},
      {"game/json/model_Kuby.json", 13, {"model", "hat", "glass", "neck", "rect_mouth", "dirthead001", "dirtbody004"}},
  };
  qztest::LogCapture log;
  for (const ShippedLayout& layout : layouts) {
    SCOPED_TRACE(layout.file);
    QXLayerJson* layer = QXLayerJson::create(layout.file);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), layout.nodes);
    for (const char* key : layout.keys) EXPECT_NE(layer->getSubNodeByKey(key), nullptr) << key;
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  QXLayerJson* welcome = QXLayerJson::create("game/json/welcome.json");
  EXPECT_NE(welcome->getSubButtonByKey("play"), nullptr);
  EXPECT_GT(welcome->getAnimationDuration("StartAni"), 0);
  EXPECT_GT(welcome->getSubSpriteByKey("title")->getContentSize().width, 0) << "pictures are loaded";
  QXLayerJson* kuby = QXLayerJson::create("game/json/model_Kuby.json");
  EXPECT_NE(kuby->getSubLayerByKey("rect_mouth"), nullptr);
  EXPECT_EQ(kuby->getContentSize(), engine::Size(405, 536));
  // The cache is a singleton and would carry the pictures loaded here over into later tests.
  engine::TextureCache::instance().removeAllTextures();
}

}  // namespace
