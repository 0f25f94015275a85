// The drawing canvas and its pens, checked through the pixels of the canvas's renders. Brushes are
// tiny solid pictures in the texture cache; a 1 × 1 brush stamped at a pixel centre colours
// exactly that pixel, so stamps can be counted and located.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXCanvas.h"
#include "game/framework/QXPen.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using qztest::kBlue;
using qztest::kClear;
using qztest::kRed;
using qztest::kWhite;
using qztest::pixelAt;

using Pixel = std::pair<int, int>;

// Pixels (x, y up) that hold any alpha.
std::vector<Pixel> inkedPixels(const engine::Image* image) {
  // The list goes row by row from the bottom and left to right within a row. Expected lists are
  // compared element by element and have to be written in that order.
  std::vector<Pixel> inked;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x)
      if (pixelAt(image, x, y).a > 0) inked.emplace_back(x, y);
  return inked;
}

// Whether the pixel or one of its eight neighbours holds alpha: stamps at step spacing along a
// curve come within a pixel of its key points, not always onto them.
bool inkedNear(const engine::Image* image, Pixel p) {
  // The neighbours are read without a bounds check here. The points passed in lie at least 8
  // pixels from the edges, so all nine pixels are on the image.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (pixelAt(image, p.first + dx, p.second + dy).a > 0) return true;
  return false;
}

// A pixel's centre, where a 1 × 1 stamp colours that pixel alone.
Vec2 centre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

// It records what the canvas reports, in order. One listener serves a whole test, so a test that
// loops over cases clears the list itself.
struct Listener : engine::Ref {
  std::vector<std::string> events;
  // As the tests below show, a push reports 1, a push that drops the oldest snapshot 3, a
  // successful undo 2 and a cleared history 0.
  std::vector<int> undoCodes;
  void onBegan(QXCanvas*, engine::Touch*) { events.push_back("began"); }
  void onBeganAfter(QXCanvas*, engine::Touch*) { events.push_back("beganAfter"); }
  void onDrawing(QXCanvas*, engine::Touch*) { events.push_back("drawing"); }
  void onEnd(QXCanvas*, engine::Touch*) { events.push_back("end"); }
  void onUndo(QXCanvas*, int code) { undoCodes.push_back(code); }
};

// The canvas stands at the scene's origin without scaling, so a touch point, a canvas point and a
// pixel share the same coordinates. That lets the tests compute expected pixels straight from the
// finger path.
class CanvasTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // The brushes have to be in the cache before a pen is made from their names, because no
    // picture files stand behind them.
    addBrush("dot.png", 1, kWhite);
    addBrush("red4.png", 4, kRed);
    addBrush("blue2.png", 2, kBlue);
  }
  static void addBrush(const std::string& key, int size, Color4B colour) {
    engine::Image* image = qztest::solidImage(size, size, colour);
    // The pictures are solid and opaque, so their colours are the same with or without
    // premultiplied alpha and only the flag has to be set.
    image->setPremultiplied(true);
    engine::TextureCache::instance().addImage(image, key);
  }
  // A canvas of `size` × `size` at the scene's origin, drawing with a 1 × 1 brush of `step`.
  QXCanvas* stageCanvas(int size = 64, int step = 1, const std::string& brush = "dot.png") {
    // The pen is set before the canvas goes on stage. A test that needs another brush or pen
    // changes it afterwards.
    QXCanvas* canvas = QXCanvas::create();
    canvas->setCanvasSize(size, size);
    QXPen* pen = QXPen::create(brush);
    pen->setDrawStep(step);
    canvas->setPen(pen);
    scene()->addChild(canvas);
    return canvas;
  }
  // The picture is read back as it is at this moment. After more drawing a test has to call this
  // again.
  static engine::Image* picture(QXCanvas* canvas) { return canvas->getRender()->readPixels(); }

  Listener listener;
};

