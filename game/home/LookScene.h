#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXLayer.h"
#include "game/home/HomeTypes.h"

class LookBase;
class LookBgBase;
class PetModel;
class QXButton;
class QXIdleHint;
class QXLayerJson;
class QXSkeletonAnimation;
class QXSprite;
class ZQPopupMenu;
class ZQSnapshotLayer;

// The house: six rooms side by side, one on screen, each a background layer and an activity
// layer. The arrows slide the view one room along; the shared puppy walks onto the spot of every
// room it enters. The corner menu leads home, switches the music, takes photos and rates.
class LookScene : public QXLayer {
 public:
  // A new scene named "LookScene" opened on `room`; null when it cannot be built.
  static engine::Scene* scene(ROOM_TYPE room);
  static LookScene* create(ROOM_TYPE room);
  ~LookScene() override;
  bool init(ROOM_TYPE room);

  void onEnterTransitionDidFinish() override;
  void didRefitToScreen() override;

  // --- the room change
  void addRoomAndBgIntoScene(engine::Vec2 point, int type);
  void creatNowHome(engine::Vec2 point, DirecHome direction);
  void creatNewHomeIntoScene(DirecHome direction);
  void removeLastRoomFromScene();
  void doStartPlayCurrentGame();
  void doEndedPlayCurrentGame();
  void clickNextAndBackEnded();
  void onClickNextScene(engine::Node* node, engine::Touch* touch);
  void onClickBackScene(engine::Node* node, engine::Touch* touch);

  void showNextAndBackButton();
  void hideNextAndBackButton();
  void setBackAndNextButtonEnable(bool enable);
  // Hides or shows the scene's controls around a photo.
  void setCameraNode(bool show);

  // A drop that missed: the hand shows `touch` at once, and goes on showing it when the child
  // is idle until the room waits for another touch.
  void remindOf(NextTouch touch);
  QXIdleHint* getIdleHint() const { return idleHint_; }
  // Keeps the idle hint on the current room's next touch.
  void update(float dt) override;

  // --- menu and photo
  void screenShot();
  void onButtonClick(engine::Node* item);
  void onSnapshotButtonClick(engine::Node* item, engine::Touch* touch);
  void moveMoreGameButton();
  void onScreenClick(engine::Node* node, engine::Touch* touch);

  // --- the puppy's default reactions
  void onModelClick(engine::Node* node, engine::Touch* touch);
  void onSkeletonCompleted(engine::Node* model, int track);

  ROOM_TYPE getCurrentRoomType() const { return currentRoom_; }
  LookBase* getCurrentActivity() const { return currentActivity_; }
  LookBgBase* getCurrentBackground() const { return currentBackground_; }
  PetModel* getModel() const { return model_; }
  QXButton* getBackButton() const { return backButton_; }
  QXButton* getNextButton() const { return nextButton_; }
  ZQPopupMenu* getPopupMenu() const { return menu_; }
  ZQSnapshotLayer* getSnapshotLayer() const { return snapshot_; }
  QXLayerJson* getBackgroundLayout() const { return bgLayout_; }
  QXLayerJson* getToolLayout() const { return toolLayout_; }

  static constexpr long kRoomChangeGuardMillis = 1200;
  static constexpr float kSlideSeconds = 0.7f;

 private:
  void initPopMenu();
  void initLayouts();
  void noteVisibleOrigin();
  void initModel();
  void initArrows();
  void initSnapShotLayer();
  QXLayerJson* makeHomeLayout(const char* file, int zOrder);
  LookBase* findActivity(int type) const;
  LookBgBase* findBackground(int type) const;
  void changeRoom(DirecHome direction);
  void applyRoomControls();
  // While two rooms lie side by side in a slide, neither carries its backdrop on over the other.
  void holdBackdropEdges();
  void releaseBackdropEdges();
  // What the child should touch now: nothing during a slide, the close button of the open photo,
  // else what the room waits for.
  NextTouch wantedTouch() const;
  void followWantedTouch();

  ROOM_TYPE currentRoom_ = ROOM_BATHROOM;
  engine::Vec2 roomPosition_;
  int zCounter_ = 1;
  int modelTaps_ = 0;
  engine::RefPtr<ZQPopupMenu> menu_;
  engine::RefPtr<QXButton> backButton_, nextButton_;
  engine::RefPtr<QXLayerJson> bgLayout_, toolLayout_;
  engine::RefPtr<PetModel> model_;
  engine::RefPtr<ZQSnapshotLayer> snapshot_;
  LookBase* currentActivity_ = nullptr;       // a child of the tool layout
  LookBgBase* currentBackground_ = nullptr;   // a child of the background layout
  std::vector<std::pair<engine::RefPtr<engine::Sprite>, unsigned>> heldEdges_;  // during a slide
  QXIdleHint* idleHint_ = nullptr;  // a child
  // What wantedTouch() last gave, held so that no other node can take its place in memory.
  engine::RefPtr<engine::Node> wantedTarget_, wantedDestination_;
  bool sliding_ = false;
};
