/*
 * Parses the text .fnt format into a BMFont, one line at a time. A line reader splits each line
 * into a tag and key=value pairs, and a parser passes them to the handler for that tag, which
 * checks the values and stores them straight in the font. Errors travel back as strings, empty
 * meaning success, and the first one makes parse log it and discard the half-filled font.
 * Conditions that span several lines are checked only at the end, so lines may come in any order.
 */
#include "engine/render/BMFont.h"

#include <charconv>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "BMFont";
constexpr int kMaxPages = 256;

// One line: its tag and key=value pairs; values may be quoted and then hold spaces.
class FntLine {
 public:
  // For `char id=65 x=2` the tag is "char" and the pairs are id/65 and x/2. A blank line gives an
  // empty tag and no pairs, which the parser ignores.
  bool read(std::string_view line) {
    pairs_.clear();
    size_t i = skipSpaces(line, 0);
    size_t tagEnd = line.find_first_of(" \t\r", i);
    tag_ = line.substr(i, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - i);
    i = tagEnd == std::string_view::npos ? line.size() : tagEnd;
    while ((i = skipSpaces(line, i)) < line.size()) {
      size_t equals = line.find('=', i);
      if (equals == std::string_view::npos) return false;
      std::string_view key = line.substr(i, equals - i);
      // The key is everything up to the next '=', so a stray word ends up inside it: `foo id=5`
      // gives the key "foo id" and fails. Spaces around '=' are refused too.
      if (key.find_first_of(" \t") != std::string_view::npos) return false;
      size_t valueStart = equals + 1;
      size_t valueEnd;
      if (valueStart < line.size() && line[valueStart] == '"') {
        size_t quote = line.find('"', valueStart + 1);
        if (quote == std::string_view::npos) return false;
        pairs_.push_back({key, line.substr(valueStart + 1, quote - valueStart - 1)});
        valueEnd = quote + 1;
      } else {
        // An unquoted value that runs to the end of the line finds no space; min turns npos into
        // the line's length.
        valueEnd = std::min(line.find_first_of(" \t\r", valueStart), line.size());
        pairs_.push_back({key, line.substr(valueStart, valueEnd - valueStart)});
      }
      i = valueEnd;
    }
    return true;
  }

  std::string_view tag() const { return tag_; }

  // The first pair wins when a key is repeated. The returned pointer is valid only until the next
  // read.
  const std::string_view* find(std::string_view key) const {
    for (const auto& [k, v] : pairs_) {
      if (k == key) return &v;
    }
    return nullptr;
  }

  // False when the key holds something other than an integer; `value` keeps its default when
  // the key is absent.
  bool integer(std::string_view key, int& value) const {
    const std::string_view* text = find(key);
    if (!text) return true;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole value must be consumed: "12px" stops at 'p' and fails. A number too large for int
    // sets an error.
    return !text->empty() && error == std::errc() && stop == end;
  }

 private:
  static size_t skipSpaces(std::string_view line, size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    return i;
  }

  std::string_view tag_;
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// The cast comes before the shift because a 32-bit value cannot be shifted by 32. The order of the
// pair matters: (65, 86) and (86, 65) are different keys.
uint64_t kerningKey(uint32_t first, uint32_t second) { return static_cast<uint64_t>(first) << 32 | second; }

class FntParser {
 public:
  explicit FntParser(BMFont& font) : font_(font) {}

  // Empty on success, else what is wrong.
  std::string parseLine(const FntLine& line) {
    std::string_view tag = line.tag();
    if (tag == "info") return info(line);
    if (tag == "common") return common(line);
    if (tag == "page") return page(line);
    if (tag == "char") return character(line);
    if (tag == "kerning") return kerning(line);
    return {};  // "chars", "kernings" and tags of newer tools carry nothing we need
  }

  // Holds the checks that need the whole file, such as a char line that comes before the page it
  // names.
  std::string finish() const {
    if (!sawCommon_) return "no common line";
    if (font_.pages.empty()) return "no page";
    for (size_t id = 0; id < font_.pages.size(); ++id) {
      // Page ids 0 and 2 without 1 leave an empty name at index 1, which is how a gap is
      // recognised.
      if (font_.pages[id].empty()) return "page " + std::to_string(id) + " is missing";
    }
    if (font_.glyphs.empty()) return "no characters";
    for (const auto& [id, glyph] : font_.glyphs) {
      if (glyph.page >= static_cast<int>(font_.pages.size())) return "character " + std::to_string(id) + " names a missing page";
    }
    return {};
  }

