#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Clipping.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

// A posed and animated Spine skeleton as a node. The skeleton's origin sits at (0, 0) of the
// node's own space, so the node's position is where the skeleton stands; the content size is the
// size of the setup pose's bounds (the default anchor (0, 0) leaves the skeleton where it stands).
// While running it advances its animation state every frame, poses the skeleton and computes
// world transforms; it draws its region and mesh attachments through the batched renderer, tinted
// by the node's displayed colour and opacity (two-colour slots' dark colour by the opacity only),
// with each slot's blend mode in its premultiplied form.
class SkeletonNode : public Node {
 public:
  // File paths are looked up through FileUtils. Null, with a log line, when a file is missing or
  // broken. Lengths and positions of the skeleton are multiplied by `scale`.
  static SkeletonNode* createWithFile(const std::string& jsonPath, const std::string& atlasPath,
                                      float scale = 1);
  // Reads the JSON against an atlas that is already loaded.
  static SkeletonNode* createWithFile(const std::string& jsonPath, Atlas* atlas, float scale = 1);
  // Shares data that was parsed once; the node keeps a reference to it.
  static SkeletonNode* createWithData(SkeletonData* data);

  // Atlases read with the current page-texture hook (AtlasTextures.h); null with a log line.
  static RefPtr<Atlas> loadAtlas(const std::string& atlasPath);
  static RefPtr<SkeletonData> loadSkeletonData(const std::string& jsonPath, Atlas* atlas, float scale);

  SkeletonNode() = default;
  bool initWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale);
  bool initWithFile(const std::string& jsonPath, Atlas* atlas, float scale);
  bool initWithData(SkeletonData* data);

  // Valid once initialised.
  Skeleton& getSkeleton() { return *skeleton_; }
  const Skeleton& getSkeleton() const { return *skeleton_; }
  AnimationState& getState() { return *state_; }
  const AnimationState& getState() const { return *state_; }
  SkeletonData* getSkeletonData() const { return data_; }

  // --- animation (tracks, entries and failures as in AnimationState)
  TrackEntry* setAnimation(int track, std::string_view name, bool loop);
  TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void clearTrack(int track) { state_->clearTrack(track); }
  void clearTracks() { state_->clearTracks(); }
  TrackEntry* getCurrent(int track) const { return state_->getCurrent(track); }
  const Animation* findAnimation(std::string_view name) const { return data_->findAnimation(name); }
  bool setMix(std::string_view from, std::string_view to, float duration) {
    return state_->setMix(from, to, duration);
  }
  void setDefaultMix(float duration) { state_->setDefaultMix(duration); }
  // Speed of every track; 1 is normal.
  void setTimeScale(float scale) { state_->setTimeScale(scale); }
  float getTimeScale() const { return state_->getTimeScale(); }
  // Hears the events of every entry on every track, after the track's own listener.
  void setListener(AnimationListener listener) { listener_ = std::move(listener); }
  // Hears the events of every entry that plays on `track`, now and later; an empty listener
  // removes it. False for a track outside [0, AnimationState::kMaxTracks). A listener must not
  // replace itself while it runs.
  bool setTrackListener(int track, AnimationListener listener);

  // --- pose (takes effect at once: bounds and bone look-ups see it before the next frame)
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  bool setSkin(std::string_view name);
  // An empty attachment name clears the slot. False when the slot or attachment does not exist.
  bool setAttachment(std::string_view slotName, std::string_view attachmentName);
  // Recomputes world transforms after bones were changed by hand.
  void updateWorldTransform() { skeleton_->updateWorldTransform(); }
  Bone* findBone(std::string_view name) { return skeleton_->findBone(name); }
  Slot* findSlot(std::string_view name) { return skeleton_->findSlot(name); }

  // --- geometry
  // The box around the visible region and mesh attachments in the current pose, in the node's space.
  Rect getSkeletonBounds() const { return skeleton_->getBounds(); }
  // The same box in the parent's space.
  Rect getSkeletonBoundingBox() const { return nodeToParentTransform().applyToRect(getSkeletonBounds()); }
  // Mirror the skeleton about its origin, whatever the node's own scale.
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  // --- node
  void onEnter() override;
  // Keeps the update scheduled while running; see the definition.
  void cleanup() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  // Every animation event of every track passes here; the default hands it to the track's
  // listener, then to the node's.
  virtual void onAnimationEvent(TrackEntry& entry, AnimationEventType type, const Event* event);

 private:
  void applyFlip();
  void drawQuads(Renderer* renderer, const AffineTransform& nodeToWorld);
  void drawTriangles(Renderer* renderer, const AffineTransform& nodeToWorld);
  void drawSlot(Renderer* renderer, const AffineTransform& nodeToWorld, const Slot& slot, bool clipped);
  float opacity() const { return displayedOpacity_ / 255.f; }
  void setDarkColour(Renderer* renderer, ShaderProgram* program, Color4F dark);

  RefPtr<SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  AnimationListener listener_;
  std::vector<AnimationListener> trackListeners_;  // by track index
  std::vector<RegionQuad> quads_;                  // reused every frame
  std::vector<Vec2> points_;                       // a slot's world vertices, reused
  std::vector<Vertex> vertices_;                   // the same for the batch, reused
  TriangleClipper clipper_;
  std::vector<Vec2> clippedPoints_, clippedUVs_;   // reused
  std::vector<uint16_t> clippedIndices_;
  Color4F dark_;           // the two-colour program's dark colour, as this draw last set it
  bool darkSet_ = false;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