// Stamps keep their distance along the whole stroke and not within single moves: the part of a
// step left over from one move has to carry into the next. If each move started counting afresh,
// moves shorter than a step would never place a stamp.
TEST_F(CanvasTest, FingerStrokesStampOnceForATapAndKeepTheStepAlongSlowDrags) {
  struct Case {
    const char* name;
    bool autoRotate;
    std::vector<Vec2> path;
    std::vector<Pixel> stamps;
  };
  std::vector<Vec2> slow;  // a quarter step a move: every fourth move reaches the next stamp
  // 81 points, 0.25 apart, run from x 10.5 to 30.5. With the step of 4 set below, those 20 points
  // of travel hold six stamps, at pixels 10, 14, 18, 22, 26 and 30.
  for (int i = 0; i <= 80; ++i) slow.push_back({10.5f + static_cast<float>(i) * 0.25f, 20.5f});
  const Case cases[] = {
      {"tap", false, {centre(7, 9)}, {{7, 9}}},
      // The auto-rotated stamp waits for a direction and lands when the finger lifts.
      {"tap, auto rotate", true, {centre(7, 9)}, {{7, 9}}},
      {"slow drag", false, slow, {{10, 20}, {14, 20}, {18, 20}, {22, 20}, {26, 20}, {30, 20}}},
      {"slow drag, auto rotate", true, slow, {{10, 20}, {14, 20}, {18, 20}, {22, 20}, {26, 20}, {30, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXCanvas* canvas = stageCanvas(64, 4);
    canvas->getPen()->setPenAutoRotate(c.autoRotate);
    canvas->setTouchDrawEnabled(true);
    canvas->setOnTouchDrawBegan(&listener, &Listener::onBegan);
    canvas->setOnTouchDrawBeganAfter(&listener, &Listener::onBeganAfter);
    canvas->setOnTouchDrawEnd(&listener, &Listener::onEnd);
    listener.events.clear();

    harness_->touchDown(0, c.path.front());
    EXPECT_TRUE(canvas->isTouchDrawing());
    for (size_t i = 1; i < c.path.size(); ++i) harness_->touchMove(0, c.path[i]);
    harness_->touchUp(0, c.path.back());

    EXPECT_FALSE(canvas->isTouchDrawing());
    EXPECT_EQ(inkedPixels(picture(canvas)), c.stamps);
    // Only the first and last entries are compared, because beganAfter comes in between.
    EXPECT_EQ(listener.events.front(), "began");
    EXPECT_EQ(listener.events.back(), "end");
    // The next case adds its own canvas at the same place, and this one would otherwise still be
    // there to take the finger.
    canvas->removeFromParent();
  }
}

// The offset is added before the canvas checks its rectangle: (5, 6) with (30, 0) becomes x 35,
// outside the 32-pixel canvas, and is refused. Flipping mirrors the height, so y 6.5 turns into 32
// - 6.5 = 25.5, which is row 25.
TEST_F(CanvasTest, TouchesStartOnlyWhereTheCanvasTakesThem) {
  struct Case {
    const char* name;
    bool enabled, outside, flipY;
    Vec2 offset;
    Vec2 touch;
    std::vector<Pixel> stamps;  // none: the touch is not taken
  };
  const Case cases[] = {
      {"inside", true, false, false, {0, 0}, centre(5, 6), {{5, 6}}},
      {"drawing off", false, false, false, {0, 0}, centre(5, 6), {}},
      {"outside the rectangle", true, false, false, {0, 0}, centre(40, 6), {}},
      {"outside, allowed", true, true, false, {0, 0}, centre(40, 6), {}},  // taken, but off the picture
      {"offset", true, false, false, {3, 2}, centre(5, 6), {{8, 8}}},
      {"offset pulls it out", true, false, false, {30, 0}, centre(5, 6), {}},
      {"flipped", true, false, true, {0, 0}, centre(5, 6), {{5, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXCanvas* canvas = stageCanvas(32);
    canvas->setTouchDrawEnabled(c.enabled);
    canvas->setTouchDrawOutside(c.outside);
    canvas->setTouchDrawFlipY(c.flipY);
    canvas->setTouchDrawOffset(c.offset);
    harness_->touchDown(0, c.touch);
    // A touch with expected stamps must have been taken. One allowed outside the rectangle is
    // taken as well although it leaves no stamp, so the empty list alone does not decide it.
    bool taken = c.enabled && (c.outside || !c.stamps.empty());
    EXPECT_EQ(canvas->isTouchDrawing(), taken);
    // The lift is sent even when the touch was refused, and it must not draw anything either.
    harness_->touchUp(0, c.touch);
    EXPECT_EQ(inkedPixels(picture(canvas)), c.stamps);
    canvas->removeFromParent();
  }
}

// The canvas follows the finger that began the stroke and ignores the others, their lifts
// included. A stroke can end by a lift, a cancel or the canvas leaving the stage, and after each
// of them a new finger must be accepted.
TEST_F(CanvasTest, OneFingerDrawsAtATimeAndLeavingTheStageEndsItsStroke) {
  QXCanvas* canvas = stageCanvas(32);
  canvas->setTouchDrawEnabled(true);
  canvas->setTouchDrawOutside(true);
  harness_->touchDown(0, centre(2, 2));
  harness_->touchDown(1, centre(20, 20));
  harness_->touchMove(1, centre(22, 20));
  harness_->touchUp(1, centre(22, 20));
  EXPECT_TRUE(canvas->isTouchDrawing());  // the first finger still draws
  harness_->touchMove(0, centre(4, 2));
  // A cancel closes the stroke but keeps what was drawn.
  harness_->touchCancel(0, centre(4, 2));
  EXPECT_FALSE(canvas->isTouchDrawing());
  // The exact list also shows that the second finger left nothing around (20, 20).
  EXPECT_EQ(inkedPixels(picture(canvas)), (std::vector<Pixel>{{2, 2}, {3, 2}, {4, 2}}));

  // Taken off stage mid-stroke, the canvas closes the stroke and takes fingers again once back.
  engine::RefPtr<QXCanvas> keep = canvas;
  harness_->touchDown(2, centre(8, 8));
  // The extra reference above keeps the canvas alive here. Its lift arrives while it is off stage,
  // so the stroke has to be closed by the leaving itself.
  canvas->removeFromParent();
  EXPECT_FALSE(canvas->isTouchDrawing());
  harness_->touchUp(2, centre(8, 8));
  scene()->addChild(canvas);
  harness_->touchDown(0, centre(12, 12));
  EXPECT_TRUE(canvas->isTouchDrawing());
  harness_->touchUp(0, centre(12, 12));
  EXPECT_EQ(pixelAt(picture(canvas), 12, 12).a, 255);
}

// Both modes draw the finger's raw line into a temporary render above the picture. Preview throws
// it away at the lift; the smooth mode replaces it with a curve through the key points, drawn into
// the real picture.
TEST_F(CanvasTest, PreviewLinesVanishAndSmoothLinesAreRedrawnThroughTheirCorners) {
  // Right along y = 10, then up along x = 40; one move shorter than 5 points is ignored.
  std::vector<Vec2> path{centre(10, 10), centre(20, 10), centre(30, 10), centre(40, 10), centre(42, 10),
                         centre(40, 20), centre(40, 30), centre(40, 40)};
  {
    SCOPED_TRACE("preview only");
    QXCanvas* canvas = stageCanvas(64);
    canvas->setTouchDrawEnabled(true, true, false);
    harness_->touchDown(0, path.front());
    for (size_t i = 1; i < path.size(); ++i) harness_->touchMove(0, path[i]);
    engine::RenderTexture* temporary = nullptr;
    // The temporary render has no getter used here and is picked out by its z order. The cast
    // relies on no other child having that order.
    for (engine::Node* child : canvas->getChildren())
      if (child->getZOrder() == 10) temporary = static_cast<engine::RenderTexture*>(child);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->isVisible());
    // x 25 lies between two finger positions, so the pixel shows a line being drawn and not just
    // stamps where the finger was.
    EXPECT_EQ(pixelAt(temporary->readPixels(), 25, 10).a, 255);  // the line shows while the finger is down
    EXPECT_TRUE(inkedPixels(picture(canvas)).empty());
    harness_->touchUp(0, path.back());
    EXPECT_FALSE(temporary->isVisible());
    EXPECT_TRUE(inkedPixels(picture(canvas)).empty());
    canvas->removeFromParent();
  }
  SCOPED_TRACE("smooth line");
  QXCanvas* canvas = stageCanvas(64);
  canvas->setTouchDrawEnabled(true, false, true);
  harness_->touchDown(0, path.front());
  for (size_t i = 1; i < path.size(); ++i) harness_->touchMove(0, path[i]);
  EXPECT_TRUE(inkedPixels(picture(canvas)).empty());  // drawn into the temporary render meanwhile
  harness_->touchUp(0, path.back());
  // The move from (40, 10) to (42, 10) covers only 2 points and is not recorded, which leaves 7 of
  // the 8 points.
  EXPECT_EQ(canvas->getTouchDrawPoints().size(), path.size() - 1);
  // Only the start, the corner and the end remain; points along a straight stretch add nothing to
  // the shape.
  EXPECT_EQ(canvas->getTouchDrawSmoothPoints(), (std::vector<Vec2>{path[0], path[3], path.back()}));
  engine::Image* image = picture(canvas);
  for (Pixel p : std::vector<Pixel>{{10, 10}, {40, 10}, {40, 40}}) {
    SCOPED_TRACE(testing::Message() << "key point " << p.first << "," << p.second);
    EXPECT_TRUE(inkedNear(image, p));
  }
  // The curve leaves the corner diagonally: the finger's straight climb from it is gone.
  EXPECT_EQ(pixelAt(image, 40, 15).a, 0);
  // On its way up from the corner the curve first swings out to the right, so its ink at height 15
  // is near x 42 and not at 40.
  EXPECT_TRUE(inkedNear(image, {42, 15}));
}

// Key points are what a finger path is reduced to, and control points are what bends the curve
// between them. Both are pure calculations and are checked here without a canvas.
TEST_F(CanvasTest, KeyPointsAndControlPoints) {
  struct KeyCase {
    const char* name;
    std::vector<Vec2> path, keys;
  };
  const KeyCase keyCases[] = {
      {"two points stay", {{0, 0}, {50, 0}}, {{0, 0}, {50, 0}}},
      {"straight", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {{0, 0}, {40, 0}}},
      {"corner", {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {20, 30}}, {{0, 0}, {20, 0}, {20, 30}}},
      {"small wobble", {{0, 0}, {3, 1}, {6, 0}, {9, 1}}, {{0, 0}, {9, 1}}},
  };
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.name);
    // The list starts with a stray point to show that the result replaces the old content and is
    // not appended to it.
    std::vector<Vec2> keys{{99, 99}};
    QXCanvas::computeBezierCurveKeyPoint(c.path, keys);
    EXPECT_EQ(keys, c.keys);
  }

  struct ControlCase {
    // Before and after are the expected control points on the side of the previous and of the next
    // neighbour.
    const char* name;
    Vec2 previous, point, next;
    Vec2 before, after;
  };
  const ControlCase controlCases[] = {
      // Straight: a third of the distance to either neighbour.
      {"straight", {0, 0}, {10, 0}, {40, 0}, {10 - 10.0f / 3, 0}, {20, 0}},
      // A hairpin keeps its corner.
      {"hairpin", {0, 0}, {10, 0}, {0, 1}, {10, 0}, {10, 0}},
  };
  for (const ControlCase& c : controlCases) {
    SCOPED_TRACE(c.name);
    Vec2 out[2];
    // With 0 as the last argument the pair is written to out[0] and out[1]. For the straight case
    // the neighbours are 10 and 30 away, so the points lie 10/3 before and 10 after x 10. For the
    // hairpin both fall onto the corner itself, so the curve does not overshoot where the line
    // doubles back.
    QXPen::computeControlPoint(c.previous, c.point, c.next, out, 0);
    EXPECT_NEAR(out[0].x, c.before.x, 1e-3f);
    EXPECT_NEAR(out[0].y, c.before.y, 1e-3f);
    EXPECT_NEAR(out[1].x, c.after.x, 1e-3f);
    EXPECT_NEAR(out[1].y, c.after.y, 1e-3f);
  }
}

// Batching may change how stamps are sent to the renderer but not where they land, so the same
// drawing is made both ways and the inked pixels are compared.
TEST_F(CanvasTest, CurvesAndBatchesStampTheSamePixelsAsSingleStamps) {
  // The loop ends on its first point, which makes that point a corner passed through as well.
  std::vector<Vec2> loop{centre(10, 10), centre(50, 12), centre(40, 50), centre(8, 40), centre(10, 10)};
  auto draw = [&](bool batch) {
    QXCanvas* canvas = stageCanvas(64);
    // The batch encloses the drawing: it opens before beginDraw() and closes after endDraw(), and
    // the picture is read only then.
    if (batch) canvas->beginBatch();
    canvas->beginDraw();
    canvas->drawSmoothLine(loop, 0);
    canvas->drawBezier(centre(5, 60), centre(20, 30), centre(40, 70), centre(60, 55));
    canvas->endDraw();
    if (batch) canvas->endBatch();
    // The image is held by a counted reference because it is used after its canvas has left the
    // stage.
    engine::RefPtr<engine::Image> image = picture(canvas);
    canvas->removeFromParent();
    return image;
  };
  engine::RefPtr<engine::Image> single = draw(false), batched = draw(true);
  std::vector<Pixel> inked = inkedPixels(single);
  EXPECT_GT(inked.size(), 150u);  // more than one batch of stamps
  // This compares positions only; the colours are the same brush in both cases.
  EXPECT_EQ(inkedPixels(batched), inked);
  // Every corner of the loop is on the curve.
  for (Pixel p : std::vector<Pixel>{{10, 10}, {50, 12}, {40, 50}, {8, 40}}) EXPECT_TRUE(inkedNear(single, p));

  // Outside beginDraw()/endDraw() nothing is drawn, and the canvas says so.
  QXCanvas* canvas = stageCanvas(64);
  // The capture has to exist before the call whose message it should catch.
  qztest::LogCapture log;
  canvas->drawLine(centre(1, 1), centre(9, 1));
  EXPECT_TRUE(inkedPixels(picture(canvas)).empty());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"QXUtils: QXCanvas::drawLine: not between beginDraw and endDraw."}));
}

