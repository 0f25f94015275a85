#pragma once
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine
class QXButton;
class QXLayerJson;
class QXSkeletonAnimation;
class QXSprite;
class ZQModalDialog;
class ZQToolbar;

// The title scene: a house in a landscape with a drifting cloud, four puppies being stroked, a
// nurse, a pulsing play button (to the pet selection), an info dialog, a music switch and a page
// for parents. Everything arrives in a short timed intro once the entering transition is over.
class Welcome : public engine::Layer {
 public:
  // A new scene named "Welcome" holding one new title layer.
  static engine::Scene* scene();
  static Welcome* create();
  ~Welcome() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- build steps
  void initToolBar();
  void initPetsSkeleton();

  // --- event handlers
  void onButtonClick(engine::Node* item);
  void onPlayButtonClick(engine::Node* node, engine::Touch* touch);
  void onParentsButtonClick(engine::Node* node, engine::Touch* touch);
  void onInfoDialogClick(engine::Node* node, engine::Touch* touch);
  void onSkeletonCompleted(QXSkeletonAnimation* node, int track);

  // --- the timed steps of the intro
  void onPlayStartAni();
  void onPlayCloudMove();
  void onPlayCloudMoveEnd();
  void onPlayHouseAni();
  void onPlayStartButtonAni();
  void onSetPlayEnable();
  void onPlayBottomAni();
  void onPlayDoctorSkeleton();
  void onPlayDoctorAni2();
  void onGotoNextScene();
  void showMoreGameButton();

  QXLayerJson* getLayout() const { return layout_; }
  QXButton* getPlayButton() const { return play_; }
  QXSprite* getParentsButton() const { return parents_; }
  ZQToolbar* getToolbar() const { return toolbar_; }
  ZQModalDialog* getInfoDialog() const { return infoDialog_; }
  QXSkeletonAnimation* getNurse() const { return nurse_; }

  // Toolbar item tags.
  static constexpr int kInfoItemTag = 126;
  static constexpr int kMusicItemTag = 3102;
  static constexpr int kBackKeyItemTag = 3103;
  // Host configuration: pages the buttons open and where the feedback goes.
  static constexpr const char* kSocialPage = "https://www.facebook.com/quibbetzevuz";
  static constexpr const char* kParentsPage = "https://www.quibbet.com/parents";
  static constexpr const char* kFeedbackAddress = "support@quibbet.com";

 private:
  void initLayout();
  void initPlayButton();
  void initParentsButton();
  void initInfoDialog();
  void hideBelow(QXSprite* item);
  static float dialogScale(engine::Size content);
  QXSkeletonAnimation* addSkeleton(const char* key, const char* dataFile, const char* atlasFile, float scale,
                                   engine::Vec2 offset, const char* animation, bool loop);

  engine::RefPtr<QXLayerJson> layout_;
  engine::RefPtr<QXButton> play_;
  engine::RefPtr<QXSprite> parents_;
  engine::RefPtr<QXSprite> cloud_;
  engine::RefPtr<ZQToolbar> toolbar_;
  engine::RefPtr<QXSprite> infoItem_;
  engine::RefPtr<QXSprite> musicItem_;
  engine::RefPtr<ZQModalDialog> infoDialog_;
  engine::RefPtr<QXSkeletonAnimation> kuby_, yomi_, vodod_, buck_, nurse_;
  engine::RefPtr<engine::Scene> next_;  // the pet selection, built as the play button leaves
};
