/*
 * Fills a rectangle with one colour or a linear gradient by drawing a single untextured quad.
 * LayerColor::draw() asks the virtual cornerColors() for four premultiplied colours, which is the
 * one drawing step the gradient replaces. They are computed anew at each draw, so changed colours,
 * opacities, size or direction need no further update.
 */
#include "engine/nodes/LayerColor.h"

#include <cmath>

#include "engine/core/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
  // The cast picks one of the initWithColor overloads, whose bare name would be ambiguous.
  return createAutoreleasedWith<LayerColor>(static_cast<bool (LayerColor::*)(Color4B)>(&LayerColor::initWithColor),
                                            color);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
  return createAutoreleasedWith<LayerColor>(
      static_cast<bool (LayerColor::*)(Color4B, float, float)>(&LayerColor::initWithColor), color, width, height);
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(Color4B color) {
  Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
  if (!Layer::init()) return false;
  setColor({color.r, color.g, color.b});
  // The alpha becomes the node's opacity, so later opacity changes act on the same value.
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::cornerColors(Color4B colors[4]) const {
  Color4B colour = premultiplied(displayedColor_, displayedOpacity_);
  for (int i = 0; i < 4; ++i) colors[i] = colour;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& m) {
  if (!renderer) return;
  Color4B colors[4];
  cornerColors(colors);
  // This corner order (bl, br, tl, tr) must match the one cornerColors() fills in.
  const Vec2 corners[4] = {{0, 0}, {contentSize_.width, 0}, {0, contentSize_.height}, {contentSize_.width, contentSize_.height}};
  Vertex* v = renderer->reserveQuads(nullptr, blend_, nullptr, 1);
  for (int i = 0; i < 4; ++i) v[i] = {m.apply(corners[i]), colors[i], {}};
}

// --- gradient

LayerGradient* LayerGradient::create(Color4B start, Color4B end) { return create(start, end, {0, -1}); }

LayerGradient* LayerGradient::create(Color4B start, Color4B end, Vec2 vector) {
  return createAutoreleasedWith<LayerGradient>(
      static_cast<bool (LayerGradient::*)(Color4B, Color4B, Vec2)>(&LayerGradient::initWithColor), start, end, vector);
}

bool LayerGradient::initWithColor(Color4B start, Color4B end, Vec2 vector) {
  start_ = {start.r, start.g, start.b};
  end_ = {end.r, end.g, end.b};
  startOpacity_ = start.a;
  endOpacity_ = end.a;
  vector_ = vector;
  // A base opacity of 255 leaves the start and end opacities unscaled until the layer itself is
  // faded.
  return LayerColor::initWithColor(Color4B(255, 255, 255, 255));
}

void LayerGradient::cornerColors(Color4B colors[4]) const {
  float w = contentSize_.width, h = contentSize_.height;
  Vec2 u = vector_.normalized();
  // A zero vector has no direction, so the default from top to bottom stands in.
  if (u == Vec2{}) u = {0, -1};
  // Where each corner lies along the vector, 0 at the furthest back and 1 at the furthest on.
  float extent = std::abs(u.x) * w + std::abs(u.y) * h;
  const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  // Mixed premultiplied, as GL interpolates between the corners, so a transparent end fades
  // the start out instead of tinting it.
  Color4B from = premultiplied(start_, static_cast<uint8_t>(startOpacity_ * displayedOpacity_ / 255));
  // Opacities multiply: an end of 128 under a displayed 128 gives 128 · 128 / 255 = 64.
  Color4B to = premultiplied(end_, static_cast<uint8_t>(endOpacity_ * displayedOpacity_ / 255));
  for (int i = 0; i < 4; ++i) {
    // For a 100 × 50 layer and (0, −1) the extent is 50: a top corner gets 0.5 − 25 / 50 = 0, a
    // bottom corner 0.5 + 25 / 50 = 1. With no extent the corners take the halfway mix.
    float t = extent > 0 ? 0.5f + (corners[i] - Vec2{w / 2, h / 2}).dot(u) / extent : 0.5f;
    // The subtraction is done in int, so a falling channel goes negative instead of wrapping
    // round.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    colors[i] = {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
  }
}

}  // namespace engine
