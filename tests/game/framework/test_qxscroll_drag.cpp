// Dragging, releasing, paging and pausing scroll strips, driven through the real dispatcher with
// the wall clock advanced alongside the frames.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXVScrollLayer.h"
#include "tests/game/framework/QXTestSupport.h"

using engine::Rect;
using engine::Vec2;

namespace {

// What a strip tells its owner.
struct StripListener : engine::Ref {
  int stops = 0;
  std::vector<std::pair<int, int>> pageChanges;  // (new, old)
  std::vector<engine::Node*> clicks;
  void onStopped(QXScrollLayer*) { ++stops; }
  void onPage(QXScrollLayer*, int newPage, int oldPage) { pageChanges.emplace_back(newPage, oldPage); }
  void onClick(engine::Node* node, engine::Touch*) { clicks.push_back(node); }
};

// A scene that lets the child pull an item up out of a horizontal strip.
struct Puller : engine::Ref {
  QXScrollLayer* strip = nullptr;
  bool onItemWillMoveTo(engine::Node*, QXMoveEvent* event) {
    // Once the finger is more than 50 points up the strip is paused, and the answer stays true
    // while the pause lasts, even if the finger comes down again. True lets the item follow the
    // finger; false leaves it in its slot while the strip scrolls.
    if (!strip->isScrollPaused() && event->touchOffset.y > 50) strip->pauseScroll();
    return strip->isScrollPaused();
  }
  void onItemTouchEnded(engine::Node*, QXMoveEvent*) {
    // Without a pause there is nothing to undo, so a release after plain scrolling leaves the
    // strip alone.
    if (strip->isScrollPaused()) strip->resumeScroll();
  }
};

class QXScrollDragTest : public qxtest::QXNodeTest {
 protected:
  static constexpr float kWindow = 400;  // the window's length along the strip
  static constexpr float kSlot = 100;

  // `count` slots of 100 points in a window of 400 at the scene's origin; items are 80-point
  // picture-less sprites centred in their slots, across the middle of the window.
  template <typename Strip = QXHScrollLayer>
  Strip* makeStrip(int count, bool paging, std::optional<Rect> touchRect = std::nullopt, bool clickable = false) {
    Strip* strip = Strip::create();
    bool horizontal = strip->isHScrollbox();
    std::vector<QXScrollItem*> items;
    for (int i = 0; i < count; ++i) {
      // The node carries just its coordinate across the strip; building the strip sets the one
      // along it.
      QXSprite* sprite = makeNode(horizontal ? Vec2(0, 100) : Vec2(100, 0), {80, 80});
      items.push_back(QXScrollItem::create(sprite, horizontal ? kSlot : 200, horizontal ? 200 : kSlot));
    }
    Rect window = horizontal ? Rect(0, 0, kWindow, 200) : Rect(0, 0, 200, kWindow);
    strip->setPaging(paging);
    strip->initWithItems(items, window, touchRect, false, &listener, &StripListener::onClick, 255,
                         engine::Color3B::white(), clickable, false, false, 0);
    enter(strip);  // shows the first page, which reports a stop: listen from here on
    strip->setOnScrollStoped(&listener, &StripListener::onStopped);
    strip->setOnPageChange(&listener, &StripListener::onPage);
    return strip;
  }

  // Down at `from`, then `moves` equal steps to `to`, `millis` in all, a frame for each step.
  void swipe(Vec2 from, Vec2 to, int moves, int64_t millis) {
    harness.touchDown(0, from);
    for (int i = 1; i <= moves; ++i) {
      // Whole milliseconds per step, so a remainder is dropped: 350 ms in 3 moves runs as 3 × 116
      // = 348 ms. Choose times well away from a limit, or multiples of `moves`.
      engine::Clock::advanceOverride(millis / moves);
      harness.touchMove(0, from + (to - from) * (static_cast<float>(i) / moves));
      harness.step();
    }
    // No clock time or frame passes between the last move and the release, and none after it.
    // Callers step the harness themselves to see a glide, a page turn or a spring back.
    harness.touchUp(0, to);
  }

