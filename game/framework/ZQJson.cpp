/*
 * Parses JSON text into a tree of linked nodes and offers lookups that fall back to defaults. The
 * text is copied once, and RapidJSON decodes that copy in place while its events go straight to a
 * builder that links the nodes. Nodes and strings belong to one document, reachable from the root,
 * and are released together, so no node or string may be used after the root is disposed of.
 * Memory goes through a replaceable pair of functions shared by all threads, while the error
 * position is kept per thread.
 */
#include "game/framework/ZQJson.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Numbers.h"
#include "engine/core/NumberText.h"

namespace zq {

namespace {

// Plain globals without a lock: install replacements before other threads parse, and as a matching
// pair, because memory from one allocator must not reach the other's free.
void* (*g_malloc)(size_t) = std::malloc;
void (*g_free)(void*) = std::free;
thread_local const char* g_error = nullptr;

// Nodes come from a few large blocks, so a document costs a handful of allocations whatever
// its size; strings stay in the document's own copy of the text, decoded in place.
struct Block {
  Block* next;
  size_t used;
  size_t capacity;
  // The nodes lie directly behind the header in the same allocation. The assertion below keeps
  // that first node aligned.
  Json* nodes() { return reinterpret_cast<Json*>(this + 1); }
};
static_assert(sizeof(Block) % alignof(Json) == 0);

}  // namespace

struct JsonDocument {
  char* text;
  Block* blocks;  // newest first
};

namespace {

// Also clears up after a parse that failed halfway, so text may be null and blocks empty or partly
// filled. The next pointer is read before its block is freed.
void freeDocument(JsonDocument* document) {
  for (Block* block = document->blocks; block;) {
    Block* next = block->next;
    _free(block);
    block = next;
  }
  _free(document->text);
  _free(document);
}

bool hasNegativeExponent(const char* text, size_t length) {
  for (size_t i = 0; i + 1 < length; ++i)
    if ((text[i] == 'e' || text[i] == 'E') && text[i + 1] == '-') return true;
  return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// sign × mantissa × 10^(exponent − fraction digits), computed exactly in double for the numbers
// layouts hold: a mantissa of at most 18 digits and a power of ten that double holds exactly.
// False for the others.
bool parseShortNumber(const char* p, const char* end, double& value) {
  // 1e22 is the largest power of ten that a double holds exactly, which sets the limit of 22 on
  // the scale.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool negative = *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  for (; p < end && isDigit(*p); ++p, ++digits) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  if (p < end && *p == '.')
    for (++p; p < end && isDigit(*p); ++p, ++digits, --scale) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  // The mantissa may have wrapped with more digits than this, but it is thrown away here before
  // use. Leading zeros count as digits too.
  if (digits > 18) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int exponent = 0;
    for (; p < end && isDigit(*p) && exponent < 1000; ++p) exponent = exponent * 10 + (*p - '0');
    if (p < end) return false;  // an exponent too long to matter here
    scale += negativeExponent ? -exponent : exponent;
  }
  // Up to 2^53 the mantissa converts without loss, so the single division or multiplication below
  // is the only rounding. "-12.5e1" gives mantissa 125 and scale -1 + 1 = 0, hence -125.
  if (mantissa > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
  value = scale < 0 ? static_cast<double>(mantissa) / kPowersOfTen[-scale]
                    : static_cast<double>(mantissa) * kPowersOfTen[scale];
  if (negative) value = -value;
  return true;
}

// The number as a single-precision float. The tokenizer has checked the JSON number grammar.
float parseNumber(const char* text, size_t length) {
  double value = 0;
  if (parseShortNumber(text, text + length, value)) return static_cast<float>(value);
  auto [end, error] = engine::readReal(text, text + length, value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Beyond double: a negative exponent made it tiny, anything else made it huge.
    value = hasNegativeExponent(text, length) ? 0.0 : HUGE_VAL;
    if (text[0] == '-') value = -value;
  }
  // Values beyond the float range become infinity by hand, since converting such a double to float
  // is undefined in C++.
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

// Receives the tokenizer's events and links the nodes as they come: one pass, no DOM in between.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
 public:
  TreeBuilder(JsonDocument* document, size_t textLength) : document_(document) {
    // Guesses one node for every 16 bytes of text, within 16 to 4096. A text of 1600 bytes starts
    // with room for 100 nodes, and the next block, if needed, has 200.
    firstCapacity_ = std::min<size_t>(std::max<size_t>(textLength / 16, 16), 4096);
    open_.reserve(16);
  }

  Json* root() const { return root_; }

  bool Null() { return add(Json_NULL) != nullptr; }
  bool Bool(bool value) { return add(value ? Json_True : Json_False) != nullptr; }
  // Numbers arrive as raw text because of kParseNumbersAsStringsFlag, so the length must be
  // respected. The integer is derived from the float and shares its precision: 16777217 is stored
  // as 16777216.
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    Json* node = add(Json_Number);
    if (!node) return false;
    node->valueFloat = parseNumber(text, length);
    node->valueInt = engine::saturatedInt(node->valueFloat);
    return true;
  }
  bool String(const char* text, rapidjson::SizeType, bool) {
    Json* node = add(Json_String);
    if (!node) return false;
    node->valueString = text;
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType, bool) {
    // Held until add() gives it to the next node, which is the value of this key. It is cleared
    // there, so array elements have no name.
    pendingName_ = text;
    return true;
  }
  bool StartObject() { return open(Json_Object); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(Json_Array); }
  bool EndArray(rapidjson::SizeType) { return close(); }

 private:
  struct Open {
    Json* node;
    Json* lastChild;
  };

  // A full block is never moved or enlarged; a new one, twice as large, goes in front of the list.
  // Pointers between nodes therefore stay valid while the tree grows. Null on failed allocation
  // makes the handler return false, which stops the parse.
  Json* newNode() {
    Block* block = document_->blocks;
    if (!block || block->used == block->capacity) {
      size_t capacity = block ? block->capacity * 2 : firstCapacity_;
      block = static_cast<Block*>(_malloc(sizeof(Block) + capacity * sizeof(Json)));
      if (!block) return nullptr;
      *block = {document_->blocks, 0, capacity};
      document_->blocks = block;
    }
    Json* node = block->nodes() + block->used++;
    *node = {};
    return node;
  }

  Json* add(int type) {
    Json* node = newNode();
    if (!node) return nullptr;
    node->type = type;
    node->name = pendingName_;
    pendingName_ = nullptr;
    if (open_.empty()) {
      root_ = node;
      return node;
    }
    // Keeping the last child of each open container lets a node be appended without walking its
    // siblings. The reference is good only within this method, as open() may make the vector
    // reallocate afterwards.
    Open& parent = open_.back();
    if (parent.lastChild) {
      parent.lastChild->next = node;
      node->prev = parent.lastChild;
    } else {
      parent.node->child = node;
    }
    parent.lastChild = node;
    ++parent.node->size;
    return node;
  }

  bool open(int type) {
    Json* node = add(type);
    if (!node) return false;
    open_.push_back({node, nullptr});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  JsonDocument* document_;
  size_t firstCapacity_;
  std::vector<Open> open_;
  Json* root_ = nullptr;
  const char* pendingName_ = nullptr;
};

// Folds only ASCII letters, independent of the locale; bytes of other UTF-8 characters must match
// exactly.
bool sameIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

}  // namespace

Json* Json_create(const char* text) {
  // Set before anything can fail, so a failed allocation reports the start of the text. A
  // successful parse clears it at the end.
  g_error = text;
  if (!text) return nullptr;
  size_t skipped = std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;  // a UTF-8 byte-order mark
  size_t length = std::strlen(text + skipped);

  auto* document = static_cast<JsonDocument*>(_malloc(sizeof(JsonDocument)));
  if (!document) return nullptr;
  *document = {static_cast<char*>(_malloc(length + 1)), nullptr};
  if (!document->text) {
    freeDocument(document);
    return nullptr;
  }
  // Decoding in place overwrites the buffer, so it works on this copy and the caller's text stays
  // unchanged. The extra byte brings the terminator that the stream reads as its end.
  std::memcpy(document->text, text + skipped, length + 1);

  TreeBuilder builder(document, length);
  rapidjson::InsituStringStream stream(document->text);
  rapidjson::Reader reader;
  // The iterative flag makes the reader keep its own stack, so deeply nested input can't exhaust
  // the call stack.
  constexpr unsigned kFlags =
      rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;
  if (reader.Parse<kFlags>(stream, builder).IsError() || !builder.root()) {
    // The offset counts from the start of the copy, so the skipped mark is added to place it in
    // the caller's text. The pointer is usable only as long as that text exists.
    g_error = text + skipped + std::min(reader.GetErrorOffset(), length);
    freeDocument(document);
    return nullptr;
  }
  g_error = nullptr;
  // Only the root carries the document, which is why Json_dispose does nothing when handed an
  // inner node.
  builder.root()->document = document;
  return builder.root();
}

const char* Json_getError() { return g_error; }

void Json_dispose(Json* root) {
  if (root && root->document) freeDocument(root->document);
}

// A linear search in document order: with duplicate names the first wins, and names differing only
// in case count as duplicates.
Json* Json_getItem(Json* object, const char* name) {
  if (!object || !name) return nullptr;
  for (Json* item = object->child; item; item = item->next)
    if (item->name && sameIgnoringCase(item->name, name)) return item;
  return nullptr;
}

Json* Json_getItemAt(Json* array, int index) {
  if (!array || index < 0) return nullptr;
  Json* item = array->child;
  for (; item && index > 0; --index) item = item->next;
  return item;
}

int Json_getSize(Json* value) { return value ? value->size : 0; }

// The default stands in only for a missing item. An item that is there but isn't a string gives
// null, so callers must expect null even with a default.
const char* Json_getString(Json* object, const char* name, const char* defaultValue) {
  Json* item = Json_getItem(object, name);
  if (!item) return defaultValue;
  return item->type == Json_String ? item->valueString : nullptr;
}

// The type isn't checked: an item that is there but isn't a number returns its valueFloat as it
// stands, not the default.
float Json_getFloat(Json* object, const char* name, float defaultValue) {
  Json* item = Json_getItem(object, name);
  return item ? item->valueFloat : defaultValue;
}

int Json_getInt(Json* object, const char* name, int defaultValue) {
  Json* item = Json_getItem(object, name);
  return item ? engine::saturatedInt(item->valueFloat) : defaultValue;
}

bool Json_getBool(Json* object, const char* name, bool defaultValue) {
  Json* item = Json_getItem(object, name);
  // Only a literal true counts; the number 1 or the string "true" gives false, whatever the
  // default.
  return item ? item->type == Json_True : defaultValue;
}

void* _malloc(size_t size) { return g_malloc(size); }

void* _calloc(size_t count, size_t size) {
  // Refuses a product that would wrap round and yield a block smaller than asked for. Testing size
  // first avoids dividing by zero.
  if (size && count > SIZE_MAX / size) return nullptr;
  void* pointer = _malloc(count * size);
  if (pointer) std::memset(pointer, 0, count * size);
  return pointer;
}

void _free(void* pointer) {
  if (pointer) g_free(pointer);
}

// Null brings back the standard function. Memory still held at the time of a change is released
// through whichever free function is installed then.
void _setMalloc(void* (*mallocFunction)(size_t)) { g_malloc = mallocFunction ? mallocFunction : std::malloc; }
void _setFree(void (*freeFunction)(void*)) { g_free = freeFunction ? freeFunction : std::free; }

// Returns the whole file with a terminator added, or null on failure, with length then 0. The
// caller owns the buffer and releases it with _free. An empty file gives an empty string, not
// null.
char* _Util_readFile(const char* path, int* length) {
  if (length) *length = 0;
  if (!path) return nullptr;
  std::string full = engine::FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) return nullptr;
  std::FILE* file = std::fopen(full.c_str(), "rb");
  if (!file) return nullptr;
  char* data = nullptr;
  long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  // A size below INT_MAX fits the int length and leaves room for the terminator.
  if (size >= 0 && size < INT_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
    data = static_cast<char*>(_malloc(static_cast<size_t>(size) + 1));
    if (data && std::fread(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
      _free(data);
      data = nullptr;
    }
  }
  std::fclose(file);
  if (!data) return nullptr;
  data[size] = '\0';
  if (length) *length = static_cast<int>(size);
  return data;
}

}  // namespace zq
