#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct AtlasRegion;
struct Bone;

enum class AttachmentType { Region, BoundingBox };

class Attachment {
 public:
  virtual ~Attachment() = default;
  AttachmentType getType() const { return type_; }
  const std::string& getName() const { return name_; }

 protected:
  Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}

 private:
  AttachmentType type_;
  std::string name_;
};

// A picture placed on a bone. Corner order everywhere: bottom left, bottom right, top right,
// top left (counter-clockwise, y up).
class RegionAttachment : public Attachment {
 public:
  struct Placement {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  };

  RegionAttachment(std::string name, std::string path, const Placement& placement, Color4F color,
                   const AtlasRegion* region);

  const std::string& getPath() const { return path_; }
  const Placement& getPlacement() const { return placement_; }
  Color4F getColor() const { return color_; }
  // Null when the skeleton was read without an atlas.
  const AtlasRegion* getRegion() const { return region_; }
  // The corners in the bone's space and their texture coordinates (v down).
  const Vec2* getOffsets() const { return offsets_; }
  const Vec2* getUVs() const { return uvs_; }

  void computeWorldVertices(const Bone& bone, Vec2 out[4]) const;

 private:
  std::string path_;
  Placement placement_;
  Color4F color_;
  const AtlasRegion* region_;
  Vec2 offsets_[4];
  Vec2 uvs_[4];
};

// A polygon for hit tests, in its slot bone's space, or weighted over several bones.
class BoundingBoxAttachment : public Attachment {
 public:
  BoundingBoxAttachment(std::string name, int vertexCount, std::vector<float> vertices,
                        std::vector<int> bones)
      : Attachment(AttachmentType::BoundingBox, std::move(name)),
        vertexCount_(vertexCount), vertices_(std::move(vertices)), bones_(std::move(bones)) {}

  int getVertexCount() const { return vertexCount_; }
  bool isWeighted() const { return !bones_.empty(); }
  // `slotBone` places unweighted vertices; weighted ones use `skeletonBones` (the skeleton's
  // bones in data order). `out` receives getVertexCount() points.
  void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                            Vec2* out) const;

 private:
  int vertexCount_;
  std::vector<float> vertices_;  // x, y pairs; when weighted: x, y, weight per bone influence
  std::vector<int> bones_;       // empty, or per vertex: count, then that many bone indices
};

}  // namespace engine
