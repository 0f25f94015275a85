#pragma once
#include <set>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads the JSON that the Spine editor exports (versions 3.5 to 3.8: bones, slots, region and
// bounding-box attachments, skins, events, animations). Structural faults, and animations longer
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
  void readSkins(const Value& root);
  void readSkin(const std::string& name, const Value& slots);
  std::unique_ptr<Attachment> readAttachment(const std::string& key, const Value& map);
  void readEvents(const Value& root);
  // False, with a log line, for an animation too long to be real; the skeleton is then refused.
  bool readAnimations(const Value& root);
  std::unique_ptr<Animation> readAnimation(const std::string& name, const Value& map);
  void readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out);
  void readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out);
  std::unique_ptr<Timeline> readDrawOrder(const Value& keys);
  void readEventKeys(const Value& keys, std::vector<Event>& out);
  // Warns once per distinct message, so a file full of one unsupported feature logs one line.
  void warnOnce(const std::string& message);

  SkeletonData& data_;
  Atlas* atlas_;
  float scale_;
  std::string animation_;  // the animation being read, for messages
  std::set<std::string> warned_;
};

}  // namespace engine
