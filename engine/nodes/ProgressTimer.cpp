/*
 * Draws part of a sprite's quad, as a smaller quad for a bar or as a triangle fan for a radial
 * sweep. Both paths pick points as fractions of the quad, and pointAt turns each into a world
 * position with its texture coordinate, so flips and atlas rotation already in the quad carry
 * over. The setters clamp percentage, midpoint and rates, and the drawing arithmetic relies on
 * those ranges.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// How far clockwise (or counter-clockwise) from straight up `direction` points, in [0, 2π).
float sweepAngle(Vec2 direction, bool counterClockwise) {
  // Passing x before y measures from straight up instead of from the right: (1, 0) gives π/2
  // clockwise and, with x negated, 3π/2 counter-clockwise.
  float angle = std::atan2(counterClockwise ? -direction.x : direction.x, direction.y);
  return angle < 0 ? angle + 2 * kPi : angle;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
  if (!sprite) return false;
  anchorPoint_ = {0.5f, 0.5f};
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
  // std::clamp would let NaN through, so non-finite input is caught first; infinity therefore
  // gives 0, not 100.
  percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = clamp01(rate); }

Color4B ProgressTimer::tint() const {
  Color3B s = sprite_->getDisplayedColor(), n = displayedColor_;
  Color3B colour{static_cast<uint8_t>(s.r * n.r / 255), static_cast<uint8_t>(s.g * n.g / 255),
                 static_cast<uint8_t>(s.b * n.b / 255)};
  return premultiplied(colour, static_cast<uint8_t>(sprite_->getDisplayedOpacity() * displayedOpacity_ / 255));
}

Vertex ProgressTimer::pointAt(Vec2 uv, const AffineTransform& toWorld, Color4B color) const {
  const Quad& q = sprite_->getQuad();
  // Blends along the bottom and top edges by u, then between those two points by v; texture
  // coordinates go the same way.
  Vec2 bottom = lerp(q.bl.position, q.br.position, uv.x), top = lerp(q.tl.position, q.tr.position, uv.x);
  Vec2 texBottom = lerp({q.bl.texCoord.u, q.bl.texCoord.v}, {q.br.texCoord.u, q.br.texCoord.v}, uv.x);
  Vec2 texTop = lerp({q.tl.texCoord.u, q.tl.texCoord.v}, {q.tr.texCoord.u, q.tr.texCoord.v}, uv.x);
  Vec2 tex = lerp(texBottom, texTop, uv.y);
  return {toWorld.apply(lerp(bottom, top, uv.y)), color, {tex.x, tex.y}};
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!renderer || !sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
  if (type_ == Type::Bar) drawBar(renderer, nodeToWorld);
  else drawRadial(renderer, nodeToWorld);
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& toWorld) {
  float alpha = percentage_ / 100;
  Vec2 mid = reverse_ ? Vec2{1 - midpoint_.x, 1 - midpoint_.y} : midpoint_;
  // On each axis the shown part has length 1 − rate·(1 − alpha) and grows away from the midpoint.
  Vec2 extent{1 - barChangeRate_.x * (1 - alpha), 1 - barChangeRate_.y * (1 - alpha)};
  // With midpoint 0.25, rate 1 and 40 percent, the extent is 0.4, lo is 0.25 · 0.6 = 0.15 and hi
  // is 0.55.
  Vec2 lo{mid.x * (1 - extent.x), mid.y * (1 - extent.y)};
  Vec2 hi = lo + extent;
  Color4B color = tint();
  Quad quad{pointAt(lo, toWorld, color), pointAt({hi.x, lo.y}, toWorld, color), pointAt({lo.x, hi.y}, toWorld, color),
            pointAt(hi, toWorld, color)};
  renderer->drawQuad(sprite_->getTexture(), quad, sprite_->getBlendFunc());
}

void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& toWorld) {
  float sweep = 2 * kPi * percentage_ / 100;
  Vec2 mid = midpoint_;
  // The fan runs from the top edge above the midpoint past every corner the sweep has passed to
  // where its last ray leaves the square.
  Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  // Corners must come in the order the sweep meets them, because the fan joins neighbouring
  // points.
  if (reverse_) std::reverse(std::begin(corners), std::end(corners));
  Color4B color = tint();
  // Centre, top point, up to four corners and the end of the last ray make 7 points, hence at most
  // 5 triangles and 15 indices.
  Vertex fan[7];
  size_t n = 0;
  fan[n++] = pointAt(mid, toWorld, color);
  fan[n++] = pointAt({mid.x, 1}, toWorld, color);
  for (Vec2 corner : corners) {
    Vec2 d = corner - mid;
    // A corner that coincides with the midpoint has no direction and is skipped. At 30 percent the
    // sweep is 108 degrees, so from the centre the corner at 45 degrees is kept and the one at 135
    // is not.
    if (d == Vec2{} || sweepAngle(d, reverse_) >= sweep) continue;
    fan[n++] = pointAt(corner, toWorld, color);
  }
  Vec2 ray{reverse_ ? -std::sin(sweep) : std::sin(sweep), std::cos(sweep)};
  float reach = 2;  // longer than any ray inside the unit square
  // Each test measures how far the ray runs before it meets one side, and the nearest side wins.
  // The 1e-6 threshold leaves out sides nearly parallel to the ray, where the division would
  // explode.
  if (ray.x > 1e-6f) reach = std::min(reach, (1 - mid.x) / ray.x);
  if (ray.x < -1e-6f) reach = std::min(reach, -mid.x / ray.x);
  if (ray.y > 1e-6f) reach = std::min(reach, (1 - mid.y) / ray.y);
  if (ray.y < -1e-6f) reach = std::min(reach, -mid.y / ray.y);
  fan[n++] = pointAt(clamp01(mid + ray * reach), toWorld, color);
  uint16_t indices[15];
  size_t count = 0;
  for (size_t i = 1; i + 1 < n; ++i) {
    indices[count++] = 0;
    indices[count++] = static_cast<uint16_t>(i);
    indices[count++] = static_cast<uint16_t>(i + 1);
  }
  renderer->drawTriangles(sprite_->getTexture(), fan, n, indices, count, sprite_->getBlendFunc());
}

}  // namespace engine
