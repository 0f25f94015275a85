/*
 * Pins down the JSON reader by parsing short texts and walking the resulting tree through its
 * links and getter functions. A successful Json_create returns a root that owns the whole tree and
 * must be given to Json_dispose once; most tests leave that to the Document guard. Failed parses
 * return null and leave the place of the error in Json_getError. The last tests cover the
 * replaceable allocator and the file reader, whose buffer is released with _free.
 */
#include "game/framework/ZQJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/FileUtils.h"
#include "tests/engine/core/ScratchFolder.h"

using namespace zq;

namespace {

// Frees the document whatever the test's outcome.
struct Document {
  // One guard owns one tree. Do not copy it, as both copies would dispose of the same root.
  explicit Document(const std::string& text) : root(Json_create(text.c_str())) {}
  ~Document() { Json_dispose(root); }
  Json* root;
};

TEST(ZQJson, BuildsTheTreeWithSiblingsNamesAndTypes) {
  Document doc(R"({"a": [1, "two", true, false, null, {}], "b": {"c": 2.5}})");
  ASSERT_NE(doc.root, nullptr);
  EXPECT_EQ(doc.root->type, Json_Object);
  EXPECT_EQ(Json_getSize(doc.root), 2);

  Json* a = doc.root->child;
  EXPECT_STREQ(a->name, "a");
  EXPECT_EQ(a->type, Json_Array);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_STREQ(a->next->name, "b");
  EXPECT_EQ(a->next->prev, a);
  EXPECT_EQ(a->next->next, nullptr);

  const int types[] = {Json_Number, Json_String, Json_True, Json_False, Json_NULL, Json_Object};
  ASSERT_EQ(Json_getSize(a), 6);
  for (int i = 0; i < 6; ++i) {
    // An index outside 0 to size - 1 gives null, negative ones included, as the checks after the
    // loop show.
    Json* item = Json_getItemAt(a, i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, types[i]) << i;
    EXPECT_EQ(item->name, nullptr) << "array items have no name";
  }
  EXPECT_STREQ(Json_getItemAt(a, 1)->valueString, "two");
  EXPECT_EQ(Json_getItemAt(a, 6), nullptr);
  EXPECT_EQ(Json_getItemAt(a, -1), nullptr);
  EXPECT_FLOAT_EQ(Json_getFloat(Json_getItem(doc.root, "b"), "c", 0), 2.5f);
}

TEST(ZQJson, LooksKeysUpIgnoringLetterCaseFirstMatchWins) {
  Document doc(R"({"ZOrder": 3, "zorder": 4, "Name": "x"})");
  ASSERT_NE(doc.root, nullptr);
  // The second key matches exactly, yet 3 is returned: the search ignores case and stops at the
  // first hit in document order.
  EXPECT_EQ(Json_getInt(doc.root, "zorder", -1), 3);
  EXPECT_EQ(Json_getInt(doc.root, "ZORDER", -1), 3);
  EXPECT_STREQ(Json_getString(doc.root, "name", nullptr), "x");
  EXPECT_EQ(Json_getItem(doc.root, "nam"), nullptr);
  EXPECT_EQ(Json_getItem(nullptr, "name"), nullptr);
}

struct GetterCase {
  const char* value;
  bool boolean;        // Json_getBool(…, default false)
  int integer;         // Json_getInt(…, default -7)
  const char* string;  // Json_getString(…, default "dflt"); null expected for non-strings
};

// A default stands in for a missing key, not for a value of the wrong type: null gives 0 and a
// null string, not -7 and "dflt". A number does not count as true. Fractions are cut towards zero,
// so -2.9 gives -2, and 3e10 is held at the largest int.
TEST(ZQJson, TypedGettersFollowTheReaderRules) {
  const GetterCase cases[] = {
      {"true", true, 0, nullptr},      {"false", false, 0, nullptr},  {"1", false, 1, nullptr},
      {"\"true\"", false, 0, "true"},  {"null", false, 0, nullptr},   {"2.9", false, 2, nullptr},
      {"-2.9", false, -2, nullptr},    {"1e3", false, 1000, nullptr}, {"3e10", false, 2147483647, nullptr},
      {"-3e10", false, -2147483647 - 1, nullptr},
  };
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The joined text is a temporary that is gone after this statement, so the tree must hold its
    // own copies of names and strings.
    Document doc(std::string(R"({"k": )") + c.value + "}");
    ASSERT_NE(doc.root, nullptr);
    EXPECT_EQ(Json_getBool(doc.root, "k", false), c.boolean);
    EXPECT_EQ(Json_getInt(doc.root, "k", -7), c.integer);
    const char* text = Json_getString(doc.root, "k", "dflt");
    if (c.string) EXPECT_STREQ(text, c.string);
    else EXPECT_EQ(text, nullptr);
  }
  Document empty("{}");
  EXPECT_TRUE(Json_getBool(empty.root, "k", true));
  EXPECT_EQ(Json_getInt(empty.root, "k", -7), -7);
  EXPECT_FLOAT_EQ(Json_getFloat(empty.root, "k", 0.5f), 0.5f);
  EXPECT_STREQ(Json_getString(empty.root, "k", "dflt"), "dflt");
}