  // Steps `seconds` of frames and returns the strip's lowest x on the way.
  float lowestXWhile(QXScrollLayer* strip, float seconds) {
    // Sampling each frame catches an overshoot that has already sprung back by the time the final
    // position is read.
    float lowest = strip->getPositionX();
    for (float t = 0; t < seconds; t += harness.frameSeconds()) {
      harness.step();
      lowest = std::min(lowest, strip->getPositionX());
    }
    return lowest;
  }

  StripListener listener;
};

TEST_F(QXScrollDragTest, RangeFollowsContentAndPagesCountOnlyARealRemainder) {
  QXHScrollLayer* strip = makeStrip(10, true);
  EXPECT_FLOAT_EQ(strip->getMaxPosition(), 0);
  // Ten slots make 1000 points, so the strip can move left until its end meets the window's: 400 −
  // 1000 = −600. The 2.5 pages round up to 3.
  EXPECT_FLOAT_EQ(strip->getMinPosition(), -600);
  EXPECT_EQ(strip->getPageCount(), 3);

  QXHScrollLayer* shortStrip = makeStrip(2, false);
  // 200 points of content in a window of 400 would give +200; the range closes to a single point
  // at 0 instead.
  EXPECT_FLOAT_EQ(shortStrip->getMinPosition(), 0);
  EXPECT_FLOAT_EQ(shortStrip->getMaxPosition(), 0);

  struct Case {
    float pages;
    int expected;
  };
  // A leftover of 0.04 of a page (16 points) adds no page, while 0.06 (24 points) does, which
  // keeps rounding errors in the length from creating an empty last page. Content shorter than the
  // window still counts as one page.
  for (Case c : {Case{2.04f, 2}, Case{2.06f, 3}, Case{2.0f, 2}, Case{0.25f, 1}}) {
    SCOPED_TRACE(c.pages);
    strip->setScrollContentLength(c.pages * kWindow);
    EXPECT_EQ(strip->getPageCount(), c.expected);
  }
  // Lengths from a broken layout leave a page count that can still be walked.
  for (float length : {std::numeric_limits<float>::infinity(), 1e30f, std::numeric_limits<float>::quiet_NaN(), -50.0f}) {
    SCOPED_TRACE(length);
    strip->setScrollContentLength(length);
    // Converting an infinite, NaN or oversized float straight to int is undefined in C++, so the
    // count has to be bounded before the conversion.
    EXPECT_GE(strip->getPageCount(), 0);
    EXPECT_LE(strip->getPageCount(), 1000000);
  }
}

TEST_F(QXScrollDragTest, ItemsLineUpFromTheWindowStartWithTheirSpacing) {
  struct Case {
    const char* name;
    bool vertical;
    float spacing;
    std::vector<Vec2> positions;  // of the first two items
    float length;
  };
  // Horizontally, slot i is centred at 100 × i + 50. Vertically, the first item hangs at the
  // window's top, 400, and the next one a slot and a spacing lower, at 400 − 120 = 280. The length
  // counts a spacing after the last item too: 3 × (100 + 20) = 360.
  const Case cases[] = {
      {"horizontal, centred sprites", false, 0, {{50, 100}, {150, 100}}, 300},
      {"vertical with spacing: tops hang from the running edge", true, 20, {{100, 400}, {100, 280}}, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXScrollLayer* strip = c.vertical ? static_cast<QXScrollLayer*>(QXVScrollLayer::create()) : QXHScrollLayer::create();
    std::vector<QXScrollItem*> items;
    for (int i = 0; i < 3; ++i) {
      QXSprite* sprite = makeNode(c.vertical ? Vec2(100, 0) : Vec2(0, 100), {80, 80});
      items.push_back(QXScrollItem::create(sprite, c.vertical ? 200 : kSlot, c.vertical ? kSlot : 200));
    }
    strip->initWithItems(items, c.vertical ? Rect(0, 0, 200, kWindow) : Rect(0, 0, kWindow, 200), std::nullopt, false,
                         nullptr, nullptr, 255, engine::Color3B::white(), false, false, false, c.spacing);
    EXPECT_EQ(strip->getItem(0)->getContentNode()->getPosition(), c.positions[0]);
    EXPECT_EQ(strip->getItem(1)->getContentNode()->getPosition(), c.positions[1]);
    // The tag is the item's index in the strip, so a content node can be traced back to its item.
    EXPECT_EQ(strip->getItem(1)->getContentNode()->getTag(), 1);
    EXPECT_FLOAT_EQ(strip->getScrollContentLength(), c.length);
  }
}

TEST_F(QXScrollDragTest, ALayoutsChildrenBecomeSlotsBetweenTheirMidpoints) {
  QXHScrollLayer* strip = QXHScrollLayer::create();
  strip->setContentSize({300, 200});
  strip->setPosition(50, 100);
  // Added out of order on purpose: the slots must follow x, not the order of the children.
  for (float x : {400.0f, 40.0f, 140.0f}) strip->addChild(makeNode({x, 100}, {80, 80}));
  strip->initWithSubNodes(false);
  ASSERT_EQ(strip->getItemCount(), 3);
  // The midpoints between neighbours are 90 and 270. The first slot runs from 0 to 90 and the
  // second from 90 to 270. The last ends at its child's right edge, 400 + 40 = 440, which makes it
  // 170 wide.
  const float expectedX[] = {40, 140, 400}, expectedSlot[] = {90, 180, 170};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(strip->getItem(i)->getContentNode()->getPositionX(), expectedX[i]);
    EXPECT_EQ(strip->getItem(i)->getContentNode()->getTag(), i);
    EXPECT_FLOAT_EQ(strip->getItem(i)->getWidth(), expectedSlot[i]);
  }
  EXPECT_EQ(strip->getScrollRect(), Rect(50, 100, 300, 200));
  EXPECT_FLOAT_EQ(strip->getMaxPosition(), 50) << "rests where the layout put it";
  // The 440 points of content end flush with the window's right edge: 50 + 300 − 440 = −90.
  EXPECT_FLOAT_EQ(strip->getMinPosition(), -90);
  EXPECT_EQ(strip->getPageCount(), 2);

  enter(strip);
  strip->setPaging(false);
  // Slow enough to leave no glide, and 50 − 100 = −50 lies inside the range, so the strip stays
  // where the drag left it.
  swipe({200, 200}, {100, 200}, 4, 800);
  harness.advance(0.3f);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -50);
}

