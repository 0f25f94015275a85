/*
 * Draws strokes by stamping a brush picture at even distances into the render target that is open
 * at the time. Lines and curves all end in stampLine, which walks on from the last stamp in steps
 * of drawStep_ and hands each point to visitSprite; that chooses colour and rotation and either
 * draws at once or fills a batch. Drawing brackets nest, and only the outermost resets the stroke
 * state, unless a continuous line is open, in which case spacing carries over from one call to the
 * next. The double pen repeats its calls on a second pen that keeps a stroke state of its own.
 */
#include "game/framework/QXPen.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/framework/QXUtils.h"

namespace {

constexpr const char* kTag = "QXUtils";
// Marks that no point has been reached yet; it is compared exactly, so no real stroke may pass
// through it.
const engine::Vec2 kNoPoint{-99999, -99999};

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
engine::Vec2 cubicPoint(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1, float t) {
  float u = 1 - t;
  return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
}

float directionDegrees(engine::Vec2 from, engine::Vec2 to) { return engine::radiansToDegrees((to - from).angle()); }

// Stamps go into whatever target the caller opened; with none there is nowhere to draw.
void renderNow(engine::Node* node) {
  engine::Renderer* renderer = engine::Renderer::current();
  if (renderer) node->visit(renderer, engine::AffineTransform::identity());
}

}  // namespace

QXPen* QXPen::create(const std::string& brushFile) {
  return engine::createAutoreleasedWith<QXPen>(&QXPen::initWithFile, brushFile);
}

bool QXPen::initWithFile(const std::string& brushFile) {
  stamp_ = engine::Sprite::create(brushFile);
  // The batch node is not added as a child, so it draws only when renderBatch visits it.
  batch_ = stamp_ ? engine::SpriteBatchNode::createWithTexture(stamp_->getTexture(), kBatchCapacity) : nullptr;
  if (!batch_) {
    QZ_LOGE(kTag, "%s: %s", "QXPen::initWithFile", brushFile.c_str());
    return false;
  }
  brushFile_ = brushFile;
  // The brush is only shown while it stamps; on screen the pen is invisible.
  stamp_->setVisible(false);
  addChild(stamp_);
  return true;
}

// --- drawing brackets

void QXPen::beginDraw() {
  // Inner brackets only count, so a curve made of many pieces opens its target once and keeps its
  // spacing across the joints.
  if (drawNesting_++ > 0) return;
  stamp_->setVisible(true);
  if (continuousLineRender_) continuousLineRender_->begin();
  // Outside a stroke every drawing starts afresh; inside one it continues where the last ended.
  if (!drawingContinuousLine_) {
    lastPoint_ = kNoPoint;
    firstStamp_ = true;
  }
}

void QXPen::endDraw() {
  // An unmatched call does nothing, and only the outermost one closes the target. Stamps waiting
  // in a batch are not flushed here.
  if (drawNesting_ == 0 || --drawNesting_ > 0) return;
  stamp_->setVisible(false);
  if (continuousLineRender_) continuousLineRender_->end();
}

void QXPen::beginDrawContinuousLine() {
  drawingContinuousLine_ = true;
  lastPoint_ = kNoPoint;
  firstStamp_ = true;
  // An auto-rotated first stamp needs a direction, which only the next step gives.
  pendingFirstStamp_ = autoRotate_;
}

void QXPen::endDrawContinuousLine() {
  // Still pending at the end means that the stroke never got a full step, as with a tap. It gets
  // one stamp in a random direction. This runs before drawingContinuousLine_ is cleared, because
  // beginDraw would otherwise wipe lastPoint_.
  if (pendingFirstStamp_ && lastPoint_ != kNoPoint) {
    beginDraw();
    engine::Vec2 towards = lastPoint_ + engine::Vec2(static_cast<float>(QXUtils::randomInt(10)),
                                                     static_cast<float>(QXUtils::randomInt(10)));
    visitSprite(lastPoint_, lastPoint_, towards);
    endDraw();
  }
  pendingFirstStamp_ = false;
  drawingContinuousLine_ = false;
}

// --- lines and curves

bool QXPen::drawLine(engine::Vec2 a, engine::Vec2 b) {
  beginDraw();
  bool stamped = stampLine(a, b);
  endDraw();
  return stamped;
}

