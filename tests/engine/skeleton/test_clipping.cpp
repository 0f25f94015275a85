// Clipping triangles to a polygon: what is left covers the overlap exactly, and texture
// coordinates stay what the unclipped triangle gives at each point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/skeleton/Clipping.h"

namespace engine {
namespace {

float area(const std::vector<Vec2>& points, const std::vector<uint16_t>& indices) {
  float sum = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec2 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

struct ClipCase {
  const char* name;
  std::vector<Vec2> polygon;
  float overlap;  // area of the polygon within the 10 × 10 square at the origin
};

class Clipping : public testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, KeepsTheOverlapWithItsTextureCoordinates) {
  // A 10 × 10 picture as two triangles, u = x / 10 and v = y / 10 throughout.
  const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const uint16_t triangles[6] = {0, 1, 2, 2, 3, 0};
  TriangleClipper clipper;
  const ClipCase& c = GetParam();
  clipper.setPolygon(c.polygon.data(), c.polygon.size());
  std::vector<Vec2> points, clippedUVs;
  std::vector<uint16_t> indices;
  clipper.clip(square, uvs, triangles, 6, points, clippedUVs, indices);
  EXPECT_NEAR(area(points, indices), c.overlap, 1e-3);
  ASSERT_EQ(points.size(), clippedUVs.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(clippedUVs[i].x, points[i].x / 10, 1e-5);
    EXPECT_NEAR(clippedUVs[i].y, points[i].y / 10, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, Clipping,
    testing::Values(
        ClipCase{"Inside", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 36},
        ClipCase{"Covering", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, 100},
        ClipCase{"Outside", {{20, 20}, {30, 20}, {30, 30}}, 0},
        // Clockwise, half over the square's right edge.
        ClipCase{"ClockwiseAcrossAnEdge", {{5, 0}, {5, 10}, {15, 10}, {15, 0}}, 50},
        // An L (concave): the square minus its top right quarter of 5 × 5.
        ClipCase{"Concave", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, 75},
        ClipCase{"TooFewPoints", {{0, 0}, {10, 10}}, 0}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
