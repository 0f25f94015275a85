#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

// FreeType's handles, declared here so that its headers stay inside the rasterizer.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

class Image;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLayout {
  float fontSize = 20;  // pixels per em
  // The picture's size; 0 on either axis fits that axis to the text. A width also wraps lines.
  Size dimensions;
  TextHAlignment hAlignment = TextHAlignment::Left;
  TextVAlignment vAlignment = TextVAlignment::Top;
};

// Draws text with FreeType into images for labels. Faces are opened once per file and kept.
// Main thread only.
class FontRasterizer {
 public:
  // A resource: the game ships its font, so every platform draws the same letters.
  static constexpr const char* kDefaultFont = "fonts/LiberationSans-Regular.ttf";

  FontRasterizer() = default;
  ~FontRasterizer();
  FontRasterizer(const FontRasterizer&) = delete;
  FontRasterizer& operator=(const FontRasterizer&) = delete;

  static FontRasterizer& shared();

  // Folders searched first for fonts named by file (".ttf", ".otf"), then the file look-up's.
  void setResourceRoots(std::vector<std::string> roots);

  // An existing path is used as it is; a font file name is looked up in the resource roots;
  // family names ("Arial") and files that are not found fall back to the default font, itself
  // looked up the same way ("" when it is missing).
  std::string resolveFontFile(const std::string& fontName);

  // UTF-8 text, lines broken at "\n" and, with a width, wrapped between words. The image holds
  // premultiplied white with the glyph coverage as alpha, so a node can tint it. Null when neither
  // the text nor the dimensions give the picture a size, and (with a log line) when no font can
  // be opened.
  Image* render(const std::string& utf8, const std::string& fontName, const TextLayout& layout);

 private:
  FT_Face face(const std::string& file);
  std::string findFont(const std::string& name) const;
  std::string defaultFont();

  FT_Library library_ = nullptr;
  std::vector<std::string> roots_;
  std::unordered_map<std::string, FT_Face> faces_;  // by file; null when the file failed
  std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace engine
