#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

// A textured rectangle: the whole texture or a rectangle of it (rotated in the atlas or not,
// trimmed or not). Anchored at its centre by default. Colour and opacity tint it; the texture
// is premultiplied, so the default blend is (ONE, ONE_MINUS_SRC_ALPHA).
class Sprite : public Node {
 public:
  // An empty sprite: draws nothing until it gets a texture.
  static Sprite* create();
  // Through the texture cache; null, with one log line, for a missing or broken file.
  static Sprite* create(const std::string& path);
  static Sprite* create(const std::string& path, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  // `rect` in the texture's points, y down from the top.
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  Sprite();
  bool init();
  bool initWithFile(const std::string& path);
  bool initWithFile(const std::string& path, const Rect& rect);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // --- what it shows
  // Shows another file, whole; false (the sprite unchanged) when it cannot be loaded.
  bool setTexture(const std::string& path);
  // Keeps the rectangle; a sprite without a texture takes the whole new one.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_; }
  // Also sets the content size to the rectangle's size.
  void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
  void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  void setDisplayFrame(SpriteFrame* frame);
  bool isFrameDisplayed(const SpriteFrame* frame) const;
  // A new frame describing what the sprite shows now.
  SpriteFrame* displayFrame() const;

  // --- look
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  void updateDisplayedColor(Color3B parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;

  // A backdrop carries on past the chosen edges (and the corners between two of them) as its own
  // picture mirrored there, so what a wider screen, a zoom or a slide shows beyond it is scenery.
  enum Edge : unsigned { kEdgeLeft = 1, kEdgeRight = 2, kEdgeBottom = 4, kEdgeTop = 8, kEveryEdge = 15 };
  void setMirroredEdges(unsigned edges) { mirroredEdges_ = edges; }
  unsigned getMirroredEdges() const { return mirroredEdges_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  // The quad in the sprite's own space (what draw() transforms).
  const Quad& getQuad() const { return quad_; }

 private:
  void updateGeometry();
  void updateTexCoords();
  void updateColor();
  BlendFunc effectiveBlend() const;
  // The picture once more, shifted by whole sizes: `column` and `row` are −1, 0 or 1, mirrored
  // where non-zero.
  void drawTile(Vertex* out, const AffineTransform& m, int column, int row) const;

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 frameOffset_;  // centre of the rectangle from the centre of the untrimmed size, y up
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_;
  Quad quad_;
  unsigned mirroredEdges_ = 0;
};

}  // namespace engine
