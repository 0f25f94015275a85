/*
 * Keeps a drawing in a render texture and sends pen strokes into it, from direct calls or from one
 * tracked finger. A stroke runs beginContinuousLine, pen calls inside beginDraw/endDraw pairs,
 * then endContinuousLine. beginDraw picks the target: the picture itself, the temporary render for
 * preview and smooth lines, or one render for each brush of a double pen. The touch handlers
 * follow the same path and fire listeners along the way. Drawing needs a pen and an earlier
 * setCanvasSize, which makes the renders. With undo on, a touch stroke first stores a snapshot of
 * the picture.
 */
#include "game/framework/QXCanvas.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXUtils.h"

namespace {

constexpr const char* kTag = "QXUtils";
constexpr int kTemporaryZ = 10, kPenRender1Z = 98, kPenRender2Z = 99, kPenZ = 100;
// Finger moves shorter than this add no point to a smooth line: they only add jitter.
constexpr float kSmoothMinMove = 5;

float directionDegrees(engine::Vec2 from, engine::Vec2 to) { return engine::radiansToDegrees((to - from).angle()); }

// The angle at `point` between the directions to its neighbours, 0..180.
float cornerDegrees(engine::Vec2 previous, engine::Vec2 point, engine::Vec2 next) {
  // Both directions start at the middle point, so a straight path gives 180 and a sharper turn
  // gives less. For (0,0), (10,0), (10,10) the directions are 180 and 90, so the corner is 90.
  return QXUtils::subDegree(directionDegrees(point, previous), directionDegrees(point, next));
}

}  // namespace

QXCanvas* QXCanvas::create() { return engine::createAutoreleased<QXCanvas>(); }

bool QXCanvas::init() {
  if (!Layer::init()) return false;
  // One-by-one mode delivers each finger on its own, and the result of onTouchBegan decides
  // whether its later events arrive here.
  setTouchMode(TouchMode::OneByOne);
  setTouchEnabled(true);
  QXUtils::randomize();
  return true;
}

// --- size and renders

engine::RenderTexture* QXCanvas::makeRender(int zOrder, bool visible) {
  engine::RenderTexture* render = engine::RenderTexture::create(width_, height_);
  if (!render) return nullptr;
  render->getTexture()->setAntiAliasTexParameters();
  // Half the size centres the render, so that it covers the canvas from (0,0) and its pixels line
  // up with canvas coordinates.
  render->setPosition(static_cast<float>(width_) / 2, static_cast<float>(height_) / 2);
  render->setVisible(visible);
  addChild(render, zOrder);
  return render;
}

void QXCanvas::setCanvasSize(int width, int height) {
  if (width == width_ && height == height_) return;
  if (width <= 0 || height <= 0) {
    QZ_LOGE(kTag, "%s: %s %d", "QXCanvas::setCanvasSize", "not a size:", width <= 0 ? width : height);
    return;
  }
  // The size is stored before recreateRender(), because makeRender() reads it for both the texture
  // and its position.
  width_ = width;
  height_ = height;
  // Without a custom rectangle the touch area follows the canvas size; one set through
  // setCustomizeTouchRect survives a resize unchanged.
  if (!customTouchRect_) touchRect_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  setContentSize(getCanvasSize());
  recreateRender();
}

void QXCanvas::recreateRender() {
  // This reference keeps the old texture alive after removeChild and the reassignment of render_,
  // until its picture has been copied.
  engine::RefPtr<engine::RenderTexture> old = render_;
  if (old) removeChild(old);
  render_ = makeRender(0, true);
  if (render_ && old) {
    // The old picture, upright and centred in the new size.
    engine::Sprite* picture = engine::Sprite::createWithTexture(old->getTexture());
    picture->setFlipY(true);
    picture->setPosition(static_cast<float>(width_) / 2, static_cast<float>(height_) / 2);
    render_->begin();
    render_->drawNode(picture);
    render_->end();
  }
  if (tempRender_) removeChild(tempRender_);
  tempRender_ = makeRender(kTemporaryZ, false);
  // The pen renders follow the new size when next needed.
  if (penRender1_) removeChild(penRender1_);
  if (penRender2_) removeChild(penRender2_);
  penRender1_.reset();
  penRender2_.reset();
  if (!render_ || !tempRender_) QZ_LOGE(kTag, "%s: %s", "QXCanvas::setCanvasSize", "cannot create the render.");
}

// Made only when a double pen starts a stroke, so other pens cost no extra textures. Either render
// may still be null afterwards, which the caller checks.
void QXCanvas::ensurePenRenders() {
  if (!penRender1_) penRender1_ = makeRender(kPenRender1Z, false);
  if (!penRender2_) penRender2_ = makeRender(kPenRender2Z, false);
}

