/*
 * Corrects a skeleton's pose towards a goal: aims one or two bones at a target, blends bones
 * towards another bone's transform, or lays them along a curve. Each apply works out the full
 * correction and takes only a mix of it, so 0 leaves the bones alone and 1 goes all the way. A
 * bone's world matrix and its entry in poses.applied are updated together, since a later
 * constraint may read either. Parents and target must be posed beforehand, and whatever hangs from
 * the bones posed again afterwards.
 */
#include "engine/skeleton/Constraints.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegrees = 180.0f / kPi;
constexpr float kRadians = kPi / 180.0f;

// Brings an angle into [-180, 180), so that mixing in a difference turns the short way round: 270
// gives 270 - 360 * floor(1.25) = -90, and 180 gives -180.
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
  // A parent squashed flat (det 0) has no inverse; the zero factor then yields the origin instead
  // of infinities. With a = d = 2 and b = c = 0, a point 10 to the right of the parent comes out
  // at 20 / 4 = 5.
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
  // The x axis lies at rotation + shearX, so the shear is taken off to leave the rotation to set.
  float aim = std::atan2(toTarget.y, toTarget.x) * kDegrees - pose.shearX;
  if (pose.scaleX < 0) aim += 180;  // the bone's x axis points away from where it reaches
  pose.rotation += wrapDegrees(aim - pose.rotation) * ik.mix;
  const float reach = bone.data->length * std::fabs(pose.scaleX), distance = toTarget.length();
  if (reach > 1e-4f && ((ik.compress && distance < reach) || (ik.stretch && distance > reach))) {
    // The scale is blended as well: reach 100, distance 150 and mix 0.5 give (1.5 - 1) * 0.5 + 1 =
    // 1.25.
    const float factor = (distance / reach - 1) * ik.mix + 1;
    pose.scaleX *= factor;
    if (ik.data->uniform) pose.scaleY *= factor;
  }
  poseWith(poses, bone, pose);
}