// The eraser takes alpha away and puts no colour in its place. On an empty background there is
// nothing to take, and the result must still be fully clear.
TEST_F(CanvasTest, EraserRemovesAlphaAndLeavesTransparencyAlone) {
  struct Case {
    const char* name;
    Color4B background;
  };
  const Case cases[] = {{"over red", kRed}, {"over nothing", kClear}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXCanvas* canvas = stageCanvas(32, 1, "red4.png");
    // The canvas is cleared with parts from 0 to 1, so the byte colour is converted first.
    engine::Color4F background = engine::Color4F::from(c.background);
    canvas->clear(background.r, background.g, background.b, background.a);
    canvas->getPen()->setPenEraserMode(true);
    canvas->setTouchDrawEnabled(true);
    harness_->touchDown(0, {16, 16});
    harness_->touchUp(0, {16, 16});
    engine::Image* image = picture(canvas);
    // A 4 × 4 brush at (16, 16) covers the pixels 14 to 17 on both axes. These two lie inside that
    // block, and (4, 4) is far outside it.
    EXPECT_PIXEL_NEAR(pixelAt(image, 15, 15), kClear, 0);
    EXPECT_PIXEL_NEAR(pixelAt(image, 14, 17), kClear, 0);
    EXPECT_PIXEL_NEAR(pixelAt(image, 4, 4), c.background, 0);
    canvas->removeFromParent();
  }
}

