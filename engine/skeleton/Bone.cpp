#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kDegrees = 180.0f / kPi;
constexpr float kRadians = kPi / 180.0f;

// Sine and cosine of an angle in degrees. Reducing to the nearest quarter turn leaves at most 45°,
// where short Taylor series are exact to float precision; quarter turns come out exact too. Faster
// than the library's general sincosf, which the bones of every skeleton need each frame.
inline void sinCosDegrees(float degrees, float& sin, float& cos) {
  if (!(std::fabs(degrees) < 1e6f)) degrees = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0;
  int quarters = static_cast<int>(degrees / 90.0f + (degrees < 0 ? -0.5f : 0.5f));
  float x = (degrees - static_cast<float>(quarters) * 90.0f) * kRadians, x2 = x * x;
  float s = x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
  float c = 1 + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320))));
  // Turn by the quarters without branches: their count varies from bone to bone.
  bool odd = quarters & 1;
  float sinSign = quarters & 2 ? -1.0f : 1.0f, cosSign = (quarters + 1) & 2 ? -1.0f : 1.0f;
  sin = (odd ? c : s) * sinSign;
  cos = (odd ? s : c) * cosSign;
}


struct Linear {
  float a, b, c, d;
  Linear operator*(const Linear& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d};
  }
};

// The bone's own axes: x turned by rotation + shearX and scaled by scaleX, y turned by
// rotation + 90 + shearY and scaled by scaleY.
// `Pose` is a BonePose, or a Bone for its own local pose (same member names, no copy).
template <typename Pose>
[[gnu::always_inline]] inline Linear localLinear(const Pose& bone) {
  float sinX, cosX;
  sinCosDegrees(bone.rotation + bone.shearX, sinX, cosX);
  if (bone.shearY == bone.shearX) {  // axes stay perpendicular: one sine and cosine serve both
    return {cosX * bone.scaleX, -sinX * bone.scaleY, sinX * bone.scaleX, cosX * bone.scaleY};
  }
  float sinY, cosY;
  sinCosDegrees(bone.rotation + 90 + bone.shearY, sinY, cosY);
  return {cosX * bone.scaleX, cosY * bone.scaleY, sinX * bone.scaleX, sinY * bone.scaleY};
}

Linear rotationOf(float sin, float cos) { return {cos, -sin, sin, cos}; }

// Scale only (noRotationOrReflection): along the parent's x axis the bone is stretched by that
// axis's length |x|, across it by |det| / |x|, so areas scale as the parent's do while its turn,
// shear and mirroring go, and the bone's own rotation counts from the world's x axis:
// R(θ) · diag(|x|, |det| / |x|) · R(−θ). A parent whose x axis has collapsed lends [[0, −b], [0, d]]
// and the bone turns from the direction θ = 90° − atan2(d, b) its y axis gives: R(−θ) comes first.
Linear scaleOnly(const Linear& parent) {
  float det = parent.a * parent.d - parent.b * parent.c;
  float lengthSquared = parent.a * parent.a + parent.c * parent.c;
  if (lengthSquared <= 0.0001f) {
    // cos θ = d / |y| and sin θ = b / |y|; a parent without axes lends nothing at all.
    const float lengthY = std::sqrt(parent.b * parent.b + parent.d * parent.d);
    if (!(lengthY > 0)) return {0, 0, 0, 0};
    return Linear{0, -parent.b, 0, parent.d} * rotationOf(-parent.b / lengthY, parent.d / lengthY);
  }
  float length = std::sqrt(lengthSquared), cos = parent.a / length, sin = parent.c / length;
  return rotationOf(sin, cos) * Linear{length, 0, 0, std::fabs(det) / length} * rotationOf(-sin, cos);
}

// Without scale (noScale, noScaleOrReflection): the bone's x axis points where the parent takes
// the direction of the bone's rotation, its y axis a quarter turn further (mirrored with a
// mirroring parent unless reflection is dropped too), both of unit length; the bone's own shear
// and scale then apply as if unrotated.
Linear withoutScale(const BonePose& bone, const Linear& parent, bool keepReflection) {
  float sinR, cosR;
  sinCosDegrees(bone.rotation, sinR, cosR);
  float zx = parent.a * cosR + parent.b * sinR, zy = parent.c * cosR + parent.d * sinR;
  float length = std::sqrt(zx * zx + zy * zy);
  if (length > 1e-6f) {
    zx /= length;
    zy /= length;
  } else {  // a collapsed parent shows no direction: keep the bone's own
    zx = cosR;
    zy = sinR;
  }
  float flip = keepReflection && parent.a * parent.d - parent.b * parent.c < 0 ? -1.0f : 1.0f;
  Linear axes{zx, -zy * flip, zy, zx * flip};
  BonePose unrotated = bone;
  unrotated.rotation = 0;
  return axes * localLinear(unrotated);
}

