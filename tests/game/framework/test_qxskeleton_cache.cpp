// The shared skeleton data cache: entries kept while nodes use them, dropped when only the cache
// holds them, and a second thread adding entries while the main thread uses and drops others.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/framework/QXTestSupport.h"
#include "tests/game/framework/test_qxskeleton_support.h"

namespace qxtest {
namespace {

using engine::RefPtr;

// Its page picture is missing: the data reads, without textures (no GL in these tests).
constexpr const char* kAtlas =
    "absent.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "box\n  rotate: false\n  xy: 0, 0\n  size: 40, 20\n  orig: 40, 20\n  offset: 0, 0\n  index: -1\n"
    "dot\n  rotate: false\n  xy: 40, 0\n  size: 10, 10\n  orig: 10, 10\n  offset: 0, 0\n  index: -1\n";

class QXSkeletonCacheTest : public QXNodeTest {
 protected:
  void SetUp() override {
    QXNodeTest::SetUp();
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    write("tiny.atlas", kAtlas);
    write("tiny.json", kTinySkeletonJson);
  }
  void TearDown() override {
    engine::AutoreleasePool::instance().drain();
    cache()->removeUnusedSkeletonData();
    QXNodeTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  static QXSkeletonDataCache* cache() { return QXSkeletonDataCache::getInstance(); }

  ScratchFolder folder;
};

TEST_F(QXSkeletonCacheTest, FileEntriesAreParsedOnce) {
  QXSkeletonData* first = cache()->addSkeletonData("tiny.json", "tiny.atlas");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->getAtlas(), nullptr);
  EXPECT_EQ(first->getReferenceCount(), 1u) << "only the cache holds it";
  EXPECT_EQ(cache()->addSkeletonData("tiny.json", "tiny.atlas"), first);
  EXPECT_EQ(cache()->getSkeletonData("tiny.json"), first);
  EXPECT_EQ(cache()->getSkeletonData("other.json"), nullptr);
}

TEST_F(QXSkeletonCacheTest, MissingOrBrokenFilesGiveNull) {
  write("broken.json", "{\"bones\": [");
  qztest::LogCapture log;
  EXPECT_EQ(cache()->addSkeletonData("tiny.json", "missing.atlas"), nullptr);
  EXPECT_EQ(cache()->addSkeletonData("missing.json", "tiny.atlas"), nullptr);
  EXPECT_EQ(cache()->addSkeletonData("broken.json", "tiny.atlas"), nullptr);
  EXPECT_EQ(cache()->getSkeletonData("broken.json"), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(QXSkeletonCacheTest, AddingUnderACachedKeyKeepsTheOldEntry) {
  RefPtr<engine::SkeletonData> one = tinySkeletonData(), two = tinySkeletonData();
  EXPECT_TRUE(cache()->addSkeletonData("key", one, nullptr));
  EXPECT_FALSE(cache()->addSkeletonData("key", two, nullptr));
  EXPECT_EQ(cache()->getSkeletonData("key")->getSkeletonData(), one.get());
  EXPECT_FALSE(cache()->addSkeletonData("null", nullptr, nullptr));
}

TEST_F(QXSkeletonCacheTest, RemovingUnusedKeepsWhatNodesUse) {
  RefPtr<engine::SkeletonData> data = tinySkeletonData();
  ASSERT_TRUE(cache()->addSkeletonData("used", data, nullptr));
  ASSERT_TRUE(cache()->addSkeletonData("unused", data, nullptr));
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(cache()->getSkeletonData("used"));
  scene()->addChild(node);
  cache()->removeUnusedSkeletonData();
  EXPECT_NE(cache()->getSkeletonData("used"), nullptr);
  EXPECT_EQ(cache()->getSkeletonData("unused"), nullptr);
  node->removeFromParentAndCleanup(true);
  engine::AutoreleasePool::instance().drain();
  cache()->removeUnusedSkeletonData();
  EXPECT_EQ(cache()->getSkeletonData("used"), nullptr);
}

// The scenes purge unused textures as they go; skeleton data nobody uses would keep their atlas
// pages alive through every purge.
TEST_F(QXSkeletonCacheTest, PurgingUnusedTexturesDropsUnusedSkeletonDataFirst) {
  RefPtr<engine::SkeletonData> data = tinySkeletonData();
  ASSERT_TRUE(cache()->addSkeletonData("used", data, nullptr));
  ASSERT_TRUE(cache()->addSkeletonData("unused", data, nullptr));
  RefPtr<QXSkeletonAnimation> node = QXSkeletonAnimation::createWithData(cache()->getSkeletonData("used"));
  engine::TextureCache::instance().removeUnusedTextures();
  EXPECT_NE(cache()->getSkeletonData("used"), nullptr);
  EXPECT_EQ(cache()->getSkeletonData("unused"), nullptr);
}

// The preloader's case: a worker parses files into the cache while the main thread builds nodes
// on what is there and drops what nothing uses.
using QXSkeletonDataCacheThreadTest = QXSkeletonCacheTest;

TEST_F(QXSkeletonDataCacheThreadTest, MainThreadUsesAndDropsEntriesWhileAWorkerAddsThem) {
  constexpr int kFiles = 24;
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    names.push_back("skeleton" + std::to_string(i) + ".json");
    write(names.back(), kTinySkeletonJson);
  }
  engine::setLogLevel(engine::LogLevel::Silent);  // each file has its missing page picture logged
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (const std::string& name : names) cache()->addSkeletonData(name, "tiny.atlas");
    done = true;
  });

  // Even-numbered entries get a node when the main thread sees them; odd ones are left unused.
  // One that arrives between a look and a removal is dropped before it is seen, as it should be.
  std::vector<RefPtr<QXSkeletonAnimation>> nodes(kFiles);
  auto useEvenEntries = [&] {
    for (int i = 0; i < kFiles; i += 2)
      if (!nodes[i])
        if (QXSkeletonData* data = cache()->getSkeletonData(names[i])) nodes[i] = QXSkeletonAnimation::createWithData(data);
  };
  while (!done) {
    useEvenEntries();
    cache()->removeUnusedSkeletonData();
    std::this_thread::yield();
  }
  worker.join();
  engine::setLogLevel(engine::LogLevel::Info);
  useEvenEntries();
  cache()->removeUnusedSkeletonData();

  int used = 0;
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(names[i]);
    QXSkeletonData* cached = cache()->getSkeletonData(names[i]);
    if (nodes[i]) {
      ++used;
      ASSERT_NE(cached, nullptr) << "a used entry is kept";
      EXPECT_EQ(cached->getSkeletonData(), nodes[i]->getSkeletonData());
    } else {
      EXPECT_EQ(cached, nullptr) << "an unused entry is dropped";
    }
  }
  EXPECT_GT(used, 0);
  nodes.clear();
  engine::AutoreleasePool::instance().drain();
  cache()->removeUnusedSkeletonData();
  for (const std::string& name : names) EXPECT_EQ(cache()->getSkeletonData(name), nullptr);
}

}  // namespace
}  // namespace qxtest
