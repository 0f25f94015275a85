#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One value of an XML property list. Dictionaries keep their entries in file order; look-ups are
// linear, which suits the small dictionaries of node, menu and particle files.
class PListValue {
 public:
  enum class Type { Null, String, Integer, Real, Boolean, Data, Date, Array, Dict };
  using Entry = std::pair<std::string, PListValue>;

  PListValue() = default;
  static PListValue string(std::string text);
  static PListValue integer(int64_t value);
  static PListValue real(double value);
  static PListValue boolean(bool value);
  static PListValue data(std::vector<uint8_t> bytes);
  // Kept as the ISO 8601 text the file holds, e.g. "2024-05-01T12:00:00Z".
  static PListValue date(std::string iso8601);
  static PListValue array();
  static PListValue dict();

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isArray() const { return type_ == Type::Array; }
  bool isDict() const { return type_ == Type::Dict; }

  // Scalars convert the way property-list consumers expect: numbers from numeric strings,
  // strings from numbers, booleans from "true"/"YES"/non-zero numbers. Values that do not
  // convert (containers, data, unparsable text) give the fallback.
  std::string asString() const;
  int asInt(int fallback = 0) const;
  float asFloat(float fallback = 0) const;
  double asDouble(double fallback = 0) const;
  bool asBool(bool fallback = false) const;
  // The number held by an Integer, Real or Boolean, or by a String that is exactly one number.
  std::optional<double> toNumber() const;
  // Data bytes; empty for every other type.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // Array items or dictionary entries; indexes out of range give a null value or an empty key.
  size_t size() const;
  const PListValue& at(size_t index) const;
  const std::string& keyAt(size_t index) const;
  const PListValue& valueAt(size_t index) const;
  // The first entry with the key, or null.
  const PListValue* find(std::string_view key) const;
  // The value under the key, or a null value.
  const PListValue& operator[](std::string_view key) const;

  // Building; each does nothing on a value of another type.
  void append(PListValue item);
  // Replaces the value of the first entry with the key, or adds an entry at the end.
  void set(std::string key, PListValue value);

 private:
  friend class PropertyListReader;

  Type type_ = Type::Null;
  int64_t integer_ = 0;  // Integer and Boolean
  double real_ = 0;
  std::string text_;  // String and Date
  std::vector<uint8_t> bytes_;
  std::vector<PListValue> items_;
  std::vector<Entry> entries_;
};

// Reads and writes XML property lists; relative file names are found through FileUtils. Broken
// input gives a null value and one log line naming the file.
class PropertyList {
 public:
  static PListValue readFile(const std::string& path);
  static PListValue readMemory(const char* text, size_t size, const std::string& nameForLog = "");
  // Null values have no XML form and are left out.
  static std::string toXml(const PListValue& root);
  // Writes through a temporary file; false with a log line on failure.
  static bool writeFile(const PListValue& root, const std::string& path);
};

// Standard base64 (RFC 4648); decoding skips whitespace and fails on anything else foreign.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);
std::string base64Encode(const uint8_t* bytes, size_t size);

}  // namespace engine
