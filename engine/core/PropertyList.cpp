/*
 * Turns XML property lists into trees of PListValue and back, and holds the base64 coding that
 * their data elements need. Reading runs from readFile through readMemory, where pugixml builds a
 * document and PropertyListReader walks it recursively; the first error stops the walk, is logged
 * and yields a null value. Writing runs the other way: toXml builds a document through writeValue,
 * and writeFile stores its text. The accessors of PListValue convert between types on request and
 * answer a missing entry or a wrong type with a fallback, an empty string or a shared null.
 */
#include "engine/core/PropertyList.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace engine {
namespace {

constexpr const char* kTag = "PropertyList";
// Deeper nesting is refused so that hostile files cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// The one null that failed look-ups refer to. Being static, it outlives any tree, so the reference
// stays valid.
const PListValue& nullValue() {
  static const PListValue value;
  return value;
}

const std::string& emptyString() {
  static const std::string text;
  return text;
}

std::string_view trimmed(std::string_view text) {
  const char* spaces = " \t\r\n";
  size_t begin = text.find_first_not_of(spaces);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(spaces) - begin + 1);
}

// Reads a number that must fill the whole text apart from outer white space: " 12 " gives 12,
// while "12abc" stops early and gives nothing. A leading '+' is dropped first because readNumber
// does not accept one.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = readNumber(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes are what make indexing `b` by a position in `a` valid below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// 64 characters are ample: the longest shortest form of a double, with sign, 17 digits, point and
// exponent, takes 24.
std::string formatReal(double value) {
  char buffer[64];
  char* end = writeReal(buffer, buffer + sizeof buffer, value);
  return end ? std::string(buffer, end) : std::string();
}

// Limits are tested before the cast, which is undefined for a value outside int. Inside them the
// fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
int clampToInt(double value, int fallback) {
  if (std::isnan(value)) return fallback;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// "YYYY-MM-DDTHH:MM:SSZ", the only form XML property lists use.
bool isPlistDate(std::string_view text) {
  static const char kPattern[] = "dddd-dd-ddTdd:dd:ddZ";
  // sizeof counts the terminating zero of the pattern, hence the 1 taken off.
  if (text.size() != sizeof kPattern - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool ok = kPattern[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == kPattern[i];
    if (!ok) return false;
  }
  return true;
}

// ------------------------------------------------------------------------------------ reading

}  // namespace

// Walks the parsed elements and builds the matching values. failed_ is shared by all levels of the
// recursion: once fail has set it, the loops in readArray and readDict end and each level hands
// back null, so no partial tree gets out. The string given to the constructor must outlive the
// reader.
class PropertyListReader {
 public:
  explicit PropertyListReader(std::string& error) : error_(error) {}

  PListValue read(pugi::xml_node element, int depth) {
    // The root has depth 0 and each container adds one, so an element at depth 256 is still read
    // and one at 257 is refused.
    if (depth > kMaxDepth) return fail("nested too deeply");
    std::string_view name = element.name();
    if (name == "dict") return readDict(element, depth);
    if (name == "array") return readArray(element, depth);
    if (name == "true" || name == "false") return PListValue::boolean(name == "true");
    // The text is kept as it stands for a string. The other types deal with outer white space
    // themselves, through parseWhole, base64Decode or trimmed.
    std::string text = textOf(element);
    if (name == "string") return PListValue::string(std::move(text));
    if (name == "integer") {
      if (auto value = parseWhole<int64_t>(text)) return PListValue::integer(*value);
      return fail("bad integer \"" + text + "\"");
    }
    if (name == "real") {
      if (auto value = parseWhole<double>(text)) return PListValue::real(*value);
      return fail("bad real \"" + text + "\"");
    }
    if (name == "data") {
      std::vector<uint8_t> bytes;
      if (base64Decode(text, bytes)) return PListValue::data(std::move(bytes));
      return fail("bad base64 data");
    }
    if (name == "date") {
      std::string_view date = trimmed(text);
      if (isPlistDate(date)) return PListValue::date(std::string(date));
      return fail("bad date \"" + text + "\"");
    }
    return fail("unknown element <" + std::string(name) + ">");
  }

  bool failed() const { return failed_; }

 private:
  // Keeps the first message, the one nearest the cause, and returns null so that callers can write
  // `return fail(...)`.
  PListValue fail(std::string message) {
    if (!failed_) error_ = std::move(message);
    failed_ = true;
    return {};
  }

  // Text and CDATA pieces joined; comments and processing instructions are not kept by the parser.
  static std::string textOf(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
  }

  PListValue readArray(pugi::xml_node element, int depth) {
    PListValue array = PListValue::array();
    for (pugi::xml_node child = element.first_child(); child && !failed_; child = child.next_sibling()) {
      // A failed read appends a null here, but the array is then dropped at the return below.
      if (child.type() == pugi::node_element) array.append(read(child, depth + 1));
    }
    return failed_ ? PListValue() : array;
  }

  // Expects keys and values in turn among the child elements; stray text between them is skipped.
  // Each pass takes a key together with the element after it.
  PListValue readDict(pugi::xml_node element, int depth) {
    PListValue dict = PListValue::dict();
    pugi::xml_node child = element.first_child();
    for (; child && !failed_; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) != "key") return fail("<dict> holds <" + std::string(child.name()) + "> where a <key> belongs");
      std::string key = textOf(child);
      pugi::xml_node value = child.next_sibling();
      while (value && value.type() != pugi::node_element) value = value.next_sibling();
      // A second <key> straight after the first means that the value is missing, not that the key
      // is a value.
      if (!value || std::string_view(value.name()) == "key") return fail("key \"" + key + "\" has no value");
      // Appending without a duplicate check keeps reading linear; look-ups find the first.
      dict.entries_.emplace_back(std::move(key), read(value, depth + 1));
      // Moves to the value, so that the loop's own step goes on to the next key.
      child = value;
    }
    return failed_ ? PListValue() : dict;
  }

  std::string& error_;
  bool failed_ = false;
};

