/*
 * Draws colour layers alone in a scene and compares single pixels with premultiplied colours
 * worked out by hand. The checks cover a plain layer's edges, its default size, later changes of
 * size and opacity, and the direction of a gradient. drawAlone only adds its node, so a test that
 * draws more than once must empty the scene first.
 */
#include "engine/nodes/LayerColor.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace engine;
using qztest::kBlue;
using qztest::kClear;
using qztest::kRed;
using qztest::pixelAt;

class LayerColorTest : public qztest::GLTest {
 protected:
  Image* drawAlone(Node* node) {
    scene()->addChild(node);
    return drawFrame();
  }
};

TEST_F(LayerColorTest, FillsItsSizeFromItsPositionPremultiplied) {
  LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 200, 100);
  layer->setPosition(10, 20);
  Image* frame = drawAlone(layer);
  // The layer covers x 10 to 209 and y 20 to 119, so (209, 119) is its last pixel, and x 210 and y
  // 120 are the first outside.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 10, 20), Color4B(128, 0, 0, 128), 1);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 209, 119), Color4B(128, 0, 0, 128), 1);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 210, 60), kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 100, 120), kClear, 0);
}

TEST_F(LayerColorTest, DefaultsToTheWindowAndFollowsSizeAndOpacityChanges) {
  LayerColor* layer = LayerColor::create(kBlue);
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  EXPECT_EQ(LayerColor::create()->getOpacity(), 0);
  layer->changeWidthAndHeight(100, 50);
  layer->setOpacity(51);
  Image* frame = drawAlone(layer);
  // Opacity 51 is a fifth of 255, and premultiplying scales the blue with it: 255 × 51 / 255 = 51.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 50, 25), Color4B(0, 0, 51, 51), 1);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 150, 25), kClear, 0);
}

TEST_F(LayerColorTest, GradientRunsFromStartToEndAlongItsVector) {
  struct Case {
    const char* name;
    Vec2 vector;
    Vec2 startPoint, endPoint;
  };
  // The points are the first and last pixels along the vector. {0, -1} points down, so red starts
  // at the top row, y 399.
  const Case cases[] = {
      {"default, top down", {0, -1}, {100, 399}, {100, 0}},
      {"left to right", {1, 0}, {0, 200}, {399, 200}},
      {"diagonal up right", {1, 1}, {0, 0}, {399, 399}},
  };
  for (const Case& c : cases) {
    scene()->removeAllChildren();
    LayerGradient* layer = LayerGradient::create(kRed, Color4B(0, 0, 255, 0), c.vector);
    layer->changeWidthAndHeight(400, 400);
    Image* frame = drawAlone(layer);
    SCOPED_TRACE(c.name);
    EXPECT_PIXEL_NEAR(pixelAt(frame, int(c.startPoint.x), int(c.startPoint.y)), kRed, 3);
    EXPECT_PIXEL_NEAR(pixelAt(frame, int(c.endPoint.x), int(c.endPoint.y)), kClear, 3);
    // Halfway: red at half opacity; the transparent blue end adds no tint.
    EXPECT_PIXEL_NEAR(pixelAt(frame, 200, 200), Color4B(128, 0, 0, 128), 3);
  }
}

}  // namespace
