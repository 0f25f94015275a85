/*
 * Feeds quads, triangles, scissors and stencil masks to the renderer and checks the pixels read
 * back together with the frame's counters. Each drawDirect call is one complete frame: begin,
 * clear, the test's own drawing, end, read back. The counters are therefore read after drawDirect
 * returns and describe its frame alone. Positions are in design points with y upwards, and pixelAt
 * looks pixels up the same way; at the default frame size a point is a pixel, so edges can be
 * checked exactly.
 */
#include <functional>

#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using namespace engine;
using qztest::pixelAt;

// Draws straight through the renderer, outside any scene.
class RendererTest : public qztest::GLTest {
 protected:
  // The body runs before this returns, so lambdas may capture the test's locals by reference.
  // Pixels are read after endFrame, once the batched drawing has been submitted. An ASSERT inside
  // a body leaves just that lambda: the frame is still ended and read, and the test goes on to its
  // pixel checks.
  Image* drawDirect(const std::function<void(Renderer*)>& body, Color4F clearColor = {0, 0, 0, 0}) {
    HeadlessContext* context = qztest::sharedGLContext();
    Renderer* r = renderer();
    r->beginFrame(harness_->director()->getView(), context->frameFramebuffer(), context->frameWidth(),
                  context->frameHeight());
    r->clear(clearColor);
    body(r);
    r->endFrame();
    return context->readPixels();
  }

  // Texture v runs against y: the bottom corners get v = 1 and the top ones v = 0, because images
  // store their top row first. An image therefore appears upright.
  static Quad rectQuad(const Rect& rect, Color4B colour) {
    Quad q;
    q.bl = {{rect.getMinX(), rect.getMinY()}, colour, {0, 1}};
    q.br = {{rect.getMaxX(), rect.getMinY()}, colour, {1, 1}};
    q.tl = {{rect.getMinX(), rect.getMaxY()}, colour, {0, 0}};
    q.tr = {{rect.getMaxX(), rect.getMaxY()}, colour, {1, 0}};
    return q;
  }
  static Quad fullScreen(Color4B colour) { return rectQuad({0, 0, 1024, 768}, colour); }
};

TEST_F(RendererTest, ConsecutiveQuadsOfOneStateShareADrawCall) {
  Texture2D* a = Texture2D::createWithImage(qztest::solidImage(4, 4, qztest::kRed));
  Texture2D* b = Texture2D::createWithImage(qztest::solidImage(4, 4, qztest::kGreen));
  struct Case {
    const char* name;
    std::function<void(Renderer*)> draw;
    uint32_t drawCalls;
  };
  const Quad quad = rectQuad({0, 0, 8, 8}, qztest::kWhite);
  // Calls are merged while texture, blend function and kind of primitive stay the same and the
  // buffer has room. Each case breaks one of these, and the expected count is the number of runs
  // that result.
  const Case cases[] = {
      {"one texture", [&](Renderer* r) { for (int i = 0; i < 100; ++i) r->drawQuad(a, quad, BlendFunc::normal()); }, 1},
      {"alternating textures",
       [&](Renderer* r) { for (int i = 0; i < 100; ++i) r->drawQuad(i % 2 ? a : b, quad, BlendFunc::normal()); }, 100},
      {"blend change",
       [&](Renderer* r) {
         // One normal quad, then two additive ones that share a call: 2.
         r->drawQuad(a, quad, BlendFunc::normal());
         r->drawQuad(a, quad, BlendFunc::additive());
         r->drawQuad(a, quad, BlendFunc::additive());
       },
       2},
      {"quads then triangles of one texture",
       [&](Renderer* r) {
         // The switch from quads to triangles starts a new call even though texture and blend are
         // unchanged; the two triangle lists then merge into one.
         const uint16_t indices[] = {0, 1, 2};
         r->drawQuad(nullptr, quad, BlendFunc::normal());
         r->drawTriangles(nullptr, &quad.bl, 3, indices, 3, BlendFunc::normal());
         r->drawTriangles(nullptr, &quad.bl, 3, indices, 3, BlendFunc::normal());
       },
       2},
      {"more quads than one buffer holds",
       [&](Renderer* r) {
         // The quad past the limit forces the full buffer out and goes into a second call.
         for (size_t i = 0; i < Renderer::kMaxQuads + 1; ++i) r->drawQuad(a, quad, BlendFunc::normal());
       },
       2},
  };
  for (const Case& c : cases) {
    drawDirect(c.draw);
    EXPECT_EQ(stats().drawCalls, c.drawCalls) << c.name;
  }
}

