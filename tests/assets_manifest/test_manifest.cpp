// Every resource the code asks for by name is in the built resource tree and loads with the
// engine's own readers: the same code paths the game takes, not a second opinion in Python.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

using engine::RefPtr;

const std::string kRes = QZ_RES_DIR;

std::string resPath(const std::string& rel) { return kRes + "/" + rel; }

bool fileExists(const std::string& rel) { return std::ifstream(resPath(rel)).good(); }

// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file that cannot be opened reads as an empty string, which the layout check then reports as a
// parse error.
std::string readText(const std::string& rel) {
  std::ifstream in(resPath(rel), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plain relative paths, one a line; '#' starts a comment.
std::vector<std::string> readManifest() {
  // A manifest that cannot be opened gives an empty list and no error here; the size check in
  // IsReadableAndUnique catches that.
  std::vector<std::string> paths;
  std::ifstream in(QZ_MANIFEST);
  for (std::string line; std::getline(in, line);) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    // Trims both ends, including the '\r' of a Windows line ending. For "  a/b.png # icon", b is 2
    // and e is 8, so 7 characters remain: "a/b.png". Blank and comment-only lines leave b at npos
    // and are skipped.
    size_t b = line.find_first_not_of(" \t\r"), e = line.find_last_not_of(" \t\r");
    if (b != std::string::npos) paths.push_back(line.substr(b, e - b + 1));
  }
  return paths;
}

// Warnings and errors logged while alive: a reader that skips part of a file says so there.
class LogLines {
 public:
  LogLines() {
    // The sink holds this object's address, so the object must stay where it is while installed.
    // The destructor clears the sink and does not restore an earlier one, so two of these must not
    // overlap.
    engine::setLogSink([this](engine::LogLevel level, const char* tag, const char* message) {
      if (level >= engine::LogLevel::Warn) lines_ += std::string(tag) + ": " + message + "\n";
    });
  }
  ~LogLines() { engine::setLogSink(nullptr); }
  // A copy would collect nothing, and its destructor would remove the sink while the first object
  // still needs it.
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  const std::string& text() const { return lines_; }

 private:
  std::string lines_;
};

// The page pictures of an atlas are files beside it that decode.
void expectPagesDecode(const engine::Atlas& atlas, const std::string& atlasRel) {
  for (const engine::AtlasPage& page : atlas.getPages()) {
    RefPtr<engine::Image> picture = engine::Image::createFromFile(page.path);
    // A fatal assertion leaves only this helper: the remaining pages are skipped, but the calling
    // check goes on.
    ASSERT_TRUE(picture) << atlasRel << ": page " << page.name;
    // Sizes are compared only where the atlas page has a positive width.
    if (page.width > 0) {
      EXPECT_EQ(picture->width(), page.width) << atlasRel << ": page " << page.name;
      EXPECT_EQ(picture->height(), page.height) << atlasRel << ": page " << page.name;
    }
  }
}

RefPtr<engine::Atlas> loadAtlas(const std::string& rel) {
  return engine::Atlas::loadFile(resPath(rel), {});
}

// A skeleton under game/skeleton/ is read against the atlas of the same base name.
RefPtr<engine::SkeletonData> loadSkeleton(const std::string& jsonRel) {
  // Cuts the 5 characters of ".json", so "dog/Buck.json" leads to "dog/Buck.atlas"; the caller
  // must pass a path with that ending. A failed atlas gives null, the same result as a failed
  // skeleton.
  RefPtr<engine::Atlas> atlas = loadAtlas(jsonRel.substr(0, jsonRel.size() - 5) + ".atlas");
  return atlas ? engine::SkeletonData::loadFile(resPath(jsonRel), atlas) : nullptr;
}

// --- one test per manifest entry

class ManifestFile : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already chosen in the environment; otherwise the dummy
    // one lets the tests run without a sound device. It must be set before the audio object is
    // created.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = engine::SdlMixerAudio::create();
  }
  static void TearDownTestSuite() { audio_.reset(); }
  // Empties the autorelease pool after each file, so objects waiting there do not pile up over the
  // whole manifest.
  void TearDown() override { engine::AutoreleasePool::instance().drain(); }

  void checkPicture(const std::string& rel);
  void checkAtlas(const std::string& rel);
  void checkSkeleton(const std::string& rel);
  void checkLayout(const std::string& rel);
  void checkPropertyList(const std::string& rel);
  void checkSound(const std::string& rel);
  void checkFont(const std::string& rel);

  // One audio object shared by the suite, created before its first test and destroyed after its
  // last.
  static inline std::unique_ptr<engine::SdlMixerAudio> audio_;
};

