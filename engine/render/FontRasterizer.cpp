/*
 * Turns UTF-8 text into an image of premultiplied white glyph coverage, using FreeType. A render
 * call resolves the font name to a file, fetches the cached face for it, sets the size, decodes
 * the text, measures its glyphs, breaks them into lines and draws them into a new image. Widths
 * and pen positions stay in FreeType's 26.6 fixed point (64 units to a pixel) until something is
 * placed. A face is shared by the sizes drawn with it, so the size has to be set before measuring
 * or drawing.
 */
#include "engine/render/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr const char* kTag = "FontRasterizer";

// Metrics are copied here because a face has a single glyph slot, which the next FT_Load_Glyph
// overwrites.
struct Glyph {
  char32_t codepoint;
  FT_UInt index;
  FT_Pos advance;  // 26.6 pixels
  FT_Pos kerning;  // 26.6 pixels, against the glyph before it on the same line
};

struct Line {
  size_t begin, end;  // glyph range, trailing spaces left out
  FT_Pos width;       // 26.6 pixels
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Invalid sequences become U+FFFD so that broken text still shows where it breaks.
std::vector<char32_t> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t codepoint = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      codepoint = (codepoint << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, which rejects overlong forms; surrogates and
    // values past U+10FFFF are refused too. C3 A9 gives 3 << 6 | 0x29 = U+00E9, while the overlong
    // C0 80 gives two U+FFFD.
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && codepoint >= kSmallest[length] && codepoint <= 0x10FFFF && (codepoint < 0xD800 || codepoint > 0xDFFF);
    out.push_back(valid ? codepoint : U'\uFFFD');
    i += valid ? length : 1;
  }
  return out;
}

// Unhinted outlines: at the sizes the game's labels use they look as good, and running the fonts'
// hinting programs was most of the cost of making a label.
constexpr FT_Int32 kGlyphLoadFlags = FT_LOAD_NO_HINTING;

// Makes one glyph per code point, newlines included, so that breakLines can find them. The face
// must already have its size set, since advances and kerning come back scaled to it. A glyph that
// fails to load keeps an advance of 0.
std::vector<Glyph> shape(FT_Face face, const std::vector<char32_t>& codepoints) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(codepoints.size());
  FT_UInt previous = 0;
  for (char32_t c : codepoints) {
    Glyph glyph{c, 0, 0, 0};
    if (c != '\n') {
      glyph.index = FT_Get_Char_Index(face, c);
      if (FT_Load_Glyph(face, glyph.index, kGlyphLoadFlags) == 0) glyph.advance = face->glyph->advance.x;
      FT_Vector delta{0, 0};
      if (previous && FT_HAS_KERNING(face) && FT_Get_Kerning(face, previous, glyph.index, FT_KERNING_DEFAULT, &delta) == 0) {
        glyph.kerning = delta.x;
      }
    }
    // Index 0 is the missing glyph, so neither a newline nor an unknown character kerns with what
    // follows.
    previous = c == '\n' ? 0 : glyph.index;
    glyphs.push_back(glyph);
  }
  return glyphs;
}

// Leaves out the first glyph's kerning, which refers to a neighbour that is not on this line.
FT_Pos measure(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
  FT_Pos width = 0;
  for (size_t i = begin; i < end; ++i) width += glyphs[i].advance + (i > begin ? glyphs[i].kerning : 0);
  return width;
}

Line makeLine(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
  while (end > begin && isSpace(glyphs[end - 1].codepoint)) --end;
  return {begin, end, measure(glyphs, begin, end)};
}

