#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "game/app/CustomTransProgressInOut.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using engine::Color4B;

// A 32 × 32 shape whose opaque core is the middle 16 × 16; the faint border (alpha 64) lies
// under the clipping threshold and must not show anything.
class ShapeTransition : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    engine::RefPtr<engine::Image> shape = qztest::solidImage(32, 32, {255, 255, 255, 64});
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 24; ++x) shape->data()[(y * 32 + x) * 4 + 3] = 255;
    ASSERT_TRUE(shape->saveToFile(folder / "shape.png"));
  }

  // Replaces the running scene (red, or red above blue with `twoTone`) by a green one.
  CustomTransProgressInOut* start(bool reveal, bool twoTone = false) {
    if (twoTone) {
      engine::LayerColor* bottom = engine::LayerColor::create({0, 0, 255, 255}, 1024, 384);
      engine::LayerColor* top = engine::LayerColor::create({255, 0, 0, 255}, 1024, 384);
      top->setPosition({0, 384});
      scene()->addChild(bottom);
      scene()->addChild(top);
    } else {
      scene()->addChild(engine::LayerColor::create({255, 0, 0, 255}));
    }
    incoming = engine::Scene::create();
    incoming->addChild(engine::LayerColor::create({0, 255, 0, 255}));
    transition = CustomTransProgressInOut::create(1, incoming, "shape.png", reveal);
    harness_->director()->replaceScene(transition);
    return transition;
  }
  // The frame after `frames` more steps; the first one shows the transition's start.
  engine::RefPtr<engine::Image> frameAfter(int frames) {
    if (frames > 1) harness_->step(frames - 1);
    return drawFrame();
  }
  // A pixel right of (or above) the window centre.
  static Color4B right(const engine::Image* image, int dx) { return qztest::pixelAt(image, 512 + dx, 384); }
  static Color4B above(const engine::Image* image, int dy) { return qztest::pixelAt(image, 512, 384 + dy); }

  ScratchFolder folder;
  engine::RefPtr<engine::Scene> incoming;
  engine::RefPtr<CustomTransProgressInOut> transition;
};

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(ShapeTransition, RevealGrowsThePictureOfTheNewSceneOutOfADot) {
  ASSERT_NE(start(true), nullptr);
  EXPECT_FALSE(transition->isIncomingOnTop());

  // First frame: a dot of 2 points (its core 1 point) at the centre, the old scene everywhere else.
  engine::RefPtr<engine::Image> first = frameAfter(1);
  EXPECT_PIXEL_NEAR(right(first, 20), kRed, 0);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(first, 5, 5), kRed, 0);

  // Halfway: the shape is 768 points tall, its core 384: the new scene shows inside the core only.
  engine::RefPtr<engine::Image> half = frameAfter(30);
  EXPECT_PIXEL_NEAR(right(half, 0), kGreen, 0);
  EXPECT_PIXEL_NEAR(right(half, 150), kGreen, 0);
  EXPECT_PIXEL_NEAR(above(half, -150), kGreen, 0);
  EXPECT_PIXEL_NEAR(right(half, 300), kRed, 0);  // the faint border does not count
  EXPECT_PIXEL_NEAR(right(half, 450), kRed, 0);

  // Near the end the core is almost the window height.
  engine::RefPtr<engine::Image> late = frameAfter(28);
  EXPECT_PIXEL_NEAR(right(late, 300), kGreen, 0);
  EXPECT_PIXEL_NEAR(above(late, 350), kGreen, 0);

  harness_->step(4);
  EXPECT_EQ(harness_->director()->getRunningScene(), incoming.get());
  engine::RefPtr<engine::Image> after = drawFrame();
  EXPECT_PIXEL_NEAR(qztest::pixelAt(after, 5, 5), kGreen, 0);
  EXPECT_EQ(transition->getChildByTag(CustomTransProgressInOut::kPictureTag), nullptr);
}

TEST_F(ShapeTransition, WithoutRevealThePictureOfTheOldSceneShrinksIntoADot) {
  ASSERT_NE(start(false, true), nullptr);
  EXPECT_TRUE(transition->isIncomingOnTop());

  // First frame: the old scene's picture covers the window, upright (red above, blue below).
  engine::RefPtr<engine::Image> first = frameAfter(1);
  EXPECT_PIXEL_NEAR(above(first, 300), kRed, 0);
  EXPECT_PIXEL_NEAR(above(first, -300), kBlue, 0);
  EXPECT_PIXEL_NEAR(right(first, 350), kRed, 0);
  ASSERT_NE(transition->getChildByTag(CustomTransProgressInOut::kPictureTag), nullptr);

  // Halfway: the picture is left inside the 384-point core, the new scene around it.
  engine::RefPtr<engine::Image> half = frameAfter(30);
  EXPECT_PIXEL_NEAR(above(half, 150), kRed, 0);
  EXPECT_PIXEL_NEAR(above(half, -150), kBlue, 0);
  EXPECT_PIXEL_NEAR(right(half, 300), kGreen, 0);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(half, 5, 5), kGreen, 0);

  // Near the end only a small square is left.
  engine::RefPtr<engine::Image> late = frameAfter(28);
  EXPECT_PIXEL_NEAR(right(late, 60), kGreen, 0);
  EXPECT_PIXEL_NEAR(above(late, 60), kGreen, 0);

  harness_->step(4);
  EXPECT_EQ(harness_->director()->getRunningScene(), incoming.get());
  EXPECT_EQ(transition->getChildByTag(CustomTransProgressInOut::kPictureTag), nullptr);
}

TEST_F(ShapeTransition, WithoutItsShapePictureTheChangeIsACutAfterTheDuration) {
  scene()->addChild(engine::LayerColor::create({255, 0, 0, 255}));
  incoming = engine::Scene::create();
  transition = CustomTransProgressInOut::create(1, incoming, "missing.png", true);
  ASSERT_NE(transition, nullptr);
  harness_->director()->replaceScene(transition);
  harness_->step(50);
  EXPECT_EQ(harness_->director()->getRunningScene(), transition.get());
  harness_->step(15);
  EXPECT_EQ(harness_->director()->getRunningScene(), incoming.get());
}

TEST_F(ShapeTransition, RefusedWithoutAnIncomingSceneOrForTheRunningOne) {
  EXPECT_EQ(CustomTransProgressInOut::create(1, nullptr, "shape.png", true), nullptr);
  EXPECT_EQ(CustomTransProgressInOut::create(1, scene(), "shape.png", true), nullptr);
}

}  // namespace