// Touch drawing stays off throughout: the direct calls work without it, and only the path through
// the dispatcher needs it. The touch at (6, 6) plus the offset (10, 10) bites at (16, 16).
TEST_F(CanvasTest, ACallerStampsBitesAtItsOffsetWithoutTouchDrawing) {
  QXCanvas* canvas = stageCanvas(32, 1, "red4.png");
  canvas->clear(1, 0, 0, 1);
  canvas->getPen()->setPenEraserMode(true);
  canvas->setTouchDrawOffset({10, 10});
  // The touch is made by hand and never goes through the dispatcher, so the test has to send its
  // end as well.
  engine::Touch touch(3, {6, 6});
  canvas->doTouchBegan(&touch);
  canvas->doTouchBegan(&touch);  // a second bite before the stroke ends starts afresh
  EXPECT_TRUE(canvas->isTouchDrawing());
  canvas->doTouchEnded(&touch);
  EXPECT_FALSE(canvas->isTouchDrawing());
  engine::Image* image = picture(canvas);
  EXPECT_PIXEL_NEAR(pixelAt(image, 15, 15), kClear, 0);
  // Without the offset the brush would have covered 4 to 7, so the red here shows that the offset
  // was used.
  EXPECT_PIXEL_NEAR(pixelAt(image, 5, 5), kRed, 0);
  // Exactly one 4 × 4 block is missing. Two bites at the same place remove no more than one.
  EXPECT_EQ(inkedPixels(image).size(), 32u * 32u - 16u);
}