namespace {

// ------------------------------------------------------------------------------------ writing

void writeValue(pugi::xml_node parent, const PListValue& value) {
  auto element = [&](const char* name) { return parent.append_child(name); };
  auto textElement = [&](const char* name, const std::string& text) {
    element(name).append_child(pugi::node_pcdata).set_value(text.c_str());
  };
  switch (value.type()) {
    case PListValue::Type::Null: break;
    case PListValue::Type::String: textElement("string", value.asString()); break;
    case PListValue::Type::Integer: textElement("integer", value.asString()); break;
    case PListValue::Type::Real: textElement("real", value.asString()); break;
    case PListValue::Type::Boolean: element(value.asBool() ? "true" : "false"); break;
    case PListValue::Type::Data: textElement("data", base64Encode(value.bytes().data(), value.bytes().size())); break;
    case PListValue::Type::Date: textElement("date", value.asString()); break;
    case PListValue::Type::Array: {
      pugi::xml_node array = element("array");
      for (size_t i = 0; i < value.size(); ++i) writeValue(array, value.at(i));
      break;
    }
    case PListValue::Type::Dict: {
      pugi::xml_node dict = element("dict");
      for (size_t i = 0; i < value.size(); ++i) {
        // The key is left out along with its null value, since a <key> without a value would make
        // readDict refuse the file.
        if (value.valueAt(i).isNull()) continue;
        dict.append_child("key").append_child(pugi::node_pcdata).set_value(value.keyAt(i).c_str());
        writeValue(dict, value.valueAt(i));
      }
      break;
    }
  }
}

}  // namespace

// -------------------------------------------------------------------------------- PListValue

PListValue PListValue::string(std::string text) {
  PListValue value;
  value.type_ = Type::String;
  value.text_ = std::move(text);
  return value;
}

PListValue PListValue::integer(int64_t number) {
  PListValue value;
  value.type_ = Type::Integer;
  value.integer_ = number;
  return value;
}

PListValue PListValue::real(double number) {
  PListValue value;
  value.type_ = Type::Real;
  value.real_ = number;
  return value;
}

PListValue PListValue::boolean(bool flag) {
  PListValue value;
  value.type_ = Type::Boolean;
  // Booleans share integer_ with integers, which lets toNumber and asInt treat both alike.
  value.integer_ = flag ? 1 : 0;
  return value;
}