TEST_F(RendererTest, BlendFunctionsGiveTheExpectedPremultipliedResult) {
  // Over an opaque blue target.
  struct Case {
    const char* name;
    BlendFunc blend;
    Color4B source;  // premultiplied
    Color4B expected;
  };
  // With source alpha a, normal gives source + target * (1 - a): half red over blue keeps 255 * (1
  // - 128/255) = 127 of blue, and alpha adds up to 128 + 127 = 255. Erase scales the target by 1 -
  // a, leaving 127 at half strength, and mask scales it by a, leaving 128. Neither lets the
  // source's own colour through. Additive adds the red and keeps all of the blue.
  const Case cases[] = {
      {"normal, half red", BlendFunc::normal(), {128, 0, 0, 128}, {128, 0, 127, 255}},
      {"erase, opaque", BlendFunc::erase(), {255, 255, 255, 255}, {0, 0, 0, 0}},
      {"erase, half", BlendFunc::erase(), {128, 128, 128, 128}, {0, 0, 127, 127}},
      {"mask, opaque", BlendFunc::mask(), {255, 255, 255, 255}, {0, 0, 255, 255}},
      {"mask, half", BlendFunc::mask(), {128, 128, 128, 128}, {0, 0, 128, 128}},
      {"mask, transparent", BlendFunc::mask(), {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"additive", BlendFunc::additive(), {100, 0, 0, 100}, {100, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    Image* frame = drawDirect([&](Renderer* r) { r->drawQuad(nullptr, fullScreen(c.source), c.blend); }, {0, 0, 1, 1});
    SCOPED_TRACE(c.name);
    // The middle of the frame stands for all of it, since the quad covers the whole target; the
    // tolerance of 1 allows for rounding in the blend.
    EXPECT_PIXEL_NEAR(pixelAt(frame, 512, 384), c.expected, 1);
  }
}

TEST_F(RendererTest, ScissorClipsNestAndPop) {
  // Rects are origin and size, so the outer clip is 100..300 × 100..200. After the first pop the
  // green quad, which reaches up to y = 150, shows in 100..300 × 100..150; after the second, the
  // blue strip is drawn unclipped.
  Image* frame = drawDirect([&](Renderer* r) {
    r->pushScissor({100, 100, 200, 100});
    r->pushScissor({250, 50, 200, 200});  // meets the first in 250..300 × 100..200
    r->drawQuad(nullptr, fullScreen(qztest::kRed), BlendFunc::normal());
    r->popScissor();
    r->drawQuad(nullptr, rectQuad({0, 0, 1024, 150}, qztest::kGreen), BlendFunc::normal());
    r->popScissor();
    r->drawQuad(nullptr, rectQuad({0, 700, 1024, 68}, qztest::kBlue), BlendFunc::normal());
  });
  // Sampled at y = 175, above the green quad's top edge, so the red drawn earlier is still
  // visible.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 275, 175), qztest::kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 175), qztest::kClear, 0);  // right edge is exclusive
  EXPECT_PIXEL_NEAR(pixelAt(frame, 249, 175), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 150, 120), qztest::kGreen, 0);  // only the outer clip is left
  EXPECT_PIXEL_NEAR(pixelAt(frame, 150, 99), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 350, 120), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 10, 740), qztest::kBlue, 0);  // no clip at all
}

TEST_F(RendererTest, DesignAreaFillsAndCropsAWiderFrame) {
  // 2048 × 768: two pixels per point, the design area centred and cropped top and bottom.
  setFrameSize(2048, 768);
  Image* frame = drawDirect([&](Renderer* r) {
    // The scaled design area is 1536 pixels high, so 384 are cut off at either end and point (x,
    // y) lands on pixel (2x, 2y - 384). The quad at 500..524 × 380..388 covers pixels 1000..1048 ×
    // 376..392, with the upper ends excluded.
    r->drawQuad(nullptr, rectQuad({500, 380, 24, 8}, qztest::kRed), BlendFunc::normal());
    r->pushScissor({0, 0, 100, 768});
    r->drawQuad(nullptr, fullScreen(qztest::kGreen), BlendFunc::normal());
    r->popScissor();
  });
  ASSERT_EQ(frame->width(), 2048);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 1000, 376), qztest::kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 1047, 391), qztest::kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 1048, 391), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 999, 376), qztest::kClear, 0);
  // Scissor rects are scaled like the geometry: 100 points wide means the clip ends at pixel 200.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 199, 0), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 200, 0), qztest::kClear, 0);
}

