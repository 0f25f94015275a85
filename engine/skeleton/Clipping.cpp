/*
 * Clips textured triangles to a polygon by first splitting the polygon into counter-clockwise
 * triangles, then cutting each drawn triangle against each of those pieces. setPolygon must run
 * before clip, and its pieces serve any number of clip calls. Clipping works in buffers held by
 * the object, so one clipper cannot serve two calls at once.
 */
#include "engine/skeleton/Clipping.h"

#include <algorithm>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// with y up.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

// Ear clipping: a corner that turns left with no other corner inside its triangle is cut off.
void TriangleClipper::setPolygon(const Vec2* points, size_t count) {
  pieces_.clear();
  polygon_.assign(points, points + count);
  float area = 0;
  // Summed from the origin, this is twice the polygon's signed area: 2 for a counter-clockwise
  // unit square, -2 for a clockwise one, which is then reversed because the ear test expects left
  // turns.
  for (size_t i = 0; i < count; ++i) area += cross({}, polygon_[i], polygon_[(i + 1) % count]);
  if (area < 0) std::reverse(polygon_.begin(), polygon_.end());
  // Each pass removes one corner, so the loop ends; a simple polygon of 5 corners yields 3
  // triangles.
  while (polygon_.size() >= 3) {
    const size_t n = polygon_.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      const Vec2 a = polygon_[(i + n - 1) % n], b = polygon_[i], c = polygon_[(i + 1) % n];
      if (cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        empty = !inside(polygon_[j], a, b, c);
      }
      if (empty) ear = i;
    }
    if (ear == n) {  // no ear: the polygon crosses itself or has collapsed; drop a corner
      polygon_.erase(polygon_.begin());
      continue;
    }
    pieces_.insert(pieces_.end(), {polygon_[(ear + n - 1) % n], polygon_[ear], polygon_[(ear + 1) % n]});
    polygon_.erase(polygon_.begin() + static_cast<long>(ear));
  }
}

// Sutherland–Hodgman against the three edges of one counter-clockwise triangle.
void TriangleClipper::clipToTriangle(const Vec2* corners) {
  for (int edge = 0; edge < 3 && !from_.empty(); ++edge) {
    const Vec2 a = corners[edge], b = corners[(edge + 1) % 3];
    into_.clear();
    for (size_t i = 0; i < from_.size(); ++i) {
      const Point& p = from_[i];
      const Point& q = from_[(i + 1) % from_.size()];
      const float sideP = cross(a, b, p.position), sideQ = cross(a, b, q.position);
      if (sideP >= 0) into_.push_back(p);
      if ((sideP >= 0) != (sideQ >= 0)) {
        // The sides differ in sign here, so the divisor is not zero. With sideP 3 and sideQ -1, t
        // is 0.75, and position and uv are cut at the same fraction.
        const float t = sideP / (sideP - sideQ);
        into_.push_back({p.position + (q.position - p.position) * t, p.uv + (q.uv - p.uv) * t});
      }
    }
    // The result of one edge is the input of the next, and the final one is left in from_ for clip
    // to read.
    std::swap(from_, into_);
  }
}

void TriangleClipper::clip(const Vec2* vertices, const Vec2* uvs, const uint16_t* indices, size_t indexCount,
                           std::vector<Vec2>& outVertices, std::vector<Vec2>& outUVs,
                           std::vector<uint16_t>& outIndices) {
  outVertices.clear();
  outUVs.clear();
  outIndices.clear();
  for (size_t t = 0; t + 2 < indexCount; t += 3) {
    Point corners[3];
    for (int k = 0; k < 3; ++k) corners[k] = {vertices[indices[t + k]], uvs[indices[t + k]]};
    // Clipping keeps the winding; a clockwise triangle is turned round first.
    if (cross(corners[0].position, corners[1].position, corners[2].position) < 0) std::swap(corners[1], corners[2]);
    for (size_t piece = 0; piece < pieces_.size(); piece += 3) {
      from_.assign(corners, corners + 3);
      clipToTriangle(&pieces_[piece]);
      // 16-bit indices reach 65535, so a piece that would pass 65536 vertices is skipped whole.
      if (from_.size() < 3 || outVertices.size() + from_.size() > 65536) continue;
      const auto base = static_cast<uint16_t>(outVertices.size());
      for (const Point& p : from_) {
        outVertices.push_back(p.position);
        outUVs.push_back(p.uv);
      }
      // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4, each offset by base.
      for (size_t k = 1; k + 1 < from_.size(); ++k)  // the clipped piece is convex: a fan covers it
        outIndices.insert(outIndices.end(), {base, static_cast<uint16_t>(base + k), static_cast<uint16_t>(base + k + 1)});
    }
  }
}

}  // namespace engine
