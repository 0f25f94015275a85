#pragma once
#include "engine/core/Ref.h"
#include "game/framework/QXLayer.h"
#include "game/home/HomeTypes.h"

class LookScene;
class PetModel;
class QXLayerJson;
#include "game/menukit/ZQToolbar.h"

// The activity layer of a room: the room's tools in front of the puppy and the activity they
// run. The home's one puppy is shared; a room moves it onto its spot (the layout node "model")
// when its activity starts. Rooms override the underscored hooks.
class LookBase : public QXLayer {
 public:
  ~LookBase() override;
  bool initLookBase(ROOM_TYPE room, PetModel* model);

  // The puppy stands above the tool layout while a room changes or it walks in.
  void onStartPlayGame(PositionType position);
  void onEndedPlayGame();
  void onStartScreenShot() { _onStartScreenShot(); }
  void onEndedScreenShot() { _onEndedScreenShot(); }

  ROOM_TYPE getRoomType() const { return roomType_; }
  ROOM_TYPE getNextRoomType() const { return nextRoomOf(roomType_); }
  ROOM_TYPE getBackRoomType() const { return backRoomOf(roomType_); }
  float getModelScaleInRoom() const;

  // Puts the puppy on the layout's "model" spot, at once or walking there in 0.2 s.
  void initModelPositonStartPlayGame(PositionType position);
  // The back key: to the title scene through a white fade.
  void onBackToWelcome(engine::Node* item);

  // The touch the room waits for now (none by default); the house's idle hint follows it.
  virtual NextTouch nextTouch() const { return {}; }

  // A drop that missed: the hand shows `touch` at once.
  void remindOf(NextTouch touch) const;

  void setLookScene(LookScene* scene) { scene_ = scene; }
  LookScene* getLookScene() const { return scene_; }
  PetModel* getModel() const { return model_; }
  QXLayerJson* getLayout() const { return layout_; }

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  static constexpr int kModelPlayingZOrder = 101;

 protected:
  virtual void _onStartPlayGame(PositionType) {}
  virtual void _onEndedPlayGame() {}
  virtual void _onStartScreenShot() {}
  virtual void _onEndedScreenShot() {}
  // The puppy has reached its spot: back to its own z-order, behind the room's foreground.
  virtual void onModelMoveEnd();
  // The room's tools from a layout that spans the window, sees touches at `touchPriority` and
  // lets them through to what lies behind; kept in `layout_`. False when the file gives none.
  bool initToolLayout(const char* file, int touchPriority, int zOrder);
  // Done here: the next touch is the arrow to the next room.
  NextTouch onToNextRoom() const;

  // The room's own layout, at the room's size (null when there is none).
  engine::RefPtr<QXLayerJson> layout_;

 private:
  void placeModelOnSpot(bool walk);
  engine::Vec2 spotInModelParent(engine::Node* spot) const;

  ROOM_TYPE roomType_ = ROOM_BATHROOM;
  engine::RefPtr<PetModel> model_;
  engine::RefPtr<ZQToolbar> toolbar_;
  LookScene* scene_ = nullptr;  // the owner; outlives its rooms
};