TEST_F(QXScrollDragTest, ADragPastTheStartStiffensAndSpringsBackInAFifthOfASecond) {
  QXHScrollLayer* strip = makeStrip(10, false);
  harness.touchDown(0, {200, 100});
  std::vector<float> xs;
  for (int i = 1; i <= 10; ++i) {
    engine::Clock::advanceOverride(100);  // slow: no glide at the release
    harness.touchMove(0, {200.0f + 10 * i, 100});
    harness.step();
    xs.push_back(strip->getPositionX());
  }
  EXPECT_FLOAT_EQ(xs[0], 10) << "inside the range the strip follows the finger";
  // Past the start a move is scaled by 50 / (50 + overshoot). The strip is already 10 points out,
  // so the next 10 points of finger travel move it 10 × 50 / 60 ≈ 8.33.
  EXPECT_NEAR(xs[1], 10 + 10 * 50.0f / 60, 1e-3f);
  // The overshoot grows with each move, so each further gain must be smaller than the one before
  // it.
  for (size_t i = 2; i < xs.size(); ++i) EXPECT_LT(xs[i] - xs[i - 1], xs[i - 1] - xs[i - 2]) << "step " << i;

  float released = xs.back();
  harness.touchUp(0, {300, 100});
  // Letting go is not yet a stop: the owner hears of it when the strip is back at rest, and just
  // once.
  EXPECT_EQ(listener.stops, 0);
  harness.advance(0.1f);
  EXPECT_NEAR(strip->getPositionX(), released / 2, released * 0.1f) << "constant speed";
  EXPECT_EQ(listener.stops, 0);
  harness.advance(0.1f);
  harness.step();
  EXPECT_FLOAT_EQ(strip->getPositionX(), 0);
  EXPECT_EQ(listener.stops, 1);
}

