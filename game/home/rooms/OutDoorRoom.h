#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

class QXSprite;
class ZQSnapshotLayer;

// The poses of the photo garden by scene number (0 is none; 6 the puppy's happy idle).
extern const char* const aniNames[7];

// The photo garden's backdrop, changed whenever the room posts "OutDoorBgChanged".
class OutDoorRoomBg : public LookBgBase {
 public:
  static OutDoorRoomBg* create();
  bool init();
  void onEnter() override;
  void onExit() override;

  // The notification's object is the scene number as text; anything but 1–5 is ignored.
  void onBackdropChanged(engine::Ref* scene);
  QXSprite* getBackdrop() const { return backdrop_; }

 private:
  engine::RefPtr<QXSprite> backdrop_;
};

// The photo garden: five scene buttons change the backdrop and make the puppy strike a pose,
// the camera takes a framed photo, the live camera hands the puppy to the host's camera view and
// frames the photo it returns. The last pose, running about, lasts until the screen is tapped.
class OutDoorRoom : public LookBase {
 public:
  static OutDoorRoom* create(PetModel* model);
  ~OutDoorRoom() override;
  bool init(PetModel* model);
  void onExit() override;

  void onClickButton(engine::Node* node, engine::Touch* touch);
  void onPlayDogAni(int index);
  bool isAniPlaying(int track) const;
  void onPlayHappyAni();
  void onPlayPetFloatAni();
  void onPlayPetRotateAni();
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  void setScreenVisible(bool visible);
  // A framed photo of the garden, or of the host's picture at `photoPath` when it is not empty.
  void screenShot(const std::string& photoPath);
  // The photo camera and the photo frame's buttons.
  void onButtonClick(engine::Node* item, engine::Touch* touch);
  void onClickUserCamera(engine::Node* node, engine::Touch* touch) { onButtonClick(node, touch); }
  void showARCamera(engine::Node* node, engine::Touch* touch);
  void onDialogCallBack(int tag, const std::string& path);

  void playTakePhotoEffect();
  void playTakePhotoTogetherEffect();
  void onPlayGetDownEffect();

  // The camera; the photo's close button while it shows; a tap on the puppy running about; once a
  // photo is taken, on to the next room.
  NextTouch nextTouch() const override;

  int getCurrentScene() const { return currentScene_; }
  bool isPuppyRunning() const { return running_; }
  bool areButtonsEnabled() const { return buttonsEnabled_; }
  ZQSnapshotLayer* getSnapshotLayer() const { return snapshot_; }
  QXSprite* getLiveCameraButton() const { return liveCamera_; }

  static constexpr int kSceneCount = 5;
  static constexpr int kCameraTag = 109;
  static constexpr int kLiveCameraTag = 112;
  static constexpr const char* kPuppyPhotoName = "photo_petModel.png";

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;
  void _onStartScreenShot() override { setScreenVisible(false); }
  void _onEndedScreenShot() override { setScreenVisible(true); }
  void onModelMoveEnd() override;

 private:
  void initEvent();
  void initSnapShotLayer();
  void addViewfinder();
  void stopWandering();
  std::string renderPuppyPhoto();

  bool buttonsEnabled_ = true;
  bool running_ = false;
  bool photoAnnounced_ = false;
  int currentScene_ = 1;
  engine::Vec2 homePosition_;
  float homeRotation_ = 0;
  engine::RefPtr<ZQSnapshotLayer> snapshot_;
  engine::RefPtr<QXSprite> liveCamera_;
  engine::RefPtr<engine::Node> viewfinder_[5];
};
