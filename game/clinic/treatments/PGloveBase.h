#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "game/clinic/PBase.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine
struct QXMoveEvent;

// What the five glove treatments share: the child feels the puppy with the glove until it
// touches the disease, the scene zooms on it and the first tool slides in; the tweezers pull
// pieces out into a kidney tray; the cotton rubs disinfectant onto a wound until it is opaque.
// Each treatment picks the tools it needs and says what happens when their work is done.
class PGloveBase : public PBase {
 public:
  ~PGloveBase() override;

  int getToolNo() override { return 1; }
  void initDisease(PetModel* model) override;
  void onToolRestored() override;
  void onToolTouchAble(QXSprite* tool, engine::Touch* touch) override;
  void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event) override;
  bool onToolWillMoveTo(QXSprite* tool, QXMoveEvent* event) override;
  void onToolMoveOut(QXSprite*, QXMoveEvent*) override {}

  void onTweezersTouchAble(engine::Node* node, engine::Touch* touch);
  bool onTweezersMoving(engine::Node* node, QXMoveEvent* event);
  void onTweezersEnded(engine::Node* node, QXMoveEvent* event);
  void onCottonTouchAble(engine::Node* node, engine::Touch* touch);
  bool onCottonMoving(engine::Node* node, QXMoveEvent* event);
  void onCottonEnded(engine::Node* node, QXMoveEvent* event);

  QXLayerJson* getDiseaseLayout() const { return layout_; }
  QXSprite* getTweezers() const { return tweezers_; }
  QXSprite* getCotton() const { return cotton_; }
  QXSprite* getBox() const { return box_; }
  bool isFound() const { return found_; }
  bool isHolding() const { return holding_; }
  bool isDisinfected() const { return cottonDone_; }
  // What the glove looks for and the tweezers pull out.
  const std::vector<QXSprite*>& getTargets() const { return targets_; }
  QXSprite* getWound() const { return wound_; }
  QXSprite* getSanitizer() const { return sanitizer_; }

  // A target or wound whose user tag is 1 has been dealt with.
  static bool isRemoved(const QXSprite* sprite);

  static constexpr int kLayoutZ = 110;
  static constexpr int kToolZ = 110;
  static constexpr int kCottonZ = 111;
  static constexpr int kToolPriority = -128;
  static constexpr int kGloveParticleTag = 112;
  static constexpr int kTipParticleTag = 113;
  static constexpr int64_t kRubSoundMillis = 400;
  static constexpr int kSanitizerStep = 5;
  static constexpr int kSanitizerDone = 199;

 protected:
  // "game/json/P00N": the per-puppy layout is this + "_" + the puppy + ".json".
  virtual std::string layoutPrefix() const = 0;
  // Draws the targets and builds the tools; the layout is on the puppy by then.
  virtual void buildDisease() = 0;
  // The world point the scene zooms on once `found` is touched, and how far below it the zoom's
  // anchor sits, as a share of the scene's height.
  virtual engine::Vec2 zoomFocus(QXSprite* found) const { return worldOf(found); }
  virtual float zoomAnchorDrop() const { return 0.1f; }
  // Whether the scene zooms on the disease once it is found.
  virtual bool zoomsIn() const { return true; }
  // The middle of the targets still on the puppy: zoomed on it, none of them leaves the screen.
  engine::Vec2 middleOfTargets() const;
  // Where the tip sparkle of a found disease starts.
  virtual engine::Node* tipParticleSpot(QXSprite* glove) { return glove; }
  // The tool that comes in once the disease is found.
  virtual QXSprite* firstTool() const { return tweezers_; }
  bool isUnderway() const override { return underway_; }
  // The tweezers onto the next piece and it into the tray, the cotton onto the wound.
  NextTouch toolTouch() const override;

  // --- tweezers: what they show while carrying a target and what lands in the tray
  virtual std::string loadedSuffix(QXSprite*) const { return {}; }
  virtual std::string removedPicture(QXSprite*) const { return {}; }
  // A target has just been picked up.
  virtual void onPicked() {}
  // Every target is in the tray.
  virtual void onTweezersDone() {}
  // Moves are refused once the tweezers' work is over (completed, or all in the tray).
  virtual bool tweezersRefused() const { return isCompleted(); }

  // --- cotton
  // The cotton's touch: its held picture, and whether it clears the tip sparkle.
  virtual bool cottonShowsHeldPicture() const { return true; }
  virtual bool cottonClearsTipParticle() const { return false; }
  // The disinfectant is opaque: the next tool comes in.
  virtual void onDisinfected() {}

  // --- building blocks
  QXSprite* layoutSprite(const std::string& key) const;
  // One wound, "disease_1", that the glove looks for and "sanitizer_1" stains.
  void takeWound();
  // A tool on the clinic layer, hidden, parked off the right edge (or the left), position saved,
  // movable, seen before the scene's layers without swallowing their touches.
  QXSprite* makeTool(const std::string& picture, const std::string& name, int z, bool fromLeft, float scale = 1);
  void makeTweezers();
  void makeBox();
  void makeCotton();
  // Shows a hidden tool and slides it in from the right edge, beside the puppy.
  void slideIn(QXSprite* tool);
  engine::Size scaledSize(engine::Node* node) const;
  engine::Vec2 worldOf(engine::Node* node) const;
  engine::Vec2 clinicPoint(engine::Vec2 world) const;
  // Keeps `sprite` on `bone` every 0.01 s: position, the bone's own rotation, `scale` × its
  // world scale (0: the sprite's scale is left alone).
  void followBone(engine::Node* sprite, const std::string& bone, float scale);
  // Every 0.01 s, as PBase::updateSpriteWithBone does.
  void followBoneWhole(engine::Node* sprite, const std::string& bone);

  void addParticleInSprite(engine::Node* sprite, const std::string& particles, int tag);
  void addParticleInworld(engine::Node* sprite, const std::string& particles, int tag);
  void removeParticle(int tag, engine::Node* holder);

  // The box slides in from the left edge for a piece, and back out.
  void moveInBox();
  void moveOutBox();
  // Completed: the scene zooms out and the tray of tools comes back.
  void finishTreatment();
  // Puts the tray glove back and sends the tweezers (or the cotton) home.
  void onRestoreTweezers(bool clearActive);
  void onRestoreCotton();
  void clearActive();

  QXLayerJson* layout_ = nullptr;  // a child of the puppy; retained below
  engine::RefPtr<QXLayerJson> layoutRef_;
  std::vector<QXSprite*> targets_;  // in the layout
  QXSprite* wound_ = nullptr;       // in the layout
  QXSprite* sanitizer_ = nullptr;   // in the layout
  engine::RefPtr<QXSprite> tweezers_, box_, cotton_;
  bool found_ = false;
  bool underway_ = false;  // found once
  int removedAtTouch_ = 0;    // pieces in the tray when the tweezers were taken
  int stainAtTouch_ = 0;      // the disinfectant's opacity when the cotton was taken
  bool tweezersHeld_ = false;
  bool holding_ = false;
  QXSprite* heldTarget_ = nullptr;
  bool tweezersDone_ = false;
  bool cottonHeld_ = false;
  bool cottonDone_ = false;
  int gloveSound_ = -1;
  int rubSound_ = -1;
  int64_t lastRubSound_ = 0;

 private:
  void playParticle();
  void toolImpactCallBack();
  void parkAtRight(QXSprite* tool);
  int removedCount() const;
  void sendHome(QXSprite* tool);
  bool findTarget(QXSprite* glove, QXMoveEvent* event);
  static engine::Rect fingertip(QXMoveEvent* event);
};
