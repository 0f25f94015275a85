#pragma once
#include "engine/core/Ref.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

class QXHScrollLayer;
class QXSprite;
struct QXMoveEvent;

// The bedroom's backdrop: the bed, the window and the wardrobe.
class LookBedRoomBg : public LookBgBase {
 public:
  static LookBedRoomBg* create();
  bool init();
};

// The bedroom: a bar of twelve dress items (hats, glasses, necklaces) along the bottom. A tap on
// an item dresses the puppy at once; an item pulled up out of the bar becomes a full-size piece
// under the finger that flies onto the puppy when dropped on it, or falls off the screen when
// dropped anywhere else. The puppy remembers what it wears for the other rooms.
class LookBedRoom : public LookBase {
 public:
  static LookBedRoom* create(PetModel* model);
  ~LookBedRoom() override;
  bool init(PetModel* model);

  // Bar items, and a piece dropped on the puppy (onItemClick).
  void onItemTouchAble(engine::Node* node, engine::Touch* touch);
  bool onItemWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onItemTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onItemClick(engine::Node* node, engine::Touch* touch);
  // An item while its piece is being dragged.
  void onItemHideMoving(engine::Node* node, QXMoveEvent* event);
  bool onItemHideWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onItemHideTouchEnded(engine::Node* node, QXMoveEvent* event);

  void playDressEffect();
  void resetScrollPosition();

  // An item of the bar onto the puppy; once it wears one, on to the next room.
  NextTouch nextTouch() const override;

  QXHScrollLayer* getScrollBar() const { return bar_; }

  // Dress kinds, the item nodes' tags in the layout.
  static constexpr int kNecklace = 1, kGlasses = 2, kHat = 3;
  static constexpr int kItemCount = 12;
  // How far up an item must be pulled before it leaves the bar.
  static constexpr float kPullOutDistance = 50;

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;
  void _onStartScreenShot() override;
  void _onEndedScreenShot() override;

 private:
  void initScrollbox();
  void setupItem(QXSprite* item);
  void creatNewSpriteOnScrollSide(QXSprite* item);
  void creatSpriteIntoWholeLayer(QXSprite* item, engine::Touch* touch);
  void wearDress(QXSprite* item);
  void onDressIntoModel(QXSprite* piece);
  void setScrollBgVisible(bool visible);
  // An item of the bar the child can see, onto the puppy.
  NextTouch dressTouch() const;

  engine::RefPtr<QXHScrollLayer> bar_;
  bool voicePlaying_ = false;
  // One finger drags an item at a time (items take touches exclusively).
  bool touchBeganInBar_ = false;
  bool dressedAnnounced_ = false;
};