void QXCanvas::setPen(QXPen* pen) {
  // Setting the current pen again must not detach and re-add it. A null pen just removes the old
  // one, after which strokes are refused.
  if (pen == pen_.get()) return;
  if (pen_) removeChild(pen_);
  pen_ = pen;
  if (pen_) addChild(pen_, kPenZ);
}

// --- clearing

void QXCanvas::clear(float r, float g, float b, float a) {
  if (render_) render_->clear(r, g, b, a);
}

void QXCanvas::setRandomCanvasColorArray(const engine::Color3B* colours, int count) {
  // A null array or a count below 1 gives an empty range, which empties the list and sends
  // clearWithRandomColor() back to free random colours.
  canvasColours_.assign(colours, colours && count > 0 ? colours + count : colours);
}

void QXCanvas::clearWithRandomColor() {
  if (!canvasColours_.empty()) {
    engine::Color4F c = engine::Color4F::from(
        {canvasColours_[static_cast<size_t>(QXUtils::randomInt(static_cast<long>(canvasColours_.size())))], 255});
    clear(c.r, c.g, c.b, 1);
    return;
  }
  // lrand48() returns 0 to 2147483647, so dividing by 2^31 maps it onto the 0..1 range that
  // clear() takes.
  auto component = [] { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); };
  float r = component(), g = component(), b = component();
  clear(r, g, b, 1);
}

// --- drawing

void QXCanvas::beginDraw() {
  // Pairs do not nest: a begin while one is open changes nothing, and the first endDraw() closes
  // it. withDraw() checks drawOpen_ beforehand so that it closes only what it opened.
  if (!pen_ || !canDraw() || drawOpen_) return;
  drawOpen_ = true;
  if (isDoublePen() && pen_->isDrawContinuousLine() && penRender1_ && penRender2_) {
    // Each brush draws into its own render; endDraw() composes them.
    drawingPenRenders_ = true;
    penRender1_->setVisible(true);
    penRender2_->setVisible(true);
  } else {
    drawingPenRenders_ = false;
    // Only a continuous line goes to the temporary render; single lines drawn outside a stroke go
    // straight into the picture even in preview or smooth mode.
    bool temporary = (previewOnly_ || smoothLine_) && pen_->isDrawContinuousLine();
    drawTarget_ = temporary ? tempRender_.get() : render_.get();
    drawTarget_->begin();
  }
  pen_->beginDraw();
}

void QXCanvas::endDraw() {
  if (!drawOpen_) return;
  drawOpen_ = false;
  // The pen finishes while the target is still open, so anything it draws at this point lands
  // there.
  if (pen_) pen_->endDraw();
  if (!drawingPenRenders_) {
    drawTarget_->end();
    drawTarget_ = nullptr;
    return;
  }
  // The composition is rebuilt from scratch each time. The brush renders are cleared here only
  // when a stroke starts or is redrawn, so drawing them over the previous composition would blend
  // the same marks twice. The second brush ends up on top of the first.
  tempRender_->beginWithClear(0, 0, 0, 0);
  tempRender_->drawNode(penRender1_);
  tempRender_->drawNode(penRender2_);
  tempRender_->end();
  // From here the temporary render shows the composed stroke; brush renders left visible would
  // display it a second time.
  penRender1_->setVisible(false);
  penRender2_->setVisible(false);
}

void QXCanvas::beginDrawWithClear(float r, float g, float b, float a) {
  beginDraw();
  // There is no single target while a double pen draws into its brush renders, or when beginDraw()
  // refused; nothing is cleared then.
  if (drawTarget_) drawTarget_->clear(r, g, b, a);
}

void QXCanvas::drawLine(engine::Vec2 a, engine::Vec2 b) {
  if (!drawOpen_) {
    QZ_LOGE(kTag, "%s: %s", "QXCanvas::drawLine", "not between beginDraw and endDraw.");
    return;
  }
  pen_->drawLine(a, b);
}

void QXCanvas::drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1) {
  if (!drawOpen_) {
    QZ_LOGE(kTag, "%s: %s", "QXCanvas::drawBezier", "not between beginDraw and endDraw.");
    return;
  }
  pen_->drawBezier(p0, c1, c2, p1);
}

void QXCanvas::drawSmoothLine(const std::vector<engine::Vec2>& points, float tension) {
  if (!drawOpen_) {
    QZ_LOGE(kTag, "%s: %s", "QXCanvas::drawSmoothLine", "not between beginDraw and endDraw.");
    return;
  }
  pen_->drawSmoothLine(points, tension);
}