// Greedy wrapping: a line breaks at its last space before the glyph that does not fit, or before
// that glyph when a single word is wider than the limit. Spaces may hang past the limit.
void breakParagraph(const std::vector<Glyph>& glyphs, size_t begin, size_t end, FT_Pos maxWidth,
                    std::vector<Line>& lines) {
  // With glyphs of 640 units and a limit of 2560, "ab cd" overflows at d (3200): the last space is
  // index 2, so the first line is [0, 2) and the next starts at c, index 3.
  size_t start = begin;
  while (true) {
    FT_Pos width = 0;
    size_t lastSpace = end;
    size_t i = start;
    for (; i < end; ++i) {
      FT_Pos next = width + glyphs[i].advance + (i > start ? glyphs[i].kerning : 0);
      bool space = isSpace(glyphs[i].codepoint);
      // i > start lets a line take at least one glyph however narrow the limit, so the outer loop
      // moves forward. A limit of 0 turns wrapping off.
      if (maxWidth > 0 && next > maxWidth && i > start && !space) break;
      if (space) lastSpace = i;
      width = next;
    }
    // Without a break i is end and the rest is one line. lastSpace still at end means no space was
    // seen, and one at start would leave an empty line, so both cases cut the word at i.
    size_t lineEnd = i < end && lastSpace < i && lastSpace > start ? lastSpace : i;
    lines.push_back(makeLine(glyphs, start, lineEnd));
    start = lineEnd;
    while (start < end && isSpace(glyphs[start].codepoint)) ++start;
    if (start >= end) return;
  }
}

std::vector<Line> breakLines(const std::vector<Glyph>& glyphs, FT_Pos maxWidth) {
  std::vector<Line> lines;
  size_t begin = 0;
  // Runs one step past the last glyph so that the end of the text closes a paragraph as a newline
  // does: "a\n" gives two lines, and empty text gives one empty line.
  for (size_t i = 0; i <= glyphs.size(); ++i) {
    if (i < glyphs.size() && glyphs[i].codepoint != '\n') continue;
    breakParagraph(glyphs, begin, i, maxWidth, lines);
    begin = i + 1;
  }
  return lines;
}

int ceilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// The modes match the order of the alignment enums, which render casts to int. Text larger than
// the room gives a negative offset when centred or end-aligned, and blit clips what falls outside.
int alignedOffset(int room, int used, int mode) {
  // mode: 0 start, 1 centre, 2 end.
  return mode == 0 ? 0 : mode == 1 ? (room - used) / 2 : room - used;
}

// Coverage becomes premultiplied white; overlapping glyphs keep the stronger coverage.
void blit(const FT_Bitmap& bitmap, int left, int top, Image& image) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  int width = image.width(), height = image.height();
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= height) continue;
    const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      int x = left + static_cast<int>(column);
      if (x < 0 || x >= width || source[column] == 0) continue;
      uint8_t* pixel = image.data() + (static_cast<size_t>(y) * width + x) * 4;
      uint8_t value = std::max(pixel[3], source[column]);
      pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
    }
  }
}

bool hasFontExtension(const std::string& name) {
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "ttf" || extension == "otf" || extension == "ttc";
}

bool isFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Faces go before the library, because FT_Done_FreeType frees the faces it still owns. Null
// entries stand for files that failed to open.
FontRasterizer::~FontRasterizer() {
  for (auto& [file, face] : faces_) {
    if (face) FT_Done_Face(face);
  }
  if (library_) FT_Done_FreeType(library_);
}

FontRasterizer& FontRasterizer::shared() {
  static FontRasterizer rasterizer;
  return rasterizer;
}

void FontRasterizer::setResourceRoots(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  // The same name may now resolve to another file. Open faces stay, being keyed by file path
  // rather than by name.
  resolved_.clear();
}

std::string FontRasterizer::findFont(const std::string& name) const {
  auto root = std::find_if(roots_.begin(), roots_.end(), [&](const std::string& r) { return isFile(r + "/" + name); });
  if (root != roots_.end()) return *root + "/" + name;
  return FileUtils::instance().fullPathForFilename(name);
}

std::string FontRasterizer::defaultFont() {
  auto known = resolved_.find(kDefaultFont);
  if (known != resolved_.end()) return known->second;
  std::string file = findFont(kDefaultFont);
  if (file.empty()) QZ_LOGE(kTag, "the default font %s is missing", kDefaultFont);
  // An empty result is stored as well, so a missing default font is logged once until the roots
  // change.
  resolved_.emplace(kDefaultFont, file);
  return file;
}

std::string FontRasterizer::resolveFontFile(const std::string& fontName) {
  auto known = resolved_.find(fontName);
  if (known != resolved_.end()) return known->second;
  std::string file;
  if (isFile(fontName)) {
    file = fontName;
  } else if (hasFontExtension(fontName)) {
    file = findFont(fontName);
    if (file.empty()) QZ_LOGW(kTag, "font %s not found; using %s", fontName.c_str(), kDefaultFont);
  }
  if (file.empty()) file = defaultFont();
  resolved_.emplace(fontName, file);
  return file;
}

