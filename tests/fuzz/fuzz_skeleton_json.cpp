// Skeleton JSON reader: any input either loads or is refused; what loads can be played.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Clipping.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace engine;
  // There is no initialize hook here, so the log is silenced on each input, before the reader can
  // write to it.
  setLogLevel(LogLevel::Silent);
  std::string_view json(reinterpret_cast<const char*>(bytes), size);
  RefPtr<SkeletonData> data = SkeletonData::loadJson(json, nullptr, 0.5f);
  if (!data) return 0;
  Skeleton skeleton(data);
  // Every skin is put on in turn; the last one stays on for the animations below.
  for (const auto& skin : data->getSkins()) skeleton.setSkin(skin.get());
  AnimationState state(data);
  state.setDefaultMix(0.1f);
  std::vector<RegionQuad> quads;
  std::vector<Vec2> vertices, clipped, clippedUVs;
  std::vector<uint16_t> clippedIndices;
  TriangleClipper clipper;
  // Each clipping polygon cuts every mesh, as drawing would cut those after it.
  auto clipMeshes = [&] {
    for (const Slot& clip : skeleton.getSlots()) {
      if (!clip.attachment || clip.attachment->getType() != AttachmentType::Clipping) continue;
      const auto& polygon = static_cast<const ClippingAttachment&>(*clip.attachment).getVertices();
      // Sized before the call because computeWorld gets only a bare pointer to write through.
      std::vector<Vec2> corners(static_cast<size_t>(polygon.count));
      polygon.computeWorld(*clip.bone, skeleton.getBones(), clip.deform, corners.data());
      clipper.setPolygon(corners.data(), corners.size());
      for (const Slot& slot : skeleton.getSlots()) {
        if (!slot.attachment || slot.attachment->getType() != AttachmentType::Mesh) continue;
        const auto& mesh = static_cast<const MeshAttachment&>(*slot.attachment);
        skeleton.computeSlotVertices(slot, vertices);
        const auto& triangles = mesh.getGeometry().triangles;
        // Sized after computeSlotVertices has filled the vertices, so that there is one coordinate
        // for each position.
        std::vector<Vec2> uvs(vertices.size());  // no atlas: the positions stand in
        clipper.clip(vertices.data(), uvs.data(), triangles.data(), triangles.size(), clipped, clippedUVs,
                     clippedIndices);
      }
    }
  };
  for (const auto& animation : data->getAnimations()) {
    state.setAnimation(0, animation.get(), true);
    // The same animation also goes on a second track, unlooped, so that two tracks act on the same
    // bones.
    state.addAnimation(1, animation.get(), false, 0);
    // Four steps make 0.8 s. One step of 0.2 s is longer than the 0.1 s mix, so a change from the
    // animation before it is crossed quickly.
    for (int frame = 0; frame < 4; ++frame) {
      state.update(0.2f);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
    // Quads, vertices and clipping polygons are worked out from the bones' world transforms, so
    // they come after the last updateWorldTransform.
    skeleton.collectRegionQuads(quads);
    for (const Slot& slot : skeleton.getSlots()) skeleton.computeSlotVertices(slot, vertices);
    clipMeshes();
    (void)skeleton.getBounds();
  }
  state.clearTracks();
  return 0;
}