// The 4 × 4 red brush covers the pixels 14 to 17 and the 2 × 2 blue one the pixels 15 and 16
// inside it. Blue at (15, 15) shows the order of the two, and 16 inked pixels show that the second
// adds no area.
TEST_F(CanvasTest, ADoublePenLaysItsSecondBrushOverTheFirst) {
  QXCanvas* canvas = stageCanvas(32);
  QXPenDouble* pen = QXPenDouble::create("red4.png", 255, "blue2.png");
  ASSERT_NE(pen, nullptr);
  canvas->setPen(pen);
  canvas->setTouchDrawEnabled(true);
  harness_->touchDown(0, {16, 16});
  harness_->touchUp(0, {16, 16});
  engine::Image* image = picture(canvas);
  EXPECT_PIXEL_NEAR(pixelAt(image, 15, 15), kBlue, 0);
  EXPECT_PIXEL_NEAR(pixelAt(image, 14, 14), kRed, 0);
  EXPECT_EQ(inkedPixels(image).size(), 16u);

  // A missing brush makes the whole pen fail, even if the other one exists, so callers get null
  // and not half a pen.
  EXPECT_EQ(QXPenDouble::create("red4.png", 255, "missing.png"), nullptr);
  EXPECT_EQ(QXPen::create("missing.png"), nullptr);
}

