#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "game/framework/QXIdleHint.h"
#include "game/clinic/PBase.h"
#include "game/framework/QXLayer.h"

namespace engine {
class RenderTexture;
}
class PetModel;
class QXLayerJson;
class QXLayerJsonEx;
class QXSkeletonAnimation;
class QXSprite;
class ZQPopupMenu;
class ZQSnapshotLayer;
class ZQToolbar;
struct QXMoveEvent;

// The veterinary clinic: the puppy on the examination table, a tray of drawn tools at the right
// edge, and one treatment per tool that starts when its tool is pulled out of the tray. Once
// every treatment is done the puppy is recorded as treated and the game goes home by itself.
class Cure : public QXLayer {
 public:
  // A new scene named "Cure" holding one new clinic layer.
  static engine::Scene* scene();
  static Cure* create();
  ~Cure() override;
  bool init();

  // Through the loading scene: back to the book room after a visit it started, else home.
  static void gotoLookScene();
  static void playFoundLastDiseaseEffect();
  static void playUseToolEffect();
  static void playCureAllDiseaseEffect();

  // --- used by the treatments
  QXLayerJsonEx* getSceneJson() const { return sceneJson_; }
  QXLayerJson* getToolJson() const { return toolJson_; }
  PetModel* getModel() const { return model_; }
  engine::RenderTexture* getRenderModel() const { return renderModel_; }
  ZQPopupMenu* getPopupMenu() const { return popupMenu_; }
  ZQSnapshotLayer* getSnapshotLayer() const { return snapshot_; }
  const std::vector<engine::RefPtr<PBase>>& getAllDisease() const { return diseases_; }
  PBase* getCurrentDisease() const { return currentDisease_; }
  PBase* getActiveDisease() const { return activeDisease_; }
  // Cleared by the treatments once their tool is home or their work is done.
  void setActiveDisease(PBase* disease) { activeDisease_ = disease; }

  void zoomInScene(bool shift);
  void zoomOutScene();
  void zoomOutModel();
  void beginVisitModel();
  void endVisitModel();
  void setVisitModelPosition(engine::Vec2 position);
  void moveToolsOutofScene();
  void moveToolsIntoScene();
  // The found-disease voice, once per visit.
  void playFoundDiseaseEffect();
  // The check mark of the tool's slot, and the end of the visit after the last one.
  void playDiseaseCompleteAni(int toolNumber);
  // A drop missed: the idle hand shows the next touch as soon as the tool is home.
  void remindNextTouch() { remindIn_ = kToolHomeSeconds; }
  QXIdleHint* getIdleHint() const { return idleHint_; }

  // --- touch callbacks
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);
  bool onScreenWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onScreenTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onScrollItemTouchAble(engine::Node* node, engine::Touch* touch);
  bool onScrollItemWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onScrollItemTouchEnded(engine::Node* node, QXMoveEvent* event);
  void onTouchesBegan(const engine::TouchList& touches) override;
  void onTouchesMoved(const engine::TouchList& touches) override;
  void onTouchesEnded(const engine::TouchList& touches) override;
  void onTouchesCancelled(const engine::TouchList&) override {}
  void addTouchDelegate() override;
  void onButtonClick(engine::Node* item);
  void onSnapshotButtonClick(engine::Node* button, engine::Touch* touch);
  void onBackToWelcome(engine::Node* item);
  void onModelSkeletonComplete(engine::Node* model, int track);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // The tray slot (1–4) of the treatment completed last.
  int getCompletedSlot() const { return completedSlot_; }
  bool isVisitFinished() const { return visitFinished_; }

  static constexpr int kSlotCount = 4;
  static constexpr float kPullOutDistance = 30;
  static constexpr float kToolHomeSeconds = 0.4f;  // a missed tool is home by then
  static constexpr int kMagnifierSize = 303;
  static constexpr int kHappySkeletonTag = 301;
  static constexpr int kReminderActionTag = 201;
  static constexpr int kZoomActionTag = 1;

 private:
  void initSceneJson();
  void initModel();
  void initPopMenu();
  void initSnapShotLayer();
  void initToolLayer();
  void initTool(QXSprite* sprite, int slot);
  void initRenderModel();
  void initBackKey();

  void visitModel(float dt);
  void visitNode(engine::Node* node, bool isModel);
  void visitCover();
  void onPlayDiseaseCompleteAni();
  void playCureOneDiseaseEffect();
  void checkFinishAllCure();
  void finishVisit();
  void reminderTick(float dt);
  void playReminder();
  void purgeTextures(const char* where);
  void screenShot();
  void moveMoreGameItem();
  PBase* diseaseOf(engine::Node* sprite) const;
  // Every frame: the idle hint follows the touch the treatments wait for: the one underway,
  // else the first tool still to use.
  void followNextTouch(float dt);

  engine::RefPtr<QXLayerJsonEx> sceneJson_;
  engine::RefPtr<QXLayerJson> toolJson_;
  engine::Node* tray_ = nullptr;  // in the tool layout
  QXIdleHint* idleHint_ = nullptr;  // a child
  NextTouch hinted_;
  float remindIn_ = -1;  // seconds until the hand shows, while one is due
  std::vector<engine::RefPtr<PBase>> diseases_;
  PBase* currentDisease_ = nullptr;
  PBase* activeDisease_ = nullptr;
  engine::RefPtr<PetModel> model_;
  engine::RefPtr<engine::RenderTexture> renderModel_;
  QXSprite* cover_ = nullptr;  // in the scene layout
  engine::RefPtr<ZQPopupMenu> popupMenu_;
  engine::RefPtr<ZQSnapshotLayer> snapshot_;
  engine::RefPtr<ZQToolbar> backKeyBar_;
  std::array<int, 4> slotKinds_{-1, -1, -1, -1};  // the kind drawn for each slot, −1 when empty
  bool foundDiseasePlayed_ = false;
  int reminderCount_ = 0;
  int completedSlot_ = 1;
  bool visitFinished_ = false;
  bool leaving_ = false;
};
