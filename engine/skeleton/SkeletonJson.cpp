/*
 * Turns a skeleton's JSON text into SkeletonData. read() parses the text, then one reader object
 * fills the data in a fixed order: bones, slots, constraints, skins, events, animations. Later
 * stages turn names into indices or pointers by searching what earlier stages stored, so the order
 * matters. Broken bones or slots, or an overlong animation, end the load with null, while other
 * unusable parts are dropped or replaced by defaults. Distances are multiplied by the loading
 * scale as they are read; angles, scale factors, weights and mixes are not.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "SkeletonJson";
// No animation an artist makes lasts longer. A longer one comes from a damaged number (1e308
// reads as the largest float), and a scene waiting for its end would wait for ever.
constexpr float kMaxAnimationSeconds = 3600;
using Value = rapidjson::Value;

// rapidjson's FindMember needs an object, so a value of another type is treated as having no
// members. That lets the readers below pass on nested values without checking their type first.
// When a key is repeated, the first one is found.
const Value* member(const Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

// A number as a float; beyond a float's range it is the largest one.
float getNumber(const Value& value) {
  // The clamp comes before the cast because converting a double outside a float's range is
  // undefined behaviour. 1e308 becomes FLT_MAX, about 3.4e38.
  double number = value.GetDouble();
  return static_cast<float>(std::clamp(number, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A missing key and a value of the wrong type both give the fallback; a number written as text is
// not converted.
float getFloat(const Value& object, const char* key, float fallback) {
  const Value* value = member(object, key);
  return value && value->IsNumber() ? getNumber(*value) : fallback;
}

int getInt(const Value& object, const char* key, int fallback) {
  const Value* value = member(object, key);
  if (!value || !value->IsNumber()) return fallback;
  // Whole numbers that fit an int are taken exactly. Others go through double, are clamped so that
  // the cast is defined, and lose their fraction: 2.7 gives 2, -2.7 gives -2 and 3000000000 gives
  // 2147483647.
  if (value->IsInt()) return value->GetInt();
  double number = value->GetDouble();
  return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Accepts JSON true and false; a number such as 1 gives the fallback.
bool getBool(const Value& object, const char* key, bool fallback) {
  const Value* value = member(object, key);
  return value && value->IsBool() ? value->GetBool() : fallback;
}

// Null stays distinct from absent: attachment keys use null to clear a slot.
const char* getString(const Value& object, const char* key, const char* fallback) {
  // The result points into the parsed document or is the fallback itself, so it lasts no longer
  // than its source. A value that is not a string gives the fallback; callers pass nullptr when
  // they must tell a missing text from an empty one.
  const Value* value = member(object, key);
  return value && value->IsString() ? value->GetString() : fallback;
}

// -1 marks a character that is no hex digit and makes parseColor give up the whole colour.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "rrggbbaa" or "rrggbb".
Color4F parseColor(const char* text, Color4F fallback) {
  if (!text) return fallback;
  size_t length = std::char_traits<char>::length(text);
  if (length != 6 && length != 8) return fallback;
  // Alpha stays 1 when the text has six digits. "ff8000" gives red 255/255 = 1, green 128/255,
  // about 0.502, blue 0 and alpha 1. A bad digit anywhere returns the fallback instead of a
  // half-read colour.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < length / 2; ++i) {
    int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return fallback;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Color4F getColor(const Value& object, const char* key, Color4F fallback) {
  return parseColor(getString(object, key, nullptr), fallback);
}

// A "transform" text takes precedence over the two older switches, which are then not looked at. A
// text that is not recognised means Normal.
TransformMode parseTransformMode(const Value& bone) {
  if (const char* mode = getString(bone, "transform", nullptr)) {
    std::string_view m = mode;
    if (m == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (m == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (m == "noScale") return TransformMode::NoScale;
    if (m == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    return TransformMode::Normal;
  }
  // Exports before transform modes had two switches.
  bool rotation = getBool(bone, "inheritRotation", true), scale = getBool(bone, "inheritScale", true);
  // The case of both switches off is tested first; after either single test, such a bone would
  // match that one and the other switch would be lost.
  if (!rotation && !scale) return TransformMode::OnlyTranslation;
  if (!rotation) return TransformMode::NoRotationOrReflection;
  if (!scale) return TransformMode::NoScale;
  return TransformMode::Normal;
}

BlendMode parseBlendMode(const char* name) {
  // A string_view must not be built from a null pointer, so a missing name becomes an empty text
  // and ends up as Normal.
  std::string_view b = name ? name : "";
  if (b == "additive") return BlendMode::Additive;
  if (b == "multiply") return BlendMode::Multiply;
  if (b == "screen") return BlendMode::Screen;
  return BlendMode::Normal;
}

// Curves: "stepped", "linear", [cx1, cy1, cx2, cy2] (3.5–3.7), or 3.8's number cx1 with
// "c2", "c3", "c4".
void readCurve(const Value& key, KeyCurves& curves) {
  // Each branch adds exactly one curve, which keeps the curves in step with the keys: callers call
  // this once after each addKey. Unknown texts and malformed arrays count as linear for the same
  // reason.
  const Value* curve = member(key, "curve");
  if (!curve) {
    curves.addLinear();
  } else if (curve->IsString()) {
    if (std::string_view(curve->GetString()) == "stepped") curves.addStepped();
    else curves.addLinear();
  } else if (curve->IsNumber()) {
    // "curve": 0.25 with "c3": 0.75 and nothing else gives the Bezier numbers 0.25, 0, 0.75, 1.
    float cx1 = getFloat(key, "curve", 0);
    curves.addBezier(cx1, getFloat(key, "c2", 0), getFloat(key, "c3", 1), getFloat(key, "c4", 1));
  } else if (curve->IsArray() && curve->Size() == 4 && (*curve)[0].IsNumber() &&
             (*curve)[1].IsNumber() && (*curve)[2].IsNumber() && (*curve)[3].IsNumber()) {
    curves.addBezier(getNumber((*curve)[0]), getNumber((*curve)[1]), getNumber((*curve)[2]),
                     getNumber((*curve)[3]));
  } else {
    curves.addLinear();
  }
}

// Key times, made non-decreasing so that look-ups by time stay sound on a damaged file.
float keyTime(const Value& key, float& previous) {
  // Callers start `previous` at 0 for a new timeline, so a negative time becomes 0. Times 0, 0.5,
  // 0.3, 1 are read as 0, 0.5, 0.5, 1.
  float time = getFloat(key, "time", 0);
  if (!(time >= previous)) time = previous;
  previous = time;
  return time;
}

// Reads `Width` numbers per key from the named fields, each with its default and factor.
template <typename T, int Width>
std::unique_ptr<Timeline> readCurveKeys(std::unique_ptr<T> timeline, const Value& keys,
                                        const char* const (&names)[Width], const float (&defaults)[Width],
                                        float factor) {
  float previous = 0;
  for (const Value& key : keys.GetArray()) {
    float values[Width];
    // The factor multiplies the default as well. Callers that pass a factor other than 1 therefore
    // use defaults of 0, which scaling leaves unchanged.
    for (int i = 0; i < Width; ++i) values[i] = getFloat(key, names[i], defaults[i]) * factor;
    timeline->addKey(keyTime(key, previous), values);
    readCurve(key, timeline->curves());
  }
  return timeline;
}

}  // namespace

RefPtr<SkeletonData> SkeletonJson::read(std::string_view json, Atlas* atlas, float scale) {
  rapidjson::Document document;
  // Iterative parsing: deeply nested input cannot exhaust the stack.
  document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (document.HasParseError()) {
    QZ_LOGE(kTag, "malformed JSON at offset %zu: %s", document.GetErrorOffset(),
            rapidjson::GetParseError_En(document.GetParseError()));
    return nullptr;
  }
  if (!document.IsObject()) {
    QZ_LOGE(kTag, "skeleton JSON is not an object");
    return nullptr;
  }
  RefPtr<SkeletonData> data(new SkeletonData());
  data->release();  // the RefPtr holds the only reference
  data->atlas_ = atlas;
  if (const Value* skeleton = member(document, "skeleton"))
    data->version_ = getString(*skeleton, "spine", "");
  // Later major versions changed the meaning of fields this reader knows.
  if (std::atoi(data->version_.c_str()) > 3) {
    // atoi stops at the first dot: "3.8.99" gives 3 and passes, "4.0.1" gives 4 and is refused.
    // Without a version the text is empty, which gives 0 and passes too.
    QZ_LOGE(kTag, "skeleton of version %s: only 3.x exports are read", data->version_.c_str());
    return nullptr;
  }
  // The reader fills *data in place. It also holds what one load needs to remember: the warnings
  // already given, the linked meshes still waiting, and the slot and animation being read.
  SkeletonJson reader(*data, atlas, scale);
  // Slots look up their bones, so bones come first. Returning null here lets the RefPtr drop the
  // half-filled data.
  if (!reader.readBones(document) || !reader.readSlots(document)) return nullptr;
  // Constraints search bones and, for paths, slots, so both lists must be complete by now. Skins
  // in turn need the slot list, and the bone count to check weighted vertices.
  reader.readConstraints(document);
  reader.readSkins(document);
  reader.readEvents(document);
  // Animations come last: deform keys look up meshes in the skins, event keys point at the stored
  // events, and constraint timelines use positions in the finished constraint lists.
  if (!reader.readAnimations(document)) return nullptr;
  return data;
}

// The constrained bones, all known; empty when one is not.
std::vector<int> SkeletonJson::readBoneList(const Value& map, const char* what, const std::string& name) {
  // A missing "bones" list gives an empty result without a warning. One unknown bone empties the
  // whole result, so a constraint is not applied to just some of its bones. Callers skip the
  // constraint when nothing comes back.
  std::vector<int> bones;
  const Value* list = member(map, "bones");
  if (list && list->IsArray()) {
    for (const Value& bone : list->GetArray()) {
      const int index = bone.IsString() ? data_.findBoneIndex(bone.GetString()) : -1;
      if (index < 0) {
        warnOnce(std::string(what) + " constraint " + name + ": unknown bone; skipped");
        return {};
      }
      bones.push_back(index);
    }
  }
  return bones;
}

void SkeletonJson::readConstraints(const Value& root) {
  // Gives the array under the key, or null so that the caller passes over that kind of constraint.
  // On the way it warns about entries limited to one skin, since that limit is not stored.
  auto list = [&](const char* key) -> const Value* {
    const Value* constraints = member(root, key);
    if (!constraints || !constraints->IsArray()) return nullptr;
    for (const Value& map : constraints->GetArray())
      if (getBool(map, "skin", false)) warnOnce("bones and constraints of one skin only are always active");
    return constraints;
  };
  // For ik and transform constraints, whose targets are bones. Path constraints target a slot and
  // do their own search.
  auto targetOf = [&](const Value& map, const char* what, const std::string& name) {
    const int target = data_.findBoneIndex(getString(map, "target", ""));
    if (target < 0) warnOnce(std::string(what) + " constraint " + name + ": unknown target; skipped");
    return target;
  };
  if (const Value* ik = list("ik")) {
    for (const Value& map : ik->GetArray()) {
      IkConstraintData constraint;
      constraint.name = getString(map, "name", "");
      constraint.order = getInt(map, "order", 0);
      constraint.bones = readBoneList(map, "ik", constraint.name);
      constraint.target = targetOf(map, "ik", constraint.name);
      const auto& bones = constraint.bones;
      // A skipped constraint leaves no gap. The index a timeline carries is the position in the
      // stored list, not the one in the file.
      if (constraint.target < 0 || bones.empty()) continue;
      // Two bones must be listed parent first and be directly related. For the list 4, 5 the
      // parent of bone 5 must be 4; a reversed pair or a grandchild is dropped. The index into
      // bones_ is in range because readBoneList returns known bones.
      if (bones.size() > 2 || (bones.size() == 2 && data_.bones_[bones[1]].parent != bones[0])) {
        warnOnce("ik constraint " + constraint.name + ": not one bone or a parent and its child; skipped");
        continue;
      }
      constraint.mix = getFloat(map, "mix", 1);
      // Softness is a distance and takes the loading scale; mix is a fraction and stays as
      // written.
      constraint.softness = getFloat(map, "softness", 0) * scale_;
      constraint.bendDirection = getBool(map, "bendPositive", true) ? 1 : -1;
      constraint.compress = getBool(map, "compress", false);
      constraint.stretch = getBool(map, "stretch", false);
      constraint.uniform = getBool(map, "uniform", false);
      data_.ikConstraints_.push_back(std::move(constraint));
    }
  }
  if (const Value* transform = list("transform")) {
    for (const Value& map : transform->GetArray()) {
      TransformConstraintData constraint;
      constraint.name = getString(map, "name", "");
      constraint.order = getInt(map, "order", 0);
      constraint.bones = readBoneList(map, "transform", constraint.name);
      constraint.target = targetOf(map, "transform", constraint.name);
      if (constraint.target < 0 || constraint.bones.empty()) continue;
      constraint.local = getBool(map, "local", false);
      constraint.relative = getBool(map, "relative", false);
      constraint.offsetRotation = getFloat(map, "rotation", 0);
      // Of the offsets, x and y are distances and take the loading scale. The rotation, scale and
      // shear offsets are kept as in the file.
      constraint.offsetX = getFloat(map, "x", 0) * scale_;
      constraint.offsetY = getFloat(map, "y", 0) * scale_;
      constraint.offsetScaleX = getFloat(map, "scaleX", 0);
      constraint.offsetScaleY = getFloat(map, "scaleY", 0);
      constraint.offsetShearY = getFloat(map, "shearY", 0);
      constraint.rotateMix = getFloat(map, "rotateMix", 1);
      constraint.translateMix = getFloat(map, "translateMix", 1);
      constraint.scaleMix = getFloat(map, "scaleMix", 1);
      constraint.shearMix = getFloat(map, "shearMix", 1);
      data_.transformConstraints_.push_back(std::move(constraint));
    }
  }
  if (const Value* path = list("path")) {
    using Mode = PathConstraintData;
    for (const Value& map : path->GetArray()) {
      PathConstraintData constraint;
      constraint.name = getString(map, "name", "");
      constraint.order = getInt(map, "order", 0);
      constraint.bones = readBoneList(map, "path", constraint.name);
      // The path to follow is an attachment, so the target is a slot here and not a bone.
      constraint.target = data_.findSlotIndex(getString(map, "target", ""));
      if (constraint.target < 0) warnOnce("path constraint " + constraint.name + ": unknown target slot; skipped");
      if (constraint.target < 0 || constraint.bones.empty()) continue;
      const std::string_view position = getString(map, "positionMode", "percent");
      const std::string_view spacing = getString(map, "spacingMode", "length");
      const std::string_view rotate = getString(map, "rotateMode", "tangent");
      // A mode text that is not recognised ends in the same mode as a missing one: percent for
      // position, length for spacing and tangent for rotation.
      constraint.positionMode = position == "fixed" ? Mode::PositionMode::Fixed : Mode::PositionMode::Percent;
      constraint.spacingMode = spacing == "fixed"     ? Mode::SpacingMode::Fixed
                               : spacing == "percent" ? Mode::SpacingMode::Percent
                                                      : Mode::SpacingMode::Length;
      constraint.rotateMode = rotate == "chain"        ? Mode::RotateMode::Chain
                              : rotate == "chainScale" ? Mode::RotateMode::ChainScale
                                                       : Mode::RotateMode::Tangent;
      constraint.offsetRotation = getFloat(map, "rotation", 0);
      // positionScale and spacingScale look at the modes, so the modes must be set before these
      // two lines. With a loading scale of 0.5, a fixed position of 100 becomes 50, while a
      // percent position of 0.25 stays 0.25.
      constraint.position = getFloat(map, "position", 0) * positionScale(constraint);
      constraint.spacing = getFloat(map, "spacing", 0) * spacingScale(constraint);
      constraint.rotateMix = getFloat(map, "rotateMix", 1);
      constraint.translateMix = getFloat(map, "translateMix", 1);
      data_.pathConstraints_.push_back(std::move(constraint));
    }
  }
}

// Lengths are in skeleton units, which the loading scale multiplies; fractions are not.
float SkeletonJson::positionScale(const PathConstraintData& path) const {
  return path.positionMode == PathConstraintData::PositionMode::Fixed ? scale_ : 1;
}

float SkeletonJson::spacingScale(const PathConstraintData& path) const {
  // Length and Fixed spacing are both distances. With a loading scale of 0.5, a spacing of 10
  // becomes 5 in either mode, and a Percent spacing of 0.1 stays 0.1.
  return path.spacingMode == PathConstraintData::SpacingMode::Percent ? 1 : scale_;
}

void SkeletonJson::warnOnce(const std::string& message) {
  // insert tells whether the text is new. A fault repeated in thousands of keys is thus logged
  // once per load, provided the message holds nothing that differs from key to key.
  if (warned_.insert(message).second) QZ_LOGW(kTag, "%s", message.c_str());
}

bool SkeletonJson::readBones(const Value& root) {
  const Value* bones = member(root, "bones");
  // The bone list is required, though it may be empty.
  if (!bones || !bones->IsArray()) {
    QZ_LOGE(kTag, "skeleton has no bone list");
    return false;
  }
  for (const Value& map : bones->GetArray()) {
    const char* name = getString(map, "name", nullptr);
    if (!name) {
      QZ_LOGE(kTag, "bone %zu has no name", data_.bones_.size());
      return false;
    }
    BoneData bone;
    bone.name = name;
    // The index equals the position in the list. Slots, constraints, weighted vertices and
    // timelines refer to bones by it, so bones must not be reordered or removed later.
    bone.index = static_cast<int>(data_.bones_.size());
    if (const Value* parent = member(map, "parent"); parent && !parent->IsNull()) {
      // The search sees just the bones stored so far, and this bone is not yet among them. A
      // parent therefore comes before its children, and neither a cycle nor a bone that is its own
      // parent can arise. A missing or null parent makes a root; a parent that is named but not
      // found fails the load instead of quietly becoming a root.
      bone.parent = parent->IsString() ? data_.findBoneIndex(parent->GetString()) : -1;
      if (bone.parent < 0) {
        QZ_LOGE(kTag, "bone %s: parent %s is not a bone listed before it", name,
                parent->IsString() ? parent->GetString() : "?");
        return false;
      }
    }
    bone.length = getFloat(map, "length", 0) * scale_;
    bone.x = getFloat(map, "x", 0) * scale_;
    bone.y = getFloat(map, "y", 0) * scale_;
    bone.rotation = getFloat(map, "rotation", 0);
    bone.scaleX = getFloat(map, "scaleX", 1);
    bone.scaleY = getFloat(map, "scaleY", 1);
    bone.shearX = getFloat(map, "shearX", 0);
    bone.shearY = getFloat(map, "shearY", 0);
    bone.transformMode = parseTransformMode(map);
    if (getBool(map, "skin", false)) warnOnce("bones and constraints of one skin only are always active");
    data_.bones_.push_back(std::move(bone));
  }
  return true;
}

bool SkeletonJson::readSlots(const Value& root) {
  const Value* slots = member(root, "slots");
  // A skeleton without slots is valid and has bones alone. A "slots" value of another type counts
  // as damage and fails the load.
  if (!slots) return true;
  if (!slots->IsArray()) {
    QZ_LOGE(kTag, "slots is not a list");
    return false;
  }
  for (const Value& map : slots->GetArray()) {
    const char* name = getString(map, "name", nullptr);
    const char* boneName = getString(map, "bone", "");
    int bone = data_.findBoneIndex(boneName);
    // A bad slot fails the load instead of being dropped. Draw order offsets count places among
    // all the slots, so leaving one out would shift the others.
    if (!name || bone < 0) {
      QZ_LOGE(kTag, "slot %s: no name or unknown bone %s", name ? name : "?", boneName);
      return false;
    }
    SlotData slot;
    slot.name = name;
    slot.index = static_cast<int>(data_.slots_.size());
    slot.bone = bone;
    slot.color = getColor(map, "color", Color4F{});
    slot.attachmentName = getString(map, "attachment", "");
    slot.blendMode = parseBlendMode(getString(map, "blend", nullptr));
    // The presence of a "dark" text switches the tint on. If its colour cannot be parsed, the dark
    // colour is black and hasDarkColor is set all the same.
    if (const char* dark = getString(map, "dark", nullptr)) {
      slot.darkColor = parseColor(dark, Color4F{0, 0, 0, 1});
      slot.hasDarkColor = true;
    }
    data_.slots_.push_back(std::move(slot));
  }
  return true;
}

void SkeletonJson::readSkins(const Value& root) {
  const Value* skins = member(root, "skins");
  if (!skins) return;
  if (skins->IsObject()) {  // 3.5–3.7: skin name → slots
    // In this form the key is the skin's name and the value holds its slots directly, so the value
    // goes to readSkin as it is.
    for (const auto& skin : skins->GetObject()) readSkin(skin.name.GetString(), skin.value);
  } else if (skins->IsArray()) {  // 3.8: [{"name", "attachments"}]
    for (const Value& skin : skins->GetArray()) {
      const char* name = getString(skin, "name", nullptr);
      const Value* attachments = member(skin, "attachments");
      if (!name) {
        warnOnce("skin without a name skipped");
        continue;
      }
      // A skin without attachments is still stored, empty, so that findSkin can find it by name.
      if (attachments) readSkin(name, *attachments);
      else readSkin(name, Value(rapidjson::kObjectType));
    }
  }
  // This needs all the skins stored, and must be done before animations are read, because deform
  // keys look linked meshes up in their skins.
  linkMeshes();
  for (const auto& skin : data_.skins_)
    if (skin->getName() == "default") data_.defaultSkin_ = skin.get();
}

void SkeletonJson::readSkin(const std::string& name, const Value& slots) {
  // The skin is given the number of slots known now, so the slot list must be complete.
  auto skin = std::make_unique<Skin>(name, data_.slots_.size());
  if (slots.IsObject()) {
    for (const auto& slot : slots.GetObject()) {
      int slotIndex = data_.findSlotIndex(slot.name.GetString());
      if (slotIndex < 0 || !slot.value.IsObject()) {
        warnOnce("skin " + name + ": unknown slot " + slot.name.GetString() + " skipped");
        continue;
      }
      // readMesh notes this slot for a linked mesh, which is put into its skin after this loop has
      // moved on.
      currentSlot_ = slotIndex;
      for (const auto& entry : slot.value.GetObject()) {
        std::string key = entry.name.GetString();
        // Null means that the attachment was skipped or, for a linked mesh, put off until
        // linkMeshes. The key is the name the skin stores it under, which may differ from the
        // attachment's own name.
        if (auto attachment = readAttachment(name, key, entry.value))
          skin->add(slotIndex, std::move(key), std::move(attachment));
      }
    }
  }
  // The skin is stored after its attachments are read. Until then the size of the list is the
  // index this skin will get, and readMesh records that number for linked meshes; storing it
  // earlier would send them to the wrong skin.
  data_.skins_.push_back(std::move(skin));
}

// "vertices" of `count` points: x, y pairs, or per vertex a bone count, then bone, x, y and weight
// for each of those bones.
bool SkeletonJson::readVertices(const Value& map, int count, AttachmentVertices& out) {
  const Value* list = member(map, "vertices");
  // A point takes at least two numbers, so a count above the list's size is wrong. Refusing it
  // here also limits the loop below to the size of the input.
  if (!list || !list->IsArray() || count <= 0 || static_cast<size_t>(count) > list->Size()) return false;
  std::vector<float> numbers;
  numbers.reserve(list->Size());
  for (const Value& number : list->GetArray()) {
    if (!number.IsNumber()) return false;
    numbers.push_back(getNumber(number));
  }
  out.count = count;
  // The two layouts cannot be confused: a weighted point takes at least 1 + 4 = 5 numbers, so a
  // list with exactly 2 per point holds plain pairs. `bones` gets no entries in that case.
  if (numbers.size() == 2 * static_cast<size_t>(count)) {
    for (float& n : numbers) n *= scale_;
    out.numbers = std::move(numbers);
    return true;
  }
  size_t i = 0;
  const float boneLimit = static_cast<float>(data_.bones_.size());
  for (int v = 0; v < count; ++v) {
    float boneCount = i < numbers.size() ? numbers[i++] : 0;
    // Each bone takes four numbers, so the count may be at most a quarter of what is left: with 8
    // numbers left, 2 bones fit and 3 do not. This keeps the reads of the inner loop within the
    // list. When the list has run out, the count is 0 and fails here too.
    if (!(boneCount >= 1 && boneCount <= static_cast<float>(numbers.size() - i) / 4)) return false;
    out.bones.push_back(static_cast<int>(boneCount));
    for (int k = out.bones.back(); k > 0; --k, i += 4) {
      if (!(numbers[i] >= 0 && numbers[i] < boneLimit)) return false;  // before the cast: it may be anything
      out.bones.push_back(static_cast<int>(numbers[i]));
      // The position takes the loading scale, the weight does not. At scale 2 the numbers 1, 0,
      // 10, 20, 1 add 1 and 0 to `bones` and 20, 40, 1 to `numbers`.
      out.numbers.insert(out.numbers.end(), {numbers[i + 1] * scale_, numbers[i + 2] * scale_, numbers[i + 3]});
    }
  }
  // Numbers left over mean that the count and the list disagree, so the vertices are refused.
  return i == numbers.size();
}

const AtlasRegion* SkeletonJson::findRegion(const std::string& name, const std::string& path) {
  // Needs an atlas; both callers test atlas_ first. They drop the attachment when null comes back.
  const AtlasRegion* region = atlas_->findRegion(path);
  if (!region) QZ_LOGE(kTag, "attachment %s: region %s not in the atlas; skipped", name.c_str(), path.c_str());
  return region;
}

std::unique_ptr<Attachment> SkeletonJson::readMesh(const std::string& skin, const std::string& key,
                                                   const std::string& name, const Value& map, bool linked) {
  std::string path = getString(map, "path", name.c_str());
  const AtlasRegion* region = nullptr;
  // Without an atlas the region stays null and the mesh is still built. With one, a missing region
  // drops the mesh, whether linked or not.
  if (atlas_ && !(region = findRegion(name, path))) return nullptr;
  const Color4F color = getColor(map, "color", Color4F{});
  if (linked) {
    // The parent is given by its key in a skin, not by its attachment name. The skin is the one
    // under "skin", or the one being read when that is missing, and the slot is the same as the
    // linked mesh's.
    const char* parent = getString(map, "parent", nullptr);
    if (!parent) {
      warnOnce("linked mesh " + name + " names no parent; skipped");
      return nullptr;
    }
    // Its parent may come later in the file: it is linked once every skin is read.
    // The skin being read is added to the list once read.
    linkedMeshes_.push_back({getString(map, "skin", skin.c_str()), parent, data_.skins_.size(), currentSlot_, key,
                             name, std::move(path), color, region, getBool(map, "deform", true)});
    return nullptr;
  }
  auto geometry = std::make_shared<MeshGeometry>();
  const Value* uvs = member(map, "uvs");
  const Value* triangles = member(map, "triangles");
  // The order of the tests matters: a list is known to be there before its size is used. The uvs
  // set the vertex count, so 8 numbers mean 4 vertices, and readVertices must find as many. An
  // empty uvs list gives 0 vertices, which readVertices refuses.
  bool valid = uvs && uvs->IsArray() && uvs->Size() % 2 == 0 && triangles && triangles->IsArray() &&
               triangles->Size() % 3 == 0 && readVertices(map, static_cast<int>(uvs->Size() / 2), geometry->vertices);
  // The loops test `valid` first, so the lists are not touched when a check above has failed, and
  // reading stops at the first bad entry.
  for (rapidjson::SizeType i = 0; valid && i < uvs->Size(); ++i) {
    valid = (*uvs)[i].IsNumber();
    if (valid) geometry->regionUVs.push_back(getNumber((*uvs)[i]));
  }
  for (rapidjson::SizeType i = 0; valid && i < triangles->Size(); ++i) {
    const Value& index = (*triangles)[i];
    valid = index.IsInt() && index.GetInt() >= 0 && index.GetInt() < geometry->vertices.count;
    if (valid) geometry->triangles.push_back(static_cast<uint16_t>(index.GetInt()));
  }
  // Triangle indices are stored in 16 bits, which reach 65535, so 65536 vertices are the most they
  // can address. The test comes after the casts above; a larger mesh is discarded along with its
  // indices.
  if (!valid || geometry->vertices.count > 65536) {
    warnOnce("mesh " + name + " has bad vertices, uvs or triangles; skipped");
    return nullptr;
  }
  return std::make_unique<MeshAttachment>(name, std::move(path), color, region, std::move(geometry));
}

void SkeletonJson::linkMeshes() {
  // Links are made in the order they were read. A mesh added by an earlier turn of this loop can
  // be the parent of a later one.
  for (LinkedMesh& link : linkedMeshes_) {
    const Skin* skin = data_.findSkin(link.parentSkin);
    const Attachment* parent = skin ? skin->find(link.slot, link.parent) : nullptr;
    // The type test makes the cast below valid, since a key may just as well name a region or
    // another attachment.
    if (!parent || parent->getType() != AttachmentType::Mesh) {
      warnOnce("linked mesh " + link.name + ": no mesh " + link.parent + " to link to; skipped");
      continue;
    }
    const auto& source = static_cast<const MeshAttachment&>(*parent);
    // The geometry is shared with the parent, not copied, while name, path, colour and region are
    // the linked mesh's own. The same vertices can thus show another picture.
    auto mesh = std::make_unique<MeshAttachment>(link.name, std::move(link.path), link.color, link.region,
                                                 source.shareGeometry());
    // The parent's own deform source is handed on, not the parent itself, so a chain of linked
    // meshes ends up with one common source.
    if (link.deform) mesh->setDeformSource(source.getDeformSource());
    // The skin is stored by now, so the index noted in readMesh is valid. The moves empty the
    // link's strings, which are not read again before the list is cleared.
    data_.skins_[link.skin]->add(link.slot, std::move(link.key), std::move(mesh));
  }
  linkedMeshes_.clear();
}

std::unique_ptr<Attachment> SkeletonJson::readAttachment(const std::string& skin, const std::string& key,
                                                         const Value& map) {
  if (!map.IsObject()) return nullptr;
  // The name falls back to the key in the skin and the path to the name. An entry "head" with
  // neither is called "head" and looks for the atlas region "head".
  std::string name = getString(map, "name", key.c_str());
  std::string_view type = getString(map, "type", "region");
  if (type == "region") {
    std::string path = getString(map, "path", name.c_str());
    const AtlasRegion* region = nullptr;
    if (atlas_ && !(region = findRegion(name, path))) return nullptr;
    RegionAttachment::Placement placement;
    placement.x = getFloat(map, "x", 0) * scale_;
    placement.y = getFloat(map, "y", 0) * scale_;
    placement.rotation = getFloat(map, "rotation", 0);
    placement.scaleX = getFloat(map, "scaleX", 1);
    placement.scaleY = getFloat(map, "scaleY", 1);
    // A size left out counts as 32 before scaling, so a loading scale of 0.5 makes it 16.
    placement.width = getFloat(map, "width", 32) * scale_;
    placement.height = getFloat(map, "height", 32) * scale_;
    return std::make_unique<RegionAttachment>(std::move(name), std::move(path), placement,
                                              getColor(map, "color", Color4F{}), region);
  }
  if (type == "boundingbox") {
    AttachmentVertices vertices;
    // A missing "vertexCount" is read as 0, which readVertices refuses, so the box is dropped.
    // Paths and clipping attachments work the same way.
    if (!readVertices(map, getInt(map, "vertexCount", 0), vertices)) {
      warnOnce("bounding box " + name + " has bad vertices; skipped");
      return nullptr;
    }
    return std::make_unique<BoundingBoxAttachment>(std::move(name), std::move(vertices));
  }
  if (type == "mesh" || type == "linkedmesh") return readMesh(skin, key, name, map, type == "linkedmesh");
  if (type == "path") {
    AttachmentVertices vertices;
    std::vector<float> lengths;
    const Value* list = member(map, "lengths");
    // The vertex count must be divisible by three: 6 passes, 7 does not. The lengths are checked
    // for being an array last, and the loop below runs just when all of this holds.
    bool valid = readVertices(map, getInt(map, "vertexCount", 0), vertices) && vertices.count % 3 == 0 &&
                 list && list->IsArray();
    for (rapidjson::SizeType i = 0; valid && i < list->Size(); ++i) {
      valid = (*list)[i].IsNumber();
      if (valid) lengths.push_back(getNumber((*list)[i]) * scale_);
    }
    if (!valid) {
      warnOnce("path " + name + " has bad vertices or lengths; skipped");
      return nullptr;
    }
    return std::make_unique<PathAttachment>(std::move(name), std::move(vertices), std::move(lengths),
                                            getBool(map, "closed", false), getBool(map, "constantSpeed", true));
  }
  if (type == "clipping") {
    AttachmentVertices vertices;
    if (!readVertices(map, getInt(map, "vertexCount", 0), vertices)) {
      warnOnce("clipping " + name + " has bad vertices; skipped");
      return nullptr;
    }
    // A missing or unknown end slot gives -1; the clipping attachment is kept in both cases.
    const char* end = getString(map, "end", nullptr);
    return std::make_unique<ClippingAttachment>(std::move(name), std::move(vertices),
                                                end ? data_.findSlotIndex(end) : -1);
  }
  if (type == "point") {
    return std::make_unique<PointAttachment>(
        std::move(name), Vec2{getFloat(map, "x", 0) * scale_, getFloat(map, "y", 0) * scale_},
        getFloat(map, "rotation", 0));
  }
  // The message names the type and not the attachment, so a file with many attachments of one
  // unsupported type gives a single warning.
  warnOnce("attachments of type " + std::string(type) + " are not supported; skipped");
  return nullptr;
}

void SkeletonJson::readEvents(const Value& root) {
  const Value* events = member(root, "events");
  if (!events || !events->IsObject()) return;
  for (const auto& entry : events->GetObject()) {
    EventData event;
    event.name = entry.name.GetString();
    // These values are the defaults for the event's keys: readEventKeys falls back to them field
    // by field. An entry that is not an object gives an event with 0, 0 and an empty text.
    event.intValue = getInt(entry.value, "int", 0);
    event.floatValue = getFloat(entry.value, "float", 0);
    event.stringValue = getString(entry.value, "string", "");
    data_.events_.push_back(std::move(event));
  }
}

bool SkeletonJson::readAnimations(const Value& root) {
  const Value* animations = member(root, "animations");
  // A skeleton without animations is valid.
  if (!animations || !animations->IsObject()) return true;
  for (const auto& entry : animations->GetObject()) {
    // The timeline readers put this name into their warnings, so it must be set before
    // readAnimation runs.
    animation_ = entry.name.GetString();
    auto animation = readAnimation(animation_, entry.value);
    if (!animation) continue;
    // Written as a negation so that a duration that is not a number would be refused as well.
    // Exactly 3600 seconds passes. One overlong animation refuses the whole skeleton, whereas an
    // entry that is not an object is skipped above.
    if (!(animation->getDuration() <= kMaxAnimationSeconds)) {
      QZ_LOGE(kTag, "animation %s would last %g s, more than %g s: the skeleton is refused", animation_.c_str(),
              static_cast<double>(animation->getDuration()), static_cast<double>(kMaxAnimationSeconds));
      return false;
    }
    data_.animations_.push_back(std::move(animation));
  }
  return true;
}

std::unique_ptr<Animation> SkeletonJson::readAnimation(const std::string& name, const Value& map) {
  if (!map.IsObject()) {
    warnOnce("animation " + name + " is not an object; skipped");
    return nullptr;
  }
  // Timelines of all kinds share one list, in the order of the file. Events are kept apart because
  // they are sorted by time below.
  std::vector<std::unique_ptr<Timeline>> timelines;
  std::vector<Event> events;
  for (const auto& part : map.GetObject()) {
    std::string_view kind = part.name.GetString();
    if (kind == "bones") {
      readBoneTimelines(part.value, timelines);
    } else if (kind == "slots") {
      readSlotTimelines(part.value, timelines);
    } else if (kind == "drawOrder" || kind == "draworder") {
      if (auto timeline = readDrawOrder(part.value)) timelines.push_back(std::move(timeline));
    } else if (kind == "events") {
      readEventKeys(part.value, events);
    } else if (kind == "ik") {
      readIkTimelines(part.value, timelines);
    } else if (kind == "transform") {
      readTransformTimelines(part.value, timelines);
    } else if (kind == "deform" || kind == "ffd") {  // older exports say "ffd"
      readDeformTimelines(part.value, timelines);
    } else if (kind == "paths") {
      readPathTimelines(part.value, timelines);
    } else {
      warnOnce(std::string(kind) + " timelines are not supported; ignored");
    }
  }
  float duration = 0;
  for (const auto& timeline : timelines) duration = std::max(duration, timeline->getDuration());
  // The sort is stable, so events at the same time keep the order of the file: times 1, 0.5, 1
  // become 0.5 and then the two at 1 as listed. It must come before back() is taken as the latest
  // time.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& x, const Event& y) { return x.time < y.time; });
  // An event after the last key lengthens the animation, so one with events alone lasts until its
  // last event.
  if (!events.empty()) duration = std::max(duration, events.back().time);
  return std::make_unique<Animation>(name, std::move(timelines), std::move(events), duration);
}

void SkeletonJson::readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out) {
  if (!bones.IsObject()) return;
  for (const auto& bone : bones.GetObject()) {
    int index = data_.findBoneIndex(bone.name.GetString());
    if (index < 0 || !bone.value.IsObject()) {
      warnOnce("animation " + animation_ + ": unknown bone " + bone.name.GetString() + " skipped");
      continue;
    }
    for (const auto& timeline : bone.value.GetObject()) {
      std::string_view kind = timeline.name.GetString();
      const Value& keys = timeline.value;
      // Empty key lists are passed over, so the timelines made here have at least one key.
      if (!keys.IsArray() || keys.Empty()) continue;
      if (kind == "rotate") {
        // 3.x names the number "angle"; later exports call it "value".
        auto rotate = std::make_unique<RotateTimeline>(index);
        float previous = 0;
        for (const Value& key : keys.GetArray()) {
          // The field is chosen for each key by itself; "angle" wins when both are there, and a
          // key with neither means 0.
          float angle = getFloat(key, member(key, "angle") ? "angle" : "value", 0);
          rotate->addKey(keyTime(key, previous), angle);
          readCurve(key, rotate->curves());
        }
        out.push_back(std::move(rotate));
      } else if (kind == "translate") {
        // Translations are distances, so at a loading scale of 0.5 an x of 30 becomes 15. Scale
        // and shear keys below use a factor of 1. Fields left out mean no change, which is 0 for
        // translation and shear but 1 for scale.
        out.push_back(readCurveKeys(std::make_unique<TranslateTimeline>(index), keys, {"x", "y"}, {0, 0}, scale_));
      } else if (kind == "scale") {
        out.push_back(readCurveKeys(std::make_unique<ScaleTimeline>(index), keys, {"x", "y"}, {1, 1}, 1));
      } else if (kind == "shear") {
        out.push_back(readCurveKeys(std::make_unique<ShearTimeline>(index), keys, {"x", "y"}, {0, 0}, 1));
      } else {
        warnOnce("bone timelines of kind " + std::string(kind) + " are not supported; ignored");
      }
    }
  }
}

void SkeletonJson::readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out) {
  if (!slots.IsObject()) return;
  for (const auto& slot : slots.GetObject()) {
    int index = data_.findSlotIndex(slot.name.GetString());
    if (index < 0 || !slot.value.IsObject()) {
      warnOnce("animation " + animation_ + ": unknown slot " + slot.name.GetString() + " skipped");
      continue;
    }
    for (const auto& timeline : slot.value.GetObject()) {
      std::string_view kind = timeline.name.GetString();
      const Value& keys = timeline.value;
      if (!keys.IsArray() || keys.Empty()) continue;
      float previous = 0;
      if (kind == "attachment") {
        // No curves are read for attachment keys. A key whose name is null or missing stores an
        // empty name, which stands for no attachment.
        auto attachment = std::make_unique<AttachmentTimeline>(index);
        for (const Value& key : keys.GetArray())
          attachment->addKey(keyTime(key, previous), getString(key, "name", ""));
        out.push_back(std::move(attachment));
      } else if (kind == "color") {
        auto color = std::make_unique<ColorTimeline>(index);
        for (const Value& key : keys.GetArray()) {
          Color4F c = getColor(key, "color", Color4F{});
          color->addKey(keyTime(key, previous), {c.r, c.g, c.b, c.a});
          readCurve(key, color->curves());
        }
        out.push_back(std::move(color));
      } else if (kind == "twoColor") {
        auto color = std::make_unique<TwoColorTimeline>(index);
        for (const Value& key : keys.GetArray()) {
          Color4F light = getColor(key, "light", Color4F{}), dark = getColor(key, "dark", Color4F{0, 0, 0, 1});
          // Seven numbers a key: the light colour with its alpha, then the dark one without,
          // because the alpha of a dark colour is not used.
          color->addKey(keyTime(key, previous), {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b});
          readCurve(key, color->curves());
        }
        out.push_back(std::move(color));
      } else {
        warnOnce("slot timelines of kind " + std::string(kind) + " are not supported; ignored");
      }
    }
  }
}

// Constraint timelines by constraint name.
template <typename Constraints, typename Read>
void SkeletonJson::forEachConstraintTimeline(const Value& map, const Constraints& constraints, const char* what,
                                             Read&& read) {
  if (!map.IsObject()) return;
  for (const auto& entry : map.GetObject()) {
    const std::string_view name = entry.name.GetString();
    auto found = std::find_if(constraints.begin(), constraints.end(), [&](const auto& c) { return c.name == name; });
    // The search covers the constraints that were stored. One that was skipped while loading is
    // unknown here, so its timelines are skipped too.
    if (found == constraints.end() || !(entry.value.IsArray() || entry.value.IsObject())) {
      warnOnce("animation " + animation_ + ": unknown " + what + " constraint " + std::string(name) + " skipped");
      continue;
    }
    // Entries without content are passed over silently. The distance from begin() is the
    // constraint's index in its stored list.
    if (entry.value.IsArray() ? !entry.value.Empty() : !entry.value.ObjectEmpty())
      read(static_cast<int>(found - constraints.begin()), entry.value);
  }
}

void SkeletonJson::readIkTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out) {
  forEachConstraintTimeline(map, data_.ikConstraints_, "ik", [&](int index, const Value& keys) {
    auto timeline = std::make_unique<IkConstraintTimeline>(index);
    float previous = 0;
    for (const Value& key : keys.GetArray()) {
      // Fields left out take the same defaults as in readConstraints, not the values set for this
      // constraint: a key with nothing but a time means full mix, no softness and a positive bend.
      timeline->addKey(keyTime(key, previous), getFloat(key, "mix", 1), getFloat(key, "softness", 0) * scale_,
                       getBool(key, "bendPositive", true) ? 1 : -1,
                       getBool(key, "compress", false), getBool(key, "stretch", false));
      readCurve(key, timeline->curves());
    }
    out.push_back(std::move(timeline));
  });
}

void SkeletonJson::readTransformTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out) {
  forEachConstraintTimeline(map, data_.transformConstraints_, "transform", [&](int index, const Value& keys) {
    // A mix left out of a key counts as 1, even when the constraint itself was given another mix.
    out.push_back(readCurveKeys(std::make_unique<TransformConstraintTimeline>(index), keys,
                                {"rotateMix", "translateMix", "scaleMix", "shearMix"}, {1, 1, 1, 1}, 1));
  });
}

void SkeletonJson::readPathTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out) {
  forEachConstraintTimeline(map, data_.pathConstraints_, "path", [&](int index, const Value& kinds) {
    // The constraint's modes decide the factors below, so that keys are in the same units as its
    // own position and spacing. At a loading scale of 0.5, a position key of 40 becomes 20 in
    // Fixed mode and stays as written in Percent mode.
    const PathConstraintData& path = data_.pathConstraints_[index];
    for (const auto& entry : kinds.GetObject()) {
      const std::string_view kind = entry.name.GetString();
      const Value& keys = entry.value;
      if (!keys.IsArray() || keys.Empty()) continue;
      if (kind == "position") {
        out.push_back(readCurveKeys(std::make_unique<PathPositionTimeline>(index), keys, {"position"}, {0},
                                    positionScale(path)));
      } else if (kind == "spacing") {
        out.push_back(readCurveKeys(std::make_unique<PathSpacingTimeline>(index), keys, {"spacing"}, {0},
                                    spacingScale(path)));
      } else if (kind == "mix") {
        out.push_back(readCurveKeys(std::make_unique<PathMixTimeline>(index), keys, {"rotateMix", "translateMix"},
                                    {1, 1}, 1));
      } else {
        warnOnce("path timelines of kind " + std::string(kind) + " are not supported; ignored");
      }
    }
  });
}

// skin → slot → mesh → keys of "offset" (into the mesh's deform numbers) and "vertices" (offsets
// from the setup vertices from there on; none: no offset).
void SkeletonJson::readDeformTimelines(const Value& skins, std::vector<std::unique_ptr<Timeline>>& out) {
  if (!skins.IsObject()) return;
  for (const auto& skinEntry : skins.GetObject()) {
    const Skin* skin = data_.findSkin(skinEntry.name.GetString());
    if (!skin || !skinEntry.value.IsObject()) {
      warnOnce("animation " + animation_ + ": deform of unknown skin " + skinEntry.name.GetString() + " skipped");
      continue;
    }
    for (const auto& slotEntry : skinEntry.value.GetObject()) {
      const int slot = data_.findSlotIndex(slotEntry.name.GetString());
      if (slot < 0 || !slotEntry.value.IsObject()) continue;
      for (const auto& meshEntry : slotEntry.value.GetObject()) {
        // The entry is named by the key under which the skin stores the mesh. Linked meshes are
        // found as well, since linkMeshes has added them by now.
        const Attachment* attachment = skin->find(slot, meshEntry.name.GetString());
        const Value& keys = meshEntry.value;
        if (!attachment || attachment->getType() != AttachmentType::Mesh || !keys.IsArray() || keys.Empty()) {
          warnOnce("animation " + animation_ + ": deform of unknown mesh " + meshEntry.name.GetString() + " skipped");
          continue;
        }
        const auto* mesh = static_cast<const MeshAttachment*>(attachment);
        // Each key is stored with this many offsets, however short a span the file gives for it.
        const size_t size = mesh->getGeometry().vertices.deformSize();
        auto timeline = std::make_unique<DeformTimeline>(slot, mesh, size);
        std::vector<float> offsets(size);
        float previous = 0;
        for (const Value& key : keys.GetArray()) {
          // One buffer serves all the keys. Without the reset, a key would keep the offsets of the
          // one before it wherever its own span does not reach. A key without "vertices" stays at
          // zero throughout.
          std::fill(offsets.begin(), offsets.end(), 0.0f);
          const Value* vertices = member(key, "vertices");
          const long start = getInt(key, "offset", 0);
          if (vertices && vertices->IsArray()) {
            for (rapidjson::SizeType i = 0; i < vertices->Size(); ++i) {
              // At a loading scale of 0.5, "offset": 4 with "vertices": [1, 2] sets offsets[4] to
              // 0.5 and offsets[5] to 1. Places outside the mesh are ignored, and an entry that is
              // not a number leaves its place at 0.
              const long at = start + static_cast<long>(i);
              if (at >= 0 && static_cast<size_t>(at) < size && (*vertices)[i].IsNumber())
                offsets[at] = getNumber((*vertices)[i]) * scale_;
            }
          }
          timeline->addKey(keyTime(key, previous), offsets);
          readCurve(key, timeline->curves());
        }
        out.push_back(std::move(timeline));
      }
    }
  }
}

std::unique_ptr<Timeline> SkeletonJson::readDrawOrder(const Value& keys) {
  if (!keys.IsArray() || keys.Empty()) return nullptr;
  const int slotCount = static_cast<int>(data_.slots_.size());
  auto timeline = std::make_unique<DrawOrderTimeline>();
  float previous = 0;
  for (const Value& key : keys.GetArray()) {
    // The time is taken before the checks, so even a key that is skipped below sets the earliest
    // time for those after it.
    float time = keyTime(key, previous);
    const Value* offsets = member(key, "offsets");
    if (!offsets || !offsets->IsArray() || offsets->Empty()) {
      // A key that moves nothing is stored as an empty order instead of a list of all slots.
      timeline->addKey(time, {});
      continue;
    }
    // Each listed slot moves by its offset from where it would be; the others keep their
    // relative order in the remaining places.
    std::vector<std::pair<int, int>> moves;
    bool valid = true;
    for (const Value& offset : offsets->GetArray()) {
      int slot = data_.findSlotIndex(getString(offset, "slot", ""));
      // One unknown slot spoils the whole key, because the places of the unmoved slots depend on
      // all the moves.
      if (slot < 0) valid = false;
      moves.emplace_back(slot, getInt(offset, "offset", 0));
    }
    // Sorting by slot index lets the loop below walk the slots once and collect the unmoved ones
    // between two moves.
    std::sort(moves.begin(), moves.end());
    // With 4 slots and slot 0 moved by 2, slot 0 takes place 2 and slots 1, 2, 3 are unchanged.
    // Filling the free places from the back gives place 3 to slot 3, place 1 to slot 2 and place 0
    // to slot 1, so the order is 1, 2, 0, 3.
    std::vector<int> order(slotCount, -1), unchanged;
    int original = 0;
    for (auto [slot, offset] : moves) {
      // After a slot is placed, `original` is one past it. As the moves are sorted, a smaller slot
      // here can only be the same one listed twice, or the -1 of an unknown one.
      if (!valid || slot < original) { valid = false; break; }
      while (original < slot) unchanged.push_back(original++);
      long place = static_cast<long>(original) + offset;
      // A place outside the list or already taken by another moved slot makes the key invalid;
      // writing there would lose a slot from the order.
      if (place < 0 || place >= slotCount || order[place] != -1) { valid = false; break; }
      order[place] = original++;
    }
    while (valid && original < slotCount) unchanged.push_back(original++);
    for (int i = slotCount - 1; valid && i >= 0; --i) {
      // Places taken by moved slots are left alone. The rest take the unchanged slots from the
      // highest down, which keeps their relative order.
      if (order[i] != -1) continue;
      if (unchanged.empty()) { valid = false; break; }
      order[i] = unchanged.back();
      unchanged.pop_back();
    }
    if (!valid) {
      warnOnce("animation " + animation_ + ": bad draw order key skipped");
      continue;
    }
    timeline->addKey(time, std::move(order));
  }
  // When all the keys were bad, there is no timeline at all.
  if (timeline->getKeyCount() == 0) return nullptr;
  return timeline;
}

void SkeletonJson::readEventKeys(const Value& keys, std::vector<Event>& out) {
  if (!keys.IsArray()) return;
  for (const Value& key : keys.GetArray()) {
    const char* name = getString(key, "name", "");
    // The pointer is kept in the event and leads into the data's own list, which must not grow
    // afterwards. That holds because readEvents has finished before animations are read.
    const EventData* data = data_.findEvent(name);
    if (!data) {
      warnOnce("animation " + animation_ + ": unknown event " + name + " skipped");
      continue;
    }
    // A negative time becomes 0. Times need not rise here, since readAnimation sorts the events.
    // Values left out of the key come from the event's own defaults.
    out.push_back({data, std::max(0.0f, getFloat(key, "time", 0)), getInt(key, "int", data->intValue),
                   getFloat(key, "float", data->floatValue), getString(key, "string", data->stringValue.c_str())});
  }
}

}  // namespace engine
