/*
 * Checks a preloader that reads layout and skeleton files on a worker thread and puts their
 * pictures into the texture cache before it calls back. The fixture sends requests and records the
 * callbacks. Its tests wait in two ways: stepUntil runs frames, so results are taken and callbacks
 * arrive, while waitForWorkerResult just sleeps, so a result stays queued and the test decides
 * which frame takes it. The preloader is one shared instance, so a test has to let its requests
 * finish before it ends. The path tests call static helpers directly and need no frames.
 */
#include "game/framework/QXLayerJsonPreload.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureCache.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "tests/game/framework/test_qxlayerjson_support.h"

using qxtest::jsonImage;
using qxtest::jsonLayout;
using qxtest::jsonNode;
using qxtest::jsonSkeleton;

namespace {

class QXPreloadTest : public qxtest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // The texture cache is shared between tests, so a picture left by an earlier one would make
    // cached() true without any preload.
    engine::TextureCache::instance().removeAllTextures();
  }
  void TearDown() override {
    // Every test finishes its requests: the preloader outlives the test's director.
    EXPECT_EQ(preload->getPendingCount(), 0);
    LayoutTest::TearDown();
  }

  void preloadLayout(const std::string& file, void* userData = nullptr) {
    // The callback holds this fixture, so it has to run before the test ends. `called` keeps the
    // order in which requests finish, `calledData` the user data of the latest one.
    preload->asyncPreload(file, userData, [this](const std::string& name, void* data) {
      called.push_back(name);
      calledData = data;
    });
  }
  // Steps frames, giving the worker a moment between them, until `done` (at most 5 s).
  template <typename Done>
  bool stepUntil(Done done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      harness_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Looks once more, since the last step may have finished the work after the loop's last check.
    return done();
  }
  // Sleeps without stepping, so a result that arrives stays queued until the test's own next step
  // takes it.
  bool waitForWorkerResult() {
    for (int i = 0; i < 5000 && preload->getWaitingResultCount() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return preload->getWaitingResultCount() > 0;
  }
  static bool cached(const std::string& picture) {
    return engine::TextureCache::instance().textureForKey(picture) != nullptr;
  }

  QXLayerJsonPreload* preload = QXLayerJsonPreload::getInstance();
  std::vector<std::string> called;
  void* calledData = nullptr;
};

TEST_F(QXPreloadTest, LayoutWithoutPicturesCallsBackTheFrameAfterItsResultThread) {
  folder.write("empty.json", jsonLayout(""));
  int tag = 0;
  preloadLayout("empty.json", &tag);
  ASSERT_TRUE(waitForWorkerResult());
  harness_->step();  // takes the result: nothing to load
  EXPECT_TRUE(called.empty());
  harness_->step();
  EXPECT_EQ(called, std::vector<std::string>{"empty.json"});
  EXPECT_EQ(calledData, &tag);
  EXPECT_EQ(preload->getPendingCount(), 0);
}

TEST_F(QXPreloadTest, PicturesAreInTheCacheWhenTheCallbackRunsThread) {
  picture("font.png", 4, 4, qztest::kWhite);
  folder.write("pictures.json",
               jsonLayout(jsonImage("pic") + "," + jsonNode("Button", R"("name":"b","normalData":{"path":"b.png"},
                          "pressedData":{"path":"a.png"},"disabledData":{"path":"missing.png"})") + "," +
                          jsonNode("LabelBMFont", R"("name":"digits","fileNameData":{"path":"font.fnt"})")));
  // The layout also names missing.png; a picture that cannot be loaded must not hold back the
  // callback.
  preloadLayout("pictures.json");
  ASSERT_TRUE(stepUntil([&] { return !called.empty(); }));
  EXPECT_TRUE(cached("a.png"));
  EXPECT_TRUE(cached("b.png"));
  EXPECT_TRUE(cached("font.png")) << "a bitmap font's page beside its description";
}

TEST_F(QXPreloadTest, RequestsFinishOneAfterAnotherInOrderThread) {
  folder.write("one.json", jsonLayout(jsonImage("pic")));
  folder.write("two.json", jsonLayout(""));
  preloadLayout("one.json");
  // A layout that cannot be read still takes its turn and calls back, so the request behind it is
  // not blocked.
  preloadLayout("missing.json");
  preloadLayout("two.json");
  ASSERT_TRUE(stepUntil([&] { return called.size() == 3; }));
  EXPECT_EQ(called, (std::vector<std::string>{"one.json", "missing.json", "two.json"}));
}

