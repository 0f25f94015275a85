// Where a skeleton node's files and pictures come from, and what bad files do.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "SkeletonNodeTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/node/AtlasTextures.h"
#include "tests/engine/core/ScratchFolder.h"

namespace qztest {
namespace {

using engine::SkeletonNode;

// Restores the default page hook however the test ends.
struct HookGuard {
  ~HookGuard() { engine::setAtlasPageTextureHook(nullptr); }
};

TEST_F(SkeletonNodeTest, PagePicturesComeFromTheTextureCache) {
  SkeletonNode* node =
      SkeletonNode::createWithFile(spineFixture("spineboy-ess.json"), spineFixture("spineboy.atlas"));
  ASSERT_NE(node, nullptr);
  const engine::AtlasPage& page = node->getSkeletonData()->getAtlas()->getPages().at(0);
  // Compares pointers: the page must hold the very texture cached under the picture's full path,
  // not a second copy.
  EXPECT_EQ(page.texture.get(), engine::TextureCache::instance().textureForKey(spineFixture("spineboy.png")));
}

TEST_F(SkeletonNodeTest, RelativePathsAreFoundUnderTheSearchPaths) {
  std::vector<std::string> saved = engine::FileUtils::instance().searchPaths();
  engine::FileUtils::instance().setSearchPaths({std::string(QZ_FIXTURES_DIR) + "/"});
  SkeletonNode* node = SkeletonNode::createWithFile("spine/spineboy-ess.json", "spine/spineboy.atlas", 0.5f);
  // Restored before the first assertion, because a failed ASSERT leaves the test at once and would
  // pass the changed paths on to later tests.
  engine::FileUtils::instance().setSearchPaths(saved);
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->getSkeletonData()->getAtlas()->getPages().at(0).texture.get(), nullptr);
  // The content is about 365.8 high at this scale; the tolerance of 40 still tells that apart from
  // the unscaled 731.57.
  EXPECT_NEAR(node->getContentSize().height, 731.57f * 0.5f, 40) << "the scale applies to the skeleton";
}

TEST_F(SkeletonNodeTest, SettableHookSuppliesPicturesThatAreNotFiles) {
  // The hook below refers to locals of this test, so it must not stay installed afterwards. The
  // guard also covers a failed ASSERT, which returns early.
  HookGuard guard;
  engine::RefPtr<engine::Texture2D> green = engine::Texture2D::createWithImage(solidImage(1024, 256, kGreen));
  ASSERT_TRUE(green);
  std::string askedFor;
  engine::setAtlasPageTextureHook([&](engine::AtlasPage& page) -> engine::Ref* {
    askedFor = page.path;
    // Hands out a bare pointer, while the RefPtr outside keeps the texture alive for the whole
    // test.
    return green.get();
  });
  SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(askedFor, spineFixture("spineboy.png"));
  engine::Image* frame = drawFrame();
  int drawn = countDrawn(frame);
  int green_ = countDrawn(frame, [&](int x, int y) {
    engine::Color4B c = pixelAt(frame, x, y);
    // Colours are premultiplied, so green equals alpha at partly covered edges too: half coverage
    // reads about 0, 128, 0, 128.
    return c.r == 0 && c.b == 0 && c.g == c.a;
  });
  // Without this floor an empty frame would pass the next check as 0 == 0.
  EXPECT_GT(drawn, 5000);
  EXPECT_EQ(green_, drawn);
}

// Each case must give null, without a crash, with a log line naming the culprit.
struct BadFileCase {
  const char* name;
  const char* json;   // fixture name, or text written to the scratch folder when it holds a brace
  const char* atlas;  // the same, for the atlas
  const char* named;  // what the log names
};

class SkeletonBadFiles : public SkeletonNodeTest, public ::testing::WithParamInterface<BadFileCase> {
 protected:
  // A brace or a line break marks the source as file text, which is written under the given name;
  // anything else is a fixture name. The broken atlas has no brace, so only its line breaks tell
  // it apart.
  std::string place(const char* source, const std::string& name) {
    std::string text = source;
    if (text.find('{') == std::string::npos && text.find('\n') == std::string::npos) return spineFixture(text);
    folder_.write(name, text);
    return folder_ / name;
  }
  ScratchFolder folder_;
};

TEST_P(SkeletonBadFiles, GiveNullAndALogLine) {
  const BadFileCase& c = GetParam();
  std::string json = place(c.json, "bad.json"), atlas = place(c.atlas, "bad.atlas");
  LogCapture log;
  EXPECT_EQ(SkeletonNode::createWithFile(json, atlas), nullptr);
  bool named = false;
  // Any captured line may name the culprit, so further warnings do no harm.
  for (const std::string& line : log.lines) named = named || line.find(c.named) != std::string::npos;
  EXPECT_TRUE(named) << ::testing::PrintToString(log.lines);
}

// Each case pairs one bad file with a good one, and the log must name the bad one.
// JsonWithoutBones is valid JSON that fails later, for its content, while BrokenJson already fails
// to parse.
INSTANTIATE_TEST_SUITE_P(
    Files, SkeletonBadFiles,
    ::testing::Values(BadFileCase{"MissingJson", "nothing.json", "spineboy.atlas", "nothing.json"},
                      BadFileCase{"MissingAtlas", "spineboy-ess.json", "nothing.atlas", "nothing.atlas"},
                      BadFileCase{"BrokenJson", "{\"bones\": [", "spineboy.atlas", "bad.json"},
                      BadFileCase{"JsonWithoutBones", "{\"slots\": 3}", "spineboy.atlas", "bad.json"},
                      BadFileCase{"BrokenAtlas", "spineboy-ess.json", "page.png\nsize: many, 7\n", "bad.atlas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonNodeTest, MissingFileLogsExactlyOneLine) {
  LogCapture log;
  EXPECT_EQ(SkeletonNode::createWithFile(spineFixture("nothing.json"), spineFixture("spineboy.atlas")), nullptr);
  // Counted before the call with null data, so whatever that call logs has no part in the total.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(SkeletonNode::createWithData(nullptr), nullptr);
}

TEST_F(SkeletonNodeTest, MissingPagePictureGivesANodeThatDrawsNothing) {
  std::ifstream in(spineFixture("spineboy.atlas"));
  std::string atlas{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t page = atlas.find("spineboy.png");
  // Guards the edit below: replace throws when given npos as its position.
  ASSERT_NE(page, std::string::npos);
  ScratchFolder folder;
  // Edits the page name in the copied text. No lost.png is written beside the atlas, so only the
  // picture is missing and the atlas still parses.
  folder.write("lost.atlas", atlas.replace(page, std::strlen("spineboy.png"), "lost.png"));
  SkeletonNode* node = SkeletonNode::createWithFile(spineFixture("spineboy-ess.json"), folder / "lost.atlas");
  ASSERT_NE(node, nullptr);
  scene()->addChild(node);
  node->setPosition(400, 60);
  // The node exists and is in the scene, so the empty frame comes from the missing texture and not
  // from a failed load.
  EXPECT_EQ(countDrawn(drawFrame()), 0);
}

}  // namespace
}  // namespace qztest