// The history is a stack of limited depth. Pushing beyond the depth drops the oldest snapshot, and
// an undo takes the newest one off and draws it back.
TEST_F(CanvasTest, UndoKeepsTheNewestSnapshotsAndPutsThemBack) {
  QXCanvas* canvas = stageCanvas(32);
  canvas->setOnUndoChanged(&listener, &Listener::onUndo);
  // The listener is already set, yet the codes compared below start with the first push, so an
  // undo that fails reports nothing.
  EXPECT_FALSE(canvas->undo());  // undo is off
  canvas->enableUndo(true, 2);
  EXPECT_FALSE(canvas->isUndoAble());
  EXPECT_FALSE(canvas->undo());

  std::vector<std::string> lines;
  // Log level and sink are global. The level is saved here and put back once the messages have
  // been checked.
  engine::LogLevel before = engine::logLevel();
  engine::setLogLevel(engine::LogLevel::Debug);
  // The sink writes into a local list by reference, so it has to be removed before the list goes
  // out of scope.
  engine::setLogSink([&](engine::LogLevel, const char* tag, const char* message) {
    if (std::string(tag) == "QXUtils") lines.emplace_back(message);
  });
  const Color4B colours[] = {kRed, kBlue, kWhite};
  // Each colour is pushed after it was drawn, so the snapshots are red, blue and white. The third
  // push exceeds the depth of 2 and drops red.
  for (Color4B c : colours) {
    engine::Color4F f = engine::Color4F::from(c);
    canvas->clear(f.r, f.g, f.b, f.a);
    canvas->pushUndo();
  }
  // The picture is emptied without a push, so whatever colour appears afterwards can only come
  // from a snapshot.
  canvas->clear(0, 0, 0, 0);
  EXPECT_EQ(listener.undoCodes, (std::vector<int>{1, 1, 3}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pushUndo: pop first: 1"), lines.end());
  EXPECT_EQ(lines.back(), "pushUndo: push undo: 2");

  // The red snapshot was dropped: undo brings back white, then blue, then nothing.
  EXPECT_TRUE(canvas->undo());
  // The number in the message is the count before the snapshot is taken off.
  EXPECT_EQ(lines.back(), "undo: undo: 2");
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 3, 3), kWhite, 0);
  EXPECT_TRUE(canvas->undo());
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 3, 3), kBlue, 0);
  // Two undos have used up the two snapshots. The third changes nothing, and the codes below stay
  // at two entries of 2.
  EXPECT_FALSE(canvas->undo());
  engine::setLogSink(nullptr);
  engine::setLogLevel(before);
  EXPECT_EQ(listener.undoCodes, (std::vector<int>{1, 1, 3, 2, 2}));

  // A finger stroke pushes the picture it starts on; drawing continues on the restored pixels.
  canvas->setTouchDrawEnabled(true);
  // The stroke takes its snapshot before its first stamp. Undoing it therefore gives the plain
  // blue back, without the white dot at (4, 4).
  harness_->touchDown(0, centre(4, 4));
  harness_->touchUp(0, centre(4, 4));
  EXPECT_TRUE(canvas->undo());
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 4, 4), kBlue, 0);
  harness_->touchDown(0, centre(6, 6));
  harness_->touchUp(0, centre(6, 6));
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 6, 6), kWhite, 0);
  // The restored picture is what the next stroke draws on: the new dot is there, and the undone
  // one does not come back.
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 4, 4), kBlue, 0);

  canvas->clearUndo(true);
  EXPECT_EQ(listener.undoCodes.back(), 0);
  EXPECT_FALSE(canvas->isUndoAble());
}

