/*
 * Turns UTF-8 text into textured quads using a parsed bitmap font, and draws them grouped by page
 * texture. Parsed fonts sit in one cache shared by the labels, while a label holds its own
 * references to the font and its pages. A change of text, alignment or font rebuilds the quads in
 * layOut(), and draw() only transforms and colours them. The quads therefore have to match font_
 * and pages_, which setFntFile() replaces together just before laying out.
 */
#include "engine/nodes/LabelBMFont.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using FontCache = std::unordered_map<std::string, std::shared_ptr<const BMFont>>;

FontCache& fontCache() {
  static FontCache cache;
  return cache;
}

// Looks the font up by its resolved path, so two names that lead to the same file share one parsed
// font. A failed load is not stored, and the next request tries the file again.
std::shared_ptr<const BMFont> loadFont(const std::string& fntFile) {
  std::string key = FileUtils::instance().fullPathForFilename(fntFile);
  if (key.empty()) key = fntFile;
  auto found = fontCache().find(key);
  if (found != fontCache().end()) return found->second;
  std::shared_ptr<const BMFont> font = BMFont::loadFile(fntFile);
  if (font) fontCache()[key] = font;
  return font;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Invalid bytes are skipped: they have no glyph anyway.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 0x6, so two bytes. A
    // stray continuation byte such as 0xA9 matches no case and gets 0.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is dropped here, which keeps the loop below from
    // reading past it.
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte; the loop appends six from each continuation byte.
    // C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    uint32_t codepoint = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next >> 6) == 0x2;
      codepoint = (codepoint << 6) | (next & 0x3F);
    }
    if (valid) out.push_back(codepoint);
    // After a broken sequence only the lead byte is skipped, so an intact character right behind
    // it is still read.
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace

LabelBMFont* LabelBMFont::create() { return createAutoreleased<LabelBMFont>(); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, Alignment alignment) {
  return createAutoreleasedWith<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile, alignment);
}

bool LabelBMFont::init() {
  anchorPoint_ = {0.5f, 0.5f};
  return true;
}

// Text and alignment are stored first because setFntFile() ends in layOut(), which reads both.
bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, Alignment alignment) {
  init();
  text_ = text;
  alignment_ = alignment;
  return setFntFile(fntFile);
}

// Collects the font and its pages in locals and assigns the members only when the last page has
// loaded. Page names are taken relative to the folder of the .fnt file.
bool LabelBMFont::setFntFile(const std::string& fntFile) {
  std::shared_ptr<const BMFont> font = loadFont(fntFile);
  if (!font) return false;
  std::vector<RefPtr<Texture2D>> pages;
  for (const std::string& page : font->pages) {
    Texture2D* texture = TextureCache::instance().addImage(folderOf(fntFile) + page);
    if (!texture) return false;
    pages.emplace_back(texture);
  }
  fntFile_ = fntFile;
  font_ = std::move(font);
  pages_ = std::move(pages);
  layOut();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layOut();
}

void LabelBMFont::setAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layOut();
}