bool QXPen::stampLine(engine::Vec2 a, engine::Vec2 b) {
  if (firstStamp_) lastPoint_ = a;
  engine::Vec2 start = lastPoint_;
  float d = b.distance(start);
  auto step = static_cast<float>(drawStep_);
  if (d < step) {
    if (!firstStamp_) return false;
    // An auto-rotated dot has no direction yet, so only its position is kept; the pending stamp is
    // drawn there later.
    if (!autoRotate_) visitSprite(b, start, b);
    lastPoint_ = b;
    firstStamp_ = false;
    return true;
  }
  // The start is stamped only for a first stamp without auto-rotation; otherwise it is already
  // drawn or waits for a direction. Distances below one step have returned above, so d is not zero
  // in the division.
  float offset = (firstStamp_ && !autoRotate_) ? 0 : step;
  for (; offset <= d; offset += step) {
    engine::Vec2 p = start + (b - start) * (offset / d);
    // The first step now gives the direction, so the held-back start stamp is drawn facing it,
    // before the stamp at p.
    if (pendingFirstStamp_) {
      visitSprite(start, start, p);
      pendingFirstStamp_ = false;
    }
    visitSprite(p, lastPoint_, p);
    lastPoint_ = p;
  }
  firstStamp_ = false;
  return true;
}

void QXPen::drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1) {
  stampBezier(p0, c1, c2, p1);
}

void QXPen::drawQuadraticBezier(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1) {
  // Raises the quadratic curve to an equal cubic one: from (0, 0) over (30, 60) to (60, 0) the
  // controls become (20, 40) and (40, 40). Calling stampBezier and not drawBezier keeps
  // QXPenDouble's drawBezier out of it, as that pen forwards quadratic curves itself.
  engine::Vec2 c1 = p0 + (c - p0) * (2.0f / 3);
  stampBezier(p0, c1, c1 + (p1 - p0) / 3, p1);
}

void QXPen::stampBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1) {
  beginDraw();
  // Takes about one sample per 4 units of the control polygon: a length of 100 gives 25. Below 4
  // there are none, and only the straight run to p1 remains.
  int n = static_cast<int>(p0.distance(c1) + c1.distance(c2) + c2.distance(p1)) / 4;
  engine::Vec2 reached = p0;
  float t = 0;
  for (int i = 0; i < n; ++i, t += 1.0f / static_cast<float>(n)) {
    engine::Vec2 p = cubicPoint(p0, c1, c2, p1, t);
    // Samples closer than one step are passed over; the next one is measured from the last stamp,
    // so drawStep_ sets the spacing and not the sampling.
    if (stampLine(reached, p)) reached = p;
  }
  // The loop stops short of t = 1, so the end point is handled here.
  stampLine(reached, p1);
  endDraw();
}

void QXPen::computeControlPoint(engine::Vec2 previous, engine::Vec2 point, engine::Vec2 next, engine::Vec2 out[2],
                                float tension) {
  if (tension == 0) {
    // Sharp corners stay sharp, nearly straight runs get the full third.
    float angle = QXUtils::subDegree(directionDegrees(point, previous), directionDegrees(point, next));
    if (angle <= 15) tension = 0;
    else if (angle >= 135) tension = 1.0f / 3;
    else tension = (angle - 15) / 90 / 3;
  }
  // Splits the tension by the distances to the two neighbours, so that the handle on the shorter
  // side is shorter. With tension 1/3 and x values 0, 30 and 120 on a line, t is 1/12 and the
  // controls land at 20 and 60, a third of the way to each neighbour. If all three points
  // coincide, both controls equal the point.
  float d1 = point.distance(previous), d2 = next.distance(point);
  float t = d1 + d2 > 0 ? tension * d1 / (d1 + d2) : 0;
  out[0] = point + (previous - next) * t;
  out[1] = point - (previous - next) * (tension - t);
}

