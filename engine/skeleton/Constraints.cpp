#include "engine/skeleton/Constraints.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegrees = 180.0f / kPi;
constexpr float kRadians = kPi / 180.0f;

float wrapDegrees(float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f + 0.5f); }
float wrapRadians(float radians) { return radians - 2 * kPi * std::floor(radians / (2 * kPi) + 0.5f); }

const Bone* parentOf(const std::vector<Bone>& bones, const Bone& bone) {
  return bone.data->parent >= 0 ? &bones[bone.data->parent] : nullptr;
}

// Poses a bone with a local pose of the constraint's making, which later constraints then see.
void poseWith(ConstraintPoses& poses, Bone& bone, const BonePose& pose) {
  poses.applied[bone.data->index] = pose;
  bone.updateWorldTransformWith(parentOf(poses.bones, bone), poses.placement, pose);
}

// A world point in the space the bone's local position is given in (its parent's, or the
// skeleton's for a root).
Vec2 toParentSpace(const Bone* parent, const SkeletonPlacement& placement, Vec2 world) {
  float a = placement.scaleX, b = 0, c = 0, d = placement.scaleY, x = placement.x, y = placement.y;
  if (parent) {
    a = parent->a, b = parent->b, c = parent->c, d = parent->d, x = parent->worldX, y = parent->worldY;
  }
  const float det = a * d - b * c, inverse = det != 0 ? 1 / det : 0;
  const float dx = world.x - x, dy = world.y - y;
  return {(d * dx - b * dy) * inverse, (a * dy - c * dx) * inverse};
}

// A bone that counts its rotation from the world's axes looks at the target in world terms.
bool turnsInWorld(const Bone& bone) {
  TransformMode mode = bone.data->transformMode;
  return mode == TransformMode::OnlyTranslation || mode == TransformMode::NoRotationOrReflection;
}

void aimOne(ConstraintPoses& poses, Bone& bone, Vec2 target, const IkConstraint& ik) {
  const SkeletonPlacement& placement = poses.placement;
  const Bone* parent = parentOf(poses.bones, bone);
  BonePose pose = poses.applied[bone.data->index];
  Vec2 toTarget;
  if (turnsInWorld(bone)) {
    const float sx = placement.scaleX != 0 ? placement.scaleX : 1, sy = placement.scaleY != 0 ? placement.scaleY : 1;
    toTarget = {(target.x - bone.worldX) / sx, (target.y - bone.worldY) / sy};
  } else {
    toTarget = toParentSpace(parent, placement, target) - Vec2{pose.x, pose.y};
  }
  float aim = std::atan2(toTarget.y, toTarget.x) * kDegrees - pose.shearX;
  if (pose.scaleX < 0) aim += 180;  // the bone's x axis points away from where it reaches
  pose.rotation += wrapDegrees(aim - pose.rotation) * ik.mix;
  const float reach = bone.data->length * std::fabs(pose.scaleX), distance = toTarget.length();
  if (reach > 1e-4f && ((ik.compress && distance < reach) || (ik.stretch && distance > reach))) {
    const float factor = (distance / reach - 1) * ik.mix + 1;
    pose.scaleX *= factor;
    if (ik.data->uniform) pose.scaleY *= factor;
  }
  poseWith(poses, bone, pose);
}

// A direction keeps its angle under a mirroring of the axes with these signs: how angles map.
float mirrored(float degrees, float signX, float signY) {
  if (signX > 0) return signY > 0 ? degrees : -degrees;
  return signY > 0 ? 180 - degrees : degrees + 180;
}

