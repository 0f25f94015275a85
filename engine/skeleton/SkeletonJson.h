#pragma once
#include <set>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads the JSON that the Spine editor exports (versions 3.5 to 3.8: bones, slots, IK, transform
// and path constraints, region, mesh, linked mesh, bounding-box, path and point attachments,
// skins, events, animations); later major versions are refused. Structural faults, and animations longer
// than an hour, give null; unknown kinds and names that animations or skins refer to are skipped
// with a warning.
class SkeletonJson {
 public:
  static RefPtr<SkeletonData> read(std::string_view json, Atlas* atlas, float scale);

 private:
  using Value = rapidjson::Value;

  SkeletonJson(SkeletonData& data, Atlas* atlas, float scale) : data_(data), atlas_(atlas), scale_(scale) {}

  bool readBones(const Value& root);
  bool readSlots(const Value& root);
  void readConstraints(const Value& root);
  std::vector<int> readBoneList(const Value& map, const char* what, const std::string& name);
  void readSkins(const Value& root);
  void readSkin(const std::string& name, const Value& slots);
  std::unique_ptr<Attachment> readAttachment(const std::string& skin, const std::string& key, const Value& map);
  bool readVertices(const Value& map, int count, AttachmentVertices& out);
  const AtlasRegion* findRegion(const std::string& name, const std::string& path);
  // Linked meshes are kept aside (null) and made by linkMeshes() once every skin is read.
  std::unique_ptr<Attachment> readMesh(const std::string& skin, const std::string& key, const std::string& name,
                                       const Value& map, bool linked);
  void linkMeshes();
  void readEvents(const Value& root);
  // False, with a log line, for an animation too long to be real; the skeleton is then refused.
  bool readAnimations(const Value& root);
  std::unique_ptr<Animation> readAnimation(const std::string& name, const Value& map);
  void readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out);
  void readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out);
  // Calls read(index, value) for each constraint named in `map` (keys: an array, or an object of
  // arrays for paths).
  template <typename Constraints, typename Read>
  void forEachConstraintTimeline(const Value& map, const Constraints& constraints, const char* what, Read&& read);
  void readIkTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out);
  void readTransformTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out);
  void readPathTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& out);
  float positionScale(const PathConstraintData& path) const;
  float spacingScale(const PathConstraintData& path) const;
  void readDeformTimelines(const Value& skins, std::vector<std::unique_ptr<Timeline>>& out);
  std::unique_ptr<Timeline> readDrawOrder(const Value& keys);
  void readEventKeys(const Value& keys, std::vector<Event>& out);
  // Warns once per distinct message, so a file full of one unsupported feature logs one line.
  void warnOnce(const std::string& message);

  SkeletonData& data_;
  Atlas* atlas_;
  float scale_;
  struct LinkedMesh {
    std::string parentSkin, parent;
    size_t skin;  // index of the skin it belongs to
    int slot;
    std::string key, name, path;
    Color4F color;
    const AtlasRegion* region;
    bool deform;
  };
  std::vector<LinkedMesh> linkedMeshes_;
  int currentSlot_ = 0;    // the slot whose attachments are being read
  std::string animation_;  // the animation being read, for messages
  std::set<std::string> warned_;
};

}  // namespace engine
