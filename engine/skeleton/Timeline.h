#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class MeshAttachment;
class Skeleton;

// What a timeline's value is blended from: the setup pose, or whatever the property holds now
// (the lower tracks' result, or the animation mixing out).
enum class MixBase { Setup, Current };

// Easing of each key towards the next: linear, stepped, or a cubic Bézier through (0, 0),
// (cx1, cy1), (cx2, cy2), (1, 1), evaluated from a table of samples.
class KeyCurves {
 public:
  void addLinear() { kinds_.push_back(kLinear); }
  void addStepped() { kinds_.push_back(kStepped); }
  void addBezier(float cx1, float cy1, float cx2, float cy2);
  // Eased progress of key `key` for a linear progress in [0, 1].
  float ease(size_t key, float progress) const;

 private:
  static constexpr uint32_t kLinear = 0, kStepped = 1, kFirstBezier = 2;
  static constexpr int kSegments = 10;
  std::vector<uint32_t> kinds_;  // per key; Béziers are numbered from kFirstBezier
  std::vector<float> samples_;   // per Bézier, x and y at t = 1/kSegments ... (kSegments-1)/kSegments
};

class Timeline {
 public:
  enum class Kind : uint8_t { Rotate, Translate, Scale, Shear, Color, Attachment, DrawOrder, Deform, Ik,
                              Transform, PathPosition, PathSpacing, PathMix };

  virtual ~Timeline() = default;
  // Poses the target as the timeline has it at `time`. Continuous values move from the base
  // towards the keyed value by `alpha`; attachments and draw order switch when alpha > 0 and fall
  // back to the setup pose at alpha 0 when the base is the setup pose.
  virtual void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const = 0;

  Kind getKind() const { return kind_; }
  int getTarget() const { return target_; }  // bone, slot or constraint index; 0 for draw order
  // Identifies the property posed, so that mixing can tell which animations key the same thing.
  uint32_t getPropertyId() const { return static_cast<uint32_t>(kind_) << 24 | static_cast<uint32_t>(target_); }
  bool isDiscrete() const { return kind_ == Kind::Attachment || kind_ == Kind::DrawOrder; }
  size_t getKeyCount() const { return times_.size(); }
  float getDuration() const { return times_.empty() ? 0 : times_.back(); }

 protected:
  Timeline(Kind kind, int target) : kind_(kind), target_(target) {}
  // Index of the last key at or before `time`; -1 before the first key.
  int keyAt(float time) const;

  std::vector<float> times_;

 private:
  Kind kind_;
  int target_;
};

// Keys of `Width` numbers eased by curves.
template <int Width>
class CurveTimeline : public Timeline {
 public:
  KeyCurves& curves() { return curves_; }
  // Keys must come in increasing time; the caller adds one curve per key.
  void addKey(float time, const float (&values)[Width]) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + Width);
  }

 protected:
  using Timeline::Timeline;
  // The keyed value at `time`; false before the first key.
  bool sample(float time, float (&out)[Width]) const;
  const float* lastKey() const { return values_.empty() ? nullptr : &values_[values_.size() - Width]; }

 private:
  KeyCurves curves_;
  std::vector<float> values_;
};

// Bone timelines key offsets from the setup pose (scale: factors of it).
class RotateTimeline : public CurveTimeline<1> {
 public:
  explicit RotateTimeline(int bone) : CurveTimeline(Kind::Rotate, bone) {}
  // Between keys the bone turns the short way; the angle is stored so that plain interpolation
  // does that.
  void addKey(float time, float angle);
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class TranslateTimeline : public CurveTimeline<2> {
 public:
  explicit TranslateTimeline(int bone) : CurveTimeline(Kind::Translate, bone) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class ScaleTimeline : public CurveTimeline<2> {
 public:
  explicit ScaleTimeline(int bone) : CurveTimeline(Kind::Scale, bone) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class ShearTimeline : public CurveTimeline<2> {
 public:
  explicit ShearTimeline(int bone) : CurveTimeline(Kind::Shear, bone) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class ColorTimeline : public CurveTimeline<4> {
 public:
  explicit ColorTimeline(int slot) : CurveTimeline(Kind::Color, slot) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

// Offsets of a mesh's vertices (all of them per key), for the slot while it shows that mesh or
// a mesh linked to it.
class DeformTimeline : public Timeline {
 public:
  DeformTimeline(int slot, const MeshAttachment* mesh, size_t size)
      : Timeline(Kind::Deform, slot), mesh_(mesh), size_(size) {}
  KeyCurves& curves() { return curves_; }
  // `offsets` holds the mesh's deformSize() numbers.
  void addKey(float time, const std::vector<float>& offsets) {
    times_.push_back(time);
    values_.insert(values_.end(), offsets.begin(), offsets.begin() + static_cast<long>(size_));
  }
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;

 private:
  const MeshAttachment* mesh_;
  size_t size_;
  KeyCurves curves_;
  std::vector<float> values_;  // size_ per key
};

// Mix and softness of an IK constraint, with its bend direction, compress and stretch switches.
class IkConstraintTimeline : public CurveTimeline<2> {
 public:
  explicit IkConstraintTimeline(int constraint) : CurveTimeline(Kind::Ik, constraint) {}
  void addKey(float time, float mix, float softness, int bendDirection, bool compress, bool stretch) {
    CurveTimeline::addKey(time, {mix, softness});
    switches_.push_back({bendDirection, compress, stretch});
  }
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;

 private:
  struct Switches {
    int bendDirection;
    bool compress, stretch;
  };
  std::vector<Switches> switches_;
};

// Rotate, translate, scale and shear mixes of a transform constraint.
class TransformConstraintTimeline : public CurveTimeline<4> {
 public:
  explicit TransformConstraintTimeline(int constraint) : CurveTimeline(Kind::Transform, constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

// A path constraint's position, spacing, and rotate and translate mixes.
class PathPositionTimeline : public CurveTimeline<1> {
 public:
  explicit PathPositionTimeline(int constraint) : CurveTimeline(Kind::PathPosition, constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class PathSpacingTimeline : public CurveTimeline<1> {
 public:
  explicit PathSpacingTimeline(int constraint) : CurveTimeline(Kind::PathSpacing, constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class PathMixTimeline : public CurveTimeline<2> {
 public:
  explicit PathMixTimeline(int constraint) : CurveTimeline(Kind::PathMix, constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

// Light colour (as a colour timeline's) and dark colour of a slot with two-colour tint.
class TwoColorTimeline : public CurveTimeline<7> {
 public:
  explicit TwoColorTimeline(int slot) : CurveTimeline(Kind::Color, slot) {}
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;
};

class AttachmentTimeline : public Timeline {
 public:
  explicit AttachmentTimeline(int slot) : Timeline(Kind::Attachment, slot) {}
  // An empty name clears the slot.
  void addKey(float time, std::string name) {
    times_.push_back(time);
    names_.push_back(std::move(name));
  }
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;

 private:
  std::vector<std::string> names_;
};

class DrawOrderTimeline : public Timeline {
 public:
  DrawOrderTimeline() : Timeline(Kind::DrawOrder, 0) {}
  // `order` lists slot indices in drawing order; empty means the setup order.
  void addKey(float time, std::vector<int> order) {
    times_.push_back(time);
    orders_.push_back(std::move(order));
  }
  void apply(Skeleton& skeleton, float time, float alpha, MixBase base) const override;

 private:
  std::vector<std::vector<int>> orders_;
};

}  // namespace engine
