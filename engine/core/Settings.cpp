/*
 * Keeps typed values in a map and mirrors them to one XML file. Loading reads the whole file,
 * parses it and turns each child of the root into a typed entry; saving builds a fresh document
 * from the map and replaces the file in one step. Public calls take the mutex, and the helpers
 * that load, serialize and write run with it already held, since it is not recursive. One flag
 * records unsaved changes, another forbids saving while a file that could not be read or moved
 * still sits at the path.
 */
#include "engine/core/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <pugixml.hpp>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine {
namespace {

constexpr const char* kTag = "Settings";
constexpr const char* kRootName = "settings";
// A few hundred keys take a few kilobytes; anything near this is not ours, and reading it whole
// would cost seconds and a lot of memory at every start.
constexpr size_t kMaxFileBytes = size_t{4} << 20;  // 4 MB
// Earlier broken copies are never replaced; past this many the file stays where it is.
constexpr int kMaxAsideCopies = 100;
// Element names in the order of Settings::Value's alternatives.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

// Whitespace-only text and CR/LF pairs are kept exactly as written (attributes need nothing:
// pugixml writes their whitespace as character references), so every string without NUL comes
// back unchanged.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// A null end from writeNumber gives an empty string.
template <typename Number>
std::string numberText(Number value) {
  char buffer[32];
  char* end = writeNumber(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end ? end : buffer);
}

// The number must reach the last character of the text, so "12px" counts as malformed instead of
// being read as 12.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const char* last = text.data() + text.size();
  auto [end, ec] = readNumber(text.data(), last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Claims the first of path.broken, path.broken.1, ... that no earlier copy holds (a bare rename
// would replace it). 0, or the errno that stopped the search.
int claimAsideName(const std::string& path, std::string& aside) {
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    aside = path + ".broken";
    if (n) aside.append(".").append(std::to_string(n));
    // O_EXCL makes checking and creating one step, so two processes cannot claim the same name.
    // The empty file stays as a placeholder for the rename to replace. For settings.xml the names
    // run from settings.xml.broken through settings.xml.broken.1 up to settings.xml.broken.99.
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

Settings& Settings::instance() {
  static Settings settings(FileUtils::instance().getWritablePath() + "settings.xml");
  return settings;
}

Settings::Settings(std::string path) { open(std::move(path)); }

Settings::~Settings() { flush(); }

bool Settings::open(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Has to run before path_ changes, or the old store's values would be written to the new file.
  // In the constructor nothing is dirty yet, so it returns at once.
  flushLocked();
  path_ = std::move(path);
  return load();
}

std::string Settings::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

template <typename T>
T Settings::get(std::string_view key, T defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Matches the exact alternative without converting: an int 3 read through getFloat gives the
  // default, not 3.0.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

bool Settings::getBool(std::string_view key, bool defaultValue) const { return get(key, defaultValue); }
int Settings::getInt(std::string_view key, int defaultValue) const { return get(key, defaultValue); }
float Settings::getFloat(std::string_view key, float defaultValue) const { return get(key, defaultValue); }
std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
  return get(key, std::string(defaultValue));
}

bool Settings::setBool(std::string_view key, bool value) { return set(key, value); }
bool Settings::setInt(std::string_view key, int value) { return set(key, value); }
bool Settings::setFloat(std::string_view key, float value) { return set(key, value); }
bool Settings::setString(std::string_view key, std::string_view value) {
  // serialize passes strings to pugixml as C strings, so anything after a NUL would be lost in the
  // file.
  if (holdsNul(value)) {
    QZ_LOGE(kTag, "refused a string holding NUL for key %.*s", static_cast<int>(key.size()), key.data());
    return false;
  }
  return set(key, std::string(value));
}

bool Settings::set(std::string_view key, Value value) {
  if (holdsNul(key)) {
    QZ_LOGE(kTag, "refused a key holding NUL");
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    // A new or changed value falls through to mark the store dirty, while an equal one returns
    // early and costs no write. Variants of different types compare unequal, so replacing int 1
    // with true is a change; a NaN never equals itself and marks the store dirty each time.
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return true;
  }
  dirty_ = true;
  return true;
}

bool Settings::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  return flushLocked();
}

bool Settings::flushLocked() {
  // With nothing to write this succeeds even while saving is blocked.
  if (!dirty_) return true;
  if (saveBlocked_) return false;  // said once, when the file was found
  FileUtils& files = FileUtils::instance();
  size_t slash = path_.rfind('/');
  // A bare file name has no folder to create, and a slash at position 0 means the root folder,
  // which exists already.
  if (slash != std::string::npos && slash > 0 && !files.createDirectory(path_.substr(0, slash))) return false;
  std::string text = serialize();
  if (text.size() > kMaxFileBytes) {
    // The next start would refuse such a file, losing everything in it.
    QZ_LOGE(kTag, "%s: the values would take %zu bytes, more than a settings file may hold: not written",
            path_.c_str(), text.size());
    return false;
  }
  if (!files.writeFileAtomically(path_, text)) return false;
  // Cleared only after a successful write, so a failed flush is tried again by the next one.
  dirty_ = false;
  return true;
}

std::string Settings::serialize() const {
  // Catches an alternative added without a name. It compares counts only: swapping two names would
  // still compile and label values with the wrong type.
  static_assert(std::variant_size_v<Value> == std::size(kTypeNames));
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kRootName);
  // The map iterates in key order, so equal contents give equal text. An int 7 under "volume"
  // becomes an int element with key "volume" and text 7.
  for (const auto& [key, value] : values_) {
    pugi::xml_node node = root.append_child(kTypeNames[value.index()]);
    node.append_attribute("key").set_value(key.c_str());
    node.text().set(valueText(value).c_str());
  }
  StringWriter writer;
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return std::move(writer.text);
}

std::string Settings::valueText(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else return numberText(v);
      },
      value);
}