TEST_F(RendererTest, StencilClipsInsideOrOutsideTheMask) {
  struct Case {
    bool inverted;
    Color4B inside, outside;
  };
  for (const Case& c : {Case{false, qztest::kRed, qztest::kClear}, Case{true, qztest::kClear, qztest::kRed}}) {
    Image* frame = drawDirect([&](Renderer* r) {
      // The order is fixed: begin the mask, draw its shape, switch to content, draw what is
      // clipped, end the clip. The mask's shape goes to the stencil and not to the colour buffer,
      // which the inverted case shows: its white square must stay clear.
      ASSERT_TRUE(r->beginStencilMask(c.inverted));
      r->drawQuad(nullptr, rectQuad({100, 100, 50, 50}, qztest::kWhite), BlendFunc::normal());
      r->beginStencilContent();
      r->drawQuad(nullptr, fullScreen(qztest::kRed), BlendFunc::normal());
      r->endStencilClip();
    });
    SCOPED_TRACE(c.inverted ? "inverted" : "plain");
    EXPECT_PIXEL_NEAR(pixelAt(frame, 125, 125), c.inside, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 300), c.outside, 0);
  }
}

TEST_F(RendererTest, NestedStencilClipsIntersectAndUnwind) {
  Image* frame = drawDirect([&](Renderer* r) {
    ASSERT_TRUE(r->beginStencilMask(false));
    r->drawQuad(nullptr, rectQuad({0, 0, 200, 768}, qztest::kWhite), BlendFunc::normal());
    r->beginStencilContent();
    // Opened while the outer clip is in its content stage, so the inner mask narrows the outer
    // one. Red is left where x < 200 and y < 200 both hold.
    ASSERT_TRUE(r->beginStencilMask(false));
    r->drawQuad(nullptr, rectQuad({0, 0, 1024, 200}, qztest::kWhite), BlendFunc::normal());
    r->beginStencilContent();
    r->drawQuad(nullptr, fullScreen(qztest::kRed), BlendFunc::normal());
    r->endStencilClip();
    // Ending the inner clip brings the outer one back: the green strip spans the full width but
    // shows only for x < 200.
    r->drawQuad(nullptr, rectQuad({0, 700, 1024, 68}, qztest::kGreen), BlendFunc::normal());
    r->endStencilClip();
    // Drawn after both clips have ended, far to the right of the first mask, so it appears only if
    // nothing of them is left.
    r->drawQuad(nullptr, rectQuad({1000, 0, 24, 768}, qztest::kBlue), BlendFunc::normal());
  });
  EXPECT_PIXEL_NEAR(pixelAt(frame, 100, 100), qztest::kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 500, 100), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 100, 500), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 100, 740), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 500, 740), qztest::kClear, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 1010, 300), qztest::kBlue, 0);
}

TEST_F(RendererTest, StencilMaskOfATextureHonoursTheAlphaThreshold) {
  // Left half transparent, right half opaque.
  Image* image = qztest::solidImage(8, 8, qztest::kWhite);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 4; ++col) image->data()[(row * 8 + col) * 4 + 3] = 0;
  Texture2D* texture = Texture2D::createWithImage(image, {TextureFilter::Nearest, TextureWrap::Clamp});
  // The 8 texels span 200 points, 25 each, so x = 50 falls in the transparent half and x = 150 in
  // the opaque one. At 0.5 transparent texels don't mark the stencil, which keeps x = 50 clear; at
  // 1.0 alpha is not tested and the whole quad counts as mask. Nearest filtering avoids in-between
  // alphas where the halves meet.
  for (float threshold : {0.5f, 1.0f}) {
    Image* frame = drawDirect([&](Renderer* r) {
      ASSERT_TRUE(r->beginStencilMask(false, threshold));
      r->drawQuad(texture, rectQuad({0, 0, 200, 200}, qztest::kWhite), BlendFunc::normal());
      r->beginStencilContent();
      r->drawQuad(nullptr, fullScreen(qztest::kRed), BlendFunc::normal());
      r->endStencilClip();
    });
    SCOPED_TRACE(threshold);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 150, 100), qztest::kRed, 0);
    EXPECT_PIXEL_NEAR(pixelAt(frame, 50, 100), threshold < 1 ? qztest::kClear : qztest::kRed, 0);
  }
}