PListValue PListValue::data(std::vector<uint8_t> bytes) {
  PListValue value;
  value.type_ = Type::Data;
  value.bytes_ = std::move(bytes);
  return value;
}

PListValue PListValue::date(std::string iso8601) {
  PListValue value;
  value.type_ = Type::Date;
  value.text_ = std::move(iso8601);
  return value;
}

PListValue PListValue::array() {
  PListValue value;
  value.type_ = Type::Array;
  return value;
}

PListValue PListValue::dict() {
  PListValue value;
  value.type_ = Type::Dict;
  return value;
}

// Gives the text that writeValue puts into the XML for strings, dates and numbers. Null, data and
// containers give an empty string.
std::string PListValue::asString() const {
  switch (type_) {
    case Type::String:
    case Type::Date: return text_;
    case Type::Integer: return std::to_string(integer_);
    case Type::Real: return formatReal(real_);
    case Type::Boolean: return integer_ ? "true" : "false";
    default: return {};
  }
}

// The common route for the numeric accessors. A string counts only if all of it is a number;
// dates, data, containers and null have none. Integers beyond 2^53 may be rounded, as a double
// cannot hold them all.
std::optional<double> PListValue::toNumber() const {
  switch (type_) {
    case Type::Integer:
    case Type::Boolean: return static_cast<double>(integer_);
    case Type::Real: return real_;
    case Type::String: return parseWhole<double>(text_);
    default: return std::nullopt;
  }
}

int PListValue::asInt(int fallback) const {
  // Rounding in the double does no harm here: every int is exact in a double, and the values large
  // enough to be rounded are clamped anyway.
  if (type_ == Type::Integer || type_ == Type::Boolean) return clampToInt(static_cast<double>(integer_), fallback);
  if (type_ == Type::String) {
    if (auto exact = parseWhole<int64_t>(text_)) return clampToInt(static_cast<double>(*exact), fallback);
  }
  // Strings such as "12.7" or "1e3" are no whole integers and end up here, giving 12 and 1000.
  auto number = toNumber();
  return number ? clampToInt(*number, fallback) : fallback;
}

double PListValue::asDouble(double fallback) const { return toNumber().value_or(fallback); }

float PListValue::asFloat(float fallback) const {
  auto number = toNumber();
  return number ? static_cast<float>(*number) : fallback;
}

// Words are tried first and numbers second: "YES" is true, "0" is false, "2.5" is true, and
// "maybe" gives the fallback.
bool PListValue::asBool(bool fallback) const {
  if (type_ == Type::String) {
    std::string_view text = trimmed(text_);
    if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
    if (equalsIgnoringCase(text, "false") || equalsIgnoringCase(text, "no")) return false;
  }
  auto number = toNumber();
  return number ? *number != 0 : fallback;
}

// Counts items or entries; a string or data value has size 0, whatever its length.
size_t PListValue::size() const {
  if (type_ == Type::Array) return items_.size();
  if (type_ == Type::Dict) return entries_.size();
  return 0;
}

// A wrong type or an index past the end gives the shared null, not an error. A reference to a real
// item is valid only until the array is changed.
const PListValue& PListValue::at(size_t index) const {
  return type_ == Type::Array && index < items_.size() ? items_[index] : nullValue();
}

const std::string& PListValue::keyAt(size_t index) const {
  return type_ == Type::Dict && index < entries_.size() ? entries_[index].first : emptyString();
}

const PListValue& PListValue::valueAt(size_t index) const {
  return type_ == Type::Dict && index < entries_.size() ? entries_[index].second : nullValue();
}