FT_Face FontRasterizer::face(const std::string& file) {
  if (file.empty()) return nullptr;  // no font at all, said when it was looked for
  auto cached = faces_.find(file);
  if (cached != faces_.end()) return cached->second;
  // A failed start is not remembered, so the next call tries again; a file that fails to open is
  // stored as null below and not retried.
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    QZ_LOGE(kTag, "cannot start FreeType");
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.c_str(), 0, &face) != 0) {
    QZ_LOGE(kTag, "cannot open font %s", file.c_str());
    face = nullptr;
  }
  faces_.emplace(file, face);
  return face;
}

Image* FontRasterizer::render(const std::string& utf8, const std::string& fontName, const TextLayout& layout) {
  // Written as a negated range so that NaN is refused too.
  if (!(layout.fontSize >= 1 && layout.fontSize <= Image::kMaxDimension)) {
    QZ_LOGE(kTag, "cannot render \"%s\" at font size %g", utf8.c_str(), layout.fontSize);
    return nullptr;
  }
  if (layout.dimensions.width > Image::kMaxDimension || layout.dimensions.height > Image::kMaxDimension) {
    QZ_LOGE(kTag, "cannot render \"%s\" in an area of %gx%g", utf8.c_str(), static_cast<double>(layout.dimensions.width),
            static_cast<double>(layout.dimensions.height));
    return nullptr;
  }
  FT_Face face = this->face(resolveFontFile(fontName));
  if (!face) return nullptr;
  // At 72 dpi a point is a pixel, so size 20.5 becomes 1312 units of 1/64 pixel per em.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(layout.fontSize * 64)), 72, 72) != 0) {
    QZ_LOGE(kTag, "font %s has no size %g", fontName.c_str(), layout.fontSize);
    return nullptr;
  }
  std::vector<Glyph> glyphs = shape(face, decodeUtf8(utf8));
  auto maxWidth = static_cast<FT_Pos>(std::max(0.0f, layout.dimensions.width) * 64);
  std::vector<Line> lines = breakLines(glyphs, maxWidth);

  int lineHeight = ceilPixels(face->size->metrics.height);
  int ascender = ceilPixels(face->size->metrics.ascender);
  FT_Pos widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  int textWidth = ceilPixels(widest);
  // Text without visible width, such as spaces alone, takes no height either, so it yields null
  // unless the dimensions supply both axes.
  int textHeight = widest > 0 ? lineHeight * static_cast<int>(lines.size()) : 0;
  int width = layout.dimensions.width > 0 ? static_cast<int>(std::ceil(layout.dimensions.width)) : textWidth;
  int height = layout.dimensions.height > 0 ? static_cast<int>(std::ceil(layout.dimensions.height)) : textHeight;
  if (width <= 0 || height <= 0) return nullptr;
  Image* image = Image::create(width, height);
  if (!image) return nullptr;

  int top = alignedOffset(height, textHeight, static_cast<int>(layout.vAlignment));
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    int baseline = top + ascender + lineHeight * static_cast<int>(n);
    FT_Pos pen = static_cast<FT_Pos>(alignedOffset(width, ceilPixels(line.width), static_cast<int>(layout.hAlignment))) * 64;
    for (size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) pen += glyphs[i].kerning;
      if (FT_Load_Glyph(face, glyphs[i].index, kGlyphLoadFlags | FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        // The pen keeps its fractions and only the drawn position is rounded, so errors do not add
        // up: advances of 672 units (10.5 pixels) put glyphs at 0, 11 and 21.
        blit(slot->bitmap, static_cast<int>((pen + 32) >> 6) + slot->bitmap_left, baseline - slot->bitmap_top, *image);
      }
      pen += glyphs[i].advance;
    }
  }
  // blit already wrote the coverage into the colour channels; multiplying by alpha again would
  // darken the edges, 128 becoming 64.
  image->setPremultiplied(true);
  return image;
}

}  // namespace engine
