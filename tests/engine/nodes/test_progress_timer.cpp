/*
 * Draws a red bar through a progress timer and checks which of its four quarters show for each
 * type, midpoint, change rate and direction. Each quarter is sampled at one point well away from
 * the centre lines. A second test runs the percentage with actions over time and checks its upper
 * limit.
 */
#include "engine/nodes/ProgressTimer.h"

#include "engine/nodes/ProgressActions.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

class ProgressTimerTest : public qztest::NodesTest {
 protected:
  // A red 100 × 40 bar over (150, 180)–(250, 220).
  ProgressTimer* addTimer() {
    Texture2D* texture = TextureCache::instance().addImage(qztest::solidImage(100, 40, qztest::kRed), "bar");
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    timer->setPosition({200, 200});
    scene()->addChild(timer);
    return timer;
  }
};

TEST_F(ProgressTimerTest, ShowsThePartThePercentageCovers) {
  using Type = ProgressTimer::Type;
  struct Case {
    const char* name;
    Type type;
    Vec2 midpoint, rate;
    float percentage;
    bool reverse;
    bool topLeft, topRight, bottomLeft, bottomRight;  // whether each quarter shows
  };
  // Bars at 50 % fill the half next to the midpoint. Radial ones sweep clockwise from the top, so
  // 25 % is the top right quarter, or the top left when reversed. A change rate of zero on both
  // axes leaves the whole bar showing, even at 10 %.
  const Case cases[] = {
      {"bar from the left", Type::Bar, {0, 0}, {1, 0}, 50, false, true, false, true, false},
      {"bar from the right", Type::Bar, {1, 0}, {1, 0}, 50, false, false, true, false, true},
      {"bar from the left reversed", Type::Bar, {0, 0}, {1, 0}, 50, true, false, true, false, true},
      {"bar from the bottom", Type::Bar, {0, 0}, {0, 1}, 50, false, false, false, true, true},
      {"bar at zero", Type::Bar, {0, 0}, {1, 0}, 0, false, false, false, false, false},
      {"bar that does not change", Type::Bar, {0, 0}, {0, 0}, 10, false, true, true, true, true},
      {"radial quarter", Type::Radial, {0.5f, 0.5f}, {1, 1}, 25, false, false, true, false, false},
      {"radial quarter reversed", Type::Radial, {0.5f, 0.5f}, {1, 1}, 25, true, true, false, false, false},
      {"radial three quarters", Type::Radial, {0.5f, 0.5f}, {1, 1}, 75, false, false, true, true, true},
      {"radial whole", Type::Radial, {0.5f, 0.5f}, {1, 1}, 100, false, true, true, true, true},
  };
  // One timer serves the whole table, so each case must set all five properties, or a value from
  // the case before would leak in.
  ProgressTimer* timer = addTimer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    timer->setReverseDirection(c.reverse);
    Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    auto expect = [&](int x, int y, bool shown) {
      {
      SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
      EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, x, y), shown ? qztest::kRed : qztest::kClear, 1);
    }
    };
    expect(170, 215, c.topLeft);
    expect(230, 215, c.topRight);
    expect(170, 185, c.bottomLeft);
    expect(230, 185, c.bottomRight);
  }
}

TEST_F(ProgressTimerTest, ProgressActionsRunThePercentage) {
  ProgressTimer* timer = addTimer();
  // A percentage above 100 is held at 100.
  timer->setPercentage(250);
  EXPECT_EQ(timer->getPercentage(), 100);
  timer->runAction(ProgressFromTo::create(1, 0, 80));
  harness_->advance(0.5f);
  // Half of the way from 0 to 80 is 40; the margin of 2 equals 25 ms at 80 a second.
  EXPECT_NEAR(timer->getPercentage(), 40, 2);
  harness_->advance(0.6f);
  // By 1.1 s the one-second action is over and must have landed on its end value without
  // overshooting.
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
  // This action is given only its end, 20, so it runs down from the 80 left by the one before.
  timer->runAction(ProgressTo::create(0.5f, 20));
  harness_->advance(0.6f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
}

}  // namespace
