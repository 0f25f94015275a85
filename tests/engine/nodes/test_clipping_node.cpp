/*
 * Draws clipped content and reads pixels back to see where it shows. One test varies the alpha
 * threshold and the inversion of a picture stencil; the other nests two clipping nodes and also
 * checks that a stencil starts and stops running with its node. Each scene is built first, then
 * drawn, then probed.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

using ClippingNodeTest = qztest::NodesTest;

// The stencil is a 64 × 64 picture, opaque on its left half and a quarter opaque on its right,
// at (100, 100)–(164, 164); the content is red over (100, 100)–(300, 300).
TEST_F(ClippingNodeTest, ContentShowsOnlyWhereTheStencilPassesTheThreshold) {
  struct Case {
    float threshold;
    bool inverted;
    bool opaqueHalf, faintHalf, outside;  // whether red shows there
  };
  // The faint half has alpha 64 / 255 ≈ 0.25, so it fails a threshold of 0.5 and passes 0.1.
  // Inverting shows the content wherever the stencil fails, which includes the area beyond its
  // quad. At 1.0 alpha no longer matters, but the area outside the quad stays hidden.
  const Case cases[] = {
      {0.5f, false, true, false, false},
      {0.5f, true, false, true, true},
      {0.1f, false, true, true, false},
      {1.0f, false, true, true, false},  // the whole quad counts
  };
  std::string stencilFile = savePicture("stencil.png", paint(64, 64, [](int x, int) {
                                          return x < 32 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 64);
                                        }));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << (c.inverted ? " inverted" : ""));
    scene()->removeAllChildren();
    Sprite* stencil = Sprite::create(stencilFile);
    ASSERT_NE(stencil, nullptr);
    // The stencil is placed in the clipping node's own space, centred on (32, 32) so that it
    // covers 0 to 64; the node's position then moves it together with the content.
    stencil->setPosition({32, 32});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(c.threshold);
    clip->setInverted(c.inverted);
    clip->setPosition({100, 100});
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 200, 200));
    scene()->addChild(clip);
    Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    auto expect = [&](int x, int y, bool red) {
      {
      SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
      EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x, y), red ? qztest::kRed : qztest::kClear, 1);
    }
    };
    // The first two probes are the middles of the stencil's halves (100 + 16 and 100 + 48); the
    // third lies beyond the stencil but still inside the red content.
    expect(116, 132, c.opaqueHalf);
    expect(148, 132, c.faintHalf);
    expect(250, 250, c.outside);
  }
}

TEST_F(ClippingNodeTest, NestedClipsShowOnlyTheirOverlapAndTheStencilRunsWithTheNode) {
  auto square = [](float x, float y) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
    layer->setPosition({x, y});
    return layer;
  };
  // References are held here because inner's stencil is read after outer has left the scene.
  RefPtr<ClippingNode> outer = ClippingNode::create(square(0, 0));
  RefPtr<ClippingNode> inner = ClippingNode::create(square(50, 50));
  inner->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 300, 300));
  outer->addChild(inner);
  scene()->addChild(outer);
  EXPECT_TRUE(outer->getStencil()->isRunning());
  Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  // The stencils cover 0–100 and 50–150, so only 50–100 is common: 75 is in both, 25 only in
  // outer's and 125 only in inner's.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 75, 75), qztest::kBlue, 1);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 25, 25), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 125, 125), qztest::kClear, 0);
  scene()->removeChild(outer);
  EXPECT_FALSE(inner->getStencil()->isRunning());
}

}  // namespace
