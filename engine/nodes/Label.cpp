/*
 * Draws a string through the shared font rasterizer into a texture and shows it as a sprite. The
 * setters store a changed value and then call render(), while an equal value returns early and
 * costs nothing. The initialiser fills in the text, font and layout before its single render(), so
 * the rasterizer sees them together. render() then sets the sprite's texture and rectangle as a
 * pair.
 */
#include "engine/nodes/Label.h"

#include "engine/render/Image.h"

namespace engine {

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, {}, TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createAutoreleasedWith<Label>(&Label::initWithString, text, fontName, fontSize, dimensions, hAlignment,
                                       vAlignment);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
  // The sprite part has to exist first, because render() reads and replaces its texture.
  if (!Sprite::init()) return false;
  text_ = text;
  fontName_ = fontName;
  layout_ = {fontSize, dimensions, hAlignment, vAlignment};
  render();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  render();
}

void Label::setFontName(const std::string& fontName) {
  if (fontName == fontName_) return;
  fontName_ = fontName;
  render();
}

void Label::setFontSize(float size) {
  if (size == layout_.fontSize) return;
  layout_.fontSize = size;
  render();
}

void Label::setDimensions(Size dimensions) {
  if (dimensions == layout_.dimensions) return;
  layout_.dimensions = dimensions;
  render();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  if (alignment == layout_.hAlignment) return;
  layout_.hAlignment = alignment;
  render();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  if (alignment == layout_.vAlignment) return;
  layout_.vAlignment = alignment;
  render();
}

void Label::render() {
  // Counted before rasterizing, so a call that yields no image counts too.
  ++renderCount_;
  Image* image = FontRasterizer::shared().render(text_, fontName_, layout_);
  Texture2D* texture = getTexture();
  // Nothing to show (empty text without dimensions, or no font): keep the size of the box.
  if (!image) {
    Sprite::setTexture(nullptr);
    // Dimensions of 200 × 50 leave an empty box of that size; without dimensions the rectangle is
    // 0 × 0.
    setTextureRect(Rect({}, layout_.dimensions));
    return;
  }
  // The label's own texture is refilled in place; a first one is made on demand.
  if (!texture || !texture->updateWithImage(image)) {
    texture = Texture2D::createWithImage(image);
    if (!texture) return;
  }
  Sprite::setTexture(texture);
  // A refilled texture may have a new size, so the rectangle is set again even when the texture
  // object is the same.
  setTextureRect(Rect({}, texture->getContentSize()));
}

}  // namespace engine
