#include "engine/core/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Settings";
constexpr const char* kRootName = "settings";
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

template <typename Number>
std::string numberText(Number value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

Settings& Settings::instance() {
  static Settings settings(FileUtils::instance().getWritablePath() + "settings.xml");
  return settings;
}

Settings::Settings(std::string path) { open(std::move(path)); }

Settings::~Settings() { flush(); }

bool Settings::open(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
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
  if (!dirty_) return true;
  FileUtils& files = FileUtils::instance();
  size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !files.createDirectory(path_.substr(0, slash))) return false;
  if (!files.writeFileAtomically(path_, serialize())) return false;
  dirty_ = false;
  return true;
}

std::string Settings::serialize() const {
  static_assert(std::variant_size_v<Value> == std::size(kTypeNames));
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kRootName);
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
  values_.clear();
  dirty_ = false;
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return true;  // first run

  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(path_.c_str(), kParseOptions, pugi::encoding_utf8);
  pugi::xml_node root = doc.document_element();
  const char* problem = !parsed ? parsed.description()
                        : std::strcmp(root.name(), kRootName) != 0 ? "not a settings file"
                                                                   : nullptr;
  if (problem) {
    // Keep the bad file for inspection and start fresh; the next flush writes a good one.
    std::string aside = path_ + ".broken";
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
      QZ_LOGE(kTag, "unreadable settings file %s (%s): moved to %s, starting empty", path_.c_str(), problem,
              aside.c_str());
    } else {
      QZ_LOGE(kTag, "unreadable settings file %s (%s): starting empty, cannot move it aside: %s", path_.c_str(),
              problem, std::strerror(errno));
    }
    return false;
  }

  int skipped = 0;
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    pugi::xml_attribute key = node.attribute("key");
    auto value = key ? parseValue(node.name(), node.text().get()) : std::nullopt;
    if (value) values_.insert_or_assign(key.value(), std::move(*value));
    else ++skipped;
  }
  if (skipped) QZ_LOGW(kTag, "%s: skipped %d malformed entries", path_.c_str(), skipped);
  return true;
}

}  // namespace engine
