#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

namespace engine {
class ParticleSystem;
}
class QXSkeletonAnimation;
class QXSprite;
struct QXMoveEvent;

// The bathroom's backdrop: tiles, the tub and the window.
class LookBathRoomBg : public LookBgBase {
 public:
  static LookBathRoomBg* create();
  bool init();
};

// The bathroom: the puppy comes in with eight dirt spots; the child lathers them with the
// shampoo, rinses with the shower spray and dries fur and foam with the towel and the hair
// dryer. A puppy never washed before cannot leave until it is clean; soap bubbles float up
// now and then and burst when tapped.
class LookBathRoom : public LookBase {
 public:
  static LookBathRoom* create(PetModel* model);
  ~LookBathRoom() override;
  bool init(PetModel* model);

  void onToolTouchAble(engine::Node* node, engine::Touch* touch);
  void onToolMoving(engine::Node* node, QXMoveEvent* event);
  void onToolTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onClickMovingBladder(engine::Node* node, engine::Touch* touch);
  void onSkeletonCompleted(engine::Node* model, int track);

  void addModelBodyBubble(int count);
  void addBubbleIntoModel(QXLayer* layer, engine::Vec2 worldPoint, int tag);
  void useDryerCleanDirt(QXSprite* spray, engine::Vec2 offset);
  void setBodyAndHeadWaterDrop(QXSprite* spray, engine::Vec2 offset);
  void cleanModelWater(QXSprite* tool, engine::Vec2 offset);
  void useDryerAndTowelCleanBabyBubble(QXSprite* tool, engine::Vec2 offset);
  void playCleanEffect();

  // The wave timer and its releases of floating bubbles.
  void startBubbleWave(float dt);
  void releaseBubble(float dt);

  // The tool after the one used last, in the order of a wash, onto the puppy; once clean, on to
  // the next room.
  NextTouch nextTouch() const override;

  bool isCleanVoicePlayed() const { return cleanVoicePlayed_; }
  size_t getFoamCount() const { return headFoam_.size() + bodyFoam_.size(); }

  // Node states and tool tags, kept in the nodes' user tags.
  static constexpr float kDropHidden = 1001, kDropShowing = 1000;
  static constexpr float kDirtDirty = 1005, kDirtLathered = 1007, kDirtRinsed = 1006;
  static constexpr int kShampoo = 100, kSpray = 101, kTowel = 102, kHairDryer = 103;
  static constexpr int kDropCount = 10;
  static constexpr size_t kMaxFoam = 500;

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;

 private:
  void initTools();
  void initWaterDrops();
  void initGel();
  void stopGel();
  void pickUp(QXSprite* tool);
  void putDown(QXSprite* tool);
  void startParticles(engine::RefPtr<engine::ParticleSystem>& slot, const char* file, engine::Node* parent,
                      engine::Vec2 position, int zOrder);
  void stopParticles(engine::RefPtr<engine::ParticleSystem>& slot);
  void removeLayerVectorBubble(std::vector<engine::RefPtr<QXSprite>>& foam, QXSprite* tool, engine::Vec2 offset);
  std::vector<QXSprite*> dirtSpots() const;
  QXSprite* drop(int number) const;
  QXSprite* tool(const char* key) const;
  engine::Vec2 roomPointOf(engine::Node* node, engine::Vec2 offset) const;

  std::vector<engine::RefPtr<QXSprite>> headFoam_, bodyFoam_;
  engine::RefPtr<QXSkeletonAnimation> gel_;
  engine::RefPtr<engine::ParticleSystem> dryerParticles_, showerParticles_, burstParticles_;
  int dryerSound_ = -1, towelSound_ = -1, spraySound_ = -1, foamSound_ = -1;
  int64_t lastFoamTime_ = 0, lastFoamSoundTime_ = 0;
  int bubblesToRelease_ = 0;
  bool waterPromptPlayed_ = false;
  bool cleanVoicePlayed_ = false;
  size_t nextWash_ = 0;  // in kWash
};
