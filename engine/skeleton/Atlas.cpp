/*
 * Reads a text atlas into pages and named regions, then gives each region its texture coordinates.
 * Parsing runs line by line and completes before any texture is requested, so a malformed file
 * costs no texture loads. Regions refer to their page by index while the page list grows and get
 * pointers at the end. The second pass asks the caller's hook for each page's texture and divides
 * pixel rectangles by the page size stated in the file. Lookups by name go through an index built
 * at the end of parsing.
 */
#include "engine/skeleton/Atlas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/skeleton/TextFile.h"

namespace engine {
namespace {

constexpr const char* kTag = "Atlas";
constexpr float kMaxPixels = 1 << 20;  // larger values in a page or region line are nonsense

// Removing the carriage return lets files with CRLF line ends parse alike. A line of only blanks
// gives an empty view, which the parser takes as the end of a page.
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads `count` numbers separated by commas and/or spaces; false when fewer are there.
bool parseNumbers(std::string_view value, float* out, int count) {
  const char* p = value.data();
  const char* end = p + value.size();
  // Text after the last wanted number is ignored: "10, 20, 30" with a count of 2 gives 10 and 20.
  for (int i = 0; i < count; ++i) {
    while (p < end && (*p == ' ' || *p == ',' || *p == '\t')) ++p;
    float number = 0;
    auto [next, error] = readReal(p, end, number);
    if (error != std::errc() || !std::isfinite(number)) return false;
    out[i] = number;
    p = next;
  }
  return true;
}

bool parseInts(std::string_view value, int* out, int count) {
  float numbers[4];
  // The buffer holds four numbers, so a larger count is refused before anything is read.
  if (count > 4 || !parseNumbers(value, numbers, count)) return false;
  for (int i = 0; i < count; ++i) {
    // The bound is tested before rounding, which keeps the result well inside an int. Entries
    // before a bad one are already written, so callers use the output only on success.
    if (std::fabs(numbers[i]) > kMaxPixels) return false;
    out[i] = static_cast<int>(std::lround(numbers[i]));
  }
  return true;
}

// Names must match exactly, including case; an unknown one falls back to Linear instead of failing
// the file.
AtlasFilter parseFilter(std::string_view name) {
  static constexpr std::pair<std::string_view, AtlasFilter> kNames[] = {
      {"Nearest", AtlasFilter::Nearest},
      {"Linear", AtlasFilter::Linear},
      {"MipMap", AtlasFilter::MipMap},
      {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
      {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
      {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
      {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear}};
  for (const auto& [text, filter] : kNames)
    if (text == name) return filter;
  return AtlasFilter::Linear;
}

bool parsePageField(AtlasPage& page, std::string_view key, std::string_view value) {
  if (key == "size") {
    int size[2];
    if (!parseInts(value, size, 2) || size[0] < 0 || size[1] < 0) return false;
    page.width = size[0];
    page.height = size[1];
  } else if (key == "format") {
    page.format = std::string(value);
  } else if (key == "filter") {
    size_t comma = value.find(',');
    // The first name is the minifying filter and the second the magnifying one; a single name, as
    // in "Nearest", sets both.
    page.minFilter = parseFilter(trim(value.substr(0, comma)));
    page.magFilter = comma == std::string_view::npos ? page.minFilter
                                                     : parseFilter(trim(value.substr(comma + 1)));
  } else if (key == "repeat") {
    // The letters are looked for separately: "xy" repeats both ways, "x" only across, and "none"
    // contains neither, so both directions clamp.
    bool x = value.find('x') != std::string_view::npos;
    bool y = value.find('y') != std::string_view::npos;
    page.wrapU = x ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
    page.wrapV = y ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
  }
  return true;  // other page fields (pma, scale ...) change nothing here
}

bool parseRegionField(AtlasRegion& region, std::string_view key, std::string_view value) {
  int n[2];
  if (key == "rotate") {
    // "true"/"false" in 3.x; later exports write the angle, of which only 90 is produced.
    region.rotate = value == "true" || value == "90";
  } else if (key == "xy") {
    if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) return false;
    region.x = n[0];
    region.y = n[1];
  } else if (key == "size") {
    if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) return false;
    region.width = n[0];
    region.height = n[1];
  } else if (key == "orig") {
    if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) return false;
    region.originalWidth = n[0];
    region.originalHeight = n[1];
  } else if (key == "offset") {
    float offset[2];
    // Unlike position and sizes, an offset may be negative or fractional, so it is kept as floats.
    if (!parseNumbers(value, offset, 2) || std::fabs(offset[0]) > kMaxPixels ||
        std::fabs(offset[1]) > kMaxPixels)
      return false;
    region.offsetX = offset[0];
    region.offsetY = offset[1];
  } else if (key == "index") {
    // Negative values are accepted here, so an index of -1 is stored as it stands.
    if (!parseInts(value, n, 1)) return false;
    region.index = n[0];
  }
  return true;  // split, pad and unknown fields are not used
}

}  // namespace

RefPtr<Atlas> Atlas::loadFile(const std::string& path, const AtlasTextureHook& hook) {
  DataFileScope reading(path);
  std::string text;
  if (!readTextFile(path, text, kTag)) return nullptr;
  size_t slash = path.find_last_of('/');
  // The trailing slash is kept, so a page name can simply be appended: "a/b/hero.atlas" gives
  // "a/b/".
  std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  RefPtr<Atlas> atlas = loadText(text, directory, hook);
  // Parse errors name only a line number, so this second log line adds which file it was.
  if (!atlas) QZ_LOGE(kTag, "cannot load %s", path.c_str());
  return atlas;
}

RefPtr<Atlas> Atlas::loadText(std::string_view text, const std::string& directory,
                              const AtlasTextureHook& hook) {
  RefPtr<Atlas> atlas(new Atlas());
  atlas->release();  // the RefPtr holds the only reference
  if (!atlas->parse(text, directory)) return nullptr;
  atlas->createTextures(hook);
  return atlas;
}

bool Atlas::parse(std::string_view text, const std::string& directory) {
  std::vector<size_t> regionPage;  // page index of each region; pointers are set once pages stop moving
  bool inPage = false;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    // The last line may lack a newline. That case needs its own branch: npos + 1 wraps to 0, which
    // would hand back the same text forever.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNumber;
    std::string_view line = trim(raw);
    if (line.empty()) {
      inPage = false;  // a blank line ends a page; the next name starts another
      continue;
    }
    // The first line after a blank, or at the start, is a page name even if it contains a colon.
    if (!inPage) {
      AtlasPage& page = pages_.emplace_back();
      page.name = std::string(line);
      page.path = directory + page.name;
      inPage = true;
      continue;
    }
    size_t colon = line.find(':');
    // Inside a page, a line without a colon is the name of a new region, and the fields that
    // follow belong to it.
    if (colon == std::string_view::npos) {
      AtlasRegion& region = regions_.emplace_back();
      region.name = std::string(line);
      regionPage.push_back(pages_.size() - 1);
      continue;
    }
    std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    // Fields belong to the page until its first region appears. With page 1 just begun and the
    // last region on page 0, 0 != 1 selects the page; once a region of page 1 is added, 1 == 1
    // selects that region.
    bool pageField = regionPage.empty() || regionPage.back() != pages_.size() - 1;
    bool ok = pageField ? parsePageField(pages_.back(), key, value)
                        : parseRegionField(regions_.back(), key, value);
    if (!ok) {
      QZ_LOGE(kTag, "bad value on line %d: %.*s", lineNumber, static_cast<int>(line.size()),
              line.data());
      return false;
    }
  }
  if (pages_.empty()) {
    QZ_LOGE(kTag, "atlas has no pages");
    return false;
  }
  for (size_t i = 0; i < regions_.size(); ++i) {
    AtlasRegion& region = regions_[i];
    region.page = &pages_[regionPage[i]];
    // Without an original size the region counts as untrimmed: a 64x32 region gets 64x32 as its
    // original size too.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
      region.originalWidth = region.width;
      region.originalHeight = region.height;
    }
    regionIndex_.emplace(region.name, i);  // the first of equally named regions wins
  }
  return true;
}