// A direction keeps its angle under a mirroring of the axes with these signs: how angles map.
float mirrored(float degrees, float signX, float signY) {
  // With only x mirrored, 30 degrees becomes 150; with only y, -30; with both, 210. Applied twice,
  // it returns the same direction.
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
  // The child's length takes the parent's scale on top of its own, because toTarget is measured
  // outside the parent too.
  const float l1 = joint.length(), l2 = child.data->length * std::fabs(c.scaleX) * scale;
  Vec2 toTarget = toParentSpace(grandparent, poses.placement, target) - Vec2{p.x, p.y};
  float distance = toTarget.length();
  // Without two real segments and a direction to the target there is no triangle to solve, so the
  // parent aims alone. The child keeps its local pose but is posed again to follow the parent.
  if (l1 < 1e-4f || l2 < 1e-4f || distance < 1e-4f) {
    aimOne(poses, parentBone, target, ik);
    poseWith(poses, child, c);
    return;
  }
  const float span = l1 + l2;
  // Only the parent's x scale grows here. l1 and l2 keep their old values, so the cosine below
  // exceeds 1, is clamped, and the chain comes out straight.
  if (ik.stretch && distance > span) {
    p.scaleX *= (distance / span - 1) * ik.mix + 1;
  } else if (ik.softness > 0 && distance > span - ik.softness) {
    // Ease into the full reach over twice the softness, so the joint never snaps straight.
    const float over = distance - (span - ik.softness), t = 1 - std::min(1.0f, over / (2 * ik.softness));
    // With span 100 and softness 20, a distance of 80 stays 80, 100 gives t = 0.5 and 80 + 20 *
    // 0.75 = 95, and from 120 on it is the full 100. The slope falls from 1 to 0, so neither end
    // of the range shows a jerk.
    const float eased = span - ik.softness + ik.softness * (1 - t * t);
    toTarget = toTarget * (eased / distance);
    distance = eased;
  }
  // Each negative parent scale mirrors the plane once: one flips the side the joint bends to, two
  // cancel out.
  const float bend = static_cast<float>(ik.bendDirection) * signX * signY;
  // The turn at the joint, 0 when straight: l1 = l2 = 50 and distance 50 give -2500 / 5000 = -0.5,
  // thus 120 degrees. Without the clamp, acos would return NaN for a target out of reach.
  const float cosJoint = std::clamp((distance * distance - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
  const float jointAngle = std::acos(cosJoint) * (bend < 0 ? -1.0f : 1.0f);
  // The second atan2 is how far the chain's end lies off its first segment. In the example above
  // it is atan2(43.3, 25) = 60 degrees, so for a target at 0 the first segment points to -60 and
  // the second to 60.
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

// Copies only the values that may be animated; the target, the bones and the uniform flag are read
// from data at each apply.
void IkConstraint::setToSetupPose() {
  mix = data->mix;
  softness = data->softness;
  bendDirection = data->bendDirection;
  compress = data->compress;
  stretch = data->stretch;
}

// Needs data->bones to hold one bone, or a parent followed by its child, since aimTwo measures the
// second in the first one's space.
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
  // Each matrix is edited in place, and each part reads what the ones before it left: the shear
  // step needs the turned and scaled axes. The local pose is recovered once, at the end.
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
      // Absolute mode turns by the difference, relative mode by the target's whole rotation: with
      // the target at 90, the bone at 30, no offset and mix 0.5, the bone ends at 60 or at 75.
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
        // The factor takes the current scale to the blended one: 2 towards 1 at mix 0.5 is 1.5 / 2
        // = 0.75. An axis of almost no length is left alone, as the division would blow up.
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
  // A copy, so it holds still even if posing a listed bone rewrites the target's entry.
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

namespace engine {
namespace {

struct Bezier {
  Vec2 p0, p1, p2, p3;
  Vec2 at(float t) const {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
  }
  Vec2 tangent(float t) const {
    const float u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
  }
  // The direction at an end; a handle on its point gives none, so the chord does.
  Vec2 endDirection(float t) const {
    Vec2 direction = tangent(t).normalized();
    return direction == Vec2{} ? (p3 - p0).normalized() : direction;
  }
};

// Lengths along a curve come from straight pieces between evenly spaced parameters.
constexpr int kCurvePieces = 16;

float curveLength(const Bezier& curve) {
  float length = 0;
  Vec2 previous = curve.p0;
  for (int i = 1; i <= kCurvePieces; ++i) {
    const Vec2 next = curve.at(static_cast<float>(i) / kCurvePieces);
    length += next.distance(previous);
    previous = next;
  }
  return length;
}

// The parameter at `fraction` of the curve's length.
float parameterAt(const Bezier& curve, float fraction) {
  const float goal = fraction * curveLength(curve);
  float length = 0;
  Vec2 previous = curve.p0;
  for (int i = 1; i <= kCurvePieces; ++i) {
    const Vec2 next = curve.at(static_cast<float>(i) / kCurvePieces);
    const float piece = next.distance(previous);
    if (length + piece >= goal) {
      // Inside a piece the parameter grows evenly with length: with 16 pieces of length 1 and a
      // goal of 2.5, the third piece gives (2 + 0.5) / 16. A piece without length would divide by
      // zero, so its start is taken.
      const float within = piece > 0 ? (goal - length) / piece : 0;
      return (static_cast<float>(i - 1) + within) / kCurvePieces;
    }
    length += piece;
    previous = next;
  }
  return 1;
}

}  // namespace

void PathConstraint::setToSetupPose() {
  position = data->position;
  spacing = data->spacing;
  rotateMix = data->rotateMix;
  translateMix = data->translateMix;
}

// Works in stages: world vertices, running curve lengths, a distance for each place, its point and
// direction, and at last the bones. Spacing therefore reads the bones' scales before this
// constraint changes them. Without a curve or any length it returns with the bones untouched.
void PathConstraint::apply(ConstraintPoses& poses, const PathAttachment& path, const Bone& slotBone,
                           const std::vector<float>& deform) {
  using Mode = PathConstraintData;
  const AttachmentVertices& vertices = path.getVertices();
  points_.resize(static_cast<size_t>(vertices.count));
  vertices.computeWorld(slotBone, poses.bones, deform, points_.data());
  // Three vertices make one path point: the handle before it, the point, the handle after it. Four
  // points give three curves on an open path and four on a closed one, whose last curve leads back
  // to the first point.
  const int pointCount = vertices.count / 3, curves = path.isClosed() ? pointCount : pointCount - 1;
  if (curves < 1) return;
  auto curve = [&](int k) {
    auto point = [&](int i) { return points_[static_cast<size_t>(i % vertices.count)]; };
    return Bezier{point(3 * k + 1), point(3 * k + 2), point(3 * k + 3), point(3 * k + 4)};
  };
  const std::vector<float>& exported = path.getLengths();
  curveLengths_.resize(static_cast<size_t>(curves));
  for (int k = 0; k < curves; ++k) {
    // Entries are running totals, so curves of 100 and 50 give 100 and 150. Exported lengths are
    // read as totals too, and only used if there is one for each curve.
    curveLengths_[k] = path.isConstantSpeed() || exported.size() != curveLengths_.size()
                           ? (k ? curveLengths_[k - 1] : 0) + curveLength(curve(k))
                           : exported[k];
  }
  const float total = curveLengths_.back();
  if (!(total > 0)) return;

  // Where along the path each bone goes; chains also place the last bone's tip.
  const bool chain = data->rotateMode != Mode::RotateMode::Tangent;
  const size_t boneCount = data->bones.size(), placeCount = boneCount + (chain ? 1 : 0);
  distances_.resize(placeCount);
  float distance = data->positionMode == Mode::PositionMode::Percent ? position * total : position;
  for (size_t i = 0; i < placeCount; ++i) {
    distances_[i] = distance;
    if (i == boneCount) break;
    switch (data->spacingMode) {
      case Mode::SpacingMode::Length: {
        const Bone& bone = poses.bones[data->bones[i]];
        // Unscaled chain bones 30 and 50 long with spacing 10, starting at 0, get places at 0, 40
        // and 100.
        distance += bone.data->length * bone.getWorldScaleX() + spacing;
        break;
      }
      case Mode::SpacingMode::Fixed: distance += spacing; break;
      case Mode::SpacingMode::Percent: distance += spacing * total; break;
    }
  }
  places_.resize(placeCount);
  tangents_.resize(placeCount);
  for (size_t i = 0; i < placeCount; ++i) {
    float d = distances_[i];
    if (path.isClosed()) {
      // fmod keeps the sign of d, so -30 on a path of 100 becomes 70 once the total is added.
      d = std::fmod(d, total);
      if (d < 0) d += total;
    } else if (d < 0 || d > total) {  // straight on past either end
      const bool before = d < 0;
      const Bezier end = curve(before ? 0 : curves - 1);
      tangents_[i] = end.endDirection(before ? 0 : 1);
      places_[i] = (before ? end.p0 : end.p3) + tangents_[i] * (before ? d : d - total);
      continue;
    }
    // Finds the first curve whose running total reaches d: with totals 100 and 150, d = 120 falls
    // in the second, at (120 - 100) / 50 = 0.4 of its length.
    const int k = static_cast<int>(std::lower_bound(curveLengths_.begin(), curveLengths_.end(), d) - curveLengths_.begin());
    const int index = std::min(k, curves - 1);
    const float start = index ? curveLengths_[index - 1] : 0, length = curveLengths_[index] - start;
    const float fraction = length > 0 ? std::clamp((d - start) / length, 0.0f, 1.0f) : 0;
    const Bezier piece = curve(index);
    // Equal steps of t cover unequal lengths, so constant speed looks up the parameter at that
    // length. Otherwise the fraction serves as t directly, and spacing varies along the curve.
    const float t = path.isConstantSpeed() ? parameterAt(piece, fraction) : fraction;
    places_[i] = piece.at(t);
    tangents_[i] = piece.tangent(t);
  }

  const float offset = data->offsetRotation * kRadians;
  for (size_t i = 0; i < boneCount; ++i) {
    const int index = data->bones[i];
    Bone& bone = poses.bones[index];
    bone.worldX += (places_[i].x - bone.worldX) * translateMix;
    bone.worldY += (places_[i].y - bone.worldY) * translateMix;
    const Vec2 direction = chain ? places_[i + 1] - places_[i] : tangents_[i];
    if (data->rotateMode == Mode::RotateMode::ChainScale) {
      const float length = bone.data->length * bone.getWorldScaleX();
      if (length > 1e-5f) {
        // Only the x axis is scaled, to span the gap to the next place, and rotateMix blends this
        // too: length 40 and gap 60 at mix 0.5 give 1.25.
        const float factor = (direction.length() / length - 1) * rotateMix + 1;
        bone.a *= factor;
        bone.c *= factor;
      }
    }
    // Two places on the same point give no direction, so the bone keeps its rotation.
    if (rotateMix != 0 && !(direction == Vec2{})) {
      const float turn = std::atan2(direction.y, direction.x) + offset - std::atan2(bone.c, bone.a);
      turnAxes(bone, wrapRadians(turn) * rotateMix);
    }
    poses.applied[index] = bone.localPoseFromWorld(parentOf(poses.bones, bone), poses.placement);
  }
}

}  // namespace engine
