#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/QXLayerJson.h"

namespace engine {
struct Bone;
struct Slot;
}  // namespace engine
class QXSkeletonAnimation;
class QXSprite;

// Told when an animation of the puppy completes; `model` is the PetModel.
using PetModelCompletedHandler = void (engine::Ref::*)(engine::Node* model, int track);

// The puppy as every activity shows it: the model layout "game/json/model_<Name>.json" with the
// puppy's skeleton standing on its "model" placeholder, eyes that follow the finger anywhere on
// the screen and drift back when it lifts, two follower layers riding on the head and body for
// things scenes stick onto the puppy, dirt pictures following dirt bones, and three clothing
// slots (hat, glasses, necklace) whose pictures are remembered per puppy.
class PetModel : public QXLayerJson {
 public:
  // Model numbers 1–6 (see GameManager). Null, with a log line, for an unknown number or a
  // skeleton that cannot be read.
  static PetModel* create(int modelNo);

  bool initWithModelNo(int modelNo);
  bool initFromJsonFile(const std::string& file) override;

  int getModelNo() const { return modelNo_; }
  std::string getModelName() const { return getModelName(modelNo_); }
  static std::string getModelName(int modelNo);
  QXSkeletonAnimation* getSkeleton() const { return skeleton_.get(); }

  // --- layout nodes
  QXSprite* getModelSprite() const { return getSubSpriteByKey("model"); }
  QXLayer* getModelRectLayer(const std::string& key) const { return getSubLayerByKey(key); }
  // The world position of the centre of the layer `key`; (0, 0) when there is none.
  engine::Vec2 getModelRectMiddlePointWorld(const std::string& key) const;
  // The world position of the sprite `key`; (0, 0) when there is none.
  engine::Vec2 getDressMoldePointWorld(const std::string& key) const;

  // --- follower layers
  QXLayer* getModelTopLayerHead() const { return headLayer_.get(); }
  QXLayer* getModelTopLayerBody() const { return bodyLayer_.get(); }
  void clearModelTopper();
  void showModelTopLayer(bool show);

  // A tap on the puppy: callback(placeholder sprite, touch).
  void setOnClikCallback(engine::Ref* target, QXTouchHandler callback);
  template <typename T>
  void setOnClikCallback(T* target, void (T::*callback)(engine::Node*, engine::Touch*)) {
    setOnClikCallback(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(callback));
  }
  template <typename T>
  void setOnSkeletonCompleted(T* target, void (T::*callback)(engine::Node*, int)) {
    skeletonCompletedTarget = target;
    skeletonCompletedCallback = static_cast<PetModelCompletedHandler>(callback);
  }

  // --- eyes
  void eyeMoveByPos(engine::Vec2 worldPoint);
  // One step of the eyes' drift back to rest; stops itself once both are there.
  void eyeMoveBack(float dt);

  void setModelLayerDirtVisible(bool visible);

  // --- dress. A slot is "hat", "glass" or "neck"; "base/none.png" means nothing worn.
  void setSlotTexture(const std::string& slot, const std::string& file);
  std::string getSlotPath(const std::string& slot) const;
  void setSlotPath(const std::string& slot, const std::string& file);
  std::string getHatSlotPath() const { return getSlotPath("hat"); }
  std::string getGlassSlotPath() const { return getSlotPath("glass"); }
  std::string getNecklaceSlotPath() const { return getSlotPath("neck"); }
  void setHatSlotPath(const std::string& file) { setSlotPath("hat", file); }
  void setGlassSlotPath(const std::string& file) { setSlotPath("glass", file); }
  void setNecklaceSlotPath(const std::string& file) { setSlotPath("neck", file); }
  void loadHat() { loadSlot("hat"); }
  void loadGlass() { loadSlot("glass"); }
  void loadNecklace() { loadSlot("neck"); }
  void loadModelSaveDress();
  // Puts the sprite's picture on, or takes it off when it is the one worn already.
  void wearModel(QXSprite* sprite, const std::string& slot);
  void wearHat(QXSprite* sprite) { wearModel(sprite, "hat"); }
  void wearGlass(QXSprite* sprite) { wearModel(sprite, "glass"); }
  void wearNecklace(QXSprite* sprite) { wearModel(sprite, "neck"); }
  // Shows nothing in the three slots; what is remembered stays.
  void hideModelDress();

  void update(float dt) override;
  void onEnterTransitionDidFinish() override;
  // The layers and dirt keep following the (still animating) skeleton through a clean-up, such
  // as a fade of the model that stops everything first.
  void cleanup() override;

  // --- switches and listeners the scenes set directly
  bool modelMoveAble = false;  // a drag that starts on the puppy moves the whole model
  engine::Ref* skeletonCompletedTarget = nullptr;
  PetModelCompletedHandler skeletonCompletedCallback = nullptr;

 private:
  struct Eye {
    engine::Bone* bone;
    const engine::Bone* parent;  // the bone whose axes the eye's x and y are measured on; may be null
    engine::Vec2 centre;  // model space, setup pose
    engine::Vec2 rest;    // the bone's local x and y, setup pose
  };
  struct DirtFollower {
    engine::RefPtr<QXSprite> sprite;
    engine::Bone* bone;
  };

  bool loadSkeleton();
  void placeSkeleton();
  engine::RefPtr<QXLayer> makeFollowerLayer(engine::Slot* slot, float* initialRotation);
  void initEye();
  void initDirt();
  void eyeLookAt(engine::Vec2 modelPoint);
  void loadSlot(const std::string& slot) { setSlotTexture(slot, getSlotPath(slot)); }
  std::string dressKey(const std::string& slot) const { return getModelName() + ":" + slot; }

  void onLayerTouchAble(engine::Node* node, engine::Touch* touch);
  bool onLayerWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onLayerTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onSkeletonCompleted(QXSkeletonAnimation* node, int track);
  void onClickModelSprite(engine::Node* node, engine::Touch* touch);

  engine::RefPtr<QXLayer> headLayer_, bodyLayer_;
  float initialHeadRotation_ = 0, initialBodyRotation_ = 0;
  engine::Slot* headSlot_ = nullptr;
  engine::Slot* bodySlot_ = nullptr;
  std::vector<Eye> eyes_;
  std::vector<DirtFollower> dirt_;
  int modelNo_ = 0;
  engine::RefPtr<QXSkeletonAnimation> skeleton_;
  bool touchOnModel_ = false;
  bool followingBones_ = false;  // the per-frame update runs (from the end of the entering transition)
  engine::Ref* clickTarget_ = nullptr;
  QXTouchHandler clickCallback_ = nullptr;
};
