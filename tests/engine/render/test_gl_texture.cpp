/*
 * Follows pictures from image or file to texture to drawn pixels. The first tests upload images
 * directly and check the conversions made on the way; the others work through the shared texture
 * cache: lookup by name, failed loads, worker decoding, uploads spread over frames, and eviction.
 * Worker results arrive while frames are stepped, so tests that use the worker must keep stepping
 * until nothing is pending or blank. The cache and the search paths outlive a test, so changes to
 * their settings are put back.
 */
#include <chrono>
#include <thread>

#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace engine;
using qztest::pixelAt;

using TextureTest = qztest::GLTest;

// A sprite of the texture covering `rect` of the design area, texture coordinates 0..uMax.
Sprite* spriteCovering(Texture2D* texture, const Rect& rect) {
  // With the anchor at the corner, the position is the rect's lower left and scaling grows the
  // sprite up and to the right. A 4 × 4 texture over a 64 × 64 rect gets a scale of 16.
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(rect.origin);
  sprite->setScaleX(rect.size.width / texture->getContentSize().width);
  sprite->setScaleY(rect.size.height / texture->getContentSize().height);
  return sprite;
}

TEST_F(TextureTest, StraightAlphaIsPremultipliedOnUploadAndTheImageKept) {
  struct Case {
    const char* name;
    Color4B stored;
    bool premultiplied;
  };
  // Both images describe the same half-transparent red. Straight red 255 times 128/255 gives 128,
  // so both must draw as (128, 0, 0, 128).
  for (const Case& c : {Case{"straight", {255, 0, 0, 128}, false}, Case{"premultiplied", {128, 0, 0, 128}, true}}) {
    Image* image = qztest::solidImage(4, 4, c.stored);
    image->setPremultiplied(c.premultiplied);
    Texture2D* texture = Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    // The conversion must not touch the caller's image: its flag and its bytes stay as they were.
    EXPECT_EQ(image->isPremultiplied(), c.premultiplied);
    EXPECT_EQ(image->data()[0], c.stored.r);
    scene()->removeAllChildren();
    scene()->addChild(spriteCovering(texture, {0, 0, 64, 64}));
    SCOPED_TRACE(c.name);
    EXPECT_PIXEL_NEAR(pixelAt(drawFrame(), 32, 32), Color4B(128, 0, 0, 128), 1);
  }
}

TEST_F(TextureTest, RepeatingAnOddSizedTextureResamplesItToAPowerOfTwo) {
  // Red in columns 0..2, green in 3..5; drawn with texture coordinates 0..2 it shows twice.
  RefPtr<Image> image = qztest::solidImage(6, 2, qztest::kRed);
  for (int row = 0; row < 2; ++row)
    for (int col = 3; col < 6; ++col) image->data()[(row * 6 + col) * 4] = 0, image->data()[(row * 6 + col) * 4 + 1] = 255;
  // Repeat can be asked for at creation or set later with setParams, and both ways must end in the
  // same resampled texture.
  for (bool atCreation : {true, false}) {
    Texture2D* texture = atCreation ? Texture2D::createWithImage(image, {TextureFilter::Nearest, TextureWrap::Repeat})
                                    : Texture2D::createWithImage(image, {TextureFilter::Nearest, TextureWrap::Clamp});
    if (!atCreation) texture->setParams({TextureFilter::Nearest, TextureWrap::Repeat});
    SCOPED_TRACE(atCreation ? "at creation" : "switched later");
    // The width goes from 6 up to 8, the next power of two, and the height of 2 already is one.
    // The content size stays 6 × 2, so layout doesn't notice the resampling.
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), Size(6, 2));
    // A rect 12 wide on content 6 wide runs the texture coordinates to 2. Scaled to 200 points,
    // each copy takes 100, with red and green 50 each, so the samples at 25, 75, 125 and 175 sit
    // in the middle of the bands.
    Sprite* sprite = Sprite::createWithTexture(texture, {0, 0, 12, 2});
    sprite->setAnchorPoint({0, 0});
    sprite->setScaleX(200.0f / 12);
    sprite->setScaleY(10);
    scene()->removeAllChildren();
    scene()->addChild(sprite);
    Image* frame = drawFrame();
    EXPECT_PIXEL_NEAR(pixelAt(frame, 25, 10), qztest::kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 75, 10), qztest::kGreen, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 125, 10), qztest::kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 175, 10), qztest::kGreen, 0);
  }
}

class TextureCacheTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    savedSearchPaths_ = FileUtils::instance().searchPaths();
    // The scratch folder becomes the sole search path, so bare names like "good.png" can resolve
    // to nothing but the files written here.
    FileUtils::instance().setSearchPaths({folder_.path()});
    Image* image = qztest::quadrantImage(8, 8);
    image->setPremultiplied(false);  // opaque, so both forms agree
    ASSERT_TRUE(image->saveToFile(folder_ / "good.png"));
  }
  void TearDown() override {
    FileUtils::instance().setSearchPaths(savedSearchPaths_);
    qztest::GLTest::TearDown();
  }

  // Steps frames while the worker decodes; bounded so a lost load fails instead of hanging.
  void waitForAsyncLoads() {
    // The limit of 5000 rounds with a sleep of 1 ms each allows at least five seconds.
    for (int i = 0; i < 5000 && cache().pendingAsyncLoads() > 0; ++i) {
      harness_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(cache().pendingAsyncLoads(), 0u);
  }

  static TextureCache& cache() { return TextureCache::instance(); }

  ScratchFolder folder_;
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(TextureCacheTest, LoadsAFileOnceByAnyNameThatFindsIt) {
  Texture2D* byName = cache().addImage("good.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getContentSize(), Size(8, 8));
  // The full path and the bare name lead to the same file, so the cache returns the same pointer
  // and still counts one texture.
  EXPECT_EQ(cache().addImage(folder_ / "good.png"), byName);
  EXPECT_EQ(cache().textureForKey("good.png"), byName);
  EXPECT_EQ(cache().textureCount(), 1u);
}

TEST_F(TextureCacheTest, BrokenFilesGiveNullAndOneLogLine) {
  std::vector<uint8_t> png = qztest::quadrantImage(8, 8)->encode(Image::Format::PNG);
  // Half of the bytes leaves the PNG header readable but the pixel data incomplete.
  folder_.write("truncated.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
  folder_.write("empty.png", "");
  folder_.write("text.png", "this is not a picture");
  for (const char* name : {"missing.png", "truncated.png", "empty.png", "text.png"}) {
    // A fresh capture for each name, so the count of one covers both attempts at that file and
    // nothing from the previous one.
    qztest::LogCapture log;
    EXPECT_EQ(cache().addImage(name), nullptr) << name;
    EXPECT_EQ(Sprite::create(name), nullptr) << name;
    EXPECT_EQ(log.lines.size(), 1u) << name;  // the second attempt at the same file says nothing new
    EXPECT_NE(log.lines.front().find(name), std::string::npos) << log.lines.front();
  }
  EXPECT_EQ(cache().textureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheMainThreadAndShareOneTexture) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<Texture2D*> results;
  bool allOnMain = true;
  auto callback = [&](Texture2D* texture) {
    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    results.push_back(texture);
  };
  qztest::LogCapture log;
  // Two names for one file plus a missing one: three callbacks, two of them with a texture and one
  // with null. The missing file accounts for the single log line.
  cache().addImageAsync("good.png", callback);
  cache().addImageAsync(folder_ / "good.png", callback);
  cache().addImageAsync("missing.png", callback);
  // No callback may run inside addImageAsync when the picture still has to be loaded.
  EXPECT_TRUE(results.empty());
  waitForAsyncLoads();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(allOnMain);
  int found = 0;
  // Counts the results and doesn't look at their order, since the requests may finish in a
  // different one.
  for (Texture2D* texture : results) found += texture != nullptr;
  EXPECT_EQ(found, 2);
  EXPECT_EQ(cache().textureForKey("good.png")->getContentSize(), Size(8, 8));
  EXPECT_EQ(log.lines.size(), 1u);

  // Once cached, the callback runs at once.
  results.clear();
  // The result is checked without stepping a frame, so the callback must have run before the call
  // returned.
  cache().addImageAsync("good.png", callback);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], cache().textureForKey("good.png"));
}

// A scene built with its pictures decoding off the frame: whether the change waits for the
// worker (real time) or decodes what is missing itself, the scene appears whole and no decode ran
// on the main thread while it was built.
TEST_F(TextureCacheTest, AScenesPicturesDecodeOffTheFrameAndTheChangeWaitsForThem) {
  for (bool realTime : {true, false}) {
    SCOPED_TRACE(realTime ? "real time" : "fixed step");
    // Without this the second pass would find the picture in the cache and have nothing to decode.
    cache().removeAllTextures();
    cache().setRealTime(realTime);
    Scene* next = Scene::create();
    const size_t decodesBefore = cache().mainThreadDecodes();
    {
      // Applies for the rest of the block: addImage reads the size from the header and returns a
      // blank texture for the worker to fill. The block ends before the scene change is requested.
      TextureCache::OffFrameDecoding decoding;
      Texture2D* texture = cache().addImage("good.png");
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->getContentSize(), Size(8, 8));  // from the file's header
      next->addChild(spriteCovering(texture, Rect(0, 0, 1024, 768)));
    }
    EXPECT_EQ(cache().mainThreadDecodes(), decodesBefore);
    EXPECT_EQ(cache().blankTextures(), 1u);
    harness_->director()->replaceScene(next);
    int frames = 0;
    // The new scene takes over during a step, not inside replaceScene. In real time that can take
    // several frames, depending on the worker; with a fixed step it has to be the first one.
    for (; scene() != next && frames < 5000; ++frames) {
      harness_->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(scene(), next);
    if (!realTime) {
      EXPECT_EQ(frames, 1);  // the frame it would have changed in anyway
    }
    EXPECT_EQ(cache().blankTextures(), 0u);
    EXPECT_PIXEL_NEAR(pixelAt(drawFrame(), 10, 10), Color4B(0, 0, 255, 255), 2);  // the bottom-left quadrant
  }
  // The cache is shared with other tests, so the mode set in the loop is put back.
  cache().setRealTime(false);
}

TEST_F(TextureCacheTest, ABrokenPictureInASceneBuildLogsOnceAndNeverHoldsTheSceneBack) {
  std::vector<uint8_t> png = qztest::quadrantImage(8, 8)->encode(Image::Format::PNG);
  folder_.write("truncated.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
  folder_.write("text.png", "this is not a picture");
  struct Case {
    const char* file;
    bool texture;  // a header to size a blank texture by
  };
  // The truncated file still has a header, so it yields a blank texture and fails later, on
  // decoding. The other two have no size to offer and give null at once.
  for (const Case& c : {Case{"truncated.png", true}, Case{"text.png", false}, Case{"missing.png", false}}) {
    SCOPED_TRACE(c.file);
    qztest::LogCapture log;
    Scene* next = Scene::create();
    {
      TextureCache::OffFrameDecoding decoding;
      EXPECT_EQ(cache().addImage(c.file) != nullptr, c.texture);
      // Asking a second time must give the same answer without adding a second log line.
      EXPECT_EQ(cache().addImage(c.file) != nullptr, c.texture);
    }
    harness_->director()->replaceScene(next);
    harness_->step();
    EXPECT_EQ(scene(), next);
    // A picture that failed to decode must stop counting as blank, or the scene would wait for it
    // forever.
    EXPECT_EQ(cache().blankTextures(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find(c.file), std::string::npos) << log.lines.front();
  }
}

TEST_F(TextureCacheTest, DecodedPicturesAreUploadedAFewMegabytesAFrame) {
  constexpr int kSide = 1024;  // 4 MiB of pixels each: one a frame
  // A single 1024 × 1024 picture, 4194304 bytes, has to use up the frame's upload budget by
  // itself; with a larger budget two could go up in one frame and the check below would fail.
  static_assert(size_t{kSide} * kSide * 4 >= TextureCache::kUploadBytesPerFrame);
  for (const char* name : {"big1.png", "big2.png", "big3.png"})
    ASSERT_TRUE(qztest::solidImage(kSide, kSide, qztest::kRed)->saveToFile(folder_ / name));
  cache().setRealTime(true);
  {
    TextureCache::OffFrameDecoding decoding;
    for (const char* name : {"big1.png", "big2.png", "big3.png"}) ASSERT_NE(cache().addImage(name), nullptr);
  }
  // Let the worker finish all three before any frame uploads.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  size_t blank = cache().blankTextures();
  for (int i = 0; i < 5000 && blank > 0; ++i) {
    harness_->step();
    // The blank count may fall by at most one a step: from 3 to 2 passes, while from 3 to 1 gives
    // 1 + 1 < 3 and fails.
    EXPECT_GE(cache().blankTextures() + 1, blank) << "more than one picture uploaded in a frame";
    blank = cache().blankTextures();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(blank, 0u);
  cache().setRealTime(false);
}

TEST_F(TextureCacheTest, KeyedImagesAndRemovingWhatNobodyHolds) {
  Texture2D* held = cache().addImage(qztest::solidImage(2, 2, qztest::kRed), "held");
  Texture2D* loose = cache().addImage(qztest::solidImage(2, 2, qztest::kGreen), "loose");
  ASSERT_NE(held, nullptr);
  ASSERT_NE(loose, nullptr);
  // A key already in use wins: the existing texture comes back and the blue image is ignored.
  EXPECT_EQ(cache().addImage(qztest::solidImage(2, 2, qztest::kBlue), "held"), held);
  EXPECT_EQ(cache().textureForKey("loose"), loose);
  RefPtr<Texture2D> holder(held);
  // The pool's references have to go first, or "loose" would still look used. Afterwards the cache
  // alone holds it, while "held" also has the RefPtr.
  AutoreleasePool::instance().drain();
  cache().removeUnusedTextures();
  EXPECT_EQ(cache().textureForKey("held"), held);
  EXPECT_EQ(cache().textureForKey("loose"), nullptr);
  cache().removeTextureForKey("held");
  EXPECT_EQ(cache().textureForKey("held"), nullptr);
  // Removing the key gives up the cache's reference, leaving the RefPtr's as the last one, so the
  // texture outlives its cache entry.
  EXPECT_EQ(holder->getReferenceCount(), 1u);
}

}  // namespace
