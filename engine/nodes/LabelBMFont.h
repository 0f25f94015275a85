#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/BMFont.h"
#include "engine/render/Renderer.h"

namespace engine {

// Text set in a bitmap font (a text .fnt file and its page pictures, found beside it): one quad
// per glyph cut from the page textures, drawn in one batch per page. Lines break at "\n" and are
// aligned against the widest. Its content size is the text's (widest line × lines × line
// height); anchored at the centre. Characters the font lacks are left out.
class LabelBMFont : public Node {
 public:
  enum class Alignment { Left, Center, Right };

  static LabelBMFont* create();
  // Null, with one log line, when the font or one of its pages cannot be read.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                             Alignment alignment = Alignment::Left);
  bool init();
  bool initWithString(const std::string& text, const std::string& fntFile, Alignment alignment = Alignment::Left);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // False (the label unchanged) when the font cannot be read.
  bool setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return fntFile_; }
  void setAlignment(Alignment alignment);
  Alignment getAlignment() const { return alignment_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  size_t getGlyphCount() const { return glyphs_.size(); }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

  // Fonts are parsed once per file and shared.
  static void purgeCachedFonts();

 private:
  struct GlyphQuad {
    Quad quad;  // node space; colours are filled in when drawn
    int page;
  };

  void layOut();

  std::string text_;
  std::string fntFile_;
  std::shared_ptr<const BMFont> font_;
  std::vector<RefPtr<Texture2D>> pages_;
  Alignment alignment_ = Alignment::Left;
  std::vector<GlyphQuad> glyphs_;  // sorted by page
  BlendFunc blend_;
};

}  // namespace engine
