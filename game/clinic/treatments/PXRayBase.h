#pragma once
#include "engine/core/Ref.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "game/clinic/PCureBase.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSprite.h"

// The X-ray examination: a machine comes down over the puppy and, through its round window, shows
// the puppy's bones (the disease layout, drawn inside a clipping zone on a black ground). The
// child steers the window with a joystick until it lies over the broken bone; then the machine
// leaves, the scene zooms onto the spot and the subclass's cure begins. The X-ray always finds a
// broken bone.
class PXRayBase : public PCureBase {
 public:
  ~PXRayBase() override;

  int getToolNo() override { return 5; }
  void onToolTouchAble(QXSprite* tool, engine::Touch* touch) override;
  void onToolTouchEnded(QXSprite* tool, QXMoveEvent* event) override;
  bool onToolWillMoveTo(QXSprite*, QXMoveEvent*) override { return false; }
  // The disease layout goes into the clipping zone, not onto the puppy.
  void addDiseaseLayerToModel() override;
  void initCheckTool() override;
  float checkToolMoveIn() override;
  float checkToolMoveOut() override;
  float cure_readyToStart() override;
  void state_ready() override;
  void state_check() override;
  void state_curing() override;
  void willGoToNextScene() override;

  void quitCheck();
  void joyStickControl(engine::Vec2 direction);
  void joyStickControlEnd(engine::Vec2 direction);

  engine::Vec2 getXRayStencilPostion() const;
  engine::Vec2 getXRayStencilShadowPostion() const { return getXRayStencilPostion(); }
  engine::ClippingNode* getClippingZone() const { return clippingZone_; }
  engine::Sprite* getMachine() const { return machine_; }
  engine::Sprite* getMarker() const { return marker_; }
  KQJoyStick* getJoyStick() const { return joyStick_; }
  engine::Vec2 getVelocity() const { return velocity_; }
  bool isFinished() const { return finished_; }
  // Which of the layout's breaks this visit shows.
  int getVariant() const { return variant_; }

  // How far the window may roam, as positions of the machine in the puppy's space: across the
  // middle of the puppy's box and from just above its feet to the top of its head.
  engine::Rect machineBounds() const;

  static constexpr float kStencilDrop = 440;  // the window sits this far below the machine's middle
  static constexpr float kHalfRoamX = 195;
  static constexpr float kRoamBottom = 20;    // the window's lowest y
  static constexpr float kRoamBelowTop = 80;  // its highest, below the top of the puppy's box
  static constexpr float kFoundDistance = 40;
  static constexpr float kSpeed = 2;  // window points per frame at full tilt
  static constexpr int kCloseTag = 1008611;
  static constexpr int kParticlesTag = 10086;
  static constexpr int kXRayZ = 250;

 protected:
  // A tap on the tray tool brings the machine.
  NextTouch trayTouch() const override { return {tool_}; }
  // The joystick while the window looks for the break.
  NextTouch toolTouch() const override;
  bool trayToolEnabled() const;
  // Draws which of `count` breaks the disease layout shows, shows it and aims at its spot.
  void chooseVariant(int count);
  // Where the focus node is on screen: the clipping zone shares the puppy's space, and after the
  // machine has gone it is out of the tree.
  engine::Vec2 focusWorldPosition() const;
  // The point the zoom centres: the focus, as near as the zoomed scene still covers the screen.
  engine::Vec2 zoomFocusWithinScene(engine::Vec2 focus);
  // The particles and the sound of a cure well done; the ending waits for the particles.
  void celebrate();

  engine::RefPtr<QXLayerJson> disease_;
  bool finished_ = false;
  int variant_ = 0;

 private:
  void initClippingZone();
  void initJoyStick();
  void showXRay();
  void hideXRay();
  void xRayMoveIn();
  void xRayMoveOut();
  void addCloseButton();
  void findBoneHurt();
  void moveWindow(engine::Vec2 by);
  void stopMotor();
  engine::Vec2 machineStart() const;
  void onCloseClick(engine::Node*, engine::Touch*) { quitCheck(); }

  engine::RefPtr<engine::ClippingNode> clippingZone_;
  engine::RefPtr<engine::Sprite> stencil_;
  engine::RefPtr<engine::Sprite> marker_;
  engine::RefPtr<engine::Sprite> machine_;
  engine::RefPtr<KQJoyStick> joyStick_;
  engine::Vec2 velocity_;
  bool quit_ = false;
  bool motorPlaying_ = false;
  int motorId_ = -1;
};
