/*
 * Places attachments on bones: a region becomes four corners, a bounding box a polygon. The
 * region's constructor does the fixed work once, turning placement and atlas rectangle into
 * corners in the bone's space with matching texture coordinates, so that each pose costs only four
 * transforms. The box keeps its points as given and, when weighted, blends them over several
 * bones. Both read the bones' world transforms, which must be current.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"

namespace engine {

RegionAttachment::RegionAttachment(std::string name, std::string path, const Placement& placement,
                                   Color4F color, const AtlasRegion* region)
    : Attachment(AttachmentType::Region, std::move(name)), path_(std::move(path)),
      placement_(placement), color_(color), region_(region) {
  const Placement& p = placement_;
  // The packed picture inside the original one, in units of the attachment's size.
  float left = -p.width / 2, bottom = -p.height / 2, right = p.width / 2, top = p.height / 2;
  // The packed picture may cover only part of the attachment. At width 100 with originalWidth 50,
  // offsetX 5 and region width 20, one pixel is 2 units and the picture runs from -50 + 10 = -40
  // to 0.
  if (region && region->originalWidth > 0 && region->originalHeight > 0) {
    float unitX = p.width / region->originalWidth, unitY = p.height / region->originalHeight;
    left += region->offsetX * unitX;
    bottom += region->offsetY * unitY;
    right = left + region->width * unitX;
    top = bottom + region->height * unitY;
  }
  float radians = p.rotation * kPi / 180;
  float cos = std::cos(radians), sin = std::sin(radians);
  const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int i = 0; i < 4; ++i) {
    float x = corners[i].x * p.scaleX, y = corners[i].y * p.scaleY;
    offsets_[i] = {cos * x - sin * y + p.x, sin * x + cos * y + p.y};
  }
  if (region) {
    if (region->rotate) {
      // Packed turned a quarter counter-clockwise: the picture's left edge lies along the
      // page rectangle's bottom.
      uvs_[0] = {region->u2, region->v2};
      uvs_[1] = {region->u2, region->v};
      uvs_[2] = {region->u, region->v};
      uvs_[3] = {region->u, region->v2};
    } else {
      uvs_[0] = {region->u, region->v2};
      uvs_[1] = {region->u2, region->v2};
      uvs_[2] = {region->u2, region->v};
      uvs_[3] = {region->u, region->v};
    }
  }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, Vec2 out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = bone.localToWorld(offsets_[i]);
}

void BoundingBoxAttachment::computeWorldVertices(const Bone& slotBone,
                                                 const std::vector<Bone>& skeletonBones,
                                                 Vec2* out) const {
  if (!isWeighted()) {
    for (int i = 0; i < vertexCount_; ++i)
      out[i] = slotBone.localToWorld({vertices_[2 * i], vertices_[2 * i + 1]});
    return;
  }
  // b walks bones_ and v walks vertices_: {2, 0, 3} is one vertex blended from bones 0 and 3,
  // using six floats. Weights are used as stored, not normalised.
  size_t b = 0, v = 0;
  for (int i = 0; i < vertexCount_; ++i) {
    Vec2 sum;
    int count = bones_[b++];
    for (int k = 0; k < count; ++k, v += 3) {
      Vec2 p = skeletonBones[bones_[b++]].localToWorld({vertices_[v], vertices_[v + 1]});
      sum += p * vertices_[v + 2];
    }
    out[i] = sum;
  }
}

}  // namespace engine