void QXCanvas::beginBatch() {
  if (pen_) pen_->beginBatchMode();
}

void QXCanvas::endBatch() {
  // The stamps still collected must land in the picture, not wherever GL happens to point.
  if (pen_) withDraw([this] { pen_->endBatchMode(); });
}

void QXCanvas::drawSprite(engine::Sprite* sprite, engine::Vec2 position) {
  if (!sprite || !render_) return;
  sprite->setPosition(position);
  // Opens the picture directly and needs no pen, so it must not be called between beginDraw() and
  // endDraw(), where a target is already open.
  render_->begin();
  render_->drawNode(sprite);
  render_->end();
}

void QXCanvas::beginRenderVisit() {
  if (render_) render_->begin();
}

void QXCanvas::endRenderVisit() {
  if (render_) render_->end();
}

engine::Image* QXCanvas::getCanvasImageNew() { return render_ ? render_->readPixels() : nullptr; }

bool QXCanvas::cloneTo(QXCanvas* other) {
  if (!other || other == this || !render_ || !other->render_) {
    QZ_LOGE(kTag, "%s: %s", "QXCanvas::cloneTo", "no picture to copy.");
    return false;
  }
  // The other canvas keeps its size, so the picture is not scaled: 100×100 copied into 200×200
  // leaves a clear border of 50 on each side, and a larger picture is cropped.
  engine::Sprite* picture = engine::Sprite::createWithTexture(render_->getTexture());
  picture->setFlipY(true);
  picture->setPosition(static_cast<float>(other->width_) / 2, static_cast<float>(other->height_) / 2);
  other->render_->beginWithClear(0, 0, 0, 0);
  other->render_->drawNode(picture);
  other->render_->end();
  // The pen is cloned because a pen is a child node of its canvas. Without a pen here, the other
  // canvas loses its own.
  other->setPen(pen_ ? pen_->clone() : nullptr);
  return true;
}

// --- strokes

void QXCanvas::beginContinuousLine(bool fromTouch) {
  if (!pen_ || !canDraw()) return;
  if (isDoublePen()) {
    ensurePenRenders();
    // Leaving before the pen is told of the stroke means no line is started without both brush
    // renders.
    if (!penRender1_ || !penRender2_) return;
    penRender1_->clear(0, 0, 0, 0);
    penRender2_->clear(0, 0, 0, 0);
    static_cast<QXPenDouble*>(pen_.get())->setPenRender(penRender1_, penRender2_);
  }
  if (isDoublePen() || !fromTouch || previewOnly_ || smoothLine_) {
    tempRender_->clear(0, 0, 0, 0);
    // Visibility doubles as the record that this stroke uses the temporary render:
    // endContinuousLine() tests it to decide whether there is something to merge.
    tempRender_->setVisible(true);
  }
  pen_->beginDrawContinuousLine();
}

void QXCanvas::endContinuousLine(bool fromTouch) {
  if (!pen_ || !canDraw()) return;
  if (tempRender_->isVisible()) {
    // The raw line followed the finger; it is replaced by the smoothed one before the merge, so
    // only the smooth version reaches the picture.
    if (fromTouch && smoothLine_ && !previewOnly_) redrawSmoothStroke();
    closePenStroke();
    // A previewed finger stroke is never merged and vanishes when the render is hidden. A stroke
    // driven by code is merged even in preview mode.
    if (!fromTouch || !previewOnly_) {
      render_->begin();
      render_->drawNode(tempRender_);
      render_->end();
    }
    tempRender_->setVisible(false);
  } else {
    closePenStroke();
  }
  // The brush renders are taken from the pen only after closePenStroke(), whose last stamp may
  // still need them.
  if (isDoublePen()) static_cast<QXPenDouble*>(pen_.get())->setPenRender(nullptr, nullptr);
}

// The pen's last pending stamp must land where the stroke was drawn, so the target stays open.
void QXCanvas::closePenStroke() {
  withDraw([this] { pen_->endDrawContinuousLine(); });
}

void QXCanvas::redrawSmoothStroke() {
  // Goes back to the colour saved by doTouchBegan(), so that the redraw starts as the raw line
  // did. The pen's line is then begun afresh and the raw marks are cleared; the caller closes the
  // new line.
  pen_->restorePenColor();
  computeBezierCurveKeyPoint(points_, smoothPoints_);
  pen_->beginDrawContinuousLine();
  tempRender_->clear(0, 0, 0, 0);
  if (penRender1_) penRender1_->clear(0, 0, 0, 0);
  if (penRender2_) penRender2_->clear(0, 0, 0, 0);
  withDraw([this] { pen_->drawSmoothLine(smoothPoints_, 0); });
}

