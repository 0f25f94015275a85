#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Image.h"
#include "game/framework/QXCanvas.h"
#include "game/framework/QXLayer.h"

class LookBase;
class PetModel;
class QXLayerJson;
class QXSprite;
class ZQPopupMenu;
struct QXMoveEvent;

// One food of the dining room's bar. While it is out of the bar the food's picture rides on a
// plate layer of its own in the room layout; the child drags that layer from the plate to the
// puppy's mouth. The base is the bitten kind: the picture lives in an erasing canvas and every
// bite stamps a bite-shaped hole where the mouth is, until (almost) nothing is left.
class LookFoodBase : public engine::Ref {
 public:
  ~LookFoodBase() override;
  virtual bool init() { return true; }
  // A fresh plate layer (hidden) where the bar item is; the food can be eaten (again).
  virtual void initFood();
  virtual int getBaseType() const = 0;
  virtual void initCanvas(QXSprite* sprite, const std::string& maskFile);
  virtual void onFoodAble(engine::Node* node, engine::Touch* touch);
  virtual void onFoodMoving(engine::Node* node, QXMoveEvent* event);
  virtual void onFoodEnded(engine::Node* node, QXMoveEvent* event);
  virtual void multiTouchesBegan(const engine::TouchList&) {}
  virtual void multiTouchesMoved(const engine::TouchList&) {}
  virtual void multiTouchesEnded(const engine::TouchList&) {}
  virtual void multiTouchesCancelled(const engine::TouchList&) {}

  void setJson(QXLayerJson* layout) { layout_ = layout; }
  void setModel(PetModel* model) { model_ = model; }
  void setLayer(QXLayer* item) { item_ = item; }
  QXLayer* getLayer() const { return item_; }
  QXLayer* getBaseLayer() const { return plate_; }
  void setPopupMenu(ZQPopupMenu* menu) { menu_ = menu; }
  // The room hears of a food let go away from the mouth.
  void setRoom(const LookBase* room) { room_ = room; }
  void initDrinkNumber(int sips) { sips_ = sips; }
  void setDrinkFlg(bool drinking) { drinking_ = drinking; }
  bool getDrinkFlg() const { return drinking_; }
  QXCanvas* getCanvas() const { return canvas_; }
  void setFromPlate(bool fromPlate) { fromPlate_ = fromPlate; }
  bool isFromPlate() const { return fromPlate_; }
  bool isFinished() const { return finished_; }

  // Where the food rests: the plate's centre (a glass stands on its top edge), in layout points.
  engine::Vec2 getPlateSpot() const;
  bool overlapsMouth(engine::Node* node) const;
  // Within a fingertip of the mouth.
  bool nearMouth(engine::Node* node) const;
  // Back onto the plate in 0.2 s; it has reached the plate when it lands.
  void flyToPlate();
  // The icon grows back into the bar.
  void popBarItemBack() const;
  // Back into the bar: no particles, no canvas, no plate layer.
  void putAway();
  void stopParticles();

  // At most this many 16 × 16 cells still showing food: the food is eaten up.
  static constexpr size_t kLeftoverCells = 20;
  static constexpr int kCellSize = 16;

 protected:
  QXSprite* getFoodSprite() const;
  QXLayer* getMouth() const;
  bool isPuppyPlaying(const char* animation) const;
  void playPuppy(const char* animation) const;
  // Finished: announced under the class name.
  void markFinished();
  void cheer() const;
  // Released: back onto the plate unless it went back into the bar.
  void settleOnPlate();
  // Let go away from the mouth: the hand shows the way there while the food flies back.
  void missedMouth() const;
  void onLandedOnPlate();
  // What was left of a finished food goes; its plate layer takes no more touches.
  void clearPlate();
  // A food taken from the plate goes back into the bar when dropped on it.
  void backToBarIfOverIt(QXMoveEvent* event);
  void startParticles();
  engine::Vec2 mouthCentre() const;  // world points

  engine::RefPtr<QXLayer> plate_;
  QXLayerJson* layout_ = nullptr;  // the room's; outlives its foods
  PetModel* model_ = nullptr;      // the home's; outlives the room
  QXLayer* item_ = nullptr;        // in the bar, which outlives its foods
  ZQPopupMenu* menu_ = nullptr;
  const LookBase* room_ = nullptr;  // the dining room; outlives its foods
  int sips_ = 0;
  bool drinking_ = false;
  bool fromPlate_ = false;
  bool finished_ = false;

 private:
  void installCallbacks();
  void eatImpactDetection();
  bool mouthIsOnFood() const;
  void eatFood();
  bool checkEatFoodFinished();
  bool checkCanvasCleanFinished();
  void finishBitten();
  void dropCanvas();
  // Inside the picture and not (or hardly) transparent, by the pixel copy; canvas points, y up.
  bool showsFood(engine::Vec2 canvasPoint) const;

  engine::RefPtr<QXCanvas> canvas_;
  engine::RefPtr<engine::ParticleSystem> particles_;
  std::vector<engine::Rect> cells_;
  engine::RefPtr<engine::Image> pixels_;
};