// A bone of any mode but normal: the parent's axes without the skeleton's scale give what the bone
// inherits, and the skeleton's scale applies again to the result.
Linear inheritedWorld(TransformMode mode, const BonePose& bone, const Linear& local, const Linear& parent,
                      float skeletonScaleX, float skeletonScaleY) {
  const Linear skeletonScale{skeletonScaleX, 0, 0, skeletonScaleY};
  const float inverseX = skeletonScaleX != 0 ? 1 / skeletonScaleX : 0;
  const float inverseY = skeletonScaleY != 0 ? 1 / skeletonScaleY : 0;
  const Linear own{parent.a * inverseX, parent.b * inverseX, parent.c * inverseY, parent.d * inverseY};
  switch (mode) {
    case TransformMode::OnlyTranslation: return skeletonScale * local;
    case TransformMode::NoRotationOrReflection: return skeletonScale * scaleOnly(own) * local;
    case TransformMode::NoScale: return skeletonScale * withoutScale(bone, own, true);
    case TransformMode::NoScaleOrReflection: return skeletonScale * withoutScale(bone, own, false);
    case TransformMode::Normal: break;
  }
  return parent * local;
}

// Both ways of posing share this; the bones of every skeleton pass here each frame.
template <typename Pose>
[[gnu::always_inline]] inline void poseWorld(Bone& bone, const Bone* parent, const SkeletonPlacement& placement,
                                             const Pose& pose) {
  const Linear local = localLinear(pose);
  const Linear parentLinear = parent ? Linear{parent->a, parent->b, parent->c, parent->d}
                                     : Linear{placement.scaleX, 0, 0, placement.scaleY};
  if (parent) {
    bone.worldX = parent->a * pose.x + parent->b * pose.y + parent->worldX;
    bone.worldY = parent->c * pose.x + parent->d * pose.y + parent->worldY;
  } else {
    bone.worldX = placement.scaleX * pose.x + placement.x;
    bone.worldY = placement.scaleY * pose.y + placement.y;
  }
  const TransformMode mode = bone.data->transformMode;
  const Linear world = mode == TransformMode::Normal
                           ? parentLinear * local
                           : inheritedWorld(mode, {pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY, pose.shearX, pose.shearY},
                                            local, parentLinear, placement.scaleX, placement.scaleY);
  bone.a = world.a;
  bone.b = world.b;
  bone.c = world.c;
  bone.d = world.d;
}

}  // namespace

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

void Bone::updateWorldTransform(const Bone* parent, float skeletonX, float skeletonY, float skeletonScaleX,
                                float skeletonScaleY) {
  poseWorld(*this, parent, {skeletonX, skeletonY, skeletonScaleX, skeletonScaleY}, *this);
}

void Bone::updateWorldTransformWith(const Bone* parent, const SkeletonPlacement& placement, const BonePose& pose) {
  poseWorld(*this, parent, placement, pose);
}

// Undoes the parent's transform (as if the bone inherited all of it), then reads rotation, scales
// and the y axis's shear off the local matrix; the x axis keeps no shear.
BonePose Bone::localPoseFromWorld(const Bone* parent, const SkeletonPlacement& placement) const {
  BonePose applied;
  Linear parentLinear{placement.scaleX, 0, 0, placement.scaleY};
  float dx = worldX - placement.x, dy = worldY - placement.y;
  if (parent) {
    parentLinear = {parent->a, parent->b, parent->c, parent->d};
    dx = worldX - parent->worldX;
    dy = worldY - parent->worldY;
  }
  const float det = parentLinear.a * parentLinear.d - parentLinear.b * parentLinear.c;
  const float inverse = det != 0 ? 1 / det : 0;
  const Linear undo{parentLinear.d * inverse, -parentLinear.b * inverse, -parentLinear.c * inverse,
                    parentLinear.a * inverse};
  const Linear local = undo * Linear{a, b, c, d};
  applied.x = undo.a * dx + undo.b * dy;
  applied.y = undo.c * dx + undo.d * dy;
  applied.shearX = 0;
  applied.scaleX = std::sqrt(local.a * local.a + local.c * local.c);
  if (applied.scaleX > 1e-4f) {
    const float localDet = local.a * local.d - local.b * local.c;
    applied.scaleY = std::sqrt(local.b * local.b + local.d * local.d);
    applied.rotation = std::atan2(local.c, local.a) * kDegrees;
    applied.shearY = std::atan2(-(local.a * local.b + local.c * local.d), localDet) * kDegrees;
  } else {  // no x axis: the y axis alone gives the turn
    applied.scaleX = 0;
    applied.scaleY = std::sqrt(local.b * local.b + local.d * local.d);
    applied.rotation = std::atan2(local.d, local.b) * kDegrees - 90;
    applied.shearY = 0;
  }
  return applied;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kDegrees; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace engine
