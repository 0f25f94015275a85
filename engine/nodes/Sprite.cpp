/*
 * Keeps one textured quad in step with the picture, trim, flips and tint of a sprite, and hands it
 * to the renderer. The initialisers that take a picture end in setTextureRect() or
 * setDisplayFrame(), which store the rectangle and rebuild the quad. Three updaters each rewrite
 * one part of quad_: positions, texture coordinates or colours. A setter runs the updaters its
 * change affects, so draw() only transforms the stored quad, once for the sprite itself and once
 * for each mirrored tile.
 */
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
  // The cast picks one overload of initWithFile; the bare name would be ambiguous as a template
  // argument.
  return createAutoreleasedWith<Sprite>(static_cast<bool (Sprite::*)(const std::string&)>(&Sprite::initWithFile), path);
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
  return createAutoreleasedWith<Sprite>(
      static_cast<bool (Sprite::*)(const std::string&, const Rect&)>(&Sprite::initWithFile), path, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return createAutoreleasedWith<Sprite>(static_cast<bool (Sprite::*)(Texture2D*)>(&Sprite::initWithTexture), texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return createAutoreleasedWith<Sprite>(
      static_cast<bool (Sprite::*)(Texture2D*, const Rect&, bool)>(&Sprite::initWithTexture), texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createAutoreleasedWith<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite::Sprite() { anchorPoint_ = {0.5f, 0.5f}; }

bool Sprite::init() {
  updateColor();
  return true;
}

bool Sprite::initWithFile(const std::string& path) {
  Texture2D* texture = TextureCache::instance().addImage(path);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
  Texture2D* texture = TextureCache::instance().addImage(path);
  return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2{}, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!texture) return false;
  // The texture has to be in place before setTextureRect(), because updateTexCoords() returns
  // early without one.
  texture_ = texture;
  init();
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  // Refused here because setDisplayFrame() ignores null silently and init would then report
  // success.
  if (!frame) return false;
  init();
  setDisplayFrame(frame);
  return true;
}

// --- what it shows

bool Sprite::setTexture(const std::string& path) {
  // Loaded into a local first, so a failure leaves the old picture. Unlike the pointer overload,
  // this one always resets the rectangle to the whole texture.
  Texture2D* texture = TextureCache::instance().addImage(path);
  if (!texture) return false;
  texture_ = texture;
  setTextureRect(Rect(Vec2{}, texture->getContentSize()));
  return true;
}

void Sprite::setTexture(Texture2D* texture) {
  // Must be read before the assignment below. With an earlier texture the rectangle stays and only
  // its coordinates are recomputed, as the new texture may differ in size.
  bool hadTexture = texture_ != nullptr;
  texture_ = texture;
  if (!texture) return;
  if (hadTexture) updateTexCoords();
  else setTextureRect(Rect(Vec2{}, texture->getContentSize()));
}

// The content size takes the untrimmed size, while the quad covers only the rectangle. Both it and
// the cleared offset must be set before updateGeometry(), which reads them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  frameOffset_ = {};
  setContentSize(untrimmedSize);
  updateGeometry();
  updateTexCoords();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  // setTextureRect() has just zeroed the offset, so the frame's own is stored after it and the
  // positions are computed a second time.
  frameOffset_ = frame->getOffset();
  updateGeometry();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  // Compares what the frame describes, not its identity, so an equal frame from elsewhere matches
  // too. The original size is not compared.
  return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rotated_ && frame->getOffset() == frameOffset_;
}

SpriteFrame* Sprite::displayFrame() const {
  if (!texture_) return nullptr;
  return SpriteFrame::create(texture_, rect_, rotated_, frameOffset_, contentSize_);
}

// --- look

void Sprite::setFlipX(bool flip) {
  if (flipX_ == flip) return;
  flipX_ = flip;
  // Positions change as well as texture coordinates, since a trimmed picture's offset is mirrored
  // by the flip.
  updateGeometry();
  updateTexCoords();
}

void Sprite::setFlipY(bool flip) {
  if (flipY_ == flip) return;
  flipY_ = flip;
  updateGeometry();
  updateTexCoords();
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
  // The base runs first because updateColor() reads the displayed colour to tint the quad.
  Node::updateDisplayedColor(parentColor);
  updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

// --- quad

void Sprite::updateGeometry() {
  // A trimmed rectangle sits off centre in the untrimmed size; flipping mirrors where.
  Vec2 offset{flipX_ ? -frameOffset_.x : frameOffset_.x, flipY_ ? -frameOffset_.y : frameOffset_.y};
  // With a content width of 100, a rectangle 40 wide and an offset of 10, x0 is 30 + 10 = 40 and
  // x1 is 80, so the picture's centre is at 60, 10 right of the middle.
  float x0 = (contentSize_.width - rect_.size.width) / 2 + offset.x;
  float y0 = (contentSize_.height - rect_.size.height) / 2 + offset.y;
  float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
  quad_.bl.position = {x0, y0};
  quad_.br.position = {x1, y0};
  quad_.tl.position = {x0, y1};
  quad_.tr.position = {x1, y1};
}

void Sprite::updateTexCoords() {
  if (!texture_) return;
  Size size = texture_->getContentSize();
  float w = rect_.size.width, h = rect_.size.height;
  // A rotated rectangle lies turned clockwise in the texture: its bottom-left corner is at the
  // region's top left and its width runs down the texture.
  float left = rect_.origin.x / size.width, top = rect_.origin.y / size.height;
  // Width and height trade places for a rotated rectangle. At (10, 20), sized 30 by 50, in a 100
  // by 100 texture it covers 50 across and 30 down: left 0.1, right 0.6, top 0.2, bottom 0.5.
  float right = (rect_.origin.x + (rotated_ ? h : w)) / size.width;
  float bottom = (rect_.origin.y + (rotated_ ? w : h)) / size.height;
  Tex2F bl{left, bottom}, br{right, bottom}, tl{left, top}, tr{right, top};
  if (rotated_) {
    bl = {left, top};
    br = {left, bottom};
    tl = {right, top};
    tr = {right, bottom};
  }
  // Flips come after the rotation, when the corners are already named as they appear on screen, so
  // the same swaps serve rotated and unrotated pictures.
  if (flipX_) {
    std::swap(bl, br);
    std::swap(tl, tr);
  }
  if (flipY_) {
    std::swap(bl, tl);
    std::swap(br, tr);
  }
  quad_.bl.texCoord = bl;
  quad_.br.texCoord = br;
  quad_.tl.texCoord = tl;
  quad_.tr.texCoord = tr;
}

void Sprite::updateColor() {
  // Colour is multiplied by opacity here because the default blend expects premultiplied values.
  Color4B colour = premultiplied(displayedColor_, displayedOpacity_);
  quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = colour;
}

// An opaque picture drawn "over" at full opacity replaces what lies beneath: without blending the
// software rasteriser does far less per pixel, and full-screen backgrounds are most of a frame.
BlendFunc Sprite::effectiveBlend() const {
  // Reads texture_ without a check, so callers must make sure there is one, as draw() does.
  bool replaces = blend_ == BlendFunc::normal() && displayedOpacity_ == 255 && texture_->isOpaque();
  return replaces ? BlendFunc::disabled() : blend_;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& m) {
  if (!texture_ || !renderer) return;
  // The lists hold the tile columns and rows to draw, and their product includes the corners. Left
  // and top edges give columns -1, 0 and rows 0, 1: four tiles, one of them the top left corner.
  // With no mirrored edges only tile (0, 0) remains.
  int columns[3], rows[3], columnCount = 0, rowCount = 0;
  for (int side : {-1, 0, 1}) {
    if (side == 0 || (mirroredEdges_ & (side < 0 ? kEdgeLeft : kEdgeRight))) columns[columnCount++] = side;
    if (side == 0 || (mirroredEdges_ & (side < 0 ? kEdgeBottom : kEdgeTop))) rows[rowCount++] = side;
  }
  // The reservation must match what the loops fill: four vertices for each tile.
  Vertex* v = renderer->reserveQuads(texture_, effectiveBlend(), nullptr, columnCount * rowCount);
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columnCount; ++c, v += 4) drawTile(v, m, columns[c], rows[r]);
}

void Sprite::drawTile(Vertex* out, const AffineTransform& m, int column, int row) const {
  const Vertex* corners[2][2] = {{&quad_.bl, &quad_.br}, {&quad_.tl, &quad_.tr}};  // [top][right]
  const float width = quad_.br.position.x - quad_.bl.position.x;
  const float height = quad_.tl.position.y - quad_.bl.position.y;
  for (int top = 0; top < 2; ++top) {
    // Vertices go out as bottom left, bottom right, top left, top right.
    for (int right = 0; right < 2; ++right) {
      // A mirrored tile takes each corner's picture from the opposite corner of its own side.
      const Vertex& picture = *corners[row ? 1 - top : top][column ? 1 - right : right];
      const Vertex& place = *corners[top][right];
      // The shift is the quad's own size, not the content size, so tiles of a trimmed picture
      // still touch. At column -1 the tile's right corners land on the quad's left edge and take
      // the picture's left side, so both sides of the seam match.
      Vec2 p{place.position.x + column * width, place.position.y + row * height};
      Vertex& v = out[top * 2 + right];
      v.position = {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
      v.color = picture.color;
      v.texCoord = picture.texCoord;
    }
  }
}

}  // namespace engine
