#pragma once
#include <string>

#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayerJson.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"

namespace engine {
class Touch;
}
class Doctor;

// The frame every rescue shares: the corner menu (home, music, photo, rating, other games and,
// for a puppy cured before, next), the photo frame with its share buttons, the back key to the
// title, the rescue music and the hand-over to the clinic once the rescue is done.
class SaveBase : public QXLayer {
 public:
  bool init();
  ~SaveBase() override;

  void onEnterTransitionDidFinish() override;

  // Ends the rescue: 1 s later, on to the clinic (or back to the book room).
  void gotoCureScene();
  void beginCure(float dt);
  // The menu's and the photo frame's items.
  void onButtonClick(engine::Node* sender);
  void onSnapshotButtonClick(engine::Node* sender, engine::Touch* touch);
  // Any touch on the scene folds the open menu.
  void onScreenClick(engine::Node* node, engine::Touch* touch);
  // The back key: straight to the title scene through a white fade.
  void onBackToWelcome(engine::Node* sender);
  // A photo of the scene, framed by the picture when one is given.
  void screenShot(const char* framePicture);
  // The other-games item follows the menu's vertical row as it opens and closes.
  void moveMoreGameButton();

  ZQPopupMenu* getPopupMenu() const { return popupMenu_; }
  ZQSnapshotLayer* getSnapshotLayer() const { return snapshot_; }
  ZQToolbar* getBackKeyToolbar() const { return backKeyToolbar_; }
  QXLayerJson* getSceneJson() const { return sceneJson_; }
  bool isLeaving() const { return leaving_; }
  QXIdleHint* getIdleHint() const { return idleHint_; }

  // A fingertip: a touch this close to a target's box, in world points, counts as on it.
  static constexpr float kFingertip = 40;
  static bool withinFingertip(const engine::Rect& target, engine::Vec2 touch);

  static constexpr const char* kFirstSavedKey = "isFirstSaved";
  static constexpr const char* kMusicFile = "sound/background2.mp3";
  static constexpr int kHomeTag = ZQSceneMenu::kHomeTag, kCameraTag = ZQSceneMenu::kCameraTag,
                       kRateTag = ZQSceneMenu::kRateTag, kNextTag = ZQSceneMenu::kNextTag,
                       kMoreGamesTag = ZQSceneMenu::kMoreGamesTag;

 protected:
  engine::RefPtr<QXLayerJson> sceneJson_;
  // The next touch: a tap on `target`, or a drag from it to `destination`; none without a target.
  void hint(engine::Node* target, engine::Node* destination = nullptr);
  // A drop that missed: the hand shows where the tool goes at once.
  void remindHint();
  // The nurse has spoken: a tap anywhere sends her off, and the hand taps on her.
  void hintTheNurse(Doctor* doctor);
  // A point for the hand where no node of the scene stands (a bone, a spot beside a control):
  // the scene's one spot, moved to `at` in `parent`'s space.
  engine::Node* spotAt(engine::Node* parent, engine::Vec2 at);

 private:
  void initPopupMenu();
  void initSnapshotLayer();
  void initBackKeyToolbar();
  void onPurgeTextures(float dt);

  // Shows the next touch when the child waits; each rescue names it as its steps begin.
  QXIdleHint* idleHint_ = nullptr;  // a child
  engine::RefPtr<engine::Node> spot_;
  engine::RefPtr<ZQPopupMenu> popupMenu_;
  engine::RefPtr<ZQSnapshotLayer> snapshot_;
  engine::RefPtr<ZQToolbar> backKeyToolbar_;
  // Once a scene change was asked for, later ones would cut it short.
  bool leaving_ = false;
  bool cureScheduled_ = false;
};
