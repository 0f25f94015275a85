// What a scroll strip shows: its clip, lazily loaded items, scroll buttons and page dots.
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXTrackBar.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Stands in for a game class that handles the buttons. It derives from engine::Ref so it can be
// the callback target, and it stores tags in click order, so one comparison checks both which
// button was hit and when.
struct ButtonListener : engine::Ref {
  std::vector<int> clicks;  // tags
  void onButton(engine::Node* node, engine::Touch*) { clicks.push_back(node->getTag()); }
};

// Strips of 100-point slots in a window of 400 × 200 at (0, 100); three pages for ten items.
class QXScrollViewTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("item.png", 80, 80, qztest::kRed);
    picture("left.png", 40, 60, qztest::kGreen);
    picture("right.png", 40, 60, qztest::kBlue);
    picture("dot.png", 10, 10, qztest::kWhite);
    picture("mark.png", 10, 10, qztest::kGreen);
  }

  // Slots are 100 points wide in a 400-point window, so a page holds four items and `count` fixes
  // the number of pages. The `lazy` flag goes to the strip as well as choosing the sprite factory,
  // and the two must agree.
  QXHScrollLayer* makeStrip(int count, bool lazy, bool clip = false, const std::string& file = "item.png") {
    QXHScrollLayer* strip = QXHScrollLayer::create();
    std::vector<QXScrollItem*> items;
    for (int i = 0; i < count; ++i) {
      QXSprite* sprite = lazy ? QXSprite::spriteWithoutLoad(file) : QXSprite::create(file);
      sprite->setPosition(0, 200);
      items.push_back(QXScrollItem::create(sprite, 100, 200));
    }
    strip->initWithItems(items, Rect(0, 100, 400, 200), std::nullopt, lazy, nullptr, nullptr, 255,
                         engine::Color3B::white(), false, false, clip, 0);
    return strip;
  }

  // Goes by each content node's visible flag, not by drawn pixels, and returns the indices in
  // ascending order.
  static std::vector<int> shownItems(QXScrollLayer* strip) {
    std::vector<int> shown;
    for (int i = 0; i < strip->getItemCount(); ++i)
      if (strip->getItem(i)->getContentNode()->isVisible()) shown.push_back(i);
    return shown;
  }

  // The clock moves on between touch down and move, so the drag has a duration. The closing 0.4 s
  // lets the page turn finish before the caller checks anything.
  void swipeLeft(float points) {
    harness_->touchDown(0, {300, 200});
    engine::Clock::advanceOverride(500);
    harness_->touchMove(0, {300 - points, 200});
    harness_->touchUp(0, {300 - points, 200});
    harness_->advance(0.4f);
  }

  ButtonListener buttons;
};

TEST_F(QXScrollViewTest, TheStripIsDrawnOnlyInsideItsScrollRectangle) {
  picture("long.png", 600, 80, qztest::kRed);
  QXHScrollLayer* strip = makeStrip(1, false, true, "long.png");
  // With the anchor on its left edge, x = 0 puts the whole 600 points to the right of the window's
  // start.
  strip->getItem(0)->getContentNode()->setAnchorPoint({0, 0.5f});
  strip->getItem(0)->getContentNode()->setPositionX(0);  // spans 0–600, past the window's end
  scene()->addChild(strip);
  engine::Image* frame = drawFrame();
  // The two samples lie 10 points either side of the window's end at x = 400, at its middle height
  // (100 to 300).
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 390, 200), qztest::kRed, 2);
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 410, 200), qztest::kClear, 2);
}