// Canvases given the same list of snapshots push to it and take from it together. One canvas can
// then bring back what another has drawn.
TEST_F(CanvasTest, TwoCanvasesShareOneHistoryAndSkipSnapshotsThatDoNotFit) {
  QXCanvas* first = stageCanvas(32);
  QXCanvas* second = stageCanvas(32);
  QXCanvas* other = stageCanvas(16);
  first->enableUndo(true, 4);
  // The list has to exist before it can be shared, so the first canvas turns its undo on before
  // the others ask for it.
  second->enableUndo(true, 4, first->getUndoImages());
  other->enableUndo(true, 4, first->getUndoImages());
  first->clear(1, 0, 0, 1);
  first->pushUndo();
  EXPECT_TRUE(second->isUndoAble());
  qztest::LogCapture log;
  // The refused snapshot stays in the list, which is why the undo of the second canvas just below
  // still finds it.
  EXPECT_FALSE(other->undo());  // a 32 × 32 picture does not fit a 16 × 16 canvas
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(second->undo());
  EXPECT_PIXEL_NEAR(pixelAt(picture(second), 3, 3), kRed, 0);
  // The second canvas has taken the only snapshot, so nothing is left for the first one either.
  EXPECT_FALSE(first->isUndoAble());
}

// A new size means a new render with the old picture copied to its middle, while the same or an
// unusable size leaves everything in place. The quadrant picture has a different colour in each
// corner, so a shift or a flip in the copy would show.
TEST_F(CanvasTest, ResizingKeepsThePictureCentredAndTheSameSizeChangesNothing) {
  QXCanvas* canvas = stageCanvas(32);
  const engine::Color3B green{0, 255, 0};
  // With a single colour in the array the random choice has only one outcome and can be checked
  // exactly.
  canvas->setRandomCanvasColorArray(&green, 1);
  canvas->clearWithRandomColor();
  EXPECT_PIXEL_NEAR(pixelAt(picture(canvas), 9, 9), qztest::kGreen, 0);
  canvas->releaseRandomCanvasColorArray();
  canvas->clearWithRandomColor();
  EXPECT_EQ(pixelAt(picture(canvas), 9, 9).a, 255);  // any colour, always opaque

  engine::Sprite* quadrants =
      engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(qztest::quadrantImage(32, 32)));
  // At (16, 16) the 32 × 32 sprite covers the whole canvas and hides the random colour below it.
  canvas->drawSprite(quadrants, {16, 16});
  engine::RenderTexture* render = canvas->getRender();
  canvas->setCanvasSize(32, 32);
  // The pointer to the render must be unchanged. An equal picture in a fresh render would not be
  // enough for code that holds on to it.
  EXPECT_EQ(canvas->getRender(), render);
  EXPECT_EQ(canvas->getChildrenCount(), 3u);  // main and temporary render, pen

  qztest::LogCapture log;
  // One zero side is enough for a refusal; the valid height is not taken over on its own.
  canvas->setCanvasSize(0, 10);
  EXPECT_EQ(canvas->getCanvasSize(), (engine::Size{32, 32}));
  EXPECT_EQ(log.lines.size(), 1u);

  canvas->setCanvasSize(64, 48);
  EXPECT_NE(canvas->getRender(), render);
  // The old renders have to leave when the new ones come, or the count would grow with each
  // resize.
  EXPECT_EQ(canvas->getChildrenCount(), 3u);
  EXPECT_EQ(canvas->getContentSize(), (engine::Size{64, 48}));
  engine::Image* image = canvas->getCanvasImageNew();
  ASSERT_EQ(image->width(), 64);
  ASSERT_EQ(image->height(), 48);
  // The 32 × 32 picture, upright, with its bottom left at (16, 8).
  EXPECT_PIXEL_NEAR(pixelAt(image, 20, 36), kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(image, 44, 36), qztest::kGreen, 0);
  EXPECT_PIXEL_NEAR(pixelAt(image, 20, 12), kBlue, 0);
  EXPECT_PIXEL_NEAR(pixelAt(image, 44, 12), kWhite, 0);
  EXPECT_PIXEL_NEAR(pixelAt(image, 4, 4), kClear, 0);

  // A clone shows the same picture and draws with a copy of the pen.
  QXCanvas* copy = stageCanvas(64);
  // The copy starts opaque white so that the clear pixel checked below can only come from cloning.
  copy->getRender()->clear(1, 1, 1, 1);
  canvas->getPen()->setPenSize(3);
  ASSERT_TRUE(canvas->cloneTo(copy));
  engine::Image* cloned = copy->getCanvasImageNew();
  // The 64 × 48 picture lies centred in the 64 × 64 copy, 8 points up. (20, 40) is therefore (20,
  // 32) on the source, inside its red quarter, and (20, 2) falls below the picture.
  EXPECT_PIXEL_NEAR(pixelAt(cloned, 20, 40), kRed, 0);
  EXPECT_PIXEL_NEAR(pixelAt(cloned, 20, 2), kClear, 0);
  // The pen is a separate object with the same settings, so changing one canvas's pen later leaves
  // the other alone.
  EXPECT_NE(copy->getPen(), canvas->getPen());
  EXPECT_EQ(copy->getPen()->getPenSize(), 3);
}

