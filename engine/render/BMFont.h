#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// One character of a bitmap font, in the pixels of its page texture (y down, as the file has it).
struct BMFontGlyph {
  uint32_t id = 0;
  Rect rect;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
  int page = 0;
};

// A bitmap font description in the text .fnt format (info, common, page, chars, char,
// kernings, kerning lines).
struct BMFont {
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0;
  int scaleH = 0;
  std::vector<std::string> pages;  // page texture files by id, as written (relative to the .fnt)
  std::unordered_map<uint32_t, BMFontGlyph> glyphs;
  std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

  const BMFontGlyph* glyph(uint32_t id) const;
  int kerning(uint32_t first, uint32_t second) const;

  // Null, with one log line naming the file, on broken input.
  static std::unique_ptr<BMFont> parse(std::string_view text, const std::string& nameForLog = "");
  static std::unique_ptr<BMFont> loadFile(const std::string& path);
};

}  // namespace engine
