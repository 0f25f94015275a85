#pragma once
#include <vector>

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

}  // namespace engine