TEST_F(QXScrollDragTest, AReleaseGlidesByTheSwipeTimesTwoHundredOverItsMilliseconds) {
  struct Case {
    const char* name;
    float travel;
    int64_t millis;
    float glide;  // beyond where the drag left the strip
  };
  // The factor is a whole-number division, 200 / milliseconds: 200 / 90 gives 2, not 2.2, so 60
  // points glide 120. A swipe of 30 points in 60 ms would have factor 3 but is too short to glide
  // at all.
  const Case cases[] = {
      {"60 in 150 ms: factor 1", -60, 150, -60},
      {"60 in 90 ms: factor 2", -60, 90, -120},
      {"60 in 201 ms: factor 0", -60, 210, 0},
      {"60 in 350 ms: too slow", -60, 350, 0},
      {"30 in 60 ms: too short", -30, 60, 0},
      {"60 right in 150 ms", 60, 150, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    listener.stops = 0;
    QXHScrollLayer* strip = makeStrip(10, false);
    // Starting mid-range keeps the longest case, −300 − 60 − 120 = −480, clear of both ends, where
    // the glide would be cut or sprung back.
    strip->setPositionX(-300);
    swipe({200, 100}, {200 + c.travel, 100}, 3, c.millis);
    float dragged = -300 + c.travel;
    // The release itself does not move the strip; the glide begins with the frames that follow.
    EXPECT_FLOAT_EQ(strip->getPositionX(), dragged);
    harness.advance(0.3f);
    harness.step();
    EXPECT_NEAR(strip->getPositionX(), dragged + c.glide, 1e-3f);
    // One stop is reported whether or not the release led to a glide.
    EXPECT_EQ(listener.stops, 1);
  }
}

TEST_F(QXScrollDragTest, AGlidePastTheEndOvershootsByFiftyUnlessScrollIsLimited) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "limited" : "free");
    scene()->removeAllChildren();
    QXHScrollLayer* strip = makeStrip(10, false);
    strip->setLimitScroll(limited);
    strip->setPositionX(-500);
    swipe({300, 100}, {210, 100}, 3, 90);  // would glide 180 past −590
    float lowest = lowestXWhile(strip, 0.5f);
    // The drag ends at −590 and the glide of 2 × 90 aims for −770. A free strip is held to 50
    // points past its end at −600 and then springs back; a limited one halts at the end itself.
    EXPECT_NEAR(lowest, limited ? -600 : -650, 1e-3f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -600);
  }
}

TEST_F(QXScrollDragTest, LimitScrollHoldsADragInsideItsRangeAndItsMargins) {
  struct Case {
    float before, after;
    Vec2 to;
    float expected;
  };
  // The margins widen the range: `before` raises the upper bound from 0, `after` lowers the bound
  // of −600. In the last case the finger travels 750 points left and the strip stops at −620.
  const Case cases[] = {
      {0, 0, {350, 100}, 0},       // past the start
      {30, 0, {350, 100}, 30},     // a margin before the start
      {0, 20, {-550, 100}, -620},  // past the end, with a margin after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    scene()->removeAllChildren();
    QXHScrollLayer* strip = makeStrip(10, false);
    strip->setLimitScroll(true, c.before, c.after);
    harness.touchDown(0, {200, 100});
    // A full second for the move keeps the release from adding a glide.
    engine::Clock::advanceOverride(1000);
    harness.touchMove(0, c.to);
    // Read before any frame runs: the limit applies to the move itself, with no spring back
    // involved.
    EXPECT_FLOAT_EQ(strip->getPositionX(), c.expected);
    harness.touchUp(0, c.to);
  }
}