TEST_F(RendererTest, StencilLevelsRunOutWithALogLine) {
  qztest::LogCapture log;
  drawDirect([&](Renderer* r) {
    // Eight nested masks are accepted. The ninth returns false and opens no level, so it takes
    // eight endStencilClip calls, not nine, to unwind.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(r->beginStencilMask(false));
    EXPECT_FALSE(r->beginStencilMask(false));
    for (int i = 0; i < 8; ++i) r->endStencilClip();
  });
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(RendererTest, TrianglesWithAnIndexOutOfRangeAreRefused) {
  qztest::LogCapture log;
  Quad quad = fullScreen(qztest::kRed);
  // Index 7 points past the 3 vertices passed in. The whole list is dropped with one warning and
  // no draw call, not drawn in part.
  const uint16_t indices[] = {0, 1, 7};
  Image* frame = drawDirect([&](Renderer* r) { r->drawTriangles(nullptr, &quad.bl, 3, indices, 3, BlendFunc::normal()); });
  EXPECT_EQ(stats().drawCalls, 0u);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 10, 10), qztest::kClear, 0);
}

TEST_F(RendererTest, ColouredTrianglesCoverTheirArea) {
  // A triangle with its right angle at the bottom left.
  const Vertex vertices[] = {{{0, 0}, qztest::kGreen, {}}, {{400, 0}, qztest::kGreen, {}}, {{0, 400}, qztest::kGreen, {}}};
  const uint16_t indices[] = {0, 1, 2};
  Image* frame = drawDirect([&](Renderer* r) { r->drawTriangles(nullptr, vertices, 3, indices, 3, BlendFunc::normal()); });
  EXPECT_EQ(stats().triangles, 1u);
  // The slanted side runs along x + y = 400. (100, 100) lies inside it; (300, 300) is outside,
  // though still within the triangle's bounding box.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 100, 100), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 300, 300), qztest::kClear, 0);
}

TEST_F(RendererTest, QuadsThatCoverNoPixelNeverReachGL) {
  struct Case {
    const char* name;
    Rect rect;
    uint32_t drawCalls;
  };
  // A pixel is covered when its centre is. The span 10.6..10.9 falls between the centres at 10.5
  // and 11.5 and draws nothing, while 10.4..10.7 contains 10.5 and is drawn. The frame ends at y =
  // 768, so a quad starting there is already outside, and one that crosses the edge has to be
  // kept.
  const Case cases[] = {
      {"left of the frame", {-50, 100, 40, 40}, 0},
      {"above the frame", {100, 768, 40, 40}, 0},
      {"across the right edge", {1000, 100, 40, 40}, 1},
      {"between two pixel centres", {10.6f, 100, 0.3f, 40}, 0},
      {"a pixel wide", {10.4f, 100, 0.3f, 40}, 1},
  };
  Texture2D* texture = Texture2D::createWithImage(qztest::solidImage(4, 4, qztest::kRed));
  for (const Case& c : cases) {
    drawDirect([&](Renderer* r) { r->drawQuad(texture, rectQuad(c.rect, qztest::kWhite), BlendFunc::normal()); });
    EXPECT_EQ(stats().drawCalls, c.drawCalls) << c.name;
    // Each case submits a single quad, so it is either drawn or counted as skipped.
    EXPECT_EQ(stats().skippedQuads, 1 - c.drawCalls) << c.name;
  }
  // Outside the scissor: skipped, and a later visible quad of the same batch still lands.
  Image* frame = drawDirect([&](Renderer* r) {
    r->pushScissor({0, 0, 100, 100});
    r->drawQuad(nullptr, rectQuad({200, 200, 50, 50}, qztest::kRed), BlendFunc::normal());
    r->drawQuad(nullptr, rectQuad({10, 10, 50, 50}, qztest::kGreen), BlendFunc::normal());
    r->popScissor();
  });
  EXPECT_EQ(stats().drawCalls, 1u);
  EXPECT_EQ(stats().skippedQuads, 1u);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 20, 20), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 220, 220), qztest::kClear, 0);

  // A clear quad adds nothing "over" or added, but a mask keeps the target only where it is opaque.
  const Quad clear = fullScreen(qztest::kClear);
  drawDirect([&](Renderer* r) { r->drawQuad(texture, clear, BlendFunc::normal()); });
  EXPECT_EQ(stats().drawCalls, 0u) << "over";
  drawDirect([&](Renderer* r) { r->drawQuad(texture, clear, BlendFunc::additive()); });
  EXPECT_EQ(stats().drawCalls, 0u) << "additive";
  // The target starts opaque blue so the effect is visible: masking with alpha 0 wipes it.
  // Skipping this quad like the two before it would leave the blue standing.
  frame = drawDirect([&](Renderer* r) { r->drawQuad(texture, clear, BlendFunc::mask()); }, {0, 0, 1, 1});
  EXPECT_EQ(stats().drawCalls, 1u) << "mask";
  EXPECT_PIXEL_NEAR(pixelAt(frame, 20, 20), qztest::kClear, 0);
}