// A linear search in stored order, so of duplicate keys that came from a file the first one wins.
const PListValue* PListValue::find(std::string_view key) const {
  if (type_ != Type::Dict) return nullptr;
  for (const Entry& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// A missing key gives a null value, on which this operator again gives null, so chained look-ups
// need no check in between.
const PListValue& PListValue::operator[](std::string_view key) const {
  const PListValue* value = find(key);
  return value ? *value : nullValue();
}

void PListValue::append(PListValue item) {
  if (type_ == Type::Array) items_.push_back(std::move(item));
}

// Replaces the value in place, which keeps the entry's position, or appends a new entry. On
// anything but a dict it does nothing.
void PListValue::set(std::string key, PListValue value) {
  if (type_ != Type::Dict) return;
  for (Entry& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

// ------------------------------------------------------------------------------ PropertyList

PListValue PropertyList::readFile(const std::string& path) {
  DataFileScope reading(path);
  std::string text;
  if (!FileUtils::instance().getStringFromFile(path, text)) return {};
  return readMemory(text.data(), text.size(), path);
}

PListValue PropertyList::readMemory(const char* text, size_t size, const std::string& nameForLog) {
  const char* name = nameForLog.empty() ? "<memory>" : nameForLog.c_str();
  // Declared outside the try block so that reader errors and exceptions share the log line at the
  // end.
  std::string error;
  try {
    // The document must outlive the reader's walk, because the nodes are mere handles into it. The
    // ws_pcdata_single option keeps white space that is an element's sole content, so a <string>
    // of blanks survives while indentation between elements is dropped.
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(text, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
      QZ_LOGE(kTag, "cannot parse %s: %s at offset %td", name, parsed.description(), parsed.offset);
      return {};
    }
    pugi::xml_node root = document.document_element();
    // The <plist> wrapper is optional: without it the document element is itself the value. Inside
    // it the first child element is taken and later ones are ignored.
    if (std::string_view(root.name()) == "plist") {
      root = root.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
    }
    if (!root) {
      QZ_LOGE(kTag, "cannot parse %s: no value inside <plist>", name);
      return {};
    }
    PropertyListReader reader(error);
    PListValue value = reader.read(root, 0);
    if (!reader.failed()) return value;
  } catch (const std::exception& exception) {
    error = exception.what();
  }
  QZ_LOGE(kTag, "cannot parse %s: %s", name, error.c_str());
  return {};
}

// Builds the whole document in memory before saving it as text. A null root leaves <plist> empty,
// which readMemory reports as having no value.
std::string PropertyList::toXml(const PListValue& root) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  document.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  writeValue(plist, root);
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool PropertyList::writeFile(const PListValue& root, const std::string& path) {
  return FileUtils::instance().writeFileAtomically(path, toXml(root));
}

// ------------------------------------------------------------------------------------ base64

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

// Collects six bits per digit and emits a byte whenever eight are there. For "TWE=" the digits are
// 19, 22 and 4: the first two make 1238, which gives 1238 >> 4 = 77 and leaves 6; then 6 * 64 + 4
// = 388 gives 388 >> 2 = 97. On failure `out` may hold the bytes decoded so far.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int bitCount = 0;
  int padding = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      ++digits;
      continue;
    }
    int digit = base64Digit(c);
    // Once an '=' has been seen, only more padding or white space may follow.
    if (digit < 0 || padding > 0) return false;
    bits = (bits << 6) | static_cast<uint32_t>(digit);
    bitCount += 6;
    ++digits;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<uint8_t>(bits >> bitCount));
      // Drops the bits already emitted, so `bits` stays within 12 bits however long the text is.
      bits &= (1u << bitCount) - 1;
    }
  }
  // Padding is optional, but where present the text must come in whole quads.
  if (padding > 2 || (padding > 0 && digits % 4 != 0)) return false;
  // A single digit left over carries six bits, too few for a byte, so such a text is cut short or
  // damaged.
  return (digits - padding) % 4 != 1;
}

std::string base64Encode(const uint8_t* bytes, size_t size) {
  std::string out;
  // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes need 8.
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    // Up to three bytes fill 24 bits from the top, with missing ones left zero. The single byte 77
    // gives the digits 19 and 16, then two '=', so "TQ==".
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < size) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < size) chunk |= bytes[i + 2];
    out += kBase64Alphabet[(chunk >> 18) & 63];
    out += kBase64Alphabet[(chunk >> 12) & 63];
    out += i + 1 < size ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < size ? kBase64Alphabet[chunk & 63] : '=';
  }
  return out;
}

}  // namespace engine