TEST_F(QXScrollDragTest, APagingSwipeTurnsThePageOnlyPastAHundredPoints) {
  struct Case {
    const char* name;
    bool vertical;
    float travel;
    int page;
    float position;
  };
  // Travel of 90 and 110 brackets the limit of 100. A page is one window long, so page 1 lies at
  // −400 horizontally. A vertical strip moves up to show what lies below, so its page 1 is at
  // +400.
  const Case cases[] = {
      {"90 left stays", false, -90, 0, 0},
      {"110 left turns", false, -110, 1, -400},
      {"110 right at the first page stays", false, 110, 0, 0},
      {"vertical: 110 up turns", true, 110, 1, 400},
      {"vertical: 90 up stays", true, 90, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    listener.pageChanges.clear();
    QXScrollLayer* strip = c.vertical ? static_cast<QXScrollLayer*>(makeStrip<QXVScrollLayer>(10, true))
                                      : makeStrip<QXHScrollLayer>(10, true);
    Vec2 from{100, 150};
    swipe(from, from + (c.vertical ? Vec2{0, c.travel} : Vec2{c.travel, 0}), 4, 400);
    harness.advance(0.3f);
    harness.step();
    EXPECT_EQ(strip->getCurrentPage(), c.page);
    EXPECT_FLOAT_EQ(c.vertical ? strip->getPositionY() : strip->getPositionX(), c.position);
    using Changes = std::vector<std::pair<int, int>>;
    Changes expected;
    // A swipe that springs back to the same page must not report a page change.
    if (c.page) expected.emplace_back(c.page, 0);
    EXPECT_EQ(listener.pageChanges, expected);
  }
}

TEST_F(QXScrollDragTest, AStripItsOwnerPlacedStaysThereOnEnteringAndDragsWithinItsRangeFromThere) {
  struct Case {
    const char* name;
    bool markBeforeBuilding;
  };
  // The mark tells the strip to keep its position on entering. It may come before or after the
  // items are built, and either order must take the place the owner chose as the start of the
  // range.
  for (Case c : {Case{"marked, placed, then built", true}, Case{"built, placed, then marked", false}}) {
    SCOPED_TRACE(c.name);
    QXHScrollLayer* strip = QXHScrollLayer::create();
    std::vector<QXScrollItem*> items;
    for (int i = 0; i < 10; ++i) items.push_back(QXScrollItem::create(makeNode({0, 100}, {80, 80}), kSlot, 200));
    auto build = [&] {
      strip->initWithItems(items, Rect(0, 0, kWindow, 200), std::nullopt, false, nullptr, nullptr, 255,
                           engine::Color3B::white(), false, false, false, 0);
    };
    strip->setPaging(false);
    if (c.markBeforeBuilding) strip->setFirstPageLoaded(true);
    else build();
    strip->setPosition(120, 0);
    if (c.markBeforeBuilding) build();
    else strip->setFirstPageLoaded(true);
    enter(strip);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 120) << "entering shows no page";
    // The upper bound has moved from the usual 0 to the owner's 120.
    EXPECT_FLOAT_EQ(strip->getMaxPosition(), 120);

    swipe({200, 100}, {160, 100}, 4, 800);
    harness.advance(0.5f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 80) << "inside its range the strip stays where it was let go";
    // The strip starts from 80, so it reaches its bound after 40 points of this drag and is pulled
    // past it by the rest.
    swipe({200, 100}, {300, 100}, 5, 1000);
    harness.advance(0.5f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 120) << "and springs back to where its owner put it";
    // Takes the strip out of the scene so that it cannot receive the next case's touches.
    strip->removeFromParent();
  }
}