 private:
  std::string info(const FntLine& line) {
    if (const std::string_view* face = line.find("face")) font_.face = std::string(*face);
    return line.integer("size", font_.size) ? std::string() : "bad info line";
  }

  std::string common(const FntLine& line) {
    bool ok = line.integer("lineHeight", font_.lineHeight) && line.integer("base", font_.base) &&
              line.integer("scaleW", font_.scaleW) && line.integer("scaleH", font_.scaleH);
    // lineHeight starts at 0, so this test also catches a line without that key.
    if (!ok || font_.lineHeight <= 0) return "bad common line";
    sawCommon_ = true;
    return {};
  }

  std::string page(const FntLine& line) {
    // An absent key counts as success in integer(), so starting at -1 is what makes a missing id
    // fail the range check.
    int id = -1;
    const std::string_view* file = line.find("file");
    if (!line.integer("id", id) || id < 0 || id >= kMaxPages || !file || file->empty()) return "bad page line";
    // The id was bounded by kMaxPages above, so a huge id cannot force a huge resize. Pages may
    // arrive out of order.
    if (static_cast<size_t>(id) >= font_.pages.size()) font_.pages.resize(id + 1);
    if (!font_.pages[id].empty()) return "page " + std::to_string(id) + " given twice";
    font_.pages[id] = std::string(*file);
    return {};
  }

  std::string character(const FntLine& line) {
    // Only the id is required; any other key left out reads as 0. Offsets and advance may be
    // negative, the rectangle and page may not.
    int id = -1, x = 0, y = 0, width = 0, height = 0;
    BMFontGlyph glyph;
    bool ok = line.integer("id", id) && line.integer("x", x) && line.integer("y", y) &&
              line.integer("width", width) && line.integer("height", height) &&
              line.integer("xoffset", glyph.xOffset) && line.integer("yoffset", glyph.yOffset) &&
              line.integer("xadvance", glyph.xAdvance) && line.integer("page", glyph.page);
    if (!ok || id < 0 || x < 0 || y < 0 || width < 0 || height < 0 || glyph.page < 0) return "bad char line";
    glyph.id = static_cast<uint32_t>(id);
    glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    // A later line with the same id replaces the earlier glyph.
    font_.glyphs[glyph.id] = glyph;
    return {};
  }

  std::string kerning(const FntLine& line) {
    int first = -1, second = -1, amount = 0;
    bool ok = line.integer("first", first) && line.integer("second", second) && line.integer("amount", amount);
    if (!ok || first < 0 || second < 0) return "bad kerning line";
    font_.kernings[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
    return {};
  }

  BMFont& font_;
  bool sawCommon_ = false;
};

}  // namespace

const BMFontGlyph* BMFont::glyph(uint32_t id) const {
  auto found = glyphs.find(id);
  return found == glyphs.end() ? nullptr : &found->second;
}

// A pair without an entry has no adjustment, so 0 needs no special handling by the caller.
int BMFont::kerning(uint32_t first, uint32_t second) const {
  auto found = kernings.find(kerningKey(first, second));
  return found == kernings.end() ? 0 : found->second;
}

std::unique_ptr<BMFont> BMFont::parse(std::string_view text, const std::string& nameForLog) {
  const char* name = nameForLog.empty() ? "<memory>" : nameForLog.c_str();
  // The binary format starts with "BMF" and the XML one with "<"; both are turned away here with a
  // clear message instead of a confusing line error.
  if (text.substr(0, 3) == "BMF" || text.substr(0, 1) == "<") {
    QZ_LOGE(kTag, "cannot parse %s: only the text .fnt format is read", name);
    return nullptr;
  }
  auto font = std::make_unique<BMFont>();
  FntParser parser(*font);
  FntLine line;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    // The last line may lack a newline; min then ends it at the end of the text. In files with
    // CRLF endings the '\r' stays in the line and is skipped as a space.
    size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    std::string error = line.read(text.substr(start, end - start)) ? parser.parseLine(line) : "unbalanced quote or stray word";
    if (!error.empty()) {
      QZ_LOGE(kTag, "cannot parse %s: line %d: %s", name, number, error.c_str());
      return nullptr;
    }
    start = end + 1;
  }
  std::string error = parser.finish();
  if (!error.empty()) {
    QZ_LOGE(kTag, "cannot parse %s: %s", name, error.c_str());
    return nullptr;
  }
  return font;
}

// `text` can be local because the font keeps copies of its strings, not views. An unreadable file
// gives null before any parsing.
std::unique_ptr<BMFont> BMFont::loadFile(const std::string& path) {
  std::string text;
  if (!FileUtils::instance().getStringFromFile(path, text)) return nullptr;
  return parse(text, path);
}

}  // namespace engine