// Works in two passes because a line can only be centred or right-aligned once the widest line is
// known.
void LabelBMFont::layOut() {
  glyphs_.clear();
  if (!font_) {
    setContentSize({});
    return;
  }
  std::vector<uint32_t> codepoints = decodeUtf8(text_);
  // First pass: pen positions per line (y down from the top of the text, as the font measures).
  struct Placed {
    const BMFontGlyph* glyph;
    float x;
    size_t line;
  };
  std::vector<Placed> placed;
  // Starts with one line, so max_element below has a value to find and empty text is still one
  // line high.
  std::vector<float> lineWidths(1, 0.0f);
  float pen = 0;
  uint32_t previous = 0;
  for (uint32_t c : codepoints) {
    if (c == '\n') {
      lineWidths.push_back(0);
      pen = 0;
      // Kerning does not reach across a line break.
      previous = 0;
      continue;
    }
    const BMFontGlyph* glyph = font_->glyph(c);
    // A missing character moves neither the pen nor `previous`, so its neighbours are kerned as if
    // they stood side by side.
    if (!glyph) continue;
    if (previous) pen += static_cast<float>(font_->kerning(previous, c));
    placed.push_back({glyph, pen, lineWidths.size() - 1});
    pen += static_cast<float>(glyph->xAdvance);
    lineWidths.back() = pen;
    previous = c;
  }
  float width = *std::max_element(lineWidths.begin(), lineWidths.end());
  float lineHeight = static_cast<float>(font_->lineHeight);
  float height = lineHeight * static_cast<float>(lineWidths.size());
  setContentSize({width, height});

  // Second pass: quads in the node's space, y up.
  glyphs_.reserve(placed.size());
  for (const Placed& p : placed) {
    const BMFontGlyph& g = *p.glyph;
    // Glyphs without a picture, such as a typical space, already moved the pen in the first pass
    // and need no quad. The page check protects the index into pages_.
    if (g.rect.size.width <= 0 || g.rect.size.height <= 0 || g.page < 0 ||
        static_cast<size_t>(g.page) >= pages_.size())
      continue;
    float slack = width - lineWidths[p.line];
    // With a widest line of 100 and this one 60 wide, the slack is 40: centred text moves by 20,
    // right-aligned by 40.
    float shift = alignment_ == Alignment::Center ? slack / 2 : alignment_ == Alignment::Right ? slack : 0;
    float left = p.x + static_cast<float>(g.xOffset) + shift;
    float top = height - lineHeight * static_cast<float>(p.line) - static_cast<float>(g.yOffset);
    float right = left + g.rect.size.width, bottom = top - g.rect.size.height;
    Size pageSize = pages_[g.page]->getContentSize();
    float u0 = g.rect.getMinX() / pageSize.width, u1 = g.rect.getMaxX() / pageSize.width;
    float v0 = g.rect.getMinY() / pageSize.height, v1 = g.rect.getMaxY() / pageSize.height;
    GlyphQuad quad;
    quad.page = g.page;
    // Picture rows run downwards, so the bottom corners take the larger v.
    quad.quad.bl = {{left, bottom}, {}, {u0, v1}};
    quad.quad.br = {{right, bottom}, {}, {u1, v1}};
    quad.quad.tl = {{left, top}, {}, {u0, v0}};
    quad.quad.tr = {{right, top}, {}, {u1, v0}};
    glyphs_.push_back(quad);
  }
  // draw() relies on glyphs of one page being adjacent; the stable sort keeps text order within a
  // page.
  std::stable_sort(glyphs_.begin(), glyphs_.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.page < b.page; });
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& m) {
  if (!renderer || glyphs_.empty()) return;
  // Colour is applied here and not in the stored quads, so tinting or fading needs no new layout.
  Color4B colour = premultiplied(displayedColor_, displayedOpacity_);
  // Each round finds the run [begin, end) that shares a page and reserves its quads in one call.
  for (size_t begin = 0; begin < glyphs_.size();) {
    int page = glyphs_[begin].page;
    size_t end = begin;
    while (end < glyphs_.size() && glyphs_[end].page == page) ++end;
    Vertex* v = renderer->reserveQuads(pages_[page], blend_, nullptr, end - begin);
    for (size_t i = begin; i < end; ++i, v += 4) {
      const Vertex* corners[4] = {&glyphs_[i].quad.bl, &glyphs_[i].quad.br, &glyphs_[i].quad.tl, &glyphs_[i].quad.tr};
      for (int k = 0; k < 4; ++k) v[k] = {m.apply(corners[k]->position), colour, corners[k]->texCoord};
    }
    begin = end;
  }
}

// Existing labels keep their font through their own shared_ptr; only later loads parse the file
// again.
void LabelBMFont::purgeCachedFonts() { fontCache().clear(); }

}  // namespace engine