TEST(ZQJson, ReadsNumbersAsSingleFloats) {
  const std::pair<const char*, float> cases[] = {
      {"0", 0.0f},       {"-0.5", -0.5f},      {"267.8", 267.8f},  {"12e-1", 1.2f},  {"1.5E+2", 150.0f},
      {"-4e2", -400.0f}, {"0.1", 0.1f},        {"1e39", HUGE_VALF}, {"-1e39", -HUGE_VALF}, {"1e-400", 0.0f},
      {"3.14159265358979323846", 3.14159265f}, {"123456789012345678", 123456789012345678.0f}, {"2.5e22", 2.5e22f},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Document doc(std::string("[") + text + "]");
    ASSERT_NE(doc.root, nullptr);
    // Compared exactly, not nearly: the parser must round to the same float the compiler picks for
    // the literal. 1e39 exceeds the float range and becomes infinity, and 1e-400 becomes 0.
    EXPECT_EQ(doc.root->child->valueFloat, expected);
  }
}

TEST(ZQJson, DecodesStringEscapes) {
  Document doc(R"(["a\"b\\c\/d\n\t", "\u00e9", "\ud83d\ude00", ""])");
  ASSERT_NE(doc.root, nullptr);
  EXPECT_STREQ(Json_getItemAt(doc.root, 0)->valueString, "a\"b\\c/d\n\t");
  // Escapes come out as UTF-8. U+00E9 takes two bytes, and the surrogate pair in the next item
  // joins into the single code point U+1F600, which takes four.
  EXPECT_STREQ(Json_getItemAt(doc.root, 1)->valueString, "\xC3\xA9");
  EXPECT_STREQ(Json_getItemAt(doc.root, 2)->valueString, "\xF0\x9F\x98\x80");
  EXPECT_STREQ(Json_getItemAt(doc.root, 3)->valueString, "");
}

TEST(ZQJson, InvalidTextGivesNullAndWhereParsingStopped) {
  // Each offset marks the first character that cannot continue the document. In "[01]" the 0 is a
  // complete number, so the 1 at offset 2 is the error; in "[1, 2" it is the end of the text.
  const std::pair<const char*, size_t> cases[] = {
      {"", 0}, {"{\"a\": }", 6}, {"[1, 2", 5}, {"{\"a\": 1} x", 9}, {"{'a': 1}", 1}, {"[01]", 2},
  };
  for (const auto& [text, offset] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Json_create(text), nullptr);
    // This compares addresses: the error points into the caller's own text, which must still exist
    // when it is read.
    EXPECT_EQ(Json_getError(), text + offset);
  }
  EXPECT_EQ(Json_create(nullptr), nullptr);
}

TEST(ZQJson, SurvivesDeepNestingAndIgnoresAByteOrderMark) {
  // 100000 levels would be likely to exhaust the stack if parsing or disposal recursed once a
  // level. The unclosed text also tests giving up at full depth.
  std::string deep(100000, '[');
  EXPECT_EQ(Json_create(deep.c_str()), nullptr);
  deep += std::string(100000, ']');
  Document nested(deep);
  EXPECT_NE(nested.root, nullptr);
  Document bom("\xEF\xBB\xBF{\"a\": 1}");
  ASSERT_NE(bom.root, nullptr);
  EXPECT_EQ(Json_getInt(bom.root, "a", 0), 1);
}

// A global because the allocator hook is a plain function pointer and cannot carry a counter of
// its own.
int g_allocations = 0;
void* countingMalloc(size_t size) {
  ++g_allocations;
  return std::malloc(size);
}

TEST(ZQJson, ParsesThroughTheReplaceableAllocatorInAFewBlocks) {
  std::string text = "[";
  for (int i = 0; i < 2000; ++i) text += R"({"name": "n", "x": 1.5},)";
  // The closing empty object follows the last comma and keeps the array valid, which makes 2001
  // items.
  text += "{}]";
  _setMalloc(countingMalloc);
  g_allocations = 0;
  Json* root = Json_create(text.c_str());
  int used = g_allocations;
  // Puts the default allocator back before the assertions, so that a failing ASSERT cannot leave
  // the counting one in place for later tests.
  _setMalloc(nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Json_getSize(root), 2001);
  EXPECT_LE(used, 10) << "6001 values in blocks, not one allocation each";
  Json_dispose(Json_getItemAt(root, 0));  // not a root: nothing happens
  Json_dispose(root);
}

TEST(ZQJson, ReadsWholeFilesThroughTheFileUtilities) {
  ScratchFolder folder;
  // Seven bytes of JSON, a zero byte and "tail" make 12. The length must count past the inner
  // zero, while string functions stop there.
  folder.write("data.json", std::string("{\"a\":1}\0tail", 12));
  engine::FileUtils::instance().setSearchPaths({folder.path()});
  int length = -1;
  char* data = _Util_readFile("data.json", &length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(length, 12);
  // One more byte is allocated for a terminator after the content, so the buffer can go straight
  // to functions that expect a C string.
  EXPECT_EQ(data[12], '\0');
  EXPECT_STREQ(data, "{\"a\":1}");
  _free(data);
  EXPECT_EQ(_Util_readFile("missing.json", &length), nullptr);
  EXPECT_EQ(length, 0);
}

}  // namespace
