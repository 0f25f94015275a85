#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A picture within a texture, as atlases describe it. `rect` is in the texture's points with
// y down from the top of the image, sized as the picture shows (unrotated). A rotated frame is
// stored turned 90° clockwise, so it covers rect.height × rect.width of the texture. Trimmed
// frames sit within `originalSize`, their centre `offset` (y up) from its centre.
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
  }
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
  }

  SpriteFrame() = default;
  bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
  }

  Texture2D* getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  Size getOriginalSize() const { return originalSize_; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine
