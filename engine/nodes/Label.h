#pragma once
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/render/FontRasterizer.h"

namespace engine {

// Text drawn with a TrueType font into its own texture, shown as a sprite (so it tints, fades
// and flips like one). The font is a file name or a family ("Arial" is Liberation Sans). With
// dimensions the text is wrapped to the width and aligned inside the box; without, the label is
// as big as its text. The text is drawn again only when something it depends on changes.
class Label : public Sprite {
 public:
  static Label* create();
  static Label* create(const std::string& text, const std::string& fontName, float fontSize);
  static Label* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                       TextHAlignment hAlignment, TextVAlignment vAlignment = TextVAlignment::Top);
  bool init() { return initWithString("", "Arial", 20); }
  bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                      Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                      TextVAlignment vAlignment = TextVAlignment::Top);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return layout_.fontSize; }
  // 0 on an axis fits that axis to the text.
  void setDimensions(Size dimensions);
  Size getDimensions() const { return layout_.dimensions; }
  void setHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getHorizontalAlignment() const { return layout_.hAlignment; }
  void setVerticalAlignment(TextVAlignment alignment);
  TextVAlignment getVerticalAlignment() const { return layout_.vAlignment; }

  // How often the text has been drawn into the texture (for tests of the caching).
  unsigned getRenderCount() const { return renderCount_; }

 private:
  void render();

  std::string text_;
  std::string fontName_;
  TextLayout layout_;
  unsigned renderCount_ = 0;
};

}  // namespace engine