void ManifestFile::checkPicture(const std::string& rel) {
  RefPtr<engine::Image> picture = engine::Image::createFromFile(resPath(rel));
  // Fatal, because the next line dereferences the picture.
  ASSERT_TRUE(picture) << rel << " does not decode";
  EXPECT_GT(picture->width() * picture->height(), 0) << rel;
}

void ManifestFile::checkAtlas(const std::string& rel) {
  RefPtr<engine::Atlas> atlas = loadAtlas(rel);
  ASSERT_TRUE(atlas) << rel << " does not parse";
  EXPECT_FALSE(atlas->getRegions().empty()) << rel;
  expectPagesDecode(*atlas, rel);
}

void ManifestFile::checkSkeleton(const std::string& rel) {
  RefPtr<engine::SkeletonData> data = loadSkeleton(rel);
  ASSERT_TRUE(data) << rel << " does not load with its atlas";
  EXPECT_FALSE(data->getBones().empty()) << rel;
  EXPECT_FALSE(data->getAnimations().empty()) << rel;
}

// Absent, of another type and empty all come back as "", so callers cannot tell them apart. The
// object test has to come first: RapidJSON's FindMember may only be called on objects.
std::string stringMember(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return "";
  auto member = object.FindMember(key);
  return member != object.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

// The result points into the document and is valid only while that document lives unchanged.
const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  auto member = object.FindMember(key);
  return member != object.MemberEnd() && member->value.IsObject() ? &member->value : nullptr;
}

// A skeleton view's "customProperty" names its two files, and perhaps a skin and an animation.
void checkSkeletonView(const std::string& rel, const std::string& name, const std::string& customProperty) {
  rapidjson::Document props;
  props.Parse(customProperty.c_str());
  // The property is JSON text inside a JSON string, hence the second parse. After a syntax error
  // the document stays null, so this one test covers both broken text and a value that is not an
  // object.
  ASSERT_TRUE(props.IsObject()) << rel << ": node " << name << " has a broken customProperty";
  std::string json = stringMember(props, "JsonFile"), atlasFile = stringMember(props, "AtlasFile");
  ASSERT_TRUE(fileExists(json)) << rel << ": node " << name << " names a missing JsonFile '" << json << "'";
  ASSERT_TRUE(fileExists(atlasFile)) << rel << ": node " << name << " names a missing AtlasFile '" << atlasFile << "'";
  // The atlas comes from the property itself, not from the skeleton's base name as in
  // loadSkeleton, so the two files may be named differently.
  RefPtr<engine::Atlas> atlas = loadAtlas(atlasFile);
  RefPtr<engine::SkeletonData> data = atlas ? engine::SkeletonData::loadFile(resPath(json), atlas) : nullptr;
  ASSERT_TRUE(data) << rel << ": node " << name << "'s skeleton does not load";
  std::string skin = stringMember(props, "Skin"), animation = stringMember(props, "Animation");
  // Skin and animation are optional: an empty name skips its lookup, while a given one must exist
  // in the loaded data.
  if (!skin.empty()) {
    EXPECT_NE(data->findSkin(skin), nullptr) << rel << ": node " << name << " asks for skin " << skin;
  }
  if (!animation.empty()) {
    EXPECT_NE(data->findAnimation(animation), nullptr) << rel << ": node " << name << " plays " << animation;
  }
}