void QXPen::drawSmoothLine(const std::vector<engine::Vec2>& points, float tension) {
  size_t n = points.size();
  if (n == 0) return;
  if (n < 3) {
    // One point becomes a dot, two a straight line.
    drawLine(points.front(), points.back());
    return;
  }
  beginDraw();
  if (points.front() == points.back()) {
    // A loop: every point has both neighbours, so the curve closes without a corner.
    size_t m = n - 1;
    std::vector<std::array<engine::Vec2, 2>> control(m);
    for (size_t i = 0; i < m; ++i)
      computeControlPoint(points[(i + m - 1) % m], points[i], points[(i + 1) % m], control[i].data(), tension);
    for (size_t i = 0; i < m; ++i)
      drawBezier(points[i], control[i][1], control[(i + 1) % m][0], points[(i + 1) % m]);
  } else {
    std::vector<std::array<engine::Vec2, 2>> control(n);
    for (size_t i = 1; i + 1 < n; ++i)
      computeControlPoint(points[i - 1], points[i], points[i + 1], control[i].data(), tension);
    // The end points have no second neighbour and so no controls, which makes the outer pieces
    // quadratic. With three points these two pieces are the whole curve.
    drawQuadraticBezier(points[0], control[1][0], points[1]);
    for (size_t i = 1; i + 2 < n; ++i) drawBezier(points[i], control[i][1], control[i + 1][0], points[i + 1]);
    drawQuadraticBezier(points[n - 2], control[n - 2][1], points[n - 1]);
  }
  endDraw();
}

// --- stamps

void QXPen::visitSprite(engine::Vec2 position, engine::Vec2 from, engine::Vec2 to) {
  // Without a batch this is the stamp itself, so a colour or rotation set below stays on the pen;
  // in batch mode it changes only the pool sprite.
  engine::Sprite* sprite = batchMode_ ? nextBatchSprite() : stamp_.get();
  sprite->setPosition(position);
  if (randomColorEveryPoint_) {
    sprite->setColor(randomColour());
  } else if (smoothColorEveryPoint_ && !colours_.empty()) {
    sprite->setColor(smoothColour());
    advanceSmoothColour();
  }
  // Random rotation takes precedence over auto-rotation.
  if (randomRotate_) {
    sprite->setRotation(static_cast<float>(randomRotateRange_ - QXUtils::randomInt(2L * randomRotateRange_)));
  } else if (autoRotate_) {
    sprite->setRotation(-QXUtils::radianToDegree(QXUtils::twoPointRadianNormal(from, to)));
  }
  if (!batchMode_) renderNow(sprite);
  else if (batchIndex_ == kBatchCapacity - 1) renderBatch();
}

engine::Sprite* QXPen::nextBatchSprite() {
  // Pool sprites are reused, so the stamp's whole look is copied to overwrite what an earlier
  // stamp left behind.
  engine::Sprite* sprite = batchPool_[static_cast<size_t>(++batchIndex_)];
  sprite->setScaleX(stamp_->getScaleX());
  sprite->setScaleY(stamp_->getScaleY());
  sprite->setOpacity(stamp_->getOpacity());
  sprite->setColor(stamp_->getColor());
  sprite->setRotation(stamp_->getRotation());
  return sprite;
}

void QXPen::renderBatch() {
  // Sprites past the last one filled are hidden, or a partly filled batch would draw old stamps
  // again.
  for (size_t i = 0; i < batchPool_.size(); ++i) batchPool_[i]->setVisible(static_cast<int>(i) <= batchIndex_);
  renderNow(batch_);
  // The batch counts as empty afterwards even if there was no renderer; those stamps are lost.
  batchIndex_ = -1;
}

void QXPen::beginBatchMode() {
  if (batchMode_) return;
  // The pool is filled once and kept for later batches.
  for (size_t i = batchPool_.size(); i < kBatchCapacity; ++i) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(stamp_->getTexture());
    batchPool_.emplace_back(sprite);
    batch_->addChild(sprite);
  }
  batchMode_ = true;
  batchIndex_ = -1;
}

void QXPen::endBatchMode() {
  if (!batchMode_) return;
  // Draws the waiting stamps into the target current now, so call this while that target is still
  // open.
  if (batchIndex_ >= 0) renderBatch();
  batchMode_ = false;
}

// --- look

engine::Sprite* QXPen::stampAt(int index) const {
  // Index 0 is the stamp; higher ones name pool sprites, which exist only after the first batch.
  // For other indices setters do nothing and getters return a default.
  if (index == 0) return stamp_;
  if (index < 0 || static_cast<size_t>(index) >= batchPool_.size()) return nullptr;
  return batchPool_[static_cast<size_t>(index)];
}

void QXPen::setPenSize(float size, int index) {
  if (engine::Sprite* sprite = stampAt(index)) sprite->setScale(size);
}

