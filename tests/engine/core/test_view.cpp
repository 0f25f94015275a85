/*
 * Checks how a View fills frames of various pixel sizes from a design area of 1024 × 768 points,
 * and how it converts between frame pixels and design points. Each view is given its frame size
 * first, since the scale, visible area and mapping all follow from it.
 */
#include <gtest/gtest.h>

#include "engine/core/View.h"

namespace {

TEST(View, FillAndCropTable) {
  // The larger axis ratio sets the scale: 1280 / 1024 = 1.25 beats 720 / 768, so 720 / 1.25 = 576
  // points stay visible and (768 − 576) / 2 = 96 are cut at each end.
  struct Case {
    engine::Size frame;
    float scale;
    engine::Size visible;
    engine::Vec2 origin;
  } cases[] = {
      {{1024, 768}, 1, {1024, 768}, {0, 0}},
      {{2048, 1536}, 2, {1024, 768}, {0, 0}},
      {{1280, 720}, 1.25f, {1024, 576}, {0, 96}},     // wider: top and bottom cropped
      {{768, 1024}, 1024.f / 768, {576, 768}, {224, 0}},  // taller: sides cropped
  };
  for (const Case& c : cases) {
    engine::View view;
    view.setFrameSize(c.frame);
    EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
    EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.origin.y, 1e-3f);
  }
}

TEST(View, FramePixelsMapToDesignPointsBothWays) {
  engine::View view;
  view.setFrameSize({1280, 720});
  // The frame's top-left pixel is the visible area's top-left point.
  engine::Vec2 p = view.frameToDesign({0, 0});
  EXPECT_NEAR(p.x, 0, 1e-3f);
  // Frame y runs down while design y runs up, so the top edge is 96 + 576 = 672.
  EXPECT_NEAR(p.y, 672, 1e-3f);
  engine::Vec2 centre = view.frameToDesign({640, 360});
  EXPECT_NEAR(centre.x, 512, 1e-3f);
  EXPECT_NEAR(centre.y, 384, 1e-3f);
  engine::Vec2 back = view.designToFrame({100, 200});
  engine::Vec2 again = view.frameToDesign(back);
  EXPECT_NEAR(again.x, 100, 1e-3f);
  EXPECT_NEAR(again.y, 200, 1e-3f);
}

}  // namespace
