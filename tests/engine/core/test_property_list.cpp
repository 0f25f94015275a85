/*
 * Checks that property list XML is read into a PListValue tree, converted, written and read again
 * without loss. Most tests pass XML through wrapped() and read(), then inspect the tree by key and
 * index; the writer tests build sampleTree() in code and compare the text of two passes. Failures
 * are observed through LogCapture, since a reader error shows as a null value plus one log line.
 * The Base64 test at the end covers the coding behind data elements directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"

using engine::PListValue;
using engine::PropertyList;
using Type = PListValue::Type;

namespace {

// Collects messages of level Warn and above for as long as it lives. The sink holds `this`, so the
// destructor must take it out again before lines is gone; two captures alive at once would replace
// each other's sink.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const char*, const char* message) {
      if (level >= engine::LogLevel::Warn) lines.emplace_back(message);
    });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  std::vector<std::string> lines;
};

// The name does not open a file; it is the label that the log line must carry when the text cannot
// be read.
PListValue read(const std::string& xml, const std::string& name = "test.plist") {
  return PropertyList::readMemory(xml.data(), xml.size(), name);
}

std::string wrapped(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyList, ReadsEveryValueTypeAndKeepsKeysInFileOrder) {
  PListValue root = read(wrapped(R"(
    <dict>
      <key>zeta</key><string>Hello &amp; &lt;world&gt;</string>
      <key>alpha</key><integer>-42</integer>
      <key>mid</key><real>2.5e-1</real>
      <key>yes</key><true/>
      <key>no</key><false/>
      <key>blob</key><data>
        AAEC
        /w==
      </data>
      <key>when</key><date>2024-05-01T12:30:00Z</date>
      <key>list</key><array><integer>1</integer><string>two</string><array/></array>
      <key>inner</key><dict><key>deep</key><string><![CDATA[<raw>]]></string></dict>
    </dict>)"));
  ASSERT_EQ(root.type(), Type::Dict);
  // Neither alphabetical nor grouped by type, so a tree that sorted its keys would fail the loop
  // below.
  const std::vector<std::string> keys = {"zeta", "alpha", "mid", "yes", "no", "blob", "when", "list", "inner"};
  ASSERT_EQ(root.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(root.keyAt(i), keys[i]);

  EXPECT_EQ(root["zeta"].type(), Type::String);
  EXPECT_EQ(root["zeta"].asString(), "Hello & <world>");
  EXPECT_EQ(root["alpha"].type(), Type::Integer);
  EXPECT_EQ(root["alpha"].asInt(), -42);
  EXPECT_EQ(root["mid"].type(), Type::Real);
  EXPECT_DOUBLE_EQ(root["mid"].asDouble(), 0.25);
  EXPECT_EQ(root["yes"].type(), Type::Boolean);
  EXPECT_TRUE(root["yes"].asBool());
  // The fallback is true here, so a false answer can only come from the stored value.
  EXPECT_FALSE(root["no"].asBool(true));
  EXPECT_EQ(root["blob"].type(), Type::Data);
  // The text is split over two indented lines, so whitespace inside it has to be skipped: AAEC
  // gives 0, 1, 2 and /w== gives 255.
  EXPECT_EQ(root["blob"].bytes(), (std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(root["when"].type(), Type::Date);
  EXPECT_EQ(root["when"].asString(), "2024-05-01T12:30:00Z");
  const PListValue& list = root["list"];
  ASSERT_EQ(list.type(), Type::Array);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(0).asInt(), 1);
  EXPECT_EQ(list.at(1).asString(), "two");
  EXPECT_EQ(list.at(2).type(), Type::Array);
  EXPECT_EQ(root["inner"]["deep"].asString(), "<raw>");
}

TEST(PropertyList, LookupsOutsideTheTreeGiveNullValues) {
  PListValue root = read(wrapped("<dict><key>a</key><array><string>x</string></array></dict>"));
  EXPECT_TRUE(root["missing"].isNull());
  EXPECT_EQ(root.find("missing"), nullptr);
  EXPECT_TRUE(root["a"].at(5).isNull());
  EXPECT_TRUE(root["a"]["key on an array"].isNull());
  // A failed lookup yields a null value that can itself be indexed, so a chain of lookups needs no
  // check at each step.
  EXPECT_TRUE(root["missing"]["deeper"].at(0).isNull());
  EXPECT_EQ(root.keyAt(9), "");
  EXPECT_EQ(root["a"].at(0).size(), 0u);
}

TEST(PropertyList, AcceptsABareValueAndWhitespaceOnlyStrings) {
  // There is no XML header and no plist element here. The string made of one space must keep it,
  // while the integer may have spaces and a plus sign around its digits.
  PListValue bare = read("<array><string> </string><string></string><integer> +7 </integer></array>");
  ASSERT_EQ(bare.size(), 3u);
  EXPECT_EQ(bare.at(0).asString(), " ");
  EXPECT_EQ(bare.at(1).asString(), "");
  EXPECT_EQ(bare.at(2).asInt(), 7);
}

// One value with the answers expected from the four conversions. The -1 entries mean that no
// conversion exists and the caller's fallback comes back.
struct Conversion {
  const char* name;
  PListValue value;
  std::string asString;
  int asInt;     // fallback -1
  float asFloat; // fallback -1
  int asBool;    // fallback -1 shows as -1
};

TEST(PropertyList, ScalarsConvertAsConsumersExpect) {
  // Text converts to a number only as a whole, so "12px" gives the fallback and not 12. Reals are
  // cut towards zero, 3.75 to 3 and -2.5 to -2, and an integer too large for int, such as 2 to the
  // power 40, stops at INT_MAX. Words like YES and no convert to a boolean but not to a number.
  const Conversion cases[] = {
      {"intString", PListValue::string("42"), "42", 42, 42.f, 1},
      {"realString", PListValue::string("3.75"), "3.75", 3, 3.75f, 1},
      {"paddedNegative", PListValue::string(" -2 "), " -2 ", -2, -2.f, 1},
      {"zeroString", PListValue::string("0"), "0", 0, 0.f, 0},
      {"word", PListValue::string("abc"), "abc", -1, -1.f, -1},
      {"numberThenWord", PListValue::string("12px"), "12px", -1, -1.f, -1},
      {"yes", PListValue::string("YES"), "YES", -1, -1.f, 1},
      {"no", PListValue::string("no"), "no", -1, -1.f, 0},
      {"trueText", PListValue::string("True"), "True", -1, -1.f, 1},
      {"integer", PListValue::integer(7), "7", 7, 7.f, 1},
      {"zero", PListValue::integer(0), "0", 0, 0.f, 0},
      {"bigInteger", PListValue::integer(int64_t{1} << 40), "1099511627776", INT_MAX, 1099511627776.f, 1},
      {"real", PListValue::real(2.5), "2.5", 2, 2.5f, 1},
      {"negativeReal", PListValue::real(-2.5), "-2.5", -2, -2.5f, 1},
      {"tenth", PListValue::real(0.1), "0.1", 0, 0.1f, 1},
      {"true", PListValue::boolean(true), "true", 1, 1.f, 1},
      {"false", PListValue::boolean(false), "false", 0, 0.f, 0},
      {"array", PListValue::array(), "", -1, -1.f, -1},
      {"dict", PListValue::dict(), "", -1, -1.f, -1},
      {"data", PListValue::data({1, 2}), "", -1, -1.f, -1},
      {"null", PListValue(), "", -1, -1.f, -1},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.asString(), c.asString);
    EXPECT_EQ(c.value.asInt(-1), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(-1), c.asFloat);
    // A bool has no spare value to signal the fallback, so the question is asked with both. Equal
    // answers come from the value itself; "abc" answers false and then true, which shows the
    // fallback was used and is recorded as -1.
    int asBool = c.value.asBool(false) == c.value.asBool(true) ? c.value.asBool() : -1;
    EXPECT_EQ(asBool, c.asBool);
  }
}

TEST(PropertyList, BrokenInputGivesNullAndOneLineNamingTheFile) {
  // The 300 arrays are properly closed, so depth is the one thing wrong with this input.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<array>";
  for (int i = 0; i < 300; ++i) deep += "</array>";
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"notXml", "just words"},
      {"unclosed", wrapped("<dict><key>a</key><string>x</dict>")},
      {"emptyPlist", wrapped("")},
      {"keyWithoutValue", wrapped("<dict><key>a</key></dict>")},
      {"twoKeys", wrapped("<dict><key>a</key><key>b</key><string>x</string></dict>")},
      {"valueWithoutKey", wrapped("<dict><string>x</string></dict>")},
      {"badInteger", wrapped("<integer>12x</integer>")},
      {"emptyInteger", wrapped("<integer></integer>")},
      {"integerOverflow", wrapped("<integer>99999999999999999999</integer>")},
      {"badReal", wrapped("<real>abc</real>")},
      {"badData", wrapped("<data>!!!!</data>")},
      {"badDate", wrapped("<date>yesterday</date>")},
      {"unknownElement", wrapped("<array><colour>red</colour></array>")},
      {"badValueDeepInside", wrapped("<dict><key>a</key><array><dict><key>b</key><real>x</real></dict></array></dict>")},
      {"tooDeep", wrapped(deep)},
  };
  for (const auto& [name, xml] : cases) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_TRUE(read(xml, std::string("case-") + name + ".plist").isNull());
    // Fatal on failure, because the next line reads lines[0]. Exactly one line is wanted even for
    // an error several levels down, so the enclosing elements must not report it again.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(std::string("case-") + name + ".plist"), std::string::npos) << log.lines[0];
  }
}

// Holds the values that are easiest to lose in writing: markup characters, outer spaces, an empty
// string, an integer beyond 32 bits, reals that need exact digits, and empty containers. The root
// keys start with z and end with a, so sorting would show.
PListValue sampleTree() {
  PListValue inner = PListValue::dict();
  inner.set("escapes", PListValue::string("a & b < c > d \" e ' f\nnew line\ttab"));
  inner.set("padded", PListValue::string("  both ends  "));
  inner.set("empty", PListValue::string(""));
  inner.set("unicode", PListValue::string("Welpen \xC3\xBC \xE2\x9C\x93"));
  PListValue list = PListValue::array();
  list.append(PListValue::integer(-9000000000));
  list.append(PListValue::real(0.1));
  list.append(PListValue::real(-1e-30));
  list.append(PListValue::boolean(true));
  list.append(PListValue::boolean(false));
  list.append(PListValue::data({0, 0xFF, 0x10, 0x20, 0x30}));
  list.append(PListValue::date("1999-12-31T23:59:59Z"));
  list.append(PListValue::array());
  list.append(PListValue::dict());
  PListValue root = PListValue::dict();
  root.set("z", PListValue::string("first"));
  root.set("inner", std::move(inner));
  root.set("list", std::move(list));
  root.set("a", PListValue::integer(1));
  return root;
}

TEST(PropertyList, WriterOutputReadsBackToTheSameTree) {
  PListValue original = sampleTree();
  std::string xml = PropertyList::toXml(original);
  PListValue back = read(xml);
  ASSERT_TRUE(back.isDict()) << xml;
  // Equal text covers the whole tree at once, but a loss that happens in both passes would go
  // unseen, so the checks below compare single values with the original ones.
  EXPECT_EQ(PropertyList::toXml(back), xml);
  EXPECT_EQ(back.keyAt(0), "z");
  EXPECT_EQ(back.keyAt(3), "a");
  EXPECT_EQ(back["inner"]["escapes"].asString(), original["inner"]["escapes"].asString());
  EXPECT_EQ(back["inner"]["padded"].asString(), "  both ends  ");
  EXPECT_EQ(back["inner"]["empty"].type(), Type::String);
  EXPECT_EQ(back["list"].at(0).type(), Type::Integer);
  EXPECT_EQ(back["list"].at(0).asString(), "-9000000000");
  // Compared exactly, not within a tolerance: the writer has to emit enough digits to restore the
  // same double.
  EXPECT_EQ(back["list"].at(1).asDouble(), 0.1);
  EXPECT_EQ(back["list"].at(2).asDouble(), -1e-30);
  EXPECT_EQ(back["list"].at(5).bytes(), (std::vector<uint8_t>{0, 0xFF, 0x10, 0x20, 0x30}));
  EXPECT_EQ(back["list"].at(6).type(), Type::Date);
}

TEST(PropertyList, SetReplacesTheExistingEntryInPlace) {
  PListValue dict = PListValue::dict();
  dict.set("a", PListValue::integer(1));
  dict.set("b", PListValue::integer(2));
  // The second value for a takes over the old slot, so the size stays 2 and a stays at index 0,
  // ahead of b.
  dict.set("a", PListValue::integer(3));
  ASSERT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict.keyAt(0), "a");
  EXPECT_EQ(dict["a"].asInt(), 3);
}

TEST(PropertyList, FilesWriteAndReadBack) {
  ScratchFolder folder;
  ASSERT_TRUE(PropertyList::writeFile(sampleTree(), folder / "tree.plist"));
  // The temporary name must be gone once the write has succeeded.
  EXPECT_FALSE(folder.exists("tree.plist.tmp"));
  PListValue back = PropertyList::readFile(folder / "tree.plist");
  EXPECT_EQ(PropertyList::toXml(back), PropertyList::toXml(sampleTree()));

  // Installed only now, so the count below covers the absent file and nothing logged earlier in
  // the test.
  LogCapture log;
  EXPECT_TRUE(PropertyList::readFile(folder / "absent.plist").isNull());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("absent.plist"), std::string::npos);
}

TEST(Base64, KnownVectorsWhitespaceAndRejects) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(engine::base64Encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), encoded);
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(engine::base64Decode(encoded, decoded)) << encoded;
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
  }
  // Shared by the calls below on purpose: "fo" after "foobar" shows that decoding replaces the old
  // content and does not append to it.
  std::vector<uint8_t> out;
  EXPECT_TRUE(engine::base64Decode(" Zm9v\n\tYmFy \r\n", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
  EXPECT_TRUE(engine::base64Decode("Zm8", out));  // unpadded
  EXPECT_EQ(std::string(out.begin(), out.end()), "fo");
  // In turn: data after padding, a lone character whose 6 bits cannot fill a byte, a character
  // outside the alphabet, and two groups with more padding than their length allows.
  for (const char* bad : {"Zg=a", "Z", "Zm9v!", "Zg===", "Zm8=="}) {
    EXPECT_FALSE(engine::base64Decode(bad, out)) << bad;
  }
}

}  // namespace
