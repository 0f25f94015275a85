/*
 * Finds the parts of loaded skeleton data by name, and starts a load from a file or from JSON
 * text. loadFile reads the text and passes it to loadJson, which leaves the parsing to
 * SkeletonJson. Searches scan the lists from the front and answer -1 or null for an unknown name.
 * The pointers they return lead into this object's own lists, so they must not outlive it.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/TextFile.h"

namespace engine {
namespace {

// When names repeat, the first match wins. SkeletonJson also searches while it fills the lists,
// and then finds just what was added so far.
template <typename T>
int indexByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

RefPtr<SkeletonData> SkeletonData::loadFile(const std::string& path, Atlas* atlas, float scale) {
  DataFileScope reading(path);
  std::string json;
  if (!readTextFile(path, json, "SkeletonJson")) return nullptr;
  RefPtr<SkeletonData> data = loadJson(json, atlas, scale);
  // SkeletonJson has already logged the cause; this adds which file it was.
  if (!data) QZ_LOGE("SkeletonJson", "cannot load %s", path.c_str());
  return data;
}

RefPtr<SkeletonData> SkeletonData::loadJson(std::string_view json, Atlas* atlas, float scale) {
  return SkeletonJson::read(json, atlas, scale);
}

int SkeletonData::findBoneIndex(std::string_view name) const { return indexByName(bones_, name); }
int SkeletonData::findSlotIndex(std::string_view name) const { return indexByName(slots_, name); }

const BoneData* SkeletonData::findBone(std::string_view name) const {
  int i = findBoneIndex(name);
  return i < 0 ? nullptr : &bones_[i];
}

const SlotData* SkeletonData::findSlot(std::string_view name) const {
  int i = findSlotIndex(name);
  return i < 0 ? nullptr : &slots_[i];
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
  int i = indexByName(events_, name);
  return i < 0 ? nullptr : &events_[i];
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
  for (const auto& skin : skins_)
    if (skin->getName() == name) return skin.get();
  return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& animation : animations_)
    if (animation->getName() == name) return animation.get();
  return nullptr;
}

}  // namespace engine
