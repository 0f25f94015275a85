#pragma once
#include <cstddef>

// The framework's small JSON reader: a document is a tree of Json nodes linked as siblings, with
// look-ups that ignore the letter case of keys and lenient typed getters. Layouts and the
// preloader read every JSON file through it.
namespace zq {

enum JsonType { Json_False = 0, Json_True = 1, Json_NULL = 2, Json_Number = 3, Json_String = 4, Json_Array = 5,
                Json_Object = 6 };

struct JsonDocument;

struct Json {
  Json* next;   // next sibling
  Json* prev;   // previous sibling
  Json* child;  // first child of an array or object
  int type;     // JsonType
  const char* valueString;  // strings only
  int valueInt;             // numbers: the value truncated towards zero, saturated
  float valueFloat;         // numbers only
  const char* name;         // the key under which the node stands in its parent object, else null
  int size;                 // number of children
  JsonDocument* document;   // set on the root only: what Json_dispose frees
};

// The root of the document, or null when the text is not valid JSON; Json_getError() then points
// into `text` where parsing stopped (per thread, so workers may parse alongside the main thread).
Json* Json_create(const char* text);
const char* Json_getError();
// Frees a whole document; given anything but a root it does nothing.
void Json_dispose(Json* root);

// The first child whose name equals `name` ignoring letter case, else null.
Json* Json_getItem(Json* object, const char* name);
Json* Json_getItemAt(Json* array, int index);
int Json_getSize(Json* value);

// Each gives `defaultValue` when the item is absent. The string of an item that is not a string
// is null; a bool is true only for the literal true.
const char* Json_getString(Json* object, const char* name, const char* defaultValue);
float Json_getFloat(Json* object, const char* name, float defaultValue);
int Json_getInt(Json* object, const char* name, int defaultValue);
bool Json_getBool(Json* object, const char* name, bool defaultValue);

// The reader's allocator (default: the C allocator). Replace both before any document exists.
void* _malloc(size_t size);
void* _calloc(size_t count, size_t size);
void _free(void* pointer);
void _setMalloc(void* (*mallocFunction)(size_t size));
void _setFree(void (*freeFunction)(void* pointer));

// The whole file, found through the engine's file utilities, in a new zero-terminated buffer that
// the caller frees with _free; `length` (may be null) receives its size. Null when it cannot be read.
char* _Util_readFile(const char* path, int* length);

}  // namespace zq