TEST_F(QXScrollViewTest, ALazyStripLoadsAndShowsOnlyThePagesAroundTheCurrentOne) {
  QXHScrollLayer* strip = makeStrip(20, true);  // five pages of four items
  scene()->addChild(strip);
  // Page 0 has no left neighbour, so only pages 0 and 1 are shown: items 0 to 7.
  EXPECT_EQ(shownItems(strip), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  auto* last = static_cast<QXSprite*>(strip->getItem(19)->getContentNode());
  EXPECT_FALSE(last->isSpriteLoaded());

  swipeLeft(110);
  swipeLeft(110);
  ASSERT_EQ(strip->getCurrentPage(), 2);
  // Page 2 holds items 8 to 11; with a neighbour on each side that makes 4 to 15. Items 0 to 3,
  // shown at the start, must be hidden again.
  EXPECT_EQ(shownItems(strip), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_TRUE(static_cast<QXSprite*>(strip->getItem(15)->getContentNode())->isSpriteLoaded());
  // Item 19 is on page 4, two pages away, so its picture is still not loaded.
  EXPECT_FALSE(last->isSpriteLoaded());
  waitForAsyncLoads();
}

TEST_F(QXScrollViewTest, ScrollButtonsTurnPagesAndShowOnlyWhereThereIsMoreToSee) {
  QXHScrollLayer* strip = makeStrip(10, false);
  scene()->addChild(strip);
  strip->showScrollButton("left.png", "right.png", 1, "", nullptr, 0, 0, 0, 0, &buttons, &ButtonListener::onButton);
  QXSprite* left = strip->getScrollButtonLeft();
  QXSprite* right = strip->getScrollButtonRight();
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->getPosition(), Vec2(20, 200)) << "inset by half its width from the window's end";
  EXPECT_EQ(right->getPosition(), Vec2(380, 200));
  // The buttons belong to the scene rather than the strip, so they stay in place while the strip
  // slides beneath them.
  EXPECT_EQ(scene()->getChildByTag(QXScrollLayer::kScrollButtonSecondTag), right);

  strip->showPage(0, false, false);
  EXPECT_FALSE(left->isVisible());
  EXPECT_TRUE(right->isVisible());

  harness_->tap({380, 200});
  harness_->advance(0.3f);
  EXPECT_EQ(strip->getCurrentPage(), 1);
  // One page is 400 points, so page 1 puts the strip at x = -400; a drag or a second turn would
  // leave another value.
  EXPECT_FLOAT_EQ(strip->getPositionX(), -400) << "the strip under the button did not take the tap";
  EXPECT_TRUE(left->isVisible());
  EXPECT_TRUE(right->isVisible());

  harness_->tap({380, 200});
  harness_->advance(0.3f);
  // Ten items fill pages of 4, 4 and 2, so page 2 is the last and the right button has to go.
  EXPECT_EQ(strip->getCurrentPage(), 2);
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(right->isVisible());

  harness_->tap({20, 200});
  EXPECT_EQ(strip->getCurrentPage(), 1);
  // Two taps on the right button, then one on the left: -10002 is the right button's tag and
  // -10001 the left one's.
  EXPECT_EQ(buttons.clicks, (std::vector<int>{-10002, -10002, -10001}));

  strip->removeScrollButton();
  EXPECT_EQ(scene()->getChildByTag(QXScrollLayer::kScrollButtonFirstTag), nullptr);
}

TEST_F(QXScrollViewTest, ThePageDotsFollowThePagesAndHideForASinglePage) {
  QXHScrollLayer* strip = makeStrip(10, false);
  scene()->addChild(strip);
  QXTrackBar* dots = QXTrackBar::create();
  dots->setSpriteFile("dot.png", "mark.png", 1, 4);
  strip->setPageChangedTrackbar(dots);
  // Attaching the bar is enough to fill it, with no page turn needed. Ten slots make 1000 points,
  // or 2.5 windows, which rounds up to 3 dots.
  EXPECT_EQ(dots->getCount(), 3);
  EXPECT_EQ(dots->getSelectedIndex(), 0);
  EXPECT_TRUE(dots->isVisible());

  swipeLeft(110);
  EXPECT_EQ(dots->getSelectedIndex(), 1);
  // A jump made in code has to move the dot just as a swipe does.
  strip->showLast(false, false);
  EXPECT_EQ(dots->getSelectedIndex(), 2);

  // 300 points fit in the 400-point window, which leaves one page and so nothing for the dots to
  // show.
  strip->setScrollContentLength(300);
  EXPECT_EQ(dots->getCount(), 1);
  EXPECT_FALSE(dots->isVisible());
}

}  // namespace
