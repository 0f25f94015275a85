#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/View.h"

namespace {

struct Shape {
  engine::Size frame;
  float scale;
  engine::Size visible;
  engine::Vec2 origin;
  engine::Vec2 designTopLeftPixel;  // where the design area's top left corner lands, y down
};

const Shape kShapes[] = {
    {{1024, 768}, 1, {1024, 768}, {0, 0}, {0, 0}},
    {{2048, 1536}, 2, {1024, 768}, {0, 0}, {0, 0}},
    {{1280, 720}, 1.25f, {1024, 576}, {0, 96}, {0, -120}},     // wider: top and bottom cropped
    {{1560, 720}, 1560.f / 1024, {1024, 472.6154f}, {0, 147.6923f}, {0, -225}},
    {{768, 1024}, 0.75f, {1024, 768}, {0, 0}, {0, 224}},        // upright: whole width, bands
    {{800, 1280}, 800.f / 1024, {1024, 768}, {0, 0}, {0, 340}},
};

TEST(View, WholeWidthShownAtEveryShape) {
  for (const Shape& c : kShapes) {
    engine::View view;
    view.setFrameSize(c.frame);
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
    EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.origin.y, 1e-3f);
    engine::Vec2 corner = view.designToFrame({0, 768});
    EXPECT_NEAR(corner.x, c.designTopLeftPixel.x, 1e-2f);
    EXPECT_NEAR(corner.y, c.designTopLeftPixel.y, 1e-2f);
  }
}

// A tap lands on the point drawn under it: the frame's middle is the design area's middle, the
// visible area's corners are the frame's (or the bands' inner edges), and the mapping inverts.
TEST(View, FramePixelsMapToDesignPointsBothWays) {
  for (const Shape& c : kShapes) {
    engine::View view;
    view.setFrameSize(c.frame);
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    engine::Vec2 middle = view.frameToDesign({c.frame.width / 2, c.frame.height / 2});
    EXPECT_NEAR(middle.x, 512, 1e-3f);
    EXPECT_NEAR(middle.y, 384, 1e-3f);
    engine::Vec2 top = view.frameToDesign({0, std::max(0.f, c.designTopLeftPixel.y)});
    EXPECT_NEAR(top.x, 0, 1e-3f);
    EXPECT_NEAR(top.y, c.origin.y + c.visible.height, 1e-2f);
    engine::Vec2 again = view.frameToDesign(view.designToFrame({100, 200}));
    EXPECT_NEAR(again.x, 100, 1e-3f);
    EXPECT_NEAR(again.y, 200, 1e-3f);
  }
}

}  // namespace