// Walks a layout's node tree: pictures named in the options and the skeletons of skeleton views
// must exist.
void ManifestFile::checkLayout(const std::string& rel) {
  rapidjson::Document doc;
  std::string text = readText(rel);
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError()) << rel << ": " << rapidjson::GetParseError_En(doc.GetParseError()) << " at "
                                    << doc.GetErrorOffset();
  const rapidjson::Value* tree = objectMember(doc, "widgetTree");
  ASSERT_NE(tree, nullptr) << rel << " has no widgetTree";

  // A stack of nodes still to visit replaces recursion. It takes the last child first, which
  // changes only the order of the failure messages. The pointers stay valid because the document
  // is not modified during the walk.
  std::vector<const rapidjson::Value*> pending{tree};
  while (!pending.empty()) {
    const rapidjson::Value& node = *pending.back();
    pending.pop_back();
    if (const rapidjson::Value* options = objectMember(node, "options")) {
      std::string name = stringMember(*options, "name");
      // Each key may hold an object with a "path". A missing key or an empty path means there is
      // no picture to look for, and that is no failure.
      for (const char* key : {"fileNameData", "normalData", "pressedData", "disabledData"}) {
        const rapidjson::Value* data = objectMember(*options, key);
        std::string path = data ? stringMember(*data, "path") : "";
        if (!path.empty()) {
          EXPECT_TRUE(fileExists(path)) << rel << ": node " << name << " names missing " << path;
        }
      }
      // The class name sits on the node and the file names in its options. A fatal failure in the
      // helper ends only the helper, so the remaining nodes are still checked.
      if (stringMember(node, "classname") == "ZQSpineView")
        checkSkeletonView(rel, name, stringMember(*options, "customProperty"));
    }
    auto children = node.IsObject() ? node.FindMember("children") : node.MemberEnd();
    if (node.IsObject() && children != node.MemberEnd() && children->value.IsArray())
      for (const rapidjson::Value& child : children->value.GetArray()) pending.push_back(&child);
  }
}

// Pictures named by a property list: a particle texture beside it, sprite "filename"s from the
// resource root.
void ManifestFile::checkPropertyList(const std::string& rel) {
  engine::PListValue root = engine::PropertyList::readFile(resPath(rel));
  ASSERT_TRUE(root.isDict()) << rel << " does not parse to a dictionary";
  if (const engine::PListValue* texture = root.find("textureFileName")) {
    // Keeps the slash: "fx/fire.plist" gives "fx/". Without any slash, npos + 1 wraps to 0 and the
    // folder is empty, which means the resource root.
    std::string folder = rel.substr(0, rel.find_last_of('/') + 1);
    EXPECT_TRUE(fileExists(folder + texture->asString())) << rel << ": missing " << texture->asString();
    // A list with a texture name ends here; the search for sprite file names below is for the
    // others.
    return;
  }
  std::vector<const engine::PListValue*> pending{&root};
  while (!pending.empty()) {
    const engine::PListValue& value = *pending.back();
    pending.pop_back();
    // Every child is pushed, plain values too, and those are dropped here.
    if (!value.isDict() && !value.isArray()) continue;
    for (size_t i = 0; i < value.size(); ++i) {
      const engine::PListValue& item = value.isDict() ? value.valueAt(i) : value.at(i);
      // The dictionary test guards keyAt, which is not called for arrays. Only a non-empty string
      // under exactly "filename" counts as a picture.
      bool picture = value.isDict() && value.keyAt(i) == "filename" &&
                     item.type() == engine::PListValue::Type::String && !item.asString().empty();
      if (picture) {
        EXPECT_TRUE(fileExists(item.asString())) << rel << ": missing " << item.asString();
      }
      pending.push_back(&item);
    }
  }
}

void ManifestFile::checkSound(const std::string& rel) {
  // SDL_mixer needs an open device before it can load a sound, since it converts samples to the
  // device's format.
  ASSERT_TRUE(audio_) << "no audio device (SDL_AUDIODRIVER=dummy): " << SDL_GetError();
  // Despite its name this call also decodes the other formats SDL_mixer supports, and it brings
  // the whole sound into memory.
  Mix_Chunk* chunk = Mix_LoadWAV(resPath(rel).c_str());
  ASSERT_NE(chunk, nullptr) << rel << " does not decode: " << Mix_GetError();
  // Not fatal, so the chunk is freed below even when this fails.
  EXPECT_GT(chunk->alen, 0u) << rel << " decodes to silence of no length";
  Mix_FreeChunk(chunk);
}

void ManifestFile::checkFont(const std::string& rel) {
  engine::FontRasterizer fonts;
  engine::TextLayout layout;
  // Drawing two letters makes the rasterizer open and use the font; the layout it takes is not
  // looked at.
  engine::RefPtr<engine::Image> text(fonts.render("Aa", resPath(rel), layout));
  ASSERT_TRUE(text) << rel << " draws no text";
}