TEST_F(QXScrollDragTest, AStripShorterThanItsWindowComesBackToItsOrigin) {
  QXHScrollLayer* strip = makeStrip(2, false);
  // Fast enough to glide as well, with factor 200 / 60 = 3, yet the range is the single point 0,
  // so the strip has to return there.
  swipe({300, 100}, {180, 100}, 3, 60);
  harness.advance(0.5f);
  EXPECT_FLOAT_EQ(strip->getPositionX(), 0);
}

TEST_F(QXScrollDragTest, ItemClicksReachTheOwnerOnlyInsideTheTouchRectangle) {
  // Items span y 60–140; drags start only below y = 100.
  QXHScrollLayer* strip = makeStrip(10, false, Rect(0, 0, kWindow, 100), true);
  harness.tap({150, 130});
  EXPECT_TRUE(listener.clicks.empty()) << "on the item, outside the touch rectangle";
  // The same item as before, now at a height inside the touch rectangle: slot 1 spans x 100–200.
  harness.tap({150, 80});
  ASSERT_EQ(listener.clicks.size(), 1u);
  EXPECT_EQ(listener.clicks[0], strip->getItem(1)->getContentNode());

  swipe({150, 80}, {90, 80}, 3, 600);
  EXPECT_EQ(listener.clicks.size(), 1u) << "a drag over an item scrolls instead";
  // Slow enough for no glide, so the strip has moved by exactly the drag's 60 points.
  EXPECT_FLOAT_EQ(strip->getPositionX(), -60);
}