TEST_F(QXPreloadTest, SpriteSheetLayoutPreloadsOnlyTheSheetPicturesThread) {
  ::mkdir((folder / "ui").c_str(), 0755);
  picture("ui/sheet.png", 16, 16, qztest::kWhite);
  folder.write("ui/sheet.json", jsonLayout(jsonImage("pic", "", "a.png"),
                                           R"("textures":["sheet.plist"],"texturesPng":["sheet.png"])"));
  // Sheet pictures are named relative to the layout's folder: sheet.png in ui/sheet.json is cached
  // as ui/sheet.png.
  preloadLayout("ui/sheet.json");
  ASSERT_TRUE(stepUntil([&] { return !called.empty(); }));
  EXPECT_TRUE(cached("ui/sheet.png"));
  EXPECT_FALSE(cached("a.png")) << "in sheet mode a picture path is a frame name";
}

TEST_F(QXPreloadTest, AbsolutePicturePathsAreNotPreloadedThread) {
  std::string absolute = folder / "a.png";
  folder.write("absolute.json", jsonLayout(jsonImage("pic", "", absolute) + "," + jsonImage("rel", "", "b.png")));
  preloadLayout("absolute.json");
  ASSERT_TRUE(stepUntil([&] { return !called.empty(); }));
  EXPECT_FALSE(cached(absolute));
  // The relative picture shows that this layout's pictures were loaded, so the absolute one is
  // absent because of its path.
  EXPECT_TRUE(cached("b.png"));
}

TEST(QXPreloadPaths, OnlyRelativeResourcePathsArePreloadable) {
  // Two characters are the shortest path accepted: "ab" passes, "a" and the empty string do not.
  const std::pair<const char*, bool> cases[] = {
      {"a.png", true}, {"ab", true}, {"game/a.png", true}, {"/abs/a.png", false},
      {"C:/a.png", false}, {"a", false}, {"", false},
  };
  for (const auto& [path, preloadable] : cases) EXPECT_EQ(QXLayerJsonPreload::isPreloadablePath(path), preloadable) << path;
}

TEST(QXPreloadPaths, AtlasPagesFollowEmptyLinesAndTheTop) {
  ScratchFolder folder;
  ::mkdir((folder / "sk").c_str(), 0755);
  // The empty line between the pages ends in \r\n and must still count as empty, or two.png would
  // be missed. The blank lines at the end must not add a page. Names gain the atlas's folder, so
  // one.png becomes sk/one.png.
  folder.write("sk/two.atlas", "one.png\r\nsize: 8,8\r\nbox\r\n  xy: 0, 0\r\n\r\ntwo.png\r\nformat: RGBA8888\r\n\n\n");
  engine::FileUtils::instance().setSearchPaths({folder.path()});
  std::set<std::string> images;
  ASSERT_TRUE(QXLayerJsonPreload::readAtlasPages("sk/two.atlas", images));
  EXPECT_EQ(images, (std::set<std::string>{"sk/one.png", "sk/two.png"}));
  EXPECT_FALSE(QXLayerJsonPreload::readAtlasPages("sk/missing.atlas", images));
}

TEST_F(QXPreloadTest, SkeletonRequestPassesThroughTheQueuesTwiceThread) {
  writeSkeleton("pre.json");
  bool done = false;
  preload->asyncPreloadSpine("pre.json", "tiny.atlas", nullptr, [&](const std::string& file, void*) {
    EXPECT_EQ(file, "pre.json");
    EXPECT_NE(QXSkeletonDataCache::getInstance()->getSkeletonData("pre.json"), nullptr);
    done = true;
  });
  // While a request is pending its result comes from the worker: wait for it, count it, and
  // let the next frame take it.
  int results = 0;
  for (int frame = 0; !done && frame < 5000; ++frame) {
    if (preload->getPendingCount() > 0) {
      ASSERT_TRUE(waitForWorkerResult());
      // The result is still queued here, before the step that takes it, so the skeleton cache
      // shows what the earlier passes left.
      if (++results == 1) {
        EXPECT_EQ(QXSkeletonDataCache::getInstance()->getSkeletonData("pre.json"), nullptr)
            << "the first pass finds the pictures only";
      }
    }
    harness_->step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(done);
  // One result for the pictures and one for the skeleton data; the callback comes after both.
  EXPECT_EQ(results, 2);
  EXPECT_TRUE(cached("tiny.png"));
}

TEST_F(QXPreloadTest, LayoutSkeletonViewsEndUpInTheCacheThread) {
  writeSkeleton("view.json");
  folder.write("spine.json", jsonLayout(jsonSkeleton("dog", "view.json") + "," + jsonImage("pic")));
  preloadLayout("spine.json");
  ASSERT_TRUE(stepUntil([&] { return !called.empty(); }));
  QXSkeletonData* data = QXSkeletonDataCache::getInstance()->getSkeletonData("view.json");
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(cached("tiny.png"));
  EXPECT_TRUE(cached("a.png"));

  QXLayerJson* layer = QXLayerJson::create("spine.json");
  ASSERT_NE(layer->getSubSkeletonByKey("dog"), nullptr);
  // The same pointer shows that the view built from the layout reuses the preloaded data instead
  // of reading the file again.
  EXPECT_EQ(layer->getSubSkeletonByKey("dog")->getSkeletonData(), data->getSkeletonData());
}

}  // namespace
