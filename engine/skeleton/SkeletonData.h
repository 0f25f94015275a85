#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skin.h"

namespace engine {

// What a bone takes from its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale,
                           NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of a bone earlier in the list, or -1 for a root
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color4F color;
  Color4F darkColor;           // two-colour tint: what the picture's dark parts take (alpha unused)
  bool hasDarkColor = false;
  std::string attachmentName;  // setup attachment; empty for none
  BlendMode blendMode = BlendMode::Normal;
};

// Turns one bone, or a parent and its child, so that the chain's end reaches the target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;  // one bone, or a parent then its child
  int target = 0;
  float mix = 1, softness = 0;
  int bendDirection = 1;  // which way the joint of two bones bends: 1 or -1
  bool compress = false, stretch = false, uniform = false;
};

// Moves bones towards a target bone's transform, plus offsets.
struct TransformConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;
  int target = 0;
  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
  float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
  bool local = false, relative = false;
};

// Places bones along a path attachment (the target slot's), turned along it.
struct PathConstraintData {
  enum class PositionMode { Fixed, Percent };
  enum class SpacingMode { Length, Fixed, Percent };
  enum class RotateMode { Tangent, Chain, ChainScale };
  std::string name;
  int order = 0;
  std::vector<int> bones;
  int target = 0;  // slot index
  PositionMode positionMode = PositionMode::Percent;
  SpacingMode spacingMode = SpacingMode::Length;
  RotateMode rotateMode = RotateMode::Tangent;
  float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// A skeleton as read from a file: immutable once loaded, shared by every Skeleton made from it.
// It keeps the atlas its attachments point into.
class SkeletonData : public Ref {
 public:
  // Null (with an error line) when the file cannot be read or is malformed. `atlas` may be null:
  // region attachments then have geometry but no picture. Lengths and positions are multiplied
  // by `scale`.
  static RefPtr<SkeletonData> loadFile(const std::string& path, Atlas* atlas, float scale = 1);
  static RefPtr<SkeletonData> loadJson(std::string_view json, Atlas* atlas, float scale = 1);

  const std::string& getVersion() const { return version_; }
  const std::vector<BoneData>& getBones() const { return bones_; }
  const std::vector<SlotData>& getSlots() const { return slots_; }
  const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
  const std::vector<EventData>& getEvents() const { return events_; }
  const std::vector<IkConstraintData>& getIkConstraints() const { return ikConstraints_; }
  const std::vector<TransformConstraintData>& getTransformConstraints() const { return transformConstraints_; }
  const std::vector<PathConstraintData>& getPathConstraints() const { return pathConstraints_; }
  const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations_; }
  const Skin* getDefaultSkin() const { return defaultSkin_; }
  const Atlas* getAtlas() const { return atlas_.get(); }

  const BoneData* findBone(std::string_view name) const;
  const SlotData* findSlot(std::string_view name) const;
  const Skin* findSkin(std::string_view name) const;
  const EventData* findEvent(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
  int findBoneIndex(std::string_view name) const;
  int findSlotIndex(std::string_view name) const;

 private:
  friend class SkeletonJson;
  SkeletonData() = default;

  std::string version_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::unique_ptr<Skin>> skins_;
  std::vector<EventData> events_;
  std::vector<IkConstraintData> ikConstraints_;
  std::vector<TransformConstraintData> transformConstraints_;
  std::vector<PathConstraintData> pathConstraints_;
  std::vector<std::unique_ptr<Animation>> animations_;
  const Skin* defaultSkin_ = nullptr;
  RefPtr<Atlas> atlas_;
};

}  // namespace engine
