/*
 * Reads sprite sheets from property lists and keeps their frames by name. The file loaders skip a
 * sheet already listed in loadedSheets_, otherwise parse it, find its texture and pass both to
 * addSpriteFramesWithDictionary(), which checks every entry before storing frames and aliases in
 * frames_. A sheet is listed only after that succeeds, so a failed load can be tried again. The
 * bulk removals also clear their sheets from the list, since a listed sheet is not read again.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "SpriteFrameCache";

// Reads exactly `count` numbers from texture-packer text such as "{{2,4},{30,20}}".
bool readNumbers(const PListValue& value, float* out, int count) {
  // Braces, commas and spaces are all just separators, so nesting is not checked:
  // "{{2,4},{30,20}}" and "2 4 30 20" both give 2, 4, 30, 20.
  if (value.type() != PListValue::Type::String) return false;
  std::string text = value.asString();
  const char* p = text.c_str();
  int found = 0;
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float number = std::strtof(p, &end);
    // Stops on text that is no number, where p would not advance, and on one number too many,
    // before it could be written past the end of out. Numbers read earlier stay in out after a
    // failure.
    if (end == p || found == count || !std::isfinite(number)) return false;
    out[found++] = number;
    p = end;
  }
  return found == count;
}

// On failure out keeps its value, whether the key is absent or its value is not a finite number.
bool readNumber(const PListValue& dict, const char* key, float& out) {
  const PListValue* value = dict.find(key);
  if (!value) return false;
  std::optional<double> number = value->toNumber();
  if (!number || !std::isfinite(*number)) return false;
  out = static_cast<float>(*number);
  return true;
}

// Holds one parsed entry until the whole sheet has proved readable. The rotated flag stays false
// for format 0, which does not read one.
struct FrameInfo {
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

// Format 0: plain numbers.
bool readFormat0(const PListValue& d, FrameInfo& f) {
  // The original size is optional but needs both numbers; with either one missing the frame counts
  // as untrimmed and takes its rectangle's size.
  float ow = 0, oh = 0;
  bool ok = readNumber(d, "x", f.rect.origin.x) && readNumber(d, "y", f.rect.origin.y) &&
            readNumber(d, "width", f.rect.size.width) && readNumber(d, "height", f.rect.size.height) &&
            readNumber(d, "offsetX", f.offset.x) && readNumber(d, "offsetY", f.offset.y);
  if (!ok) return false;
  // Old exporters wrote the original size negative.
  f.originalSize = readNumber(d, "originalWidth", ow) && readNumber(d, "originalHeight", oh)
                       ? Size(std::abs(ow), std::abs(oh))
                       : f.rect.size;
  return true;
}

// Formats 1 to 3: rectangles, points and sizes as text, under two sets of key names.
bool readTextFormat(const PListValue& d, FrameInfo& f, const char* rectKey, const char* offsetKey, const char* sizeKey,
                    const char* rotatedKey) {
  // Rectangle, offset and original size are all required here, whereas a missing rotation flag
  // means unrotated.
  float r[4], o[2], s[2];
  if (!readNumbers(d[rectKey], r, 4) || !readNumbers(d[offsetKey], o, 2) || !readNumbers(d[sizeKey], s, 2))
    return false;
  f.rect = {r[0], r[1], r[2], r[3]};
  f.offset = {o[0], o[1]};
  f.originalSize = {s[0], s[1]};
  f.rotated = d[rotatedKey].asBool(false);
  return true;
}

bool readFrame(const PListValue& d, FrameInfo& f) {
  if (!d.isDict()) return false;
  // The layout is chosen by the keys an entry has, not by the sheet's format number. Once chosen,
  // a layout that fails to read is not followed by a try at the next.
  bool ok = d.find("textureRect")  ? readTextFormat(d, f, "textureRect", "spriteOffset", "spriteSourceSize", "textureRotated")
            : d.find("frame")      ? readTextFormat(d, f, "frame", "offset", "sourceSize", "rotated")
                                   : readFormat0(d, f);
  // Negative sizes fail the entry, and with it the sheet; zero sizes are accepted.
  return ok && f.rect.size.width >= 0 && f.rect.size.height >= 0 && f.originalSize.width >= 0 &&
         f.originalSize.height >= 0;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // The slash is kept so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
  // bare name gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's texture file: beside the sheet first, then as written.
std::string textureFileFor(const std::string& plist, const PListValue& root) {
  std::string name = root["metadata"]["textureFileName"].asString();
  if (name.empty()) {
    size_t dot = plist.find_last_of('.');
    size_t slash = plist.find_last_of('/');
    // Only a dot after the last slash starts an extension. "ui/menu.plist" becomes "ui/menu.png",
    // while "v1.2/menu" has its dot in the folder and becomes "v1.2/menu.png".
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? plist.substr(0, dot) : plist;
    return stem + ".png";
  }
  std::string beside = folderOf(plist) + name;
  return FileUtils::instance().isFileExist(beside) ? beside : name;
}

std::string sheetKey(const std::string& plist) {
  // The resolved path lets different spellings of one file share a key. A file that cannot be
  // resolved falls back to the name as given.
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  return full.empty() ? plist : full;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  // A listed sheet counts as success without reading anything. In the overloads that take a
  // texture, the one passed is then ignored.
  if (loadedSheets_.count(sheetKey(plist))) return true;
  DataFileScope reading(plist);
  PListValue root = PropertyList::readFile(plist);
  if (root.isNull()) return false;
  if (!root.isDict()) {
    QZ_LOGE(kTag, "%s is not a sprite sheet", plist.c_str());
    return false;
  }
  Texture2D* texture = TextureCache::instance().addImage(textureFileFor(plist, root));
  if (!texture || !addSpriteFramesWithDictionary(root, texture, plist)) return false;
  loadedSheets_.insert(sheetKey(plist));
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  // Checked before the texture is loaded, so a repeated call does not ask the texture cache for
  // it.
  if (loadedSheets_.count(sheetKey(plist))) return true;
  Texture2D* texture = TextureCache::instance().addImage(textureFile);
  return texture && addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (loadedSheets_.count(sheetKey(plist))) return true;
  if (!texture) {
    QZ_LOGE(kTag, "no texture for %s", plist.c_str());
    return false;
  }
  PListValue root = PropertyList::readFile(plist);
  if (root.isNull() || !addSpriteFramesWithDictionary(root, texture, plist)) return false;
  loadedSheets_.insert(sheetKey(plist));
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PListValue& root, Texture2D* texture,
                                                     const std::string& nameForLog) {
  const PListValue& frames = root["frames"];
  // A sheet without a format number counts as format 0. The number only serves to refuse sheets
  // outside 0 to 3; readFrame() works out the layout for itself.
  int format = root["metadata"]["format"].asInt(0);
  if (!texture || !frames.isDict() || format < 0 || format > 3) {
    QZ_LOGE(kTag, "%s is not a sprite sheet (format %d)", nameForLog.c_str(), format);
    return false;
  }
  // Every frame is read before any is added, so a broken sheet leaves the cache as it was.
  std::vector<std::pair<std::string, FrameInfo>> read(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    read[i].first = frames.keyAt(i);
    if (!readFrame(frames.valueAt(i), read[i].second)) {
      QZ_LOGE(kTag, "%s: frame \"%s\" cannot be read", nameForLog.c_str(), read[i].first.c_str());
      return false;
    }
  }
  // Entries of read keep the order of frames, so index i finds the aliases belonging to the same
  // frame.
  for (size_t i = 0; i < read.size(); ++i) {
    const FrameInfo& f = read[i].second;
    SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
    addSpriteFrame(frame, read[i].first);
    const PListValue& aliases = frames.valueAt(i)["aliases"];
    // Aliases store the same frame object rather than copies, which removeUnusedSpriteFrames()
    // depends on when it counts names.
    for (size_t k = 0; k < aliases.size(); ++k) addSpriteFrame(frame, aliases.at(k).asString());
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  // A name already present is pointed at the new frame, so the sheet added last wins.
  if (frame && !name.empty()) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  loadedSheets_.erase(sheetKey(plist));
  // The file is read again to learn which names and aliases to erase. Its key has gone by then, so
  // the sheet can be loaded afresh even if this read fails.
  PListValue root = PropertyList::readFile(plist);
  const PListValue& frames = root["frames"];
  for (size_t i = 0; i < frames.size(); ++i) {
    frames_.erase(frames.keyAt(i));
    const PListValue& aliases = frames.valueAt(i)["aliases"];
    for (size_t k = 0; k < aliases.size(); ++k) frames_.erase(aliases.at(k).asString());
  }
}

// Which sheets lost frames is not tracked, so any sheet may be read again after these.
void SpriteFrameCache::removeSpriteFramesFromTexture(const Texture2D* texture) {
  loadedSheets_.clear();
  // Matches by texture object, so frames from several sheets go together if they share it.
  std::erase_if(frames_, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // Aliases share a frame: a frame held only by the cache has one reference per name.
  loadedSheets_.clear();
  std::unordered_map<const SpriteFrame*, uint32_t> names;
  // Names are counted before anything is erased and the counts stay fixed. A frame stored under a
  // name and one alias has two references: erasing the first leaves one, still not above two, so
  // the second goes too. Another holder makes it three and both names stay. A sprite showing the
  // frame is no such holder, since setDisplayFrame() copies its values and keeps only the texture.
  for (const auto& entry : frames_) ++names[entry.second.get()];
  std::erase_if(frames_, [&names](const auto& entry) {
    return entry.second->getReferenceCount() <= names[entry.second.get()];
  });
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  loadedSheets_.clear();
}

}  // namespace engine
