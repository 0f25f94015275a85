#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/nodes/SpriteFrame.h"

namespace engine {

class PListValue;

// The process-wide sprite frames, by name, read from sprite-sheet property lists (the usual
// texture-packer formats 0 to 3). A sheet names its texture in metadata/textureFileName
// (relative to the sheet); without one the texture is the sheet's name with ".png".
// A sheet that cannot be used adds nothing: false and one log line naming it.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();
  SpriteFrameCache() = default;
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // A sheet already read is not read again.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // The frames of a sheet's root dictionary, cut from `texture`.
  bool addSpriteFramesWithDictionary(const PListValue& root, Texture2D* texture, const std::string& nameForLog = "");
  // Replaces a frame of the same name.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // Null when there is no such frame.
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  size_t frameCount() const { return frames_.size(); }

  void removeSpriteFrameByName(const std::string& name);
  // The frames the sheet names (and it may be read again afterwards).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFramesFromTexture(const Texture2D* texture);
  // Drops the frames that nobody but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_set<std::string> loadedSheets_;
};

}  // namespace engine