TEST_F(RendererTest, DrawnPixelsAreCountedInScreens) {
  struct Case {
    const char* name;
    std::function<void(Renderer*)> draw;
    double screens;
  };
  // Half of the frame, so drawing it twice counts as one full screen: pixels drawn over each other
  // are counted again.
  const Quad half = rectQuad({0, 0, 512, 768}, qztest::kRed);
  Quad diamond;  // a square of side 100·√2 turned 45°: half the area of its box
  diamond.bl = {{500, 300}, qztest::kRed, {}};
  diamond.br = {{600, 400}, qztest::kRed, {}};
  diamond.tl = {{400, 400}, qztest::kRed, {}};
  diamond.tr = {{500, 500}, qztest::kRed, {}};
  // Parts outside the frame don't count: the quad from -512 to 512 adds half a screen. The turned
  // square adds its true area, 20000 / 786432 or about 0.025; its 200 × 200 box would give about
  // 0.051 and fail the tolerance.
  const Case cases[] = {
      {"the whole frame", [&](Renderer* r) { r->drawQuad(nullptr, fullScreen(qztest::kRed), BlendFunc::normal()); }, 1},
      {"twice half of it",
       [&](Renderer* r) {
         r->drawQuad(nullptr, half, BlendFunc::normal());
         r->drawQuad(nullptr, half, BlendFunc::normal());
       },
       1},
      {"half of it off the frame",
       [&](Renderer* r) { r->drawQuad(nullptr, rectQuad({-512, 0, 1024, 768}, qztest::kRed), BlendFunc::normal()); },
       0.5},
      {"a turned square", [&](Renderer* r) { r->drawQuad(nullptr, diamond, BlendFunc::normal()); }, 20000.0 / (1024 * 768)},
  };
  for (const Case& c : cases) {
    drawDirect(c.draw);
    EXPECT_NEAR(stats().screens(), c.screens, 1e-3) << c.name;
  }
}

// A texel exactly on each pixel samples the same with or without filtering; anything else keeps
// the texture's own (linear) filtering.
TEST_F(RendererTest, OnlyQuadsOfOneTexelPerPixelSampleUnfiltered) {
  Texture2D* texture = Texture2D::createWithImage(qztest::quadrantImage(4, 4));
  Image* frame = drawDirect([&](Renderer* r) {
    r->drawQuad(texture, rectQuad({100, 100, 4, 4}, qztest::kWhite), BlendFunc::normal());
    r->drawQuad(texture, rectQuad({200, 100, 8, 8}, qztest::kWhite), BlendFunc::normal());
  });
  // The 4 × 4 quad has its middle at (102, 102), so these four pixels touch it from each side. Any
  // mixing between neighbouring quadrants would show here.
  EXPECT_PIXEL_NEAR(pixelAt(frame, 101, 102), qztest::kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 102, 102), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 101, 101), qztest::kBlue, 0);
  EXPECT_PIXEL_NEAR(pixelAt(frame, 102, 101), qztest::kWhite, 0);
  // Scaled twice over: the pixels either side of the middle mix red and green.
  Color4B mixed = pixelAt(frame, 203, 106);
  EXPECT_GT(mixed.r, 0);
  EXPECT_GT(mixed.g, 0);
  // Sampling a quad unfiltered must not change the texture's own parameters, or later scaled quads
  // would lose their filtering.
  EXPECT_EQ(texture->getParams().filter, TextureFilter::Linear);
  // Unscaled but half a pixel off: filtered too.
  frame = drawDirect([&](Renderer* r) { r->drawQuad(texture, rectQuad({100.5f, 100, 4, 4}, qztest::kWhite), BlendFunc::normal()); });
  mixed = pixelAt(frame, 102, 102);
  EXPECT_GT(mixed.r, 0);
  EXPECT_GT(mixed.g, 0);
}

}  // namespace
