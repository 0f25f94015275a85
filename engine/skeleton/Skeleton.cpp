/*
 * Turns shared skeleton data into one posable instance: local poses become world transforms, slots
 * show attachments, and both together give drawable geometry. The constructor settles once in
 * which order bones and constraints are worked out, and updateWorldTransform runs through that
 * order on each call. Skin and attachment calls only change what the slots show. The geometry
 * queries read the bones' world transforms, so they need an updateWorldTransform after the last
 * change of pose.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/Log.h"

namespace engine {

// Bones come first because slots are bound to them, and constraints before buildUpdateOrder, which
// reads them. The constraints keep pointers into the data's lists, so those must stay in place
// while the skeleton lives. drawOrder_ has to be sized before setSlotsToSetupPose writes to it.
Skeleton::Skeleton(SkeletonData* data) : data_(data) {
  bones_.reserve(data->getBones().size());
  for (const BoneData& boneData : data->getBones()) bones_.emplace_back(boneData);
  slots_.reserve(data->getSlots().size());
  for (const SlotData& slotData : data->getSlots()) slots_.emplace_back(slotData, bones_[slotData.bone]);
  drawOrder_.resize(slots_.size());
  for (const IkConstraintData& ik : data->getIkConstraints()) ikConstraints_.emplace_back(ik);
  for (const TransformConstraintData& transform : data->getTransformConstraints())
    transformConstraints_.emplace_back(transform);
  for (const PathConstraintData& path : data->getPathConstraints()) pathConstraints_.emplace_back(path);
  buildUpdateOrder();
  setSlotsToSetupPose();
}

// Each constraint comes after what it reads (its target, the parents of its bones) and before
// what hangs from its bones, which are posed again after it; constraints go in their order.
void Skeleton::buildUpdateOrder() {
  struct Pending {
    int order;
    UpdateStep step;
    const std::vector<int>* bones;
    std::vector<int> reads;  // bones whose world transforms it reads
    bool local;
  };
  std::vector<Pending> constraints;
  for (size_t i = 0; i < ikConstraints_.size(); ++i) {
    const IkConstraintData& ik = *ikConstraints_[i].data;
    constraints.push_back({ik.order, {UpdateStep::Kind::Ik, static_cast<int>(i)}, &ik.bones, {ik.target}, true});
  }
  for (size_t i = 0; i < transformConstraints_.size(); ++i) {
    const TransformConstraintData& t = *transformConstraints_[i].data;
    constraints.push_back({t.order, {UpdateStep::Kind::Transform, static_cast<int>(i)}, &t.bones, {t.target}, t.local});
  }
  for (size_t i = 0; i < pathConstraints_.size(); ++i) {
    const PathConstraintData& path = *pathConstraints_[i].data;
    // The path's slot bone, and every bone a path of that slot is weighted to in any skin.
    std::vector<int> reads{data_->getSlots()[path.target].bone};
    for (const auto& skin : data_->getSkins()) {
      skin->forEach(path.target, [&](const std::string&, const Attachment& attachment) {
        if (attachment.getType() != AttachmentType::Path) return;
        const std::vector<int>& weights = static_cast<const PathAttachment&>(attachment).getVertices().bones;
        // The list is made of runs, each a count followed by that many bone indices: {2, 4, 7, 1,
        // 3} yields 4, 7 and 3, with b going 0, 3, 5.
        for (size_t b = 0; b < weights.size(); b += static_cast<size_t>(weights[b]) + 1)
          reads.insert(reads.end(), weights.begin() + static_cast<long>(b) + 1,
                       weights.begin() + static_cast<long>(b) + 1 + weights[b]);
      });
    }
    constraints.push_back({path.order, {UpdateStep::Kind::Path, static_cast<int>(i)}, &path.bones, std::move(reads), false});
  }
  if (constraints.empty()) return;
  applied_.resize(bones_.size());
  // Stable, so constraints of equal order keep the sequence they were added in: Ik, then
  // transform, then path.
  std::stable_sort(constraints.begin(), constraints.end(),
                   [](const Pending& x, const Pending& y) { return x.order < y.order; });
  const auto& boneData = data_->getBones();
  std::vector<bool> posed(bones_.size(), false);
  auto pose = [&](int bone) {
    std::vector<int> chain;  // the bone and its ancestors not posed yet, the root-most last
    // Stops at the first ancestor already posed, and does nothing for the parent index -1 of a
    // root.
    for (int b = bone; b >= 0 && !posed[b]; b = boneData[b].parent) chain.push_back(b);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      posed[*it] = true;
      updateOrder_.push_back({UpdateStep::Kind::Bone, *it});
    }
  };
  auto isBelow = [&](int bone, int ancestor) {
    for (int b = boneData[bone].parent; b >= 0; b = boneData[b].parent)
      if (b == ancestor) return true;
    return false;
  };
  // For example, let bones 1 and 3 hang from root 0, and bone 2 from bone 1. An Ik constraint on
  // bone 1 with target 3 gives: bone 0, bone 3, the constraint, bone 2. Bone 1 gets no step of its
  // own, as the constraint poses it.
  for (const Pending& constraint : constraints) {
    for (int bone : constraint.reads) pose(bone);
    for (int bone : *constraint.bones) {
      // A constraint that reads its bones' local pose needs only their parents.
      if (constraint.local) pose(boneData[bone].parent);
      else pose(bone);
    }
    updateOrder_.push_back(constraint.step);
    // Whatever hangs from the constrained bones now has an outdated world transform and is marked
    // to be posed again. The bones themselves are marked as posed afterwards, because one may lie
    // below another, as in a two-bone chain, and a plain bone step would undo the constraint's
    // work.
    for (int bone : *constraint.bones) {
      for (size_t b = 0; b < bones_.size(); ++b)
        if (isBelow(static_cast<int>(b), bone)) posed[b] = false;
    }
    for (int bone : *constraint.bones) posed[bone] = true;
  }
  for (size_t b = 0; b < bones_.size(); ++b) pose(static_cast<int>(b));
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
  for (IkConstraint& ik : ikConstraints_) ik.setToSetupPose();
  for (TransformConstraint& transform : transformConstraints_) transform.setToSetupPose();
  for (PathConstraint& path : pathConstraints_) path.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.color = slot.data->color;
    slot.darkColor = slot.data->darkColor;
    // Cleared here because setAttachmentByDataName returns early if the slot already shows its
    // setup attachment, which would leave the offsets in place.
    slot.deform.clear();
    setAttachmentByDataName(static_cast<int>(i), slot.data->attachmentName);
    drawOrder_[i] = static_cast<int>(i);
  }
}

void Skeleton::updateWorldTransform() {
  auto poseBone = [this](Bone& bone) {
    const Bone* parent = bone.data->parent >= 0 ? &bones_[bone.data->parent] : nullptr;
    bone.updateWorldTransform(parent, placement_.x, placement_.y, placement_.scaleX, placement_.scaleY);
  };
  // Without constraints there is no stored order, and index order is enough provided each parent
  // comes before its children in the list.
  if (updateOrder_.empty()) {
    for (Bone& bone : bones_) poseBone(bone);
    return;
  }
  // Constraints see this frame's local poses until something poses the bones otherwise.
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Bone& bone = bones_[i];
    // Filled anew on each call, or the constraints would start from their own earlier results.
    applied_[i] = {bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY};
  }
  ConstraintPoses poses{bones_, applied_, placement_};
  for (const UpdateStep& step : updateOrder_) {
    switch (step.kind) {
      case UpdateStep::Kind::Bone: poseBone(bones_[step.index]); break;
      case UpdateStep::Kind::Ik: ikConstraints_[step.index].apply(poses); break;
      case UpdateStep::Kind::Transform: transformConstraints_[step.index].apply(poses); break;
      case UpdateStep::Kind::Path: {
        PathConstraint& constraint = pathConstraints_[step.index];
        const Slot& slot = slots_[constraint.data->target];
        // The slot may show something other than a path, or nothing; the step is then skipped and
        // the bones stay as their own bone steps left them.
        if (slot.attachment && slot.attachment->getType() == AttachmentType::Path)
          constraint.apply(poses, static_cast<const PathAttachment&>(*slot.attachment), *slot.bone, slot.deform);
        break;
      }
    }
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
  // The current skin wins; the default one fills in for names it lacks. Null if neither has the
  // name.
  if (skin_) {
    if (const Attachment* found = skin_->find(slotIndex, name)) return found;
  }
  const Skin* defaultSkin = data_->getDefaultSkin();
  return defaultSkin ? defaultSkin->find(slotIndex, name) : nullptr;
}

// An empty name clears the slot and counts as success. An unknown slot or name returns false and
// leaves the slot as it was.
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

// The slot keeps the name as a view, so it must live as long as the slot shows it, as the setup
// names in the data do. A name not found in the skins empties the slot.
void Skeleton::setAttachmentByDataName(int slotIndex, std::string_view name) {
  Slot& slot = slots_[slotIndex];
  if (slot.attachment && slot.attachmentName == name) return;
  const Attachment* attachment = name.empty() ? nullptr : getAttachment(slotIndex, name);
  setAttachment(slotIndex, attachment, attachment ? name : std::string_view());
}

namespace {

// Meshes that share keys give the same pointer, so a switch between them keeps the slot's offsets.
// A switch from a mesh to a region gives null, which differs, and drops them.
const MeshAttachment* deformSourceOf(const Attachment* attachment) {
  return attachment && attachment->getType() == AttachmentType::Mesh
             ? static_cast<const MeshAttachment*>(attachment)->getDeformSource()
             : nullptr;
}

}  // namespace

void Skeleton::setAttachment(int slotIndex, const Attachment* attachment, std::string_view name) {
  Slot& slot = slots_[slotIndex];
  // Offsets belong to the mesh they were keyed for (and the meshes that share its keys).
  if (deformSourceOf(attachment) != deformSourceOf(slot.attachment)) slot.deform.clear();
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

// Coming from no skin, each slot gets its setup attachment if the new skin has it. Coming from
// another skin, only slots still showing that skin's attachment are swapped, and a slot whose name
// the new skin lacks keeps the old one. Null drops the skin and changes no slot. skin_ is set
// last, since the swap walks the old skin.
void Skeleton::setSkin(const Skin* skin) {
  if (skin && skin_ == nullptr) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      const std::string& setupName = slots_[i].data->attachmentName;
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
        if (slots_[i].attachment != &attachment) return;
        const std::string* newKey = skin->findKey(slotIndex, key);
        if (newKey) setAttachment(slotIndex, skin->find(slotIndex, key), *newKey);
      });
    }
  }
  skin_ = skin;
}

namespace {

Color4F multiply(Color4F x, Color4F y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

}  // namespace

// Quads come in draw order and point to this skeleton's slots and their attachments, so they must
// not outlive them. Meshes are skipped; computeSlotVertices gives their points. The tint is the
// product of skeleton, slot and attachment colour: alphas of 0.5, 0.5 and 1 give 0.25.
void Skeleton::collectRegionQuads(std::vector<RegionQuad>& out) const {
  out.clear();
  for (int slotIndex : drawOrder_) {
    const Slot& slot = slots_[slotIndex];
    if (!slot.attachment || slot.attachment->getType() != AttachmentType::Region) continue;
    const auto& region = static_cast<const RegionAttachment&>(*slot.attachment);
    RegionQuad& quad = out.emplace_back();
    quad.slot = &slot;
    quad.attachment = &region;
    quad.page = region.getRegion() ? region.getRegion()->page : nullptr;
    region.computeWorldVertices(*slot.bone, quad.vertices);
    std::copy_n(region.getUVs(), 4, quad.uvs);
    quad.color = multiply(multiply(color_, slot.color), region.getColor());
    quad.blendMode = slot.data->blendMode;
  }
}

// False leaves out empty: the slot shows nothing, or something that is neither region nor mesh. A
// mesh is passed all the bones and the slot's deform, where a region needs only the slot's bone.
bool Skeleton::computeSlotVertices(const Slot& slot, std::vector<Vec2>& out) const {
  out.clear();
  if (!slot.attachment) return false;
  switch (slot.attachment->getType()) {
    case AttachmentType::Region:
      out.resize(4);
      static_cast<const RegionAttachment&>(*slot.attachment).computeWorldVertices(*slot.bone, out.data());
      return true;
    case AttachmentType::Mesh: {
      const auto& mesh = static_cast<const MeshAttachment&>(*slot.attachment);
      out.resize(static_cast<size_t>(mesh.getVertexCount()));
      mesh.computeWorldVertices(*slot.bone, bones_, slot.deform, out.data());
      return true;
    }
    default: return false;
  }
}

Rect Skeleton::getBounds() const {
  // Starts inside out, so the first point sets all four sides. If nothing is enclosed, minX stays
  // above maxX and an empty rect comes back.
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  auto enclose = [&](const Vec2* points, size_t count) {
    for (const Vec2* p = points; p != points + count; ++p) {
      minX = std::min(minX, p->x);
      minY = std::min(minY, p->y);
      maxX = std::max(maxX, p->x);
      maxY = std::max(maxY, p->y);
    }
  };
  std::vector<Vec2> meshPoints;  // only skeletons that show meshes fill it
  for (int slotIndex : drawOrder_) {
    const Slot& slot = slots_[slotIndex];
    if (!slot.attachment) continue;
    if (slot.attachment->getType() == AttachmentType::Region) {
      Vec2 corners[4];
      static_cast<const RegionAttachment&>(*slot.attachment).computeWorldVertices(*slot.bone, corners);
      enclose(corners, 4);
    } else if (computeSlotVertices(slot, meshPoints)) {
      enclose(meshPoints.data(), meshPoints.size());
    }
  }
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
