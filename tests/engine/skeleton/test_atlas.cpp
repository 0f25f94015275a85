/*
 * Loads atlas texts from a fixture file and from strings, and checks the parsed pages, regions and
 * texture coordinates. The loader hands each page to a hook, which may return a texture and fill
 * in the page's size before the coordinates of its regions are used. The tests also follow the
 * texture's reference count and feed in texts that must be refused as a whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "SpineFixtures.h"

namespace engine {
namespace {

// Stands in for a texture so that a test can watch its reference count; it needs no graphics
// context.
class FakeTexture : public Ref {
 public:
  FakeTexture() = default;
};

TEST(Atlas, ReadsPagesAndRegionsOfAnExport) {
  std::vector<std::string> paths;
  RefPtr<Atlas> atlas = Atlas::loadFile(test::spineFixture("goblins.atlas"), [&](AtlasPage& page) {
    paths.push_back(page.path);
    // A null texture is accepted: the atlas still loads with its pages and regions.
    return nullptr;
  });
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->getPages().size(), 1u);
  const AtlasPage& page = atlas->getPages()[0];
  EXPECT_EQ(page.name, "goblins.png");
  EXPECT_EQ(paths, std::vector<std::string>{test::spineFixture("goblins.png")});
  EXPECT_EQ(page.width, 1024);
  EXPECT_EQ(page.height, 128);
  EXPECT_EQ(page.format, "RGBA8888");
  EXPECT_EQ(page.minFilter, AtlasFilter::Linear);
  EXPECT_EQ(page.wrapU, AtlasWrap::ClampToEdge);

  const AtlasRegion* spear = atlas->findRegion("spear");  // "rotate: true, xy: 2, 104, size: 22, 368"
  ASSERT_NE(spear, nullptr);
  EXPECT_TRUE(spear->rotate);
  EXPECT_EQ(spear->x, 2);
  EXPECT_EQ(spear->y, 104);
  EXPECT_EQ(spear->width, 22);
  EXPECT_EQ(spear->height, 368);
  // The region points into the atlas's own page list, so the pointer is good only as long as the
  // atlas lives.
  EXPECT_EQ(spear->page, &page);
  // A turned region spans its height across the page.
  EXPECT_FLOAT_EQ(spear->u, 2.0f / 1024);
  // Width and height are stored as for the upright picture, so they swap on the page: 370 / 1024
  // across and 126 / 128 down.
  EXPECT_FLOAT_EQ(spear->u2, (2.0f + 368) / 1024);
  EXPECT_FLOAT_EQ(spear->v, 104.0f / 128);
  EXPECT_FLOAT_EQ(spear->v2, (104.0f + 22) / 128);
  EXPECT_EQ(atlas->findRegion("goblin/head")->rotate, false);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

// The text the game builds to show one whole image in a slot: no page size line, sizes printed
// with "%f"; the hook supplies the texture and its size.
TEST(Atlas, OneRegionTextGetsItsSizeFromTheHook) {
  char text[512];
  // The text starts with a blank line, which must not count as an empty page, and "%f" prints 64
  // as "64.000000", which must still be read as 64.
  std::snprintf(text, sizeof text,
                "\n%s\nformat: %s\nfilter: Nearest,Nearest\nrepeat: none\nqxattachment\n"
                "  rotate: false\n  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, 0\n"
                "  index: -1\n",
                "_slotTextureKey_", "RGBA8888", 64.0, 32.0, 64.0, 32.0);
  // Starts with one reference, owned by this test.
  auto* texture = new FakeTexture();
  RefPtr<Atlas> atlas = Atlas::loadText(text, "", [&](AtlasPage& page) {
    EXPECT_EQ(page.path, "_slotTextureKey_");
    // Coordinates are divided by the page size, and the text gives none. With 64 × 32 from here,
    // u2 = 64 / 64 and v2 = 32 / 32.
    page.width = 64;
    page.height = 32;
    return texture;
  });
  ASSERT_TRUE(atlas);
  EXPECT_EQ(texture->getReferenceCount(), 2u);  // the page holds it
  const AtlasPage& page = atlas->getPages()[0];
  EXPECT_EQ(page.texture.get(), texture);
  EXPECT_EQ(page.minFilter, AtlasFilter::Nearest);
  const AtlasRegion* region = atlas->findRegion("qxattachment");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->width, 64);
  EXPECT_EQ(region->originalHeight, 32);
  EXPECT_FLOAT_EQ(region->u2, 1);
  EXPECT_FLOAT_EQ(region->v2, 1);
  // Dropping the atlas gives up the page's reference; the test's own one remains and is released
  // last.
  atlas.reset();
  EXPECT_EQ(texture->getReferenceCount(), 1u);
  texture->release();
}

TEST(Atlas, ReadsSeveralPagesAndDefaultsOriginalSize) {
  const char* text =
      "a.png\nsize: 64,64\nrepeat: xy\none\n  xy: 0, 0\n  size: 16, 8\n\n"
      "b.png\nsize: 32,32\ntwo\n  xy: 16, 16\n  size: 16, 16\n  orig: 20, 20\n  offset: 2, 1\n";
  // An empty hook is allowed; pages then come without textures. The blank line in the text ends
  // the first page, so "b.png" is read as a page and not as a region.
  RefPtr<Atlas> atlas = Atlas::loadText(text, "dir/", {});
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->getPages().size(), 2u);
  EXPECT_EQ(atlas->getPages()[0].path, "dir/a.png");
  EXPECT_EQ(atlas->getPages()[0].wrapV, AtlasWrap::Repeat);
  const AtlasRegion* one = atlas->findRegion("one");
  const AtlasRegion* two = atlas->findRegion("two");
  ASSERT_TRUE(one && two);
  // Without an "orig" line the original size equals the packed size.
  EXPECT_EQ(one->originalWidth, 16);
  EXPECT_EQ(one->originalHeight, 8);
  EXPECT_EQ(two->page, &atlas->getPages()[1]);
  EXPECT_FLOAT_EQ(two->offsetX, 2);
  // 16 / 32, measured against the second page's width and not the first's.
  EXPECT_FLOAT_EQ(two->u, 0.5f);
}

class MalformedAtlas : public testing::TestWithParam<const char*> {};

TEST_P(MalformedAtlas, GivesNull) {
  EXPECT_FALSE(Atlas::loadText(GetParam(), "", {}));
}

// Covers blank texts, sizes or positions with a missing or non-numeric part, a negative size,
// 1e30, which no integer coordinate can hold, and a value that is not a number. One bad line
// rejects the whole atlas.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAtlas,
                         testing::Values("", "\n\n  \n", "p.png\nsize: big\n",
                                         "p.png\nsize: 64,64\nr\n  xy: 1\n",
                                         "p.png\nr\n  size: -4, 4\n",
                                         "p.png\nr\n  xy: 1e30, 0\n",
                                         "p.png\nr\n  offset: nan, 0\n", "p.png\nsize: 64,"));

TEST(Atlas, MissingFileGivesNull) {
  EXPECT_FALSE(Atlas::loadFile(test::spineFixture("absent.atlas"), {}));
}

}  // namespace
}  // namespace engine