TEST_P(ManifestFile, ExistsAndLoads) {
  const std::string& rel = GetParam();
  // Stops before any reader runs, so a missing file is reported as missing and not as broken.
  ASSERT_TRUE(fileExists(rel)) << rel << " is missing from " << kRes;
  // Created before the dispatch and alive until the last line, so it hears whatever the chosen
  // reader logs.
  LogLines log;
  // The first matching branch wins and endings are case-sensitive. The skeleton branch must stand
  // before the general ".json" one: "game/skeleton/dog/Buck.json" is read as a skeleton, any
  // ".json" outside that folder as a layout.
  if (endsWith(rel, ".png") || endsWith(rel, ".jpg")) {
    checkPicture(rel);
  } else if (endsWith(rel, ".atlas")) {
    checkAtlas(rel);
  } else if (endsWith(rel, ".json") && rel.rfind("game/skeleton/", 0) == 0) {
    checkSkeleton(rel);
  } else if (endsWith(rel, ".json")) {
    checkLayout(rel);
  } else if (endsWith(rel, ".plist")) {
    checkPropertyList(rel);
  } else if (endsWith(rel, ".mp3") || endsWith(rel, ".wav") || endsWith(rel, ".ogg")) {
    checkSound(rel);
  } else if (endsWith(rel, ".ttf")) {
    checkFont(rel);
  } else {
    // An unknown ending fails, so a new kind of file cannot enter the manifest unchecked.
    ADD_FAILURE() << rel << ": no reader for this kind of file";
  }
  // A file that loads but draws a warning still fails.
  EXPECT_EQ(log.text(), "") << rel << ": the readers complained";
}

// GoogleTest wants parameter names of letters, digits and underscores, and each only once.
// "a/b-c.png" becomes "a_b_c_png", so two paths that differ only in punctuation would clash. The
// cast is needed because isalnum is undefined for negative char values.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The manifest is read while tests are being registered, before the suite's set-up; each path
// becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(Manifest, ManifestFile, ::testing::ValuesIn(readManifest()), testName);

TEST(ManifestList, IsReadableAndUnique) {
  std::vector<std::string> paths = readManifest();
  ASSERT_GT(paths.size(), 100u) << QZ_MANIFEST;
  // adjacent_find compares neighbours only, so equal paths must first be brought together: a, b, a
  // becomes a, a, b.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end()) << "a path is listed twice";
}

// --- the puppies: what the pet code looks up in every one of their skeletons

class PuppySkeleton : public ::testing::TestWithParam<const char*> {};

// Missing bones and slots are non-fatal, so one run lists them all; a slot with the wrong content
// ends the test for that puppy.
TEST_P(PuppySkeleton, HasTheBonesAndDressableSlots) {
  std::string rel = std::string("game/skeleton/dog/") + GetParam() + ".json";
  RefPtr<engine::SkeletonData> data = loadSkeleton(rel);
  ASSERT_TRUE(data) << rel;
  for (const char* bone : {"root", "eyez", "eyey", "head01", "head02", "head03", "head04", "body01", "body02",
                           "body03", "body04"})
    EXPECT_NE(data->findBone(bone), nullptr) << rel << " lacks bone " << bone;

  engine::Skeleton skeleton(data);  // starts in the setup pose
  for (const char* slotName : {"head", "body", "hat", "glass", "neck"}) {
    const engine::Slot* slot = skeleton.findSlot(slotName);
    if (!slot) {
      ADD_FAILURE() << rel << " lacks slot " << slotName;
      // Goes on to the next slot, since the checks below dereference this one.
      continue;
    }
    ASSERT_NE(slot->attachment, nullptr) << rel << ": slot " << slotName << " is empty in the setup pose";
    // Must be fatal: the static_cast below is valid only for a region attachment.
    ASSERT_EQ(slot->attachment->getType(), engine::AttachmentType::Region) << rel << ": slot " << slotName;
    const auto* region = static_cast<const engine::RegionAttachment*>(slot->attachment);
    EXPECT_NE(region->getRegion(), nullptr) << rel << ": slot " << slotName << " has no atlas picture";
    EXPECT_GT(region->getPlacement().width * region->getPlacement().height, 0) << rel << ": slot " << slotName;
  }
}

// These names serve as both file names and test names, so they must consist of characters
// GoogleTest accepts. A puppy not listed here is not checked for bones and slots.
INSTANTIATE_TEST_SUITE_P(Puppies, PuppySkeleton,
                         ::testing::Values("Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
