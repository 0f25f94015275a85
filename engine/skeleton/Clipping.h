#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// Cuts textured triangles to a polygon (a clipping attachment's, in world space): what lies
// outside is dropped, texture coordinates follow the cuts. The polygon may be concave: it is cut
// into triangles once, and each drawn triangle is clipped to each of them.
class TriangleClipper {
 public:
  // Any simple polygon, either winding; fewer than 3 points clip everything away.
  void setPolygon(const Vec2* points, size_t count);
  // `indices` (three per triangle) index `vertices` and `uvs`. The outputs are cleared first.
  void clip(const Vec2* vertices, const Vec2* uvs, const uint16_t* indices, size_t indexCount,
            std::vector<Vec2>& outVertices, std::vector<Vec2>& outUVs, std::vector<uint16_t>& outIndices);

 private:
  struct Point {
    Vec2 position, uv;
  };
  void clipToTriangle(const Vec2* corners);

  std::vector<Vec2> pieces_;        // the polygon's triangles, counter-clockwise, three points each
  std::vector<Vec2> polygon_;       // reused while cutting
  std::vector<Point> from_, into_;  // reused while clipping
};

}  // namespace engine