// Accepts just the spellings valueText produces for booleans, so "TRUE" or "1" gives nothing, as
// does an unknown element name.
std::optional<Settings::Value> Settings::parseValue(std::string_view type, std::string_view text) {
  if (type == "bool") {
    if (text == "true") return true;
    if (text == "false") return false;
  } else if (type == "int") {
    if (auto value = parseNumber<int>(text)) return *value;
  } else if (type == "float") {
    if (auto value = parseNumber<float>(text)) return *value;
  } else if (type == "string") {
    return std::string(text);
  }
  return std::nullopt;
}

bool Settings::load() {
  // Reset before reading, so each failing return below leaves an empty store with nothing to
  // flush.
  values_.clear();
  dirty_ = false;
  saveBlocked_ = false;
  std::string bytes;
  int error = 0;
  switch (FileUtils::instance().readRegularFile(path_, kMaxFileBytes, bytes, error)) {
    case FileUtils::ReadStatus::Missing: return true;  // first run
    case FileUtils::ReadStatus::NotRegular: return leaveInPlace("not a regular file");
    case FileUtils::ReadStatus::Failed: return leaveInPlace(std::strerror(error));
    case FileUtils::ReadStatus::TooLarge: return setAside("larger than 4 MB");
    case FileUtils::ReadStatus::Read: break;
  }

  pugi::xml_document doc;
  // Parsing in place rewrites the buffer and leaves the document pointing into it, so bytes must
  // outlive doc; it is declared first and therefore destroyed last.
  pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
  pugi::xml_node root = doc.document_element();
  if (!parsed) return setAside(parsed.description());
  if (std::strcmp(root.name(), kRootName) != 0) return setAside("not a settings file");

  int skipped = 0;
  for (pugi::xml_node node : root.children()) {
    // Keeping whitespace-only text also keeps the indentation between entries as text nodes, which
    // would otherwise be counted as malformed.
    if (node.type() != pugi::node_element) continue;
    pugi::xml_attribute key = node.attribute("key");
    auto value = key ? parseValue(node.name(), node.text().get()) : std::nullopt;
    // When a key occurs twice the later entry wins. Skipped entries do not mark the store dirty,
    // so they stay in the file until a changed value causes the next write.
    if (value) values_.insert_or_assign(key.value(), std::move(*value));
    else ++skipped;
  }
  if (skipped) QZ_LOGW(kTag, "%s: skipped %d malformed entries", path_.c_str(), skipped);
  return true;
}

bool Settings::leaveInPlace(const char* problem) {
  // Perhaps an intact file this process may not read: keep it and every value in it.
  saveBlocked_ = true;
  QZ_LOGE(kTag, "cannot read settings file %s (%s): left where it is, playing on without saving", path_.c_str(),
          problem);
  return false;
}

bool Settings::setAside(const char* problem) {
  // The bad file is kept for inspection; the next flush writes a good one in its place.
  std::string aside;
  int error = claimAsideName(path_, aside);
  if (error == 0) {
    // Replaces the placeholder claimed above and frees path_, so saving stays allowed on this
    // branch.
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
      QZ_LOGE(kTag, "unreadable settings file %s (%s): moved to %s, starting empty", path_.c_str(), problem,
              aside.c_str());
      return false;
    }
    // Saved before unlink, which may overwrite errno, so the log below names the failed rename.
    error = errno;
    ::unlink(aside.c_str());
  }
  // The bad file still sits at path_, and a flush would overwrite the only copy.
  saveBlocked_ = true;
  QZ_LOGE(kTag, "unreadable settings file %s (%s): cannot move it aside (%s), playing on without saving",
          path_.c_str(), problem, std::strerror(error));
  return false;
}

}  // namespace engine
