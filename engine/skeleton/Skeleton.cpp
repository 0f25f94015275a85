/*
 * Poses one instance of shared skeleton data and turns it into drawable quads. The constructor
 * builds bones, slots and draw order from the data and puts them in the setup pose; callers then
 * change local poses, attachments or the skin, run updateWorldTransform, and only after that
 * collect quads or bounds, which read the world transforms as they stand. Attachment names resolve
 * through the current skin first and the data's default skin second.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/Log.h"

namespace engine {

Skeleton::Skeleton(SkeletonData* data) : data_(data) {
  bones_.reserve(data->getBones().size());
  for (const BoneData& boneData : data->getBones()) bones_.emplace_back(boneData);
  slots_.reserve(data->getSlots().size());
  // Each slot keeps a pointer to an element of bones_, so the bones are built first and the vector
  // must not grow or shrink afterwards.
  for (const SlotData& slotData : data->getSlots()) slots_.emplace_back(slotData, bones_[slotData.bone]);
  // Sized before the setup pose is applied, because that writes the draw order by index.
  drawOrder_.resize(slots_.size());
  setSlotsToSetupPose();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.color = slot.data->color;
    setAttachmentByDataName(static_cast<int>(i), slot.data->attachmentName);
    drawOrder_[i] = static_cast<int>(i);
  }
}

void Skeleton::updateWorldTransform() {
  // One forward pass is enough: a parent's index is lower than its child's, so its world transform
  // is already new when the child reads it.
  for (Bone& bone : bones_) {
    const Bone* parent = bone.data->parent >= 0 ? &bones_[bone.data->parent] : nullptr;
    bone.updateWorldTransform(parent, x_, y_, scaleX_, scaleY_);
  }
}

Bone* Skeleton::findBone(std::string_view name) {
  int index = data_->findBoneIndex(name);
  return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(std::string_view name) {
  int index = data_->findSlotIndex(name);
  return index < 0 ? nullptr : &slots_[index];
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const {
  if (skin_) {
    if (const Attachment* found = skin_->find(slotIndex, name)) return found;
  }
  const Skin* defaultSkin = data_->getDefaultSkin();
  return defaultSkin ? defaultSkin->find(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
  int slotIndex = data_->findSlotIndex(slotName);
  if (slotIndex < 0) return false;
  if (attachmentName.empty()) {
    setAttachment(slotIndex, nullptr, {});
    return true;
  }
  // Keep the skin's own copy of the name: the caller's may not live as long as the slot.
  for (const Skin* skin : {skin_, data_->getDefaultSkin()}) {
    if (!skin) continue;
    if (const std::string* key = skin->findKey(slotIndex, attachmentName)) {
      setAttachment(slotIndex, skin->find(slotIndex, *key), *key);
      return true;
    }
  }
  return false;
}

void Skeleton::setAttachmentByDataName(int slotIndex, std::string_view name) {
  Slot& slot = slots_[slotIndex];
  // Setting the name a slot already shows ends here, without a skin look-up. An empty slot goes
  // on, since its name is empty too.
  if (slot.attachment && slot.attachmentName == name) return;
  const Attachment* attachment = name.empty() ? nullptr : getAttachment(slotIndex, name);
  setAttachment(slotIndex, attachment, attachment ? name : std::string_view());
}

void Skeleton::setAttachment(int slotIndex, const Attachment* attachment, std::string_view name) {
  Slot& slot = slots_[slotIndex];
  slot.attachment = attachment;
  slot.attachmentName = attachment ? name : std::string_view();
}

bool Skeleton::setSkin(std::string_view name) {
  if (name.empty()) {
    setSkin(nullptr);
    return true;
  }
  const Skin* skin = data_->findSkin(name);
  if (!skin) {
    QZ_LOGE("Skeleton", "no skin named %.*s", static_cast<int>(name.size()), name.data());
    return false;
  }
  setSkin(skin);
  return true;
}

// A null skin only changes where later look-ups go; the slots keep what they show.
void Skeleton::setSkin(const Skin* skin) {
  if (skin && skin_ == nullptr) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      const std::string& setupName = slots_[i].data->attachmentName;
      // Slots whose setup attachment the new skin lacks are left as they are.
      if (!setupName.empty()) {
        if (const Attachment* attachment = skin->find(static_cast<int>(i), setupName))
          setAttachment(static_cast<int>(i), attachment, setupName);
      }
    }
  } else if (skin) {
    // Swap what the old skin put on each slot for the new skin's attachment of the same name.
    for (size_t i = 0; i < slots_.size(); ++i) {
      int slotIndex = static_cast<int>(i);
      skin_->forEach(slotIndex, [&](const std::string& key, const Attachment& attachment) {
        // Compared by address, not by name, so an attachment from the default skin or from the
        // caller stays on its slot even if its name matches.
        if (slots_[i].attachment != &attachment) return;
        const std::string* newKey = skin->findKey(slotIndex, key);
        if (newKey) setAttachment(slotIndex, skin->find(slotIndex, key), *newKey);
      });
    }
  }
  // Assigned last, because the swap above still walks the old skin.
  skin_ = skin;
}

namespace {

Color4F multiply(Color4F x, Color4F y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

}  // namespace

void Skeleton::collectRegionQuads(std::vector<RegionQuad>& out) const {
  out.clear();
  for (int slotIndex : drawOrder_) {
    const Slot& slot = slots_[slotIndex];
    // The type check also makes the downcast below valid.
    if (!slot.attachment || slot.attachment->getType() != AttachmentType::Region) continue;
    const auto& region = static_cast<const RegionAttachment&>(*slot.attachment);
    RegionQuad& quad = out.emplace_back();
    quad.slot = &slot;
    quad.attachment = &region;
    quad.page = region.getRegion() ? region.getRegion()->page : nullptr;
    region.computeWorldVertices(*slot.bone, quad.vertices);
    std::copy_n(region.getUVs(), 4, quad.uvs);
    // Channels multiply: skeleton alpha 0.5, slot alpha 0.5 and attachment alpha 1 give 0.25.
    quad.color = multiply(multiply(color_, slot.color), region.getColor());
    quad.blendMode = slot.data->blendMode;
  }
}

Rect Skeleton::getBounds() const {
  // Starts as an inside-out box, so the first corner replaces all four limits.
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (int slotIndex : drawOrder_) {
    const Slot& slot = slots_[slotIndex];
    if (!slot.attachment || slot.attachment->getType() != AttachmentType::Region) continue;
    Vec2 corners[4];
    static_cast<const RegionAttachment&>(*slot.attachment).computeWorldVertices(*slot.bone, corners);
    for (const Vec2& p : corners) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  // Still inside out means that no region was found. A box of zero width has minX == maxX and is
  // returned as it is.
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
