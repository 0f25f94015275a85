/*
 * Plays a frame animation on a sprite and follows it by the colour on screen, then checks building
 * animations from files and the cache that finds them by name. Each picture is a solid colour, so
 * one pixel tells which frame is showing.
 */
#include "engine/nodes/FrameAnimation.h"

#include "engine/nodes/Sprite.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

using FrameAnimationTest = qztest::NodesTest;

TEST_F(FrameAnimationTest, AnimateShowsEachFrameForItsDelayLoopsAndRestores) {
  TextureCache& textures = TextureCache::instance();
  Texture2D* start = textures.addImage(qztest::solidImage(10, 10, qztest::kWhite), "start");
  const Color4B colours[] = {qztest::kRed, qztest::kGreen, qztest::kBlue};
  std::vector<SpriteFrame*> frames;
  for (int i = 0; i < 3; ++i) {
    Texture2D* texture = textures.addImage(qztest::solidImage(10, 10, colours[i]), "frame" + std::to_string(i));
    frames.push_back(SpriteFrame::create(texture, Rect(0, 0, 10, 10)));
  }
  FrameAnimation* animation = FrameAnimation::create(frames, 0.1f, 2);
  animation->setRestoreOriginalFrame(true);
  Animate* animate = Animate::create(animation);
  // Three frames of 0.1 s played twice: 3 × 0.1 × 2 = 0.6.
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
  // Compares pointers: the reversed animation starts with the very same frame object that ends
  // this one.
  EXPECT_EQ(animate->reverse()->getAnimation()->getFrames().front().get(), frames.back());

  Sprite* sprite = Sprite::createWithTexture(start);
  sprite->setPosition({50, 50});
  scene()->addChild(sprite);
  sprite->runAction(animate);
  struct Moment {
    int frames;  // stepped before looking
    Color4B colour;
  };
  // The looks fall after 1, 10, 16, 22, 28 and 40 steps. With six steps to a picture, a loop takes
  // 18, so 22 is red again in the second loop; 36 steps end the action, and at 40 the original
  // white frame is back.
  const Moment moments[] = {{1, qztest::kRed}, {9, qztest::kGreen}, {6, qztest::kBlue},
                            {6, qztest::kRed}, {6, qztest::kGreen}, {12, qztest::kWhite}};
  int stepped = 0;
  for (const Moment& m : moments) {
    stepped += m.frames;
    SCOPED_TRACE(testing::Message() << "after " << stepped << " frames");
    // One step fewer, because framePixel() draws a frame itself and that is the last step counted.
    harness_->step(m.frames - 1);
    EXPECT_PIXEL_NEAR(framePixel(50, 50), m.colour, 1);
  }
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, AnimationsAreBuiltFromFilesAndCachedByName) {
  std::string file = savePicture("frame.png", qztest::solidImage(12, 8, qztest::kRed));
  FrameAnimation* animation = FrameAnimation::create();
  EXPECT_TRUE(animation->addSpriteFrameWithFileName(file));
  // Starts capturing after the successful load, so the one line counted belongs to the missing
  // file. That failure must also leave the animation with its single frame.
  qztest::LogCapture log;
  EXPECT_FALSE(animation->addSpriteFrameWithFileName(folder_ / "gone.png"));
  EXPECT_EQ(log.lines.size(), 1u);
  ASSERT_EQ(animation->getFrames().size(), 1u);
  EXPECT_EQ(animation->getFrames()[0]->getRect(), Rect(0, 0, 12, 8));

  FrameAnimationCache::instance().addAnimation(animation, "walk");
  EXPECT_EQ(FrameAnimationCache::instance().animationByName("walk"), animation);
  FrameAnimationCache::instance().removeAnimationByName("walk");
  EXPECT_EQ(FrameAnimationCache::instance().animationByName("walk"), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
