/*
 * Turns dots, segments and polygons into triangles in one growing mesh, with colours premultiplied
 * as the vertices are stored. A dot, band or polygon first asks reserve() for all its vertices and
 * adds nothing when they do not fit. Drawing transforms a copy of the mesh to world space, so the
 * stored shapes stay as they are for the next frame.
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace engine {
namespace {

// Alpha is clamped before it multiplies the channels. Half-transparent red (1, 0, 0, 0.5) becomes
// (128, 0, 0, 128), since 127.5 rounds up.
Color4B toVertexColor(Color4F c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  float a = std::clamp(c.a, 0.0f, 1.0f);
  return {channel(c.r * a), channel(c.g * a), channel(c.b * a), channel(a)};
}

// Enough sides that the rim looks round at its size.
int circleSides(float radius) { return std::clamp(saturatedInt(radius), 12, 64); }

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::reserve(size_t vertexCount) {
  if (vertices_.size() + vertexCount > Renderer::kMaxVertices) {
    QZ_LOGE("DrawNode", "a draw node holds at most %zu vertices", Renderer::kMaxVertices);
    return false;
  }
  return true;
}

// The index is cast to 16 bits unchecked, so callers must have passed reserve() first.
uint16_t DrawNode::addVertex(Vec2 position, Color4B color) {
  vertices_.push_back({position, color, {}});
  return static_cast<uint16_t>(vertices_.size() - 1);
}

void DrawNode::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
  indices_.insert(indices_.end(), {a, b, c});
}

void DrawNode::addQuad(Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color4B color) {
  uint16_t a = addVertex(bl, color), b = addVertex(br, color), c = addVertex(tr, color), d = addVertex(tl, color);
  addTriangle(a, b, c);
  addTriangle(a, c, d);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
  int sides = circleSides(radius);
  if (radius <= 0 || !reserve(sides + 1)) return;
  Color4B c = toVertexColor(color);
  uint16_t middle = addVertex(centre, c);
  for (int i = 0; i < sides; ++i) {
    float angle = 2 * kPi * i / sides;
    addVertex(centre + Vec2{std::cos(angle), std::sin(angle)} * radius, c);
  }
  // The modulo closes the rim: with 12 sides, the last triangle joins rim vertices middle + 12 and
  // middle + 1.
  for (int i = 0; i < sides; ++i)
    addTriangle(middle, static_cast<uint16_t>(middle + 1 + i), static_cast<uint16_t>(middle + 1 + (i + 1) % sides));
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
  if (radius <= 0) return;
  Vec2 along = (to - from).normalized();
  Vec2 side = Vec2{-along.y, along.x} * radius;
  // A zero direction has no sides to build a band from; the two dots still mark the spot.
  if (!(along == Vec2{})) {
    if (!reserve(4)) return;
    addQuad(from - side, to - side, to + side, from + side, toVertexColor(color));
  }
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, Color4F fillColor, float borderWidth,
                           Color4F borderColor) {
  if (!points || count < 3) return;
  bool border = borderWidth > 0 && borderColor.a > 0;
  // Fill and border are reserved together, so a polygon never gets one without the other. A
  // bordered square asks for 4 + 16 = 20 vertices, even if its fill is transparent and adds none.
  if (!reserve(count + (border ? 4 * count : 0))) return;
  if (fillColor.a > 0) {
    Color4B c = toVertexColor(fillColor);
    uint16_t first = addVertex(points[0], c);
    for (size_t i = 1; i < count; ++i) addVertex(points[i], c);
    for (size_t i = 1; i + 1 < count; ++i)
      addTriangle(first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
  }
  if (!border) return;
  // Each corner moves along the mitre of its two edges so that the bands meet.
  auto normal = [&](size_t edge) {
    Vec2 d = (points[(edge + 1) % count] - points[edge]).normalized();
    return Vec2{-d.y, d.x};
  };
  auto mitre = [&](size_t corner) {
    Vec2 before = normal((corner + count - 1) % count), after = normal(corner);
    Vec2 m = (before + after).normalized();
    float cosine = m.dot(after);
    // Dividing by the cosine keeps the band equally wide along both edges: at a right angle it is
    // about 0.707, so the corner moves 1.414 × borderWidth. Where the path nearly doubles back
    // that length would explode, so the edge's own normal is used instead.
    return cosine > 0.1f ? m * (borderWidth / cosine) : after * borderWidth;
  };
  Color4B c = toVertexColor(borderColor);
  for (size_t i = 0; i < count; ++i) {
    size_t j = (i + 1) % count;
    Vec2 mi = mitre(i), mj = mitre(j);
    addQuad(points[i] - mi, points[j] - mj, points[j] + mj, points[i] + mi, c);
  }
}

void DrawNode::clear() {
  vertices_.clear();
  indices_.clear();
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& m) {
  if (!renderer || indices_.empty()) return;
  worldVertices_.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    worldVertices_[i] = vertices_[i];
    worldVertices_[i].position = m.apply(vertices_[i].position);
  }
  renderer->drawTriangles(nullptr, worldVertices_.data(), worldVertices_.size(), indices_.data(), indices_.size(),
                          blend_);
}

}  // namespace engine
