#pragma once
#include <string>

#include "game/app/GameManager.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayer.h"

class QXLayerJson;
class QXSkeletonAnimation;
class QXSprite;
class ZQToolbar;

// The loading scene every change between activities passes through: the ambulance drives off,
// unused textures go as the logo pops up, the destination of the jump type is built once it has
// settled, and 3.3 s after it appeared the destination is shown. The back key leads to the
// title scene instead.
class Middle : public QXLayer {
 public:
  // Stores the jump type and shows the loading scene.
  static void gotoMiddleScene(JumpType jumpType);
  // A new scene named "Middle" holding one new loading layer.
  static engine::Scene* scene();
  static Middle* create();
  ~Middle() override;
  bool init();

  void onEnterTransitionDidFinish() override;
  // On its way out (another scene change took over) it builds and shows nothing more.
  void onExitTransitionDidStart() override;

  // The toolbar's handler (the back key): to the title scene through a white fade, without
  // routing.
  void onBackToWelcome(engine::Node* item);
  // Builds the destination of the jump type (or the fallback when it cannot be built), unless
  // it is built already.
  void buildNextScene();
  // Preloads the destination's effects and shows the destination (built now if it was not
  // yet); with none the loading scene stays.
  void gotoNextScene();

  QXLayerJson* getLayout() const { return layout_; }
  QXSprite* getLogo() const { return logo_; }
  QXSkeletonAnimation* getCar() const { return car_; }
  ZQToolbar* getToolbar() const { return toolbar_; }

  static constexpr const char* kShapeFile = "game/background/tu.png";
  static constexpr float kTransitionSeconds = 1.0f;

 private:
  bool initSceneJson(const std::string& file);
  void addCar();
  void addToolbar();
  void dropUnusedTextures();

  engine::RefPtr<QXLayerJson> layout_;
  engine::RefPtr<QXSprite> logo_;
  engine::RefPtr<QXSkeletonAnimation> car_;
  engine::RefPtr<ZQToolbar> toolbar_;
  Route route_;                                // of the jump type, once built
  engine::RefPtr<engine::Scene> destination_;  // built, not shown yet
  // Set once a scene change was asked for: a later one would cut it short.
  bool leaving_ = false;
};
