#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct AtlasRegion;
struct Bone;

enum class AttachmentType { Region, BoundingBox, Mesh, Point, Path, Clipping };

// Points placed on the slot's bone, or weighted over several bones.
struct AttachmentVertices {
  int count = 0;
  std::vector<float> numbers;  // x, y pairs; when weighted: x, y, weight per bone influence
  std::vector<int> bones;      // empty, or per vertex: count, then that many bone indices

  bool isWeighted() const { return !bones.empty(); }
  // How many numbers a deform offsets: every x and y of `numbers`.
  size_t deformSize() const { return isWeighted() ? numbers.size() / 3 * 2 : numbers.size(); }
  // `slotBone` places unweighted vertices; weighted ones use `skeletonBones` (the skeleton's
  // bones in data order). `deform` is empty or deformSize() offsets. `out` receives `count`
  // points.
  void computeWorld(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                    const std::vector<float>& deform, Vec2* out) const;
};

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
  BoundingBoxAttachment(std::string name, AttachmentVertices vertices)
      : Attachment(AttachmentType::BoundingBox, std::move(name)), vertices_(std::move(vertices)) {}

  int getVertexCount() const { return vertices_.count; }
  bool isWeighted() const { return vertices_.isWeighted(); }
  // `out` receives getVertexCount() points.
  void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& skeletonBones, Vec2* out) const {
    vertices_.computeWorld(slotBone, skeletonBones, {}, out);
  }

 private:
  AttachmentVertices vertices_;
};

// What a mesh and the meshes linked to it share.
struct MeshGeometry {
  AttachmentVertices vertices;
  std::vector<float> regionUVs;    // per vertex u, v in the picture, 0..1 from its top left
  std::vector<uint16_t> triangles; // vertex indices, three per triangle
};

// A picture drawn over triangles whose corners follow bones. A linked mesh shares another mesh's
// geometry with its own picture, and, when it says so, that mesh's deform keys.
class MeshAttachment : public Attachment {
 public:
  MeshAttachment(std::string name, std::string path, Color4F color, const AtlasRegion* region,
                 std::shared_ptr<const MeshGeometry> geometry);

  const std::string& getPath() const { return path_; }
  Color4F getColor() const { return color_; }
  const AtlasRegion* getRegion() const { return region_; }
  const MeshGeometry& getGeometry() const { return *geometry_; }
  std::shared_ptr<const MeshGeometry> shareGeometry() const { return geometry_; }
  int getVertexCount() const { return geometry_->vertices.count; }
  // Texture coordinates of the vertices in the atlas page (v down); empty without an atlas.
  const std::vector<Vec2>& getUVs() const { return uvs_; }
  // The mesh whose deform keys move this one: itself, or the mesh it links to.
  const MeshAttachment* getDeformSource() const { return deformSource_; }
  void setDeformSource(const MeshAttachment* source) { deformSource_ = source; }

  void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                            const std::vector<float>& deform, Vec2* out) const {
    geometry_->vertices.computeWorld(slotBone, skeletonBones, deform, out);
  }

 private:
  std::string path_;
  Color4F color_;
  const AtlasRegion* region_;
  std::shared_ptr<const MeshGeometry> geometry_;
  std::vector<Vec2> uvs_;
  const MeshAttachment* deformSource_ = this;
};

// Cubic Bézier curves through bone-placed points: per point its incoming handle, the point and its
// outgoing handle. Open paths have one curve fewer than points; closed ones wrap round.
class PathAttachment : public Attachment {
 public:
  PathAttachment(std::string name, AttachmentVertices vertices, std::vector<float> lengths, bool closed,
                 bool constantSpeed)
      : Attachment(AttachmentType::Path, std::move(name)), vertices_(std::move(vertices)),
        lengths_(std::move(lengths)), closed_(closed), constantSpeed_(constantSpeed) {}

  const AttachmentVertices& getVertices() const { return vertices_; }
  // The length of the path up to the end of each curve, as the export measured it.
  const std::vector<float>& getLengths() const { return lengths_; }
  bool isClosed() const { return closed_; }
  // Whether positions along it are measured along the posed curves (else the exported lengths
  // share them out).
  bool isConstantSpeed() const { return constantSpeed_; }

 private:
  AttachmentVertices vertices_;
  std::vector<float> lengths_;
  bool closed_, constantSpeed_;
};

// A polygon that clips what is drawn from its slot up to and including its end slot (to the end
// of the draw order when none).
class ClippingAttachment : public Attachment {
 public:
  ClippingAttachment(std::string name, AttachmentVertices vertices, int endSlot)
      : Attachment(AttachmentType::Clipping, std::move(name)), vertices_(std::move(vertices)), endSlot_(endSlot) {}

  const AttachmentVertices& getVertices() const { return vertices_; }
  int getEndSlot() const { return endSlot_; }  // slot index, or -1

 private:
  AttachmentVertices vertices_;
  int endSlot_;
};

// A named place and direction on a bone, for the game to put things at.
class PointAttachment : public Attachment {
 public:
  PointAttachment(std::string name, Vec2 position, float rotation)
      : Attachment(AttachmentType::Point, std::move(name)), position_(position), rotation_(rotation) {}

  Vec2 getPosition() const { return position_; }  // in the bone's space
  float getRotation() const { return rotation_; }  // degrees, from the bone's x axis

 private:
  Vec2 position_;
  float rotation_;
};

}  // namespace engine
