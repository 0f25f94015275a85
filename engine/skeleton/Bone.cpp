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
Linear localLinear(const Bone& bone) {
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

// The part of the parent's transform the bone inherits under its mode.
//
// Scale only (noRotationOrReflection): along the parent's x axis the bone is stretched by that
// axis's length |x|, across it by |det| / |x|, so areas scale as the parent's do while its turn,
// shear and mirroring go, and the bone's own rotation counts from the world's x axis:
// R(θ) · diag(|x|, |det| / |x|) · R(−θ). A parent whose x axis has collapsed lends [[0, −b], [0, d]]
// and the bone turns from the direction θ = 90° − atan2(d, b) its y axis gives: R(−θ) comes first.
Linear inherited(const Linear& parent, TransformMode mode, const Linear& skeletonScale) {
  float det = parent.a * parent.d - parent.b * parent.c;
  float lengthSquared = parent.a * parent.a + parent.c * parent.c;
  float length = std::sqrt(lengthSquared);
  float cos = length > 1e-6f ? parent.a / length : 1, sin = length > 1e-6f ? parent.c / length : 0;
  Linear mirror{1, 0, 0, det < 0 ? -1.0f : 1.0f};
  switch (mode) {
    case TransformMode::Normal: return parent;
    case TransformMode::OnlyTranslation: return skeletonScale;
    case TransformMode::NoRotationOrReflection:
      if (lengthSquared <= 0.0001f) {
        // cos θ = d / |y| and sin θ = b / |y|; a parent without axes lends nothing at all.
        const float lengthY = std::sqrt(parent.b * parent.b + parent.d * parent.d);
        if (!(lengthY > 0)) return {0, 0, 0, 0};
        return Linear{0, -parent.b, 0, parent.d} * rotationOf(-parent.b / lengthY, parent.d / lengthY);
      }
      return rotationOf(sin, cos) * Linear{length, 0, 0, std::fabs(det) / length} * rotationOf(-sin, cos);
    case TransformMode::NoScale: return rotationOf(sin, cos) * mirror;
    case TransformMode::NoScaleOrReflection: return rotationOf(sin, cos);
  }
  return parent;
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

void Bone::updateWorldTransform(const Bone* parent, float skeletonX, float skeletonY,
                                float skeletonScaleX, float skeletonScaleY) {
  Linear local = localLinear(*this);
  Linear skeletonScale{skeletonScaleX, 0, 0, skeletonScaleY};
  Linear parentLinear = parent ? Linear{parent->a, parent->b, parent->c, parent->d} : skeletonScale;
  if (parent) {
    worldX = parent->a * x + parent->b * y + parent->worldX;
    worldY = parent->c * x + parent->d * y + parent->worldY;
  } else {
    worldX = skeletonScaleX * x + skeletonX;
    worldY = skeletonScaleY * y + skeletonY;
  }
  Linear world = data->transformMode == TransformMode::Normal
                     ? parentLinear * local
                     : inherited(parentLinear, data->transformMode, skeletonScale) * local;
  a = world.a;
  b = world.b;
  c = world.c;
  d = world.d;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kDegrees; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace engine
