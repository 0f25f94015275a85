#pragma once
#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A bone's transform relative to its parent.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

// Where the skeleton stands: the roots are placed by this position and scale.
struct SkeletonPlacement {
  float x = 0, y = 0, scaleX = 1, scaleY = 1;
};

// A posed bone: the local pose animations write, and the world transform computed from it.
// World: x' = a·x + b·y + worldX, y' = c·x + d·y + worldY (skeleton space, y up).
struct Bone {
  explicit Bone(const BoneData& boneData) : data(&boneData) { setToSetupPose(); }

  void setToSetupPose();
  // `parent` is null for a root, which is placed by the skeleton's own position and scale.
  void updateWorldTransform(const Bone* parent, float skeletonX, float skeletonY, float skeletonScaleX,
                            float skeletonScaleY);
  // The world transform of another local pose (constraints pose bones this way without touching
  // what animations wrote).
  void updateWorldTransformWith(const Bone* parent, const SkeletonPlacement& placement, const BonePose& pose);
  // The local pose that gives the current world transform under the parent's, after something
  // set the world transform directly.
  BonePose localPoseFromWorld(const Bone* parent, const SkeletonPlacement& placement) const;

  Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // World rotation of the bone's x axis, degrees counter-clockwise.
  float getWorldRotationX() const;
  float getWorldScaleX() const;
  float getWorldScaleY() const;

  const BoneData* data;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

}  // namespace engine