// Values that make no sense are ignored and the last good one stays. A step of 0 or less would
// never get along a line.
TEST_F(CanvasTest, PenSettingsRefuseNonsense) {
  QXPen* pen = QXPen::create("red4.png");
  struct Case {
    int step, expected;
  };
  // All cases use the same pen, so their order matters: the two refused values have to leave the 3
  // from the first case.
  const Case steps[] = {{3, 3}, {0, 3}, {-2, 3}, {1, 1}};
  for (const Case& c : steps) {
    pen->setDrawStep(c.step);
    EXPECT_EQ(pen->getDrawStep(), c.expected) << c.step;
  }
  pen->setPenSize(2.5f);
  // The brush is 4 pixels wide and the pen size is a factor on it: 4 × 2.5 = 10.
  EXPECT_FLOAT_EQ(pen->getPenTextureSize(), 10);
  EXPECT_EQ(pen->getPenSize(7), 0);  // no batched stamp yet
  // A null array counts as an empty palette whatever the count says, and neither of the next two
  // calls may fail on it.
  pen->setPenColorArray(nullptr, 3);
  pen->setSmoothPenColorEveryPoint(true, 0);
  pen->randomPenColor();  // an empty palette leaves the colour alone
  EXPECT_EQ(pen->getPenColor(), engine::Color3B::white());
}

// Each leg from one palette colour to the next takes three stamps: start, half way and end. The
// next leg begins with the colour the last one ended on, so blue appears twice in a row, and after
// the last colour the palette goes back to the first.
TEST_F(CanvasTest, GradientColoursWalkThePaletteStampByStamp) {
  QXCanvas* canvas = stageCanvas(32, 2);
  const engine::Color3B palette[] = {{255, 0, 0}, {0, 0, 255}};
  canvas->getPen()->setPenColorArray(palette, 2);
  canvas->getPen()->setSmoothPenColorEveryPoint(true, 2);
  canvas->beginDraw();
  // With a step of 2 the stamps fall on x 2, 4, 6, 8, 10 and 12, one for each expected colour.
  canvas->drawLine(centre(2, 5), centre(12, 5));
  canvas->endDraw();
  engine::Image* image = picture(canvas);
  // Red, half way, blue, blue (the next leg starts there), half way back.
  const Color4B expected[] = {{255, 0, 0, 255}, {128, 0, 127, 255}, {0, 0, 255, 255}, {0, 0, 255, 255},
                              {127, 0, 128, 255}, {255, 0, 0, 255}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Half of 255 is 127.5 and may be rounded either way, so a difference of 1 is allowed.
    EXPECT_PIXEL_NEAR(pixelAt(image, 2 + 2 * i, 5), expected[i], 1);
  }
}

}  // namespace