// Must follow a successful parse, which sets the page pointers used here. A missing hook or
// texture is not fatal, and coordinates are still computed.
void Atlas::createTextures(const AtlasTextureHook& hook) {
  for (AtlasPage& page : pages_) {
    if (hook) {
      page.texture = hook(page);
      if (!page.texture) QZ_LOGW(kTag, "no texture for page %s", page.path.c_str());
    }
  }
  for (AtlasRegion& region : regions_) {
    const AtlasPage& page = *region.page;
    if (page.width <= 0 || page.height <= 0) continue;  // no size known: texture coordinates stay 0
    // A rotated region lies on its side in the page, so its sides swap. One of 64x32 at (128, 0)
    // on a 256x256 page covers 32x64 pixels: u runs from 0.5 to 0.625 and v from 0 to 0.25.
    int pageW = region.rotate ? region.height : region.width;
    int pageH = region.rotate ? region.width : region.height;
    region.u = static_cast<float>(region.x) / page.width;
    region.v = static_cast<float>(region.y) / page.height;
    region.u2 = static_cast<float>(region.x + pageW) / page.width;
    region.v2 = static_cast<float>(region.y + pageH) / page.height;
  }
}

// Gives null for an unknown name. The result points into the atlas's own storage, so it must not
// be used after the atlas is gone.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  auto it = regionIndex_.find(name);
  return it == regionIndex_.end() ? nullptr : &regions_[it->second];
}

}  // namespace engine
