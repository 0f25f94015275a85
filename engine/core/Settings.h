#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persisted key-value store: typed values kept in memory and written to one XML file by
// `flush`. The write is atomic, so a crash leaves either the old or the new file. A broken file
// (not XML, not a settings file, or larger than any settings file) is moved aside to name +
// ".broken" (".broken.1", ... when earlier copies exist; none is replaced) and the store starts
// empty. A file that cannot be read at all (no permission, a folder, a pipe) is left where it is
// and the store starts empty without ever saving over it. Keys and strings may hold any character
// except NUL. A value read as another type than it was stored gives the default. Safe to use from
// any thread.
class Settings {
 public:
  // The game's store: the file "settings.xml" in the writable folder, opened on first use.
  static Settings& instance();

  explicit Settings(std::string path);
  ~Settings();  // flushes
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Flushes the current file, then loads `path`. False when that file was there but could not be
  // used (the store is then empty and usable).
  bool open(std::string path);
  std::string path() const;

  bool getBool(std::string_view key, bool defaultValue = false) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  // False (and one log line) when the key or the string holds a NUL.
  bool setBool(std::string_view key, bool value);
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  // Writes the file when anything changed since the last flush; true when it holds the values.
  // False, without a word, while an unreadable file is being left alone.
  bool flush();

 private:
  using Value = std::variant<bool, int, float, std::string>;

  template <typename T>
  T get(std::string_view key, T defaultValue) const;
  bool set(std::string_view key, Value value);
  bool load();
  bool leaveInPlace(const char* problem);
  bool setAside(const char* problem);
  bool flushLocked();
  std::string serialize() const;
  static std::string valueText(const Value& value);
  static std::optional<Value> parseValue(std::string_view type, std::string_view text);

  mutable std::mutex mutex_;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool saveBlocked_ = false;  // the file found could not be read: never write over it
};

}  // namespace engine
