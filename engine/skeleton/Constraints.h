#pragma once
#include <vector>

#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// What constraints pose: the bones, the local pose each was last posed with this frame (by the
// animation, or by an earlier constraint), and where the skeleton stands.
struct ConstraintPoses {
  std::vector<Bone>& bones;
  std::vector<BonePose>& applied;  // by bone index
  const SkeletonPlacement& placement;
};

// The posed state of constraints: what their timelines change, starting from the data's values.
struct IkConstraint {
  explicit IkConstraint(const IkConstraintData& constraintData) : data(&constraintData) { setToSetupPose(); }
  void setToSetupPose();
  // Poses its bones' world transforms; their parents and the target are already posed.
  void apply(ConstraintPoses& poses) const;

  const IkConstraintData* data;
  float mix = 1, softness = 0;
  int bendDirection = 1;
  bool compress = false, stretch = false;
};

struct TransformConstraint {
  explicit TransformConstraint(const TransformConstraintData& constraintData) : data(&constraintData) {
    setToSetupPose();
  }
  void setToSetupPose();
  void apply(ConstraintPoses& poses) const;

  const TransformConstraintData* data;
  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
};

struct PathConstraint {
  explicit PathConstraint(const PathConstraintData& constraintData) : data(&constraintData) { setToSetupPose(); }
  void setToSetupPose();
  // `path` lies on `slotBone` (or on the bones it is weighted to), moved by `deform`.
  void apply(ConstraintPoses& poses, const PathAttachment& path, const Bone& slotBone,
             const std::vector<float>& deform);

  const PathConstraintData* data;
  float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;

 private:
  // Reused every frame.
  std::vector<Vec2> points_;
  std::vector<float> curveLengths_, distances_;
  std::vector<Vec2> places_, tangents_;
};

}  // namespace engine
