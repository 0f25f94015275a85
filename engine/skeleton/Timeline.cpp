/*
 * Poses a skeleton at a given time by reading keyed values and writing them into its bones, slots,
 * constraints and draw order. An apply() finds the key in force with keyAt(), usually through
 * sample(), which interpolates to the next key along the curve kept by KeyCurves, and mixes the
 * result into the pose by alpha. MixBase decides whether that mix starts from the setup pose or
 * from what the skeleton holds now, so with the latter the order in which timelines are applied
 * matters. Times, values and curves are matched by key index, and times must ascend because
 * keyAt() searches them by bisection.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// Brings an angle into -180 up to but not including 180: 190 gives -170, and 180 itself gives
// -180.
float wrapAngle(float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f + 0.5f); }

float blend(float from, float to, float alpha) { return from + (to - from) * alpha; }

}  // namespace

// Stores only the inner points of the curve, as x, y pairs; the ends (0, 0) and (1, 1) are
// implied, which is why the last term is a bare t cubed.
void KeyCurves::addBezier(float cx1, float cy1, float cx2, float cy2) {
  // The curve's number comes from the samples stored so far, so this must run before its own
  // samples are pushed.
  kinds_.push_back(kFirstBezier + static_cast<uint32_t>(samples_.size() / (2 * (kSegments - 1))));
  for (int i = 1; i < kSegments; ++i) {
    float t = static_cast<float>(i) / kSegments, u = 1 - t;
    float a = 3 * u * u * t, b = 3 * u * t * t, c = t * t * t;
    samples_.push_back(a * cx1 + b * cx2 + c);
    samples_.push_back(a * cy1 + b * cy2 + c);
  }
}

// Maps progress between two keys, 0 to 1, to the share of the value change reached. A key with no
// recorded kind is linear; a stepped one holds its value until the next key.
float KeyCurves::ease(size_t key, float progress) const {
  uint32_t kind = key < kinds_.size() ? kinds_[key] : kLinear;
  if (kind == kLinear) return progress;
  if (kind == kStepped) return 0;
  // Straight lines between the samples, from (0, 0) to (1, 1).
  const float* s = &samples_[(kind - kFirstBezier) * 2 * (kSegments - 1)];
  float prevX = 0, prevY = 0;
  for (int i = 0; i < kSegments; ++i) {
    float x = i < kSegments - 1 ? s[2 * i] : 1, y = i < kSegments - 1 ? s[2 * i + 1] : 1;
    // The scan needs x never to fall from one sample to the next, which holds while both control x
    // values lie in 0 to 1. Between samples (0.2, 0.1) and (0.4, 0.5), progress 0.3 gives 0.3.
    if (x >= progress) {
      float span = x - prevX;
      // Two samples with the same x would divide by zero, so the later y is taken.
      return span > 0 ? prevY + (y - prevY) * (progress - prevX) / span : y;
    }
    prevX = x;
    prevY = y;
  }
  return 1;
}

// Index of the last key at or before the time, or -1 before the first. With keys at 0, 0.5 and 1,
// time 0.5 gives 1; of keys sharing a time, the last wins.
int Timeline::keyAt(float time) const {
  return static_cast<int>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
}

// Returns false before the first key and leaves out untouched, so callers either fill it with
// defaults beforehand or check the result. From the last key on, that key's values hold.
template <int Width>
bool CurveTimeline<Width>::sample(float time, float (&out)[Width]) const {
  int key = keyAt(time);
  if (key < 0) return false;
  const float* now = &values_[static_cast<size_t>(key) * Width];
  if (static_cast<size_t>(key) + 1 == times_.size()) {
    std::copy_n(now, Width, out);
    return true;
  }
  const float* next = now + Width;
  // The divisor is above zero even when keys share a time, since keyAt() guarantees that the next
  // key is strictly later than the time asked for.
  float progress = (time - times_[key]) / (times_[key + 1] - times_[key]);
  float eased = curves_.ease(key, progress);
  for (int i = 0; i < Width; ++i) out[i] = now[i] + (next[i] - now[i]) * eased;
  return true;
}

// The template's body is visible only here, so a timeline with another number of values per key
// needs its own line or it will not link.
template class CurveTimeline<1>;
template class CurveTimeline<2>;
template class CurveTimeline<4>;
template class CurveTimeline<7>;

// Stores each angle as the nearest equivalent to the previous key, so plain interpolation turns
// the short way: after 170, a key of -170 is kept as 190. Keys must therefore be added in time
// order.
void RotateTimeline::addKey(float time, float angle) {
  if (const float* last = lastKey()) angle = *last + wrapAngle(angle - *last);
  CurveTimeline::addKey(time, {angle});
}

// Keys are offsets from the setup rotation; before the first key the offset stays 0 and the target
// is the setup rotation itself.
void RotateTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Bone& bone = skeleton.getBones()[getTarget()];
  float keyed[1] = {0};
  sample(time, keyed);
  float target = bone.data->rotation + keyed[0];
  if (alpha >= 1) {
    bone.rotation = target;  // whole turns make no difference to the pose
    return;
  }
  float from = base == MixBase::Setup ? bone.data->rotation : bone.rotation;
  // Partial mixes also turn the short way: from 10 towards 350 at alpha 0.5 moves by -10 and gives
  // 0, not 180.
  bone.rotation = from + wrapAngle(target - from) * alpha;
}

// Keys are offsets added to the setup position. Before the first key, a mix from the current pose
// still pulls the bone towards setup.
void TranslateTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Bone& bone = skeleton.getBones()[getTarget()];
  float keyed[2] = {0, 0};
  sample(time, keyed);
  bool setup = base == MixBase::Setup;
  bone.x = blend(setup ? bone.data->x : bone.x, bone.data->x + keyed[0], alpha);
  bone.y = blend(setup ? bone.data->y : bone.y, bone.data->y + keyed[1], alpha);
}

// Keys multiply the setup scale, hence the default of 1: a setup scale of 2 with a key of 1.5 aims
// at 3.
void ScaleTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Bone& bone = skeleton.getBones()[getTarget()];
  float keyed[2] = {1, 1};
  sample(time, keyed);
  bool setup = base == MixBase::Setup;
  bone.scaleX = blend(setup ? bone.data->scaleX : bone.scaleX, bone.data->scaleX * keyed[0], alpha);
  bone.scaleY = blend(setup ? bone.data->scaleY : bone.scaleY, bone.data->scaleY * keyed[1], alpha);
}

void ShearTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Bone& bone = skeleton.getBones()[getTarget()];
  float keyed[2] = {0, 0};
  sample(time, keyed);
  bool setup = base == MixBase::Setup;
  bone.shearX = blend(setup ? bone.data->shearX : bone.shearX, bone.data->shearX + keyed[0], alpha);
  bone.shearY = blend(setup ? bone.data->shearY : bone.shearY, bone.data->shearY + keyed[1], alpha);
}

// Keys are whole colours that replace the setup colour rather than tint it.
void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Slot& slot = skeleton.getSlots()[getTarget()];
  const Color4F& setupColor = slot.data->color;
  float keyed[4] = {setupColor.r, setupColor.g, setupColor.b, setupColor.a};
  sample(time, keyed);
  const Color4F& from = base == MixBase::Setup ? setupColor : slot.color;
  // The reference may point at slot.color itself; the new colour is built completely before it is
  // assigned, so no channel is read after being overwritten.
  slot.color = {blend(from.r, keyed[0], alpha), blend(from.g, keyed[1], alpha),
                blend(from.b, keyed[2], alpha), blend(from.a, keyed[3], alpha)};
}

// Each key packs seven floats: light r, g, b, a, then dark r, g, b. The dark colour has no keyed
// alpha and gets 1.
void TwoColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Slot& slot = skeleton.getSlots()[getTarget()];
  const Color4F& light = slot.data->color;
  const Color4F& dark = slot.data->darkColor;
  float keyed[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
  sample(time, keyed);
  const bool fromSetup = base == MixBase::Setup;
  const Color4F& fromLight = fromSetup ? light : slot.color;
  const Color4F& fromDark = fromSetup ? dark : slot.darkColor;
  slot.color = {blend(fromLight.r, keyed[0], alpha), blend(fromLight.g, keyed[1], alpha),
                blend(fromLight.b, keyed[2], alpha), blend(fromLight.a, keyed[3], alpha)};
  slot.darkColor = {blend(fromDark.r, keyed[4], alpha), blend(fromDark.g, keyed[5], alpha),
                    blend(fromDark.b, keyed[6], alpha), 1};
}

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  Slot& slot = skeleton.getSlots()[getTarget()];
  const Attachment* shown = slot.attachment;
  // Comparing deform sources rather than the meshes themselves lets one timeline drive any mesh
  // that names mesh_ as its source. Offsets are left alone while something else is shown.
  if (!shown || shown->getType() != AttachmentType::Mesh ||
      static_cast<const MeshAttachment*>(shown)->getDeformSource() != mesh_)
    return;
  std::vector<float>& deform = slot.deform;
  int key = keyAt(time);
  if (key < 0) {
    if (base == MixBase::Setup) deform.clear();
    return;
  }
  const float* now = &values_[static_cast<size_t>(key) * size_];
  const bool last = static_cast<size_t>(key) + 1 == times_.size();
  // At the last key there is no next one to read, so it points back at the same values and the
  // easing is 0.
  const float* next = last ? now : now + size_;
  const float eased = last ? 0 : curves_.ease(key, (time - times_[key]) / (times_[key + 1] - times_[key]));
  // Offsets the slot holds for another mesh, or none, blend from the setup shape.
  const bool fromSetup = base == MixBase::Setup || deform.size() != size_;
  // Resizing comes after the size comparison above, which would otherwise always find a match.
  deform.resize(size_);
  for (size_t i = 0; i < size_; ++i) {
    const float keyed = now[i] + (next[i] - now[i]) * eased, from = fromSetup ? 0 : deform[i];
    deform[i] = blend(from, keyed, alpha);
  }
}

// Before the first key, a mix from the current pose leaves the constraint as it is.
void IkConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  IkConstraint& ik = skeleton.getIkConstraints()[getTarget()];
  const IkConstraintData& setup = *ik.data;
  float keyed[2];
  const int key = keyAt(time);
  if (!sample(time, keyed)) {
    if (base == MixBase::Setup) ik.setToSetupPose();
    return;
  }
  const bool fromSetup = base == MixBase::Setup;
  ik.mix = blend(fromSetup ? setup.mix : ik.mix, keyed[0], alpha);
  ik.softness = blend(fromSetup ? setup.softness : ik.softness, keyed[1], alpha);
  // These settings cannot be blended, so any alpha above zero takes them whole from the key in
  // force. The index is valid here because sample() succeeded.
  if (alpha > 0) {
    ik.bendDirection = switches_[key].bendDirection;
    ik.compress = switches_[key].compress;
    ik.stretch = switches_[key].stretch;
  }
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  TransformConstraint& constraint = skeleton.getTransformConstraints()[getTarget()];
  const TransformConstraintData& setup = *constraint.data;
  float keyed[4];
  if (!sample(time, keyed)) {
    if (base == MixBase::Setup) constraint.setToSetupPose();
    return;
  }
  const bool fromSetup = base == MixBase::Setup;
  constraint.rotateMix = blend(fromSetup ? setup.rotateMix : constraint.rotateMix, keyed[0], alpha);
  constraint.translateMix = blend(fromSetup ? setup.translateMix : constraint.translateMix, keyed[1], alpha);
  constraint.scaleMix = blend(fromSetup ? setup.scaleMix : constraint.scaleMix, keyed[2], alpha);
  constraint.shearMix = blend(fromSetup ? setup.shearMix : constraint.shearMix, keyed[3], alpha);
}

// A path's position or spacing: blended towards its key, or set back to its setup value when the
// time has no key and the mix starts from the setup pose.
static void applyPathValue(float& value, float setup, bool keyedNow, float keyed, float alpha, MixBase base) {
  // With setup 10, key 30 and alpha 0.5, a mix from setup gives 20, while one from a current value
  // of 20 gives 25. Without a key the weight is 1, so alpha does not soften the return to setup.
  if (keyedNow || base == MixBase::Setup)
    value = blend(base == MixBase::Setup ? setup : value, keyedNow ? keyed : setup, keyedNow ? alpha : 1);
}

void PathPositionTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  PathConstraint& path = skeleton.getPathConstraints()[getTarget()];
  float keyed[1] = {path.data->position};
  const bool keyedNow = sample(time, keyed);
  applyPathValue(path.position, path.data->position, keyedNow, keyed[0], alpha, base);
}

void PathSpacingTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  PathConstraint& path = skeleton.getPathConstraints()[getTarget()];
  float keyed[1] = {path.data->spacing};
  const bool keyedNow = sample(time, keyed);
  applyPathValue(path.spacing, path.data->spacing, keyedNow, keyed[0], alpha, base);
}

void PathMixTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  PathConstraint& path = skeleton.getPathConstraints()[getTarget()];
  float keyed[2];
  const bool keyedNow = sample(time, keyed);
  if (!keyedNow) {
    keyed[0] = path.data->rotateMix;
    keyed[1] = path.data->translateMix;
  }
  // Past this point a missing key means a mix from setup, and the full weight below restores both
  // setup mixes.
  if (!keyedNow && base != MixBase::Setup) return;
  const bool fromSetup = base == MixBase::Setup;
  const float weight = keyedNow ? alpha : 1;
  path.rotateMix = blend(fromSetup ? path.data->rotateMix : path.rotateMix, keyed[0], weight);
  path.translateMix = blend(fromSetup ? path.data->translateMix : path.translateMix, keyed[1], weight);
}

// Names switch at once for any alpha above zero. At alpha zero or before the first key, the setup
// attachment returns only when mixing from setup.
void AttachmentTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  int key = keyAt(time);
  if (alpha > 0 && key >= 0) {
    skeleton.setAttachmentByDataName(getTarget(), names_[key]);
  } else if (base == MixBase::Setup) {
    skeleton.setAttachmentByDataName(getTarget(), skeleton.getSlots()[getTarget()].data->attachmentName);
  }
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBase base) const {
  int key = keyAt(time);
  std::vector<int>& drawOrder = skeleton.getDrawOrder();
  // An empty order stands for the setup order, where position i holds slot i. A stored order must
  // not be longer than the skeleton's list, since it is copied over it in place.
  if (alpha > 0 && key >= 0 && !orders_[key].empty()) {
    std::copy(orders_[key].begin(), orders_[key].end(), drawOrder.begin());
  } else if (base == MixBase::Setup || (alpha > 0 && key >= 0)) {
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
  }
}

}  // namespace engine