float QXPen::getPenSize(int index) const {
  engine::Sprite* sprite = stampAt(index);
  return sprite ? sprite->getScale() : 0;
}

float QXPen::getPenTextureSize() const {
  engine::Size size = stamp_->getContentSize();
  return std::max(size.width * stamp_->getScaleX(), size.height * stamp_->getScaleY());
}

void QXPen::setPenColor(engine::Color3B colour, int index) {
  if (engine::Sprite* sprite = stampAt(index)) sprite->setColor(colour);
}

engine::Color3B QXPen::getPenColor(int index) const {
  engine::Sprite* sprite = stampAt(index);
  return sprite ? sprite->getColor() : engine::Color3B::white();
}

void QXPen::setPenOpacity(uint8_t opacity, int index) {
  if (engine::Sprite* sprite = stampAt(index)) sprite->setOpacity(opacity);
}

uint8_t QXPen::getPenOpacity(int index) const {
  engine::Sprite* sprite = stampAt(index);
  return sprite ? sprite->getOpacity() : 0;
}

void QXPen::setPenRotate(float degrees, int index) {
  if (engine::Sprite* sprite = stampAt(index)) sprite->setRotation(degrees);
}

void QXPen::setPenBlendMode(engine::BlendFunc blend) {
  // Both nodes are set so that single and batched stamps blend alike.
  batch_->setBlendFunc(blend);
  stamp_->setBlendFunc(blend);
}

void QXPen::setPenEraserMode(bool on) {
  // The eraser adds no colour and scales what is there by 1 - alpha: a stamp alpha of 0.25 leaves
  // three quarters.
  setPenBlendMode(on ? engine::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}
                     : engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
}

void QXPen::setDrawStep(int step) {
  // A step of 0 would keep stampLine's loop from ever ending, so values below 1 are ignored.
  if (step >= 1) drawStep_ = step;
}

void QXPen::setAntiAliasTexParameters() { stamp_->getTexture()->setAntiAliasTexParameters(); }

// --- colours

void QXPen::setPenColorArray(const engine::Color3B* colours, int count) {
  // A null array or a count of 0 or less empties the palette: smooth colours then do nothing and
  // random ones are drawn from the full range.
  colours_.assign(colours, colours && count > 0 ? colours + count : colours);
  smoothIndex_ = 0;
  smoothPosition_ = 0;
}

void QXPen::setSmoothPenColorEveryPoint(bool on, int steps) {
  smoothColorEveryPoint_ = on;
  smoothSteps_ = std::max(steps, 1);
}