TEST_F(QXScrollDragTest, ItemTouchRectanglesSpanTheSlotAlongTheStripAndTheTouchRectangleAcross) {
  // 40-point layers sit at (100, 100)-ish in 100-point slots; the touch rectangle is the window's
  // half away from them, so only the item rectangles can catch the taps below.
  struct Tap {
    Vec2 point;
    int item;  // -1: none
  };
  struct Case {
    const char* name;
    bool vertical;
    Rect touchRect;
    std::vector<Tap> taps;
  };
  // Horizontal slots run rightwards from 0, so x = 250 falls in slot 2. Vertical ones run down
  // from 400, so y = 350 is item 0, y = 250 item 1 and y = 10 item 3. The last tap of each case
  // lies along slot 1 but beyond the touch rectangle's 100 points across, and must hit nothing.
  const Case cases[] = {
      {"horizontal", false, Rect(0, 0, kWindow, 100), {{{150, 20}, 1}, {{250, 90}, 2}, {{10, 5}, 0}, {{150, 150}, -1}}},
      {"vertical", true, Rect(0, 0, 100, kWindow), {{{20, 250}, 1}, {{90, 350}, 0}, {{5, 10}, 3}, {{150, 250}, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripListener heard;
    QXScrollLayer* strip =
        c.vertical ? static_cast<QXScrollLayer*>(QXVScrollLayer::create()) : QXHScrollLayer::create();
    std::vector<QXScrollItem*> items;
    for (int i = 0; i < 4; ++i) {
      QXLayer* layer = QXLayer::create();
      layer->setContentSize({40, 40});
      layer->setPosition(c.vertical ? Vec2(130, 0) : Vec2(0, 130));
      items.push_back(QXScrollItem::create(layer, c.vertical ? 200 : kSlot, c.vertical ? kSlot : 200));
    }
    strip->initWithItems(items, c.vertical ? Rect(0, 0, 200, kWindow) : Rect(0, 0, kWindow, 200), c.touchRect, false,
                         &heard, &StripListener::onClick, 255, engine::Color3B::white(), true, true, false, 0);
    enter(strip);
    for (const Tap& tap : c.taps) {
      SCOPED_TRACE(testing::Message() << tap.point.x << ", " << tap.point.y);
      // Emptied before each tap, so the comparison below also catches a second click or one on the
      // wrong item.
      heard.clicks.clear();
      harness.tap(tap.point);
      harness.advance(0.5f);
      std::vector<engine::Node*> expected;
      if (tap.item >= 0) expected.push_back(strip->getItem(tap.item)->getContentNode());
      EXPECT_EQ(heard.clicks, expected);
    }
    // The strip holds the address of `heard`, which goes out of scope with this case, so it must
    // stop taking touches first.
    strip->removeFromParent();
  }
}

TEST_F(QXScrollDragTest, AnItemPulledUpOutOfTheStripPausesItUntilATenthOfASecondAfterTheRelease) {
  Puller puller;
  QXHScrollLayer* strip = makeStrip(10, false);
  puller.strip = strip;
  // Slot 4 spans 400–500 in the strip; shifted by −300 it shows at 100–200, with its centre at
  // 150.
  strip->setPositionX(-300);
  QXScrollItem* item = strip->getItem(4);  // its slot shows at 100–200
  QXBase* icon = item->getContentQXBase();
  icon->moveAble = true;
  icon->setOnWillMoveTo(&puller, &Puller::onItemWillMoveTo);
  icon->setOnTouchEnded(&puller, &Puller::onItemTouchEnded);
  // Items register for touches when the strip enters the scene, so the change of `moveAble` takes
  // effect with a new entry. Leaving without cleanup keeps the strip usable for it.
  strip->removeFromParentAndCleanup(false);
  enter(strip);  // registers the item again, now as a mover
  Vec2 slot = item->getContentNode()->getPosition();
  ASSERT_EQ(item->getContentNode()->convertToWorldSpaceAR({}), Vec2(150, 100));

  harness.touchDown(0, {150, 100});
  engine::Clock::advanceOverride(40);
  // No upward travel, so the puller answers false and the 40 points go to the strip.
  harness.touchMove(0, {110, 100});  // sideways: the strip scrolls, the item stays in its slot
  EXPECT_FLOAT_EQ(strip->getPositionX(), -340);
  EXPECT_EQ(item->getContentNode()->getPosition(), slot);
  engine::Clock::advanceOverride(40);
  // 80 points up is past the puller's 50. The pause has to act within this same move, or the strip
  // would take the further 20 points sideways and end at −360.
  harness.touchMove(0, {90, 180});  // up: the item comes out, the strip holds still
  EXPECT_TRUE(strip->isScrollPaused());
  EXPECT_FLOAT_EQ(strip->getPositionX(), -340);
  EXPECT_FLOAT_EQ(strip->getPositionY(), 0);
  EXPECT_EQ(item->getContentNode()->convertToWorldSpaceAR({}), Vec2(90, 180)) << "under the finger";
  engine::Clock::advanceOverride(40);
  // 60 points sideways in 120 ms would give factor 200 / 120 = 1 and a glide of 60.
  harness.touchUp(0, {90, 180});  // fast enough to glide, were the strip not paused

  harness.advance(0.05f);
  EXPECT_TRUE(strip->isScrollPaused());
  harness.advance(0.06f);
  EXPECT_FALSE(strip->isScrollPaused());
  // Resuming gives back movement along the strip alone; a horizontal strip must not become free to
  // move vertically.
  EXPECT_TRUE(strip->moveAbleX);
  EXPECT_FALSE(strip->moveAbleY);
  harness.advance(0.3f);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -340) << "the release neither glided nor snapped";
}

TEST_F(QXScrollDragTest, PausingAgainCancelsAPendingResume) {
  QXHScrollLayer* strip = makeStrip(10, false);
  strip->pauseScroll();
  strip->resumeScroll();
  strip->pauseScroll();
  // Twice the tenth of a second a resume takes, so a resume still pending from the call above
  // would have shown by now.
  harness.advance(0.2f);
  EXPECT_TRUE(strip->isScrollPaused());
  EXPECT_FALSE(strip->moveAbleX);
}

}  // namespace
