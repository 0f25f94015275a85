#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

class QXHScrollLayer;
class QXScrollItem;
class QXSprite;
class ToyBaseLayer;
struct QXMoveEvent;

// The living room's backdrop: the room layout with its fireplace burning.
class LivingRoomBg : public LookBgBase {
 public:
  static LivingRoomBg* create();
  bool init();
};

// The living room: a bar of nine toys along the bottom. A tap on a toy, or a toy pulled up out of
// the bar, brings it into the room to play with; one toy is out at a time, the previous one goes
// back into the bar.
class LivingRoom : public LookBase {
 public:
  static LivingRoom* create(PetModel* model);
  ~LivingRoom() override;
  bool initWithPetModel(PetModel* model);

  QXScrollItem* createScrollItem(const std::string& file, int tag);
  void activeToy(QXSprite* icon);
  void restoreActiveToy();
  // The toy picture of a toy kind ("" for no kind).
  static std::string mappingFileName(int tag);
  // The happy voice, every other time or so.
  static void playDogHappyEffect();
  static void playPlayToyEffect();

  void onItemTouchAble(engine::Node* node, engine::Touch* touch);
  void onItemMoving(engine::Node* node, QXMoveEvent* event);
  bool onItemWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onItemTouchEnd(engine::Node* node, QXMoveEvent* event);
  void onItemClick(engine::Node* node, engine::Touch* touch);
  void onModelSkeletonCompleted(engine::Node* model, int track);

  // True while a thrown toy and the puppy are away: the bar ignores the child meanwhile.
  static bool isThrowing() { return s_throwing; }
  static void setThrowing(bool throwing) { s_throwing = throwing; }

  QXHScrollLayer* getToyBar() const { return bar_; }
  ToyBaseLayer* getActiveToyLayer() const { return activeToyLayer_; }

  static constexpr int kToyCount = 9;
  // How far up an icon must be pulled before its toy comes out, in layout points.
  static constexpr float kPullOutDistance = 100;

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;

 private:
  void initBgLayerJson();
  void initToyBar();
  void removeDragSprite();
  void barBackToSavedPosition();
  ToyBaseLayer* createToyLayer(int tag, QXSprite* sprite);

  engine::RefPtr<QXHScrollLayer> bar_;
  engine::RefPtr<QXSprite> activeIcon_;
  engine::RefPtr<ToyBaseLayer> activeToyLayer_;
  engine::RefPtr<QXSprite> dragSprite_;
  engine::Vec2 savedBarPosition_;

  static bool s_throwing;
};
