/*
 * Turns attachment data into points and texture coordinates to draw. The constructors do once what
 * depends only on the placement and atlas region; the compute methods then carry stored points
 * into world space through localToWorld, writing only to the caller's buffer. Bones need
 * up-to-date world transforms before those methods run.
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
  // Without this the packed picture would be stretched over the original's full size. With p.width
  // 100, originalWidth 50, offsetX 5 and region width 40, a pixel is 2 units: left moves from -50
  // to -40 and right becomes -40 + 80 = 40.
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
    // Scale comes before the turn so that it acts along the picture's own axes; x and y are added
    // last, neither scaled nor turned.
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

void AttachmentVertices::computeWorld(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                                      const std::vector<float>& deform, Vec2* out) const {
  const bool deformed = !deform.empty();
  if (!isWeighted()) {
    for (int i = 0; i < count; ++i) {
      Vec2 local{numbers[2 * i], numbers[2 * i + 1]};
      if (deformed) local += Vec2{deform[2 * i], deform[2 * i + 1]};
      out[i] = slotBone.localToWorld(local);
    }
    return;
  }
  // Separate cursors: b walks bones, v steps by 3 through numbers, f by 2 through deform, which
  // holds no weights. With bones {2, 0, 3, 1, 4}, vertex 0 blends bones 0 and 3 and vertex 1
  // follows bone 4, using 9 numbers and 6 deform values.
  size_t b = 0, v = 0, f = 0;
  for (int i = 0; i < count; ++i) {
    Vec2 sum;
    int influences = bones[b++];
    for (int k = 0; k < influences; ++k, v += 3, f += 2) {
      Vec2 local{numbers[v], numbers[v + 1]};
      if (deformed) local += Vec2{deform[f], deform[f + 1]};
      // Weights are used as stored, not divided by their sum, so they must add up to 1 for a
      // vertex to stay in place.
      sum += skeletonBones[bones[b++]].localToWorld(local) * numbers[v + 2];
    }
    out[i] = sum;
  }
}

MeshAttachment::MeshAttachment(std::string name, std::string path, Color4F color, const AtlasRegion* region,
                               std::shared_ptr<const MeshGeometry> geometry)
    : Attachment(AttachmentType::Mesh, std::move(name)), path_(std::move(path)), color_(color),
      region_(region), geometry_(std::move(geometry)) {
  if (!region) return;
  const std::vector<float>& picture = geometry_->regionUVs;
  // Extents of the page rectangle: for a turned region, width spans the picture's height, hence t
  // * width below.
  const float width = region->u2 - region->u, height = region->v2 - region->v;
  uvs_.resize(picture.size() / 2);
  for (size_t i = 0; i < uvs_.size(); ++i) {
    const float s = picture[2 * i], t = picture[2 * i + 1];
    // A region packed turned a quarter: the picture's top edge runs down the page rectangle's
    // left side, its left edge along the bottom (as for region attachments).
    uvs_[i] = region->rotate ? Vec2{region->u + t * width, region->v2 - s * height}
                             : Vec2{region->u + s * width, region->v + t * height};
  }
}

}  // namespace engine
