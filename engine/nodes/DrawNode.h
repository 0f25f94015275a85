#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

// Untextured shapes collected into one mesh in the node's space and drawn in one call: dots,
// segments with round ends, and convex polygons with an optional border. Colours are straight
// (not premultiplied) and fractions of 1. Shapes stay until clear().
class DrawNode : public Node {
 public:
  static DrawNode* create();
  bool init() { return true; }

  void drawDot(Vec2 centre, float radius, Color4F color);
  // A band of width 2 × radius from `from` to `to`, with round ends.
  void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
  // A convex polygon (either winding); a border of width > 0 is a band of 2 × borderWidth
  // centred on the edges.
  void drawPolygon(const Vec2* vertices, size_t count, Color4F fillColor, float borderWidth, Color4F borderColor);
  void drawPolygon(const std::vector<Vec2>& vertices, Color4F fillColor, float borderWidth, Color4F borderColor) {
    drawPolygon(vertices.data(), vertices.size(), fillColor, borderWidth, borderColor);
  }
  void clear();

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  size_t getVertexCount() const { return vertices_.size(); }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 private:
  // Room for `vertexCount` more vertices; false, with a log line, when the mesh would be too big.
  bool reserve(size_t vertexCount);
  uint16_t addVertex(Vec2 position, Color4B color);
  void addTriangle(uint16_t a, uint16_t b, uint16_t c);
  void addQuad(Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color4B color);

  std::vector<Vertex> vertices_;  // node space
  std::vector<uint16_t> indices_;
  std::vector<Vertex> worldVertices_;  // reused every frame
  BlendFunc blend_;
};

}  // namespace engine
