/*
 * Captures a small node tree through QXUtils on a real GL context, saves it in both image formats
 * and reads the files back to compare pixels. A stub host supplies the folder they are written to.
 * The fixture wraps its own setup inside that of the GL base class, so the context exists before
 * QXUtils is used and until it has been reset.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

// Answers action 40 with the temporary folder and other string requests with an empty text; plain
// actions are ignored.
struct TempHost : HostBridge {
  std::string temp;
  void callVoid(int, const std::string&) override {}
  void callVoidCallback(int, int, const std::string&) override {}
  std::string callReturnString(int action, const std::string&) override { return action == 40 ? temp : ""; }
};

class Screenshot : public qztest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    QXUtils::resetForTesting();
    // Ends in a slash because the saved path is expected to be this text followed directly by the
    // file name.
    host.temp = scratch.path() + "/";
    HostBridge::setInstance(&host);
  }
  void TearDown() override {
    HostBridge::setInstance(nullptr);
    // Comes before GLTest::TearDown, so whatever QXUtils lets go of still finds its GL context.
    QXUtils::resetForTesting();
    GLTest::TearDown();
  }
  ScratchFolder scratch;
  TempHost host;
};

TEST_F(Screenshot, CapturedNodeSavesAsPngAndJpegWithItsPixels) {
  // Left half opaque red, right half half-transparent green.
  engine::Node* root = engine::Node::create();
  // Two panels of 512 side by side fill the 1024 by 768 picture. The samples at x = 100 and x =
  // 900 lie well away from the seam at 512.
  engine::LayerColor* red = engine::LayerColor::create({255, 0, 0, 255}, 512, 768);
  engine::LayerColor* green = engine::LayerColor::create({0, 255, 0, 128}, 512, 768);
  green->setPosition(512, 0);
  root->addChild(red);
  root->addChild(green);
  ASSERT_NE(QXUtils::captureScreen(root, false), nullptr);
  ASSERT_NE(QXUtils::getLastScreenShotImage(), nullptr);
  EXPECT_EQ(QXUtils::getLastScreenShotImage()->width(), 1024);

  std::string png = QXUtils::saveLastScreenShot(false, true);
  ASSERT_EQ(png, scratch / "screenshot.png");
  engine::RefPtr<engine::Image> saved = engine::Image::createFromFile(png);
  ASSERT_TRUE(saved);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(saved, 100, 100), (engine::Color4B{255, 0, 0, 255}), 1);
  // Un-premultiplied on the way out: the green keeps its full value at half alpha.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(saved, 900, 100), (engine::Color4B{0, 255, 0, 128}), 3);

  std::string jpg = QXUtils::saveLastScreenShot(true, false);
  ASSERT_EQ(jpg, scratch / "screenshot.jpg");
  engine::RefPtr<engine::Image> photo = engine::Image::createFromFile(jpg);
  ASSERT_TRUE(photo);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(photo, 100, 100), (engine::Color4B{255, 0, 0, 255}), 12);
  // JPEG has no alpha, so the green is blended over black: 255 * 128 / 255 = 128. The tolerance of
  // 12 allows for lossy compression.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(photo, 900, 100), (engine::Color4B{0, 128, 0, 255}), 12);  // over black

  QXUtils::releaseLastScreenShot();
  EXPECT_EQ(QXUtils::getLastScreenShotTexture(), nullptr);
  // With the capture released there is nothing to save, and the overload that takes a path reports
  // this as false.
  EXPECT_FALSE(QXUtils::saveLastScreenShot(scratch / "none.png", false, false));
  // The node is back where it was.
  EXPECT_EQ(root->getPosition(), (engine::Vec2{0, 0}));
}

}  // namespace
