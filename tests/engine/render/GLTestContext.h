#pragma once
// Headless GL for tests: one surfaceless context and frame drawer per test binary (making them
// is slow on llvmpipe), a director harness drawing into it, and pixel helpers.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/GLFrameDrawer.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/testkit/Harness.h"

namespace qztest {

// Both live until the process ends: tearing the driver down at exit leaves its worker threads
// exiting while LeakSanitizer inspects them, which now and then crashes the sanitizer.
inline engine::HeadlessContext* sharedGLContext() {
  static engine::HeadlessContext* context = engine::HeadlessContext::create(1024, 768).release();
  return context;
}

inline engine::GLFrameDrawer* sharedFrameDrawer() {
  static engine::GLFrameDrawer* drawer =
      sharedGLContext() ? engine::GLFrameDrawer::create(sharedGLContext()).release() : nullptr;
  return drawer;
}

// A pixel as tests name it: x right, y up from the bottom of the image.
inline engine::Color4B pixelAt(const engine::Image* image, int x, int yUp) {
  const uint8_t* p = image->data() + (static_cast<size_t>(image->height() - 1 - yUp) * image->width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// An image filled with one (straight-alpha) colour.
inline engine::Image* solidImage(int width, int height, engine::Color4B colour) {
  engine::Image* image = engine::Image::create(width, height);
  for (size_t i = 0; i < image->byteSize(); i += 4) {
    image->data()[i] = colour.r;
    image->data()[i + 1] = colour.g;
    image->data()[i + 2] = colour.b;
    image->data()[i + 3] = colour.a;
  }
  return image;
}

// An opaque image whose quadrants tell orientation apart: red top left, green top right, blue
// bottom left, white bottom right.
inline engine::Image* quadrantImage(int width, int height) {
  engine::Image* image = engine::Image::create(width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      bool top = row < height / 2, left = col < width / 2;
      engine::Color4B c = top ? (left ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(0, 255, 0, 255))
                              : (left ? engine::Color4B(0, 0, 255, 255) : engine::Color4B(255, 255, 255, 255));
      uint8_t* p = image->data() + (static_cast<size_t>(row) * width + col) * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  image->setPremultiplied(true);
  return image;
}

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    engine::forgetReportedDataFiles();  // what an earlier capture saw reported is reported again
    engine::setLogSink([this](engine::LogLevel level, const char* tag, const char* message) {
      if (level >= engine::LogLevel::Warn) lines.push_back(std::string(tag) + ": " + message);
    });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> lines;
};

// Per test: a clean director whose frames draw into the shared headless frame (1024 × 768 by
// default, the design size), cleared to transparent black.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(sharedFrameDrawer(), nullptr) << "no headless GL (EGL surfaceless on Mesa)";
    harness_ = std::make_unique<Harness>();
    setFrameSize(1024, 768);
    sharedFrameDrawer()->setClearColor({0, 0, 0, 0});
    harness_->director()->setFrameDrawer(sharedFrameDrawer());
  }
  void TearDown() override {
    glFinish();  // leave llvmpipe's worker threads idle, not mid-frame, for the leak check at exit
    if (!harness_) return;
    harness_->director()->setFrameDrawer(nullptr);
    harness_.reset();
    engine::TextureCache::instance().removeAllTextures();
  }

  void setFrameSize(int width, int height) {
    ASSERT_TRUE(sharedGLContext()->resize(width, height));
    harness_->director()->getView().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
  }

  engine::Scene* scene() const { return harness_->scene(); }
  engine::Renderer* renderer() const { return sharedFrameDrawer()->getRenderer(); }
  const engine::RenderStats& stats() const { return renderer()->stats(); }
  // Steps one frame (update and draw) and reads the frame back.
  engine::Image* drawFrame() {
    harness_->step();
    return sharedGLContext()->readPixels();
  }

  std::unique_ptr<Harness> harness_;
};

}  // namespace qztest

// Pixels compare with a tolerance of `tol` per channel.
#define EXPECT_PIXEL_NEAR(actual, expected, tol)                                                            \
  do {                                                                                                      \
    engine::Color4B a_ = (actual), e_ = (expected);                                                         \
    EXPECT_TRUE(std::abs(a_.r - e_.r) <= (tol) && std::abs(a_.g - e_.g) <= (tol) &&                         \
                std::abs(a_.b - e_.b) <= (tol) && std::abs(a_.a - e_.a) <= (tol))                           \
        << "pixel (" << int(a_.r) << "," << int(a_.g) << "," << int(a_.b) << "," << int(a_.a) << ") != ("   \
        << int(e_.r) << "," << int(e_.g) << "," << int(e_.b) << "," << int(e_.a) << ")";                     \
  } while (0)
