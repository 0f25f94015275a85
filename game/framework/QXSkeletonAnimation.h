#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSkeletonData.h"

namespace engine {
class Texture2D;
}

class QXSkeletonAnimation;

// Listener shapes; the target is not retained (it is the scene that owns the node).
using QXSkeletonCompletedHandler = void (engine::Ref::*)(QXSkeletonAnimation* node, int track);
using QXSkeletonEventHandler = void (engine::Ref::*)(QXSkeletonAnimation* node, const std::string& name,
                                                     float floatValue, int intValue,
                                                     const std::string& stringValue, int track);

// A skeleton node that is touchable like every QX node, tells a listener when an animation of a
// track completes a pass and when keyed events pass, remembers the animation last started on
// each track, answers slot and bone geometry questions, and can show any picture (a file or a
// texture) in a slot at the place and size of the slot's setup picture.
class QXSkeletonAnimation : public engine::SkeletonNode, public QXBase, public engine::TargetedTouchDelegate {
 public:
  // Each returns an autoreleased node, or null (with a log line) when the data cannot be read.
  // From files: the node parses and owns its data; the file names are kept for clones.
  static QXSkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);
  static QXSkeletonAnimation* createWithFile(const std::string& jsonFile, engine::Atlas* atlas, float scale = 1);
  // On data shared with other nodes (retained for the node's life); the node owns nothing.
  static QXSkeletonAnimation* createWithData(QXSkeletonData* data);
  static QXSkeletonAnimation* createWithData(engine::SkeletonData* data);

  bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);
  bool initWithJson(const std::string& jsonFile, engine::Atlas* atlas, float scale);
  bool initWithSharedData(QXSkeletonData* data);
  bool initWithBareData(engine::SkeletonData* data);

  // --- animation (tracks are the runtime's; null or false as the runtime answers bad names)
  engine::TrackEntry* playAnimation(const std::string& name, bool loop, int track = 0);
  // Queued after the track's current animation, `delay` seconds as the runtime counts them.
  engine::TrackEntry* addAnimation(const std::string& name, bool loop, int track = 0, float delay = 0);
  void stopAnimation(int track = 0) { clearTrack(track); }
  void clearAllAnimation() { clearTracks(); }
  void setAnimationMix(const std::string& from, const std::string& to, float duration);
  // The same mix for every ordered pair of distinct names.
  void setAnimationMix(const char* const* names, int count, float duration);
  const engine::Animation* getAnimation(const std::string& name) const { return findAnimation(name); }
  // True when the track plays nothing or has played its animation through once.
  bool isSkeletonAniCompleted(int track = 0) const;
  bool isAnimationLoop(int track = 0) const;
  // The animation the track plays now; "" when it is empty or a one-shot that has finished.
  std::string getPlayingAnimationName(int track = 0) const;
  // The animation last started on the track, also after it ended; "" when none ever started.
  std::string getAnimationName(int track = 0) const;

  // Called at the end of every pass of every track's animation (every loop when looping). A null
  // target removes the listener.
  void setOnSkeletonCompleted(engine::Ref* target, QXSkeletonCompletedHandler handler);
  // Called for each keyed event (its string value is "" when it has none).
  void setOnSkeletonEventsTrigger(engine::Ref* target, QXSkeletonEventHandler handler);
  template <typename T>
  void setOnSkeletonCompleted(T* target, void (T::*handler)(QXSkeletonAnimation*, int)) {
    setOnSkeletonCompleted(static_cast<engine::Ref*>(target), static_cast<QXSkeletonCompletedHandler>(handler));
  }
  template <typename T>
  void setOnSkeletonEventsTrigger(T* target, void (T::*handler)(QXSkeletonAnimation*, const std::string&, float,
                                                               int, const std::string&, int)) {
    setOnSkeletonEventsTrigger(static_cast<engine::Ref*>(target), static_cast<QXSkeletonEventHandler>(handler));
  }

  // --- geometry. Positions are the node's position plus the "root" bone's and the slot's (or
  // bone's) world positions in skeleton space; the node's own scale and rotation do not enter.
  // The bone origin inside the slot's region picture, as an anchor (0..1 on the picture); (0, 0)
  // with a log line when the slot has no region picture.
  engine::Vec2 getSlotAnchorPoint(const std::string& slotName);
  engine::Vec2 getSlotAnchorPoint(const engine::Slot* slot);
  // Anchor as above, the picture's placed size, the position, and the slot bone's local rotation
  // (degrees). False, with nothing written, when the slot has no region picture.
  bool getSlotInfo(const std::string& slotName, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                   float& rotation);
  bool getSlotInfo(const engine::Slot* slot, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                   float& rotation);
  // Where the slot's bone or the bone sits in the node's parent: the node's position + the bone's
  // world position (the node's scale and rotation are not applied). The node's position (and a
  // log line) for a slot or bone that does not exist.
  engine::Vec2 getSlotWorldPosition(const std::string& slotName);
  engine::Vec2 getSlotWorldPosition(const engine::Slot* slot);
  engine::Vec2 getBoneWorldPosition(const std::string& boneName);
  engine::Vec2 getBoneWorldPosition(const engine::Bone* bone);
  // The touch area: a rectangle of `size` placed on the node by its anchor point.
  void setTouchAbleSize(engine::Size size);

  // --- slot pictures
  // Shows the image in the slot at the place, size, scale and rotation of the slot's setup
  // picture, whatever the image's own size; a picture this node put there before goes. A slot
  // that does not exist, or an image that cannot be loaded (logged), leaves everything as it is.
  void setSlotTexture(const std::string& slotName, const std::string& imageFile,
                      const std::string& pixelFormat = "RGBA8888");
  void setSlotTexture(const std::string& slotName, engine::Texture2D* texture);
  // Empties the slot (it draws nothing), letting go of a picture this node put there.
  void clearSlotTexture(const std::string& slotName);
  // A reset to the setup pose keeps the pictures put on slots: they stand in for the setup ones
  // (a bandage, a hat), so a reset between animations must not take them off.
  void setToSetupPose();
  void setSlotsToSetupPose();
  // Lets go of the picture this node put in the slot, if it did; the slot is then empty.
  void disposeSlotAttachment(engine::Slot* slot);
  // Slots that show a picture put there by this node.
  size_t getReplacedSlotCount() const { return replacements_.size(); }

  // --- the node's own values
  // Separate from QXBase's user tag: scenes holding the node as a skeleton use this one.
  void setUserTag(float tag) { skeletonUserTag_ = tag; }
  float getUserTag() const { return skeletonUserTag_; }
  const std::string& getSkeletonDataFile() const { return skeletonDataFile_; }
  const std::string& getAtlasFile() const { return atlasFile_; }
  bool isOwnsSkeletonData() const { return ownsSkeletonData_; }

  // --- QXBase
  engine::Node* nodeInstance() override { return this; }
  void addTouchDelegate() override;
  // Inside the custom touch rectangle when one is set, else inside the skeleton's bounding box
  // in the parent's space (tight around the pose however the node is turned).
  bool containsTouchLocation(engine::Touch* touch) override;
  bool onTouchBegan(engine::Touch* touch) override { return touchBegan(touch); }
  void onTouchMoved(engine::Touch* touch) override { touchMoved(touch); }
  void onTouchEnded(engine::Touch* touch) override { touchEnded(touch); }
  void onTouchCancelled(engine::Touch* touch) override { touchCancelled(touch); }
  // Pictures of a skeleton come from its atlas: these have nothing to do.
  void loadSpriteTexture(bool) override {}
  void unloadSpriteTexture() override {}
  void loadSpriteTextureAddSuffix(const std::string&, const std::string&, bool) override {}
  void loadSpriteTextureRemoveSuffix(const std::string&, bool) override {}
  void setOpacity2(uint8_t) override {}
  // The skeleton's bounds in the parent's space, in the world, and back in the node's space.
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectNotTransform() override;
  void setColor2(engine::Color3B color) override;
  engine::Color3B getColor2() override { return color2_; }
  // `stopFirst` stops the node's actions and timers first (the skeleton keeps animating);
  // `depth` does not apply to a skeleton.
  void runActionFadeIn(float seconds, float delay = 0, bool show = true, int depth = 1,
                       bool stopFirst = false) override;
  void runActionFadeOut(float seconds, float delay = 0, bool hide = true, int depth = 1,
                        bool stopFirst = false) override;
  void runActionFadeTo(float seconds, uint8_t opacity, float delay = 0, bool stopFirst = false) override;
  // A node on the same shared data, or read again from the same files at scale 1, with this
  // node's properties (copyProperties), opacity and colour. `deep` has no meaning here.
  QXBase* clone(bool withCallbacks, bool deep) override;
  // A node on the same runtime data (not owned) knowing the same file names; with `copy`, also
  // this node's properties, opacity and colour.
  QXSkeletonAnimation* cloneWithSkeletonData(bool copy, bool withCallbacks);

  void onEnter() override;
  void onExit() override;

 protected:
  void onAnimationEvent(engine::TrackEntry& entry, engine::AnimationEventType type,
                        const engine::Event* event) override;

 private:
  // A picture this node put in a slot, with the one-page atlas it is drawn from.
  struct Replacement {
    int slotIndex;
    engine::RefPtr<engine::Atlas> atlas;
    std::unique_ptr<engine::RegionAttachment> attachment;
  };

  void copyLookTo(QXSkeletonAnimation* copy, bool withCallbacks);
  engine::Vec2 skeletonPosition(const engine::Bone& bone);
  const engine::RegionAttachment* regionOf(const engine::Slot* slot, const char* what);
  engine::Slot* slotNamed(const std::string& name);
  void putReplacementsBack();

  engine::Color3B color2_;
  std::string skeletonDataFile_;
  std::string atlasFile_;
  bool ownsSkeletonData_ = true;
  engine::RefPtr<QXSkeletonData> sharedData_;
  std::vector<Replacement> replacements_;
  engine::Ref* completedTarget_ = nullptr;
  QXSkeletonCompletedHandler completedHandler_ = nullptr;
  engine::Ref* eventTarget_ = nullptr;
  QXSkeletonEventHandler eventHandler_ = nullptr;
  float skeletonUserTag_ = -1;
  std::map<int, std::string> startedAnimations_;
};