// Walks the path and keeps a corner once the direction from the last kept point has turned more
// than 5 degrees from the reference and more than 10 units were travelled. For (0,0), (10,0),
// (20,0), (20,10), (20,20) the direction at the fourth point is about 27 degrees against 0; the
// corner at (20,0) is 90 against 180 at (10,0), so the result is (0,0), (20,0), (20,20).
void QXCanvas::computeBezierCurveKeyPoint(const std::vector<engine::Vec2>& points,
                                          std::vector<engine::Vec2>& keyPoints) {
  keyPoints.clear();
  // Fewer than three points have no inner corner, so the path is returned as it is, empty
  // included.
  if (points.size() < 3) {
    keyPoints = points;
    return;
  }
  keyPoints.push_back(points.front());
  size_t kept = 0, reference = 0;
  float referenceDegrees = 0, length = 0;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    length += points[i].distance(points[i - 1]);
    float degrees = directionDegrees(points[kept], points[i]);
    // Zero means that no reference is set. Index 0 can never be one, as the loop starts at 1,
    // which also keeps points[corner - 1] in range.
    if (reference == 0) {
      reference = i;
      referenceDegrees = degrees;
      continue;
    }
    if (QXUtils::subDegree(degrees, referenceDegrees) <= 5 || length <= 10) continue;
    // The turn happened somewhere since the reference: keep the sharpest corner there.
    size_t corner = reference;
    for (size_t j = reference + 1; j < i; ++j)
      if (cornerDegrees(points[j - 1], points[j], points[j + 1]) <
          cornerDegrees(points[corner - 1], points[corner], points[corner + 1]))
        corner = j;
    keyPoints.push_back(points[corner]);
    // The scan goes on from i and does not return to the corner; the next point sets a new
    // reference direction, seen from the corner.
    kept = corner;
    reference = 0;
    length = 0;
  }
  keyPoints.push_back(points.back());
}

// --- touch drawing

void QXCanvas::setTouchDrawEnabled(bool enabled, bool previewOnly, bool smoothLine, bool beganOnly) {
  touchDrawEnabled_ = enabled;
  previewOnly_ = previewOnly;
  smoothLine_ = smoothLine;
  beganOnly_ = beganOnly;
}

void QXCanvas::setCustomizeTouchRect(engine::Rect rect) {
  touchRect_ = rect;
  customTouchRect_ = true;
}

engine::Vec2 QXCanvas::touchPoint(const engine::Touch* touch) const {
  engine::Vec2 p = convertTouchToNodeSpace(touch) + touchOffset_;
  // The flip comes after the offset, so a positive y offset moves the point down: height 100, y 30
  // and offset 10 give 100 - 40 = 60.
  if (flipY_) p.y = static_cast<float>(height_) - p.y;
  return p;
}

void QXCanvas::fire(QXCanvasTouchHandler fn, engine::Touch* touch) {
  // The target is held without a reference, so it must stay alive while its handlers are set.
  if (listenerTarget_ && fn) (listenerTarget_->*fn)(this, touch);
}

bool QXCanvas::onTouchBegan(engine::Touch* touch) {
  // One finger draws at a time: a second one would reopen the stroke under the first.
  if (!touchDrawEnabled_ || touchDrawing_ || !pen_ || !canDraw()) return false;
  if (!touchDrawOutside_ && !touchRect_.containsPoint(touchPoint(touch))) return false;
  touchId_ = touch->getID();
  doTouchBegan(touch);
  return true;
}

void QXCanvas::onTouchMoved(engine::Touch* touch) {
  if (touchDrawEnabled_ && touch->getID() == touchId_) doTouchMoved(touch);
}

void QXCanvas::onTouchEnded(engine::Touch* touch) {
  // Touch drawing being switched off does not matter here: a stroke already begun still has to be
  // closed, although its moves are ignored.
  if (touch->getID() != touchId_) return;
  touchId_ = -1;
  doTouchEnded(touch);
}

// A cancelled finger still closes its stroke, or the next one would start inside it.
void QXCanvas::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

// Off stage the finger's end never arrives: the stroke is closed now, or the canvas would refuse
// every finger once back.
void QXCanvas::onExit() {
  if (touchId_ != -1) {
    touchId_ = -1;
    doTouchEnded(nullptr);
  }
  Layer::onExit();
}

