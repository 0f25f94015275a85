#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Constraints.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct Slot {
  Slot(const SlotData& slotData, Bone& slotBone) : data(&slotData), bone(&slotBone) {}

  const SlotData* data;
  Bone* bone;
  Color4F color;
  Color4F darkColor;  // used when the slot's data has a dark colour
  const Attachment* attachment = nullptr;
  // The name the attachment was set by (points into immutable data); empty when none.
  std::string_view attachmentName;
  // Offsets a deform timeline gives the vertices of a mesh attachment (empty: none); cleared when
  // the attachment changes.
  std::vector<float> deform;
};

// What a drawable needs for one visible region attachment.
struct RegionQuad {
  const Slot* slot;
  const RegionAttachment* attachment;
  const AtlasPage* page;  // null without an atlas
  Vec2 vertices[4];       // skeleton space; bottom left, bottom right, top right, top left
  Vec2 uvs[4];            // texture coordinates of the same corners, v down
  Color4F color;          // skeleton × slot × attachment, not premultiplied
  BlendMode blendMode;
};

// One posed instance of shared skeleton data.
class Skeleton {
 public:
  // `data` must not be null.
  explicit Skeleton(SkeletonData* data);
  // Slots point at bones of the same skeleton, so it moves but does not copy.
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;
  Skeleton(Skeleton&&) = default;
  Skeleton& operator=(Skeleton&&) = default;

  const SkeletonData& getData() const { return *data_; }

  void setToSetupPose();
  // Bones and constraints.
  void setBonesToSetupPose();
  // Colours, setup attachments (looked up in the current skin, then the default one) and draw order.
  void setSlotsToSetupPose();
  // Poses bones and applies constraints in the export's order.
  void updateWorldTransform();

  std::vector<Bone>& getBones() { return bones_; }
  const std::vector<Bone>& getBones() const { return bones_; }
  std::vector<Slot>& getSlots() { return slots_; }
  const std::vector<Slot>& getSlots() const { return slots_; }
  // Slot indices, first drawn first.
  std::vector<int>& getDrawOrder() { return drawOrder_; }
  const std::vector<int>& getDrawOrder() const { return drawOrder_; }
  std::vector<IkConstraint>& getIkConstraints() { return ikConstraints_; }
  std::vector<TransformConstraint>& getTransformConstraints() { return transformConstraints_; }
  std::vector<PathConstraint>& getPathConstraints() { return pathConstraints_; }
  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  // The attachment of that name for the slot in the current skin, else the default skin.
  const Attachment* getAttachment(int slotIndex, std::string_view name) const;
  // Sets the slot's attachment by name; an empty name clears it. False when the slot or the
  // attachment does not exist (the slot is left as it was).
  bool setAttachment(std::string_view slotName, std::string_view attachmentName);
  // Sets a slot's attachment from a name stored in the skeleton data (timelines, setup pose);
  // the view must outlive the skeleton. An unknown name clears the slot.
  void setAttachmentByDataName(int slotIndex, std::string_view name);
  // Puts any attachment on the slot (for example one the caller made); it must outlive its use.
  void setAttachment(int slotIndex, const Attachment* attachment, std::string_view name);

  const Skin* getSkin() const { return skin_; }
  // Slots showing an attachment of the old skin get the new skin's attachment of the same name;
  // with no old skin, slots get their setup attachments from the new one. False for an unknown
  // name; an empty name removes the skin.
  bool setSkin(std::string_view name);
  void setSkin(const Skin* skin);

  Color4F& getColor() { return color_; }
  void setColor(Color4F color) { color_ = color; }
  void setPosition(float x, float y) { placement_.x = x; placement_.y = y; }
  Vec2 getPosition() const { return {placement_.x, placement_.y}; }
  // Negative scales mirror the skeleton.
  void setScale(float scaleX, float scaleY) { placement_.scaleX = scaleX; placement_.scaleY = scaleY; }

  // Fills `out` (cleared first; its storage is reused) with the visible region attachments in
  // draw order. Needs current world transforms.
  void collectRegionQuads(std::vector<RegionQuad>& out) const;
  // The world vertices of the slot's region (its 4 corners, as in RegionQuad) or mesh (every
  // vertex, in the mesh's order) into `out` (cleared first); false, leaving it empty, for any
  // other attachment or none. Needs current world transforms.
  bool computeSlotVertices(const Slot& slot, std::vector<Vec2>& out) const;
  // Axis-aligned box around the visible region and mesh attachments; empty at the origin when none.
  Rect getBounds() const;

 private:
  // One step of posing: a bone from its local pose, or a constraint.
  struct UpdateStep {
    enum class Kind : uint8_t { Bone, Ik, Transform, Path } kind;
    int index;
  };
  void buildUpdateOrder();

  RefPtr<SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<IkConstraint> ikConstraints_;
  std::vector<TransformConstraint> transformConstraints_;
  std::vector<PathConstraint> pathConstraints_;
  std::vector<UpdateStep> updateOrder_;  // empty without constraints: bones in data order
  std::vector<BonePose> applied_;        // for constraints, by bone index
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  const Skin* skin_ = nullptr;
  Color4F color_;
  SkeletonPlacement placement_;
};

}  // namespace engine
