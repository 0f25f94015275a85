/*
 * Puts a bordered polygon, a segment and a dot into one DrawNode, checks that they cost a single
 * draw call, and probes pixels on both sides of their edges. Clearing the node must then empty the
 * next frame.
 */
#include "engine/nodes/DrawNode.h"

#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

using DrawNodeTest = qztest::NodesTest;

TEST_F(DrawNodeTest, DrawsPolygonsSegmentsAndDotsInOneCallUntilCleared) {
  DrawNode* shapes = DrawNode::create();
  const Vec2 square[] = {{300, 300}, {400, 300}, {400, 400}, {300, 400}};
  shapes->drawPolygon(square, 4, {1, 0, 0, 1}, 5, {0, 1, 0, 1});
  shapes->drawSegment({500, 100}, {600, 100}, 10, {0, 0, 1, 1});
  shapes->drawDot({700, 500}, 20, {1, 1, 1, 0.5f});
  scene()->addChild(shapes);
  Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(stats().drawCalls, 1u);
  struct Probe {
    int x, y;
    Color4B colour;
  };
  // The border lies on both sides of the edge at x = 300. The segment reaches 10 to each side and
  // also past its end at 600, so 606 is blue and 614 clear. Half-opaque white reads as 128 in all
  // four channels because the frame holds premultiplied colour.
  const Probe probes[] = {
      {350, 350, qztest::kRed},   {301, 350, qztest::kGreen}, {296, 350, qztest::kGreen},
      {290, 350, qztest::kClear}, {550, 105, qztest::kBlue},  {550, 115, qztest::kClear},
      {606, 100, qztest::kBlue},  {614, 100, qztest::kClear}, {700, 512, {128, 128, 128, 128}},
      {700, 525, qztest::kClear},
  };
  for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
      EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, p.x, p.y), p.colour, 2);
  }

  shapes->clear();
  EXPECT_PIXEL_NEAR(framePixel(350, 350), qztest::kClear, 0);
}

}  // namespace