void QXCanvas::doTouchBegan(engine::Touch* touch) {
  if (!pen_ || !canDraw() || !touch) return;
  engine::RefPtr<QXCanvas> keepAlive = this;  // a listener may remove the canvas
  engine::Vec2 p = touchPoint(touch);
  touchDrawing_ = true;
  fire(onBegan_, touch);
  // The snapshot is taken before the first mark, so undo removes the whole stroke. It follows the
  // began listener, so changes made there belong to the earlier state.
  if (undo_) pushUndo();
  lastPoint_ = p;
  if (smoothLine_) {
    points_.clear();
    smoothPoints_.clear();
    points_.push_back(p);
    if (pen_) pen_->backupPenColor();  // the listener may have taken the pen
  }
  beginContinuousLine(true);
  // A line of no length stamps the starting point, so a tap leaves a mark without any move.
  if (pen_) withDraw([this, p] { pen_->drawLine(p, p); });
  fire(onBeganAfter_, touch);
}

void QXCanvas::doTouchMoved(engine::Touch* touch) {
  if (!touchDrawing_ || beganOnly_ || !pen_ || !canDraw() || !touch) return;
  engine::RefPtr<QXCanvas> keepAlive = this;
  engine::Vec2 p = touchPoint(touch);
  if (smoothLine_) {
    // The distance counts from the last accepted point, so slow movement still adds up: two moves
    // of 3 units in one direction are taken together as 6.
    if (p.distance(lastPoint_) < kSmoothMinMove) return;
    points_.push_back(p);
  }
  withDraw([this, p] { pen_->drawLine(lastPoint_, p); });
  lastPoint_ = p;
  fire(onDrawing_, touch);
}

void QXCanvas::doTouchEnded(engine::Touch* touch) {
  if (!touchDrawing_) return;
  engine::RefPtr<QXCanvas> keepAlive = this;
  endContinuousLine(true);
  fire(onEnd_, touch);
  // Reset after the listener, which therefore still sees isTouchDrawing() as true while the
  // picture already holds the finished stroke.
  touchDrawing_ = false;
}

// --- undo

void QXCanvas::enableUndo(bool on, unsigned capacity, QXUndoImages* shared) {
  if (!on) {
    undo_.reset();
    return;
  }
  // A shared history keeps its snapshots. Without one, the history already in use is emptied
  // rather than replaced.
  if (shared) undo_ = shared;
  else if (undo_) undo_->images.clear();
  else undo_ = QXUndoImages::create();
  // pushUndo() drops snapshots while their count is at least the capacity, so a capacity of 0
  // would have it erase from an empty list.
  undoCapacity_ = std::max(capacity, 1u);
}

void QXCanvas::pushUndo() {
  if (!undo_) return;
  // The picture first: when it cannot be taken the history stays as it was.
  engine::Image* image = getCanvasImageNew();
  if (!image) {
    QZ_LOGE(kTag, "%s: %s", "pushUndo", "get render image failed.");
    return;
  }
  std::vector<engine::RefPtr<engine::Image>>& images = undo_->images;
  bool dropped = false;
  // A shared history may have been filled by a canvas with a larger capacity.
  while (images.size() >= undoCapacity_) {
    images.erase(images.begin());
    dropped = true;
    QZ_LOGD(kTag, "%s: %s %d", "pushUndo", "pop first:", static_cast<int>(images.size()));
  }
  images.emplace_back(image);
  QZ_LOGD(kTag, "%s: %s %d", "pushUndo", "push undo:", static_cast<int>(images.size()));
  doEventUndoChanged(dropped ? UndoPushedDroppingOldest : UndoPushed);
}

bool QXCanvas::undo() {
  if (!isUndoAble() || !render_) return false;
  std::vector<engine::RefPtr<engine::Image>>& images = undo_->images;
  QZ_LOGD(kTag, "%s: %s %d", "undo", "undo:", static_cast<int>(images.size()));
  // A snapshot of another size (a shared history) stays for the canvas it fits.
  if (!render_->setPixels(images.back())) return false;
  // The snapshot is removed only after it has been restored, and the replaced picture is not kept,
  // so there is no redo.
  images.pop_back();
  doEventUndoChanged(UndoUndone);
  return true;
}

void QXCanvas::clearUndo(bool notify) {
  if (undo_) undo_->images.clear();
  if (notify) doEventUndoChanged(UndoCleared);
}

void QXCanvas::doEventUndoChanged(int code) {
  if (listenerTarget_ && onUndoChanged_) (listenerTarget_->*onUndoChanged_)(this, code);
}