// Two bones: in the space of the parent bone's parent the chain is two segments from the parent's
// origin, l1 to the child's origin and l2 along the child, and the law of cosines gives the angle
// at the joint that puts the end on the target. The parent's scale is taken as uniform (its x
// scale sets the child's length); its signs mirror the angles.
void aimTwo(ConstraintPoses& poses, Bone& parentBone, Bone& child, Vec2 target, const IkConstraint& ik) {
  const Bone* grandparent = parentOf(poses.bones, parentBone);
  BonePose p = poses.applied[parentBone.data->index], c = poses.applied[child.data->index];
  const float signX = p.scaleX < 0 ? -1.0f : 1.0f, signY = p.scaleY < 0 ? -1.0f : 1.0f;
  const float scale = std::fabs(p.scaleX);
  const Vec2 joint{c.x * p.scaleX, c.y * p.scaleY};
  const float l1 = joint.length(), l2 = child.data->length * std::fabs(c.scaleX) * scale;
  Vec2 toTarget = toParentSpace(grandparent, poses.placement, target) - Vec2{p.x, p.y};
  float distance = toTarget.length();
  if (l1 < 1e-4f || l2 < 1e-4f || distance < 1e-4f) {
    aimOne(poses, parentBone, target, ik);
    poseWith(poses, child, c);
    return;
  }
  const float span = l1 + l2;
  if (ik.stretch && distance > span) {
    p.scaleX *= (distance / span - 1) * ik.mix + 1;
  } else if (ik.softness > 0 && distance > span - ik.softness) {
    // Ease into the full reach over twice the softness, so the joint never snaps straight.
    const float over = distance - (span - ik.softness), t = 1 - std::min(1.0f, over / (2 * ik.softness));
    const float eased = span - ik.softness + ik.softness * (1 - t * t);
    toTarget = toTarget * (eased / distance);
    distance = eased;
  }
  const float bend = static_cast<float>(ik.bendDirection) * signX * signY;
  const float cosJoint = std::clamp((distance * distance - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
  const float jointAngle = std::acos(cosJoint) * (bend < 0 ? -1.0f : 1.0f);
  const float first = std::atan2(toTarget.y, toTarget.x) -
                      std::atan2(l2 * std::sin(jointAngle), l1 + l2 * std::cos(jointAngle));
  const float jointDirection = std::atan2(joint.y, joint.x);
  // The segment to the child's origin leaves at p.rotation + its angle in the parent (x shear
  // turns the parent's x axis, the child's offset with it).
  const float parentRotation = (first - jointDirection) * kDegrees - p.shearX;
  float childAxis = (jointDirection + jointAngle) * kDegrees;  // in the parent's mirrored frame
  if (c.scaleX < 0) childAxis -= 180;
  const float childRotation = mirrored(childAxis, signX, signY) - c.shearX;
  p.rotation += wrapDegrees(parentRotation - p.rotation) * ik.mix;
  c.rotation += wrapDegrees(childRotation - c.rotation) * ik.mix;
  poseWith(poses, parentBone, p);
  poseWith(poses, child, c);
}

}  // namespace

void IkConstraint::setToSetupPose() {
  mix = data->mix;
  softness = data->softness;
  bendDirection = data->bendDirection;
  compress = data->compress;
  stretch = data->stretch;
}

void IkConstraint::apply(ConstraintPoses& poses) const {
  std::vector<Bone>& bones = poses.bones;
  const Bone& target = bones[data->target];
  const Vec2 goal{target.worldX, target.worldY};
  if (data->bones.size() == 1) aimOne(poses, bones[data->bones[0]], goal, *this);
  else aimTwo(poses, bones[data->bones[0]], bones[data->bones[1]], goal, *this);
}

void TransformConstraint::setToSetupPose() {
  rotateMix = data->rotateMix;
  translateMix = data->translateMix;
  scaleMix = data->scaleMix;
  shearMix = data->shearMix;
}

namespace {

void turnAxes(Bone& bone, float radians) {
  const float cos = std::cos(radians), sin = std::sin(radians);
  const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
  bone.a = cos * a - sin * c;
  bone.b = cos * b - sin * d;
  bone.c = sin * a + cos * c;
  bone.d = sin * b + cos * d;
}

// World modes: the bones' world matrices move towards the target's (absolute) or by it (relative).
void applyWorld(const TransformConstraint& constraint, ConstraintPoses& poses) {
  std::vector<Bone>& bones = poses.bones;
  const TransformConstraintData& data = *constraint.data;
  const Bone& target = bones[data.target];
  const float targetDet = target.a * target.d - target.b * target.c;
  const float reflect = targetDet < 0 ? -1.0f : 1.0f;  // a mirrored target turns the other way
  const float offsetRotation = data.offsetRotation * kRadians * reflect;
  const float offsetShear = data.offsetShearY * kRadians * reflect;
  const float targetRotation = std::atan2(target.c, target.a);
  const float targetShear = std::atan2(target.d, target.b) - targetRotation - kPi / 2;
  const Vec2 targetPoint = target.localToWorld({data.offsetX, data.offsetY});
  const float targetScaleX = target.getWorldScaleX(), targetScaleY = target.getWorldScaleY();
  for (int index : data.bones) {
    Bone& bone = bones[index];
    if (constraint.rotateMix != 0) {
      float turn = targetRotation + offsetRotation;
      if (!data.relative) turn -= std::atan2(bone.c, bone.a);
      turnAxes(bone, wrapRadians(turn) * constraint.rotateMix);
    }
    if (constraint.translateMix != 0) {
      const Vec2 move = data.relative ? targetPoint : targetPoint - Vec2{bone.worldX, bone.worldY};
      bone.worldX += move.x * constraint.translateMix;
      bone.worldY += move.y * constraint.translateMix;
    }
    if (constraint.scaleMix != 0) {
      const float scaleX = bone.getWorldScaleX(), scaleY = bone.getWorldScaleY();
      float factorX, factorY;
      if (data.relative) {
        factorX = (targetScaleX - 1 + data.offsetScaleX) * constraint.scaleMix + 1;
        factorY = (targetScaleY - 1 + data.offsetScaleY) * constraint.scaleMix + 1;
      } else {
        factorX = scaleX > 1e-5f ? (scaleX + (targetScaleX - scaleX + data.offsetScaleX) * constraint.scaleMix) / scaleX : 1;
        factorY = scaleY > 1e-5f ? (scaleY + (targetScaleY - scaleY + data.offsetScaleY) * constraint.scaleMix) / scaleY : 1;
      }
      bone.a *= factorX;
      bone.c *= factorX;
      bone.b *= factorY;
      bone.d *= factorY;
    }
    if (constraint.shearMix != 0) {
      const float axisY = std::atan2(bone.d, bone.b), lengthY = bone.getWorldScaleY();
      float shear = targetShear + offsetShear;
      if (!data.relative) shear = wrapRadians(shear - (axisY - std::atan2(bone.c, bone.a) - kPi / 2));
      const float angle = axisY + shear * constraint.shearMix;
      bone.b = std::cos(angle) * lengthY;
      bone.d = std::sin(angle) * lengthY;
    }
    poses.applied[index] = bone.localPoseFromWorld(parentOf(bones, bone), poses.placement);
  }
}

// Local modes: the bones' local poses move towards the target's (absolute) or by it (relative).
void applyLocal(const TransformConstraint& constraint, ConstraintPoses& poses) {
  const TransformConstraintData& data = *constraint.data;
  const BonePose t = poses.applied[data.target];
  for (int index : data.bones) {
    BonePose pose = poses.applied[index];
    if (data.relative) {
      pose.rotation += (t.rotation + data.offsetRotation) * constraint.rotateMix;
      pose.x += (t.x + data.offsetX) * constraint.translateMix;
      pose.y += (t.y + data.offsetY) * constraint.translateMix;
      pose.scaleX *= (t.scaleX - 1 + data.offsetScaleX) * constraint.scaleMix + 1;
      pose.scaleY *= (t.scaleY - 1 + data.offsetScaleY) * constraint.scaleMix + 1;
      pose.shearY += (t.shearY + data.offsetShearY) * constraint.shearMix;
    } else {
      pose.rotation += wrapDegrees(t.rotation + data.offsetRotation - pose.rotation) * constraint.rotateMix;
      pose.x += (t.x + data.offsetX - pose.x) * constraint.translateMix;
      pose.y += (t.y + data.offsetY - pose.y) * constraint.translateMix;
      if (pose.scaleX != 0) pose.scaleX += (t.scaleX + data.offsetScaleX - pose.scaleX) * constraint.scaleMix;
      if (pose.scaleY != 0) pose.scaleY += (t.scaleY + data.offsetScaleY - pose.scaleY) * constraint.scaleMix;
      pose.shearY += wrapDegrees(t.shearY + data.offsetShearY - pose.shearY) * constraint.shearMix;
    }
    poseWith(poses, poses.bones[index], pose);
  }
}

}  // namespace

void TransformConstraint::apply(ConstraintPoses& poses) const {
  if (data->local) applyLocal(*this, poses);
  else applyWorld(*this, poses);
}

}  // namespace engine
