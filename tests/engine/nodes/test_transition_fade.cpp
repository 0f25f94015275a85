/*
 * Plays a one-second fade from a red scene to a blue one through white, and samples one pixel at a
 * quarter, half and three quarters of the time and after the end.
 */
#include "engine/nodes/TransitionFade.h"

#include "engine/nodes/LayerColor.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

using TransitionFadeTest = qztest::NodesTest;

TEST_F(TransitionFadeTest, FadesTheOldSceneToTheColourThenTheNewOneFromIt) {
  scene()->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
  Scene* incoming = Scene::create();
  incoming->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
  harness_->director()->replaceScene(TransitionFade::create(1, incoming, Color3B::white()));
  harness_->step();

  harness_->advance(0.25f);
  Color4B quarter = framePixel(10, 10);  // red half veiled in white
  EXPECT_EQ(quarter.r, 255);
  EXPECT_NEAR(quarter.g, 128, 40);
  EXPECT_EQ(quarter.g, quarter.b);

  harness_->advance(0.25f);
  Color4B middle = framePixel(10, 10);
  EXPECT_GT(middle.g, 215);
  EXPECT_GT(middle.b, 215);

  harness_->advance(0.25f);
  Color4B threeQuarters = framePixel(10, 10);  // blue half veiled in white
  EXPECT_EQ(threeQuarters.b, 255);
  EXPECT_NEAR(threeQuarters.r, 128, 40);

  // Three advances of 0.25 and one of 0.4 make 1.15 seconds, past the one-second duration, so the
  // incoming scene itself must be running with no white left over it.
  harness_->advance(0.4f);
  EXPECT_EQ(harness_->director()->getRunningScene(), incoming);
  EXPECT_PIXEL_NEAR(framePixel(10, 10), qztest::kBlue, 1);
}

}  // namespace