engine::Color3B QXPen::smoothColour() const {
  size_t index = static_cast<size_t>(smoothIndex_) % colours_.size();
  engine::Color3B from = colours_[index], to = colours_[(index + 1) % colours_.size()];
  auto mix = [this](uint8_t a, uint8_t b) {
    // The difference is taken as int, so falling values work: from 200 to 100 at position 1 of 4
    // gives 175. The palette wraps from its last colour to its first.
    return static_cast<uint8_t>(a + (b - a) * smoothPosition_ / smoothSteps_);
  };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

void QXPen::advanceSmoothColour() {
  // Positions run from 0 to smoothSteps_ inclusive, so each palette colour comes up twice in a
  // row, as the end of one blend and the start of the next.
  if (++smoothPosition_ <= smoothSteps_) return;
  smoothPosition_ = 0;
  smoothIndex_ = colours_.empty() ? 0 : (smoothIndex_ + 1) % static_cast<int>(colours_.size());
}

void QXPen::nextSmoothPenColor(int index) {
  if (colours_.empty()) return;
  setPenColor(smoothColour(), index);
  advanceSmoothColour();
}

void QXPen::setSmoothPenColor(int paletteIndex, int position) {
  if (colours_.empty()) return;
  smoothIndex_ = std::clamp(paletteIndex, 0, static_cast<int>(colours_.size()) - 1);
  smoothPosition_ = std::clamp(position, 0, smoothSteps_);
  setPenColor(smoothColour());
}

void QXPen::randomSmoothPenColor() {
  if (colours_.empty()) return;
  // The + 1 lets the position reach the far end of the blend as well.
  setSmoothPenColor(static_cast<int>(QXUtils::randomInt(static_cast<long>(colours_.size()))),
                    static_cast<int>(QXUtils::randomInt(smoothSteps_ + 1L)));
}

engine::Color3B QXPen::randomColour() const {
  if (!colours_.empty()) return colours_[static_cast<size_t>(QXUtils::randomInt(static_cast<long>(colours_.size())))];
  auto component = [] { return static_cast<uint8_t>(QXUtils::randomInt(256)); };
  return {component(), component(), component()};
}

void QXPen::randomPenColor(int index) {
  // In smooth mode this picks a random place in the palette from which the following stamps run
  // on; index is then ignored.
  if (smoothColorEveryPoint_) randomSmoothPenColor();
  else setPenColor(randomColour(), index);
}

void QXPen::backupPenColor() {
  savedColour_ = stamp_->getColor();
  // The place in the palette is saved with the colour so that smooth colouring resumes where it
  // was.
  savedSmoothIndex_ = smoothIndex_;
  savedSmoothPosition_ = smoothPosition_;
}

void QXPen::restorePenColor() {
  stamp_->setColor(savedColour_);
  smoothIndex_ = savedSmoothIndex_;
  smoothPosition_ = savedSmoothPosition_;
}

void QXPen::setRandomPenRotate(bool on, int range) {
  randomRotate_ = on;
  randomRotateRange_ = std::max(range, 0);
}

QXPen* QXPen::clone() const {
  QXPen* copy = create(brushFile_);
  if (copy) copyLookTo(copy);
  return copy;
}

// Copies size, colour and opacity only; step, palette, rotation and blend mode are not carried
// over.
void QXPen::copyLookTo(QXPen* other) const {
  other->setPenSize(getPenSize());
  other->setPenColor(getPenColor());
  other->setPenOpacity(getPenOpacity());
}

// --- two brushes

QXPenDouble* QXPenDouble::create(const std::string& brushFile, uint8_t opacity, const std::string& secondBrushFile) {
  return engine::createAutoreleasedWith<QXPenDouble>(&QXPenDouble::initWithFiles, brushFile, opacity,
                                                     secondBrushFile);
}

bool QXPenDouble::initWithFiles(const std::string& brushFile, uint8_t opacity, const std::string& secondBrushFile) {
  if (!initWithFile(brushFile)) return false;
  second_ = QXPen::create(secondBrushFile);
  if (!second_) return false;
  setPenOpacity(opacity);
  // As a child, the second pen lives and dies with this one.
  addChild(second_, 1);
  return true;
}

void QXPenDouble::beginDrawContinuousLine() {
  QXPen::beginDrawContinuousLine();
  second_->beginDrawContinuousLine();
}

void QXPenDouble::endDrawContinuousLine() {
  QXPen::endDrawContinuousLine();
  second_->endDrawContinuousLine();
}

bool QXPenDouble::drawLine(engine::Vec2 a, engine::Vec2 b) {
  // The first brush alone decides the result, though the second may have stamped at other points.
  bool stamped = QXPen::drawLine(a, b);
  second_->drawLine(a, b);
  return stamped;
}

void QXPenDouble::drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1) {
  QXPen::drawBezier(p0, c1, c2, p1);
  second_->drawBezier(p0, c1, c2, p1);
}

void QXPenDouble::drawQuadraticBezier(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1) {
  QXPen::drawQuadraticBezier(p0, c, p1);
  second_->drawQuadraticBezier(p0, c, p1);
}

void QXPenDouble::setPenSize(float size, int index) {
  QXPen::setPenSize(size, index);
  second_->setPenSize(size, index);
}

void QXPenDouble::setDrawStep(int step) {
  QXPen::setDrawStep(step);
  second_->setDrawStep(step);
}

void QXPenDouble::beginBatchMode() {
  QXPen::beginBatchMode();
  second_->beginBatchMode();
}

void QXPenDouble::endBatchMode() {
  QXPen::endBatchMode();
  second_->endBatchMode();
}

QXPen* QXPenDouble::clone() const {
  // The second brush's file comes from the second pen itself.
  QXPenDouble* copy = create(getPenImageFileName(), getPenOpacity(), second_->getPenImageFileName());
  if (copy) copyLookTo(copy);
  return copy;
}

void QXPenDouble::setPenRender(engine::RenderTexture* render1, engine::RenderTexture* render2) {
  // Each pen gets its own target, because its drawing brackets open and close only that one.
  setDrawContinuousLineRender(render1);
  second_->setDrawContinuousLineRender(render2);
}
