#pragma once
#include "engine/core/Layer.h"
#include "game/framework/QXBase.h"

// White: what a layer without QX children reports as its colour.
inline constexpr engine::Color3B _colorWHITE{255, 255, 255};

// A touchable layer whose hit area, colour, opacity, textures and fades are those of its QX
// children, optionally clipped to a rectangle by the scissor test.
class QXLayer : public engine::Layer, public QXBase {
 public:
  static QXLayer* create();
  bool init();

  // Adds the child's node and keeps the selection frame around the grown content.
  virtual void addChild2(QXBase* child);
  virtual void addChild2(QXBase* child, int zOrder);
  virtual void addChild2(QXBase* child, int zOrder, int tag);

  void addTouchDelegate() override;

  // --- the dispatcher's calls, forwarded to QXBase
  bool onTouchBegan(engine::Touch* touch) override { return touchBegan(touch); }
  void onTouchMoved(engine::Touch* touch) override { touchMoved(touch); }
  void onTouchEnded(engine::Touch* touch) override { touchEnded(touch); }
  void onTouchCancelled(engine::Touch* touch) override { touchCancelled(touch); }
  void onTouchesBegan(const engine::TouchList& touches) override { touchesBegan(touches); }
  void onTouchesMoved(const engine::TouchList& touches) override { touchesMoved(touches); }
  void onTouchesEnded(const engine::TouchList& touches) override { touchesEnded(touches); }
  void onTouchesCancelled(const engine::TouchList& touches) override { touchesCancelled(touches); }

  engine::Node* nodeInstance() override { return this; }

  // --- applied to the QX children
  // Shows the layer and loads every QX child's texture.
  void loadSpriteTexture(bool async) override;
  // Hides the layer and unloads every QX child's texture.
  void unloadSpriteTexture() override;
  void loadSpriteTextureAddSuffix(const std::string& separator, const std::string& suffix, bool async) override;
  void loadSpriteTextureRemoveSuffix(const std::string& separator, bool async) override;
  void setOpacity2(uint8_t opacity) override;
  void setColor2(engine::Color3B color) override;
  // The first QX child's colour; white without one.
  engine::Color3B getColor2() override;
  void runActionFadeIn(float seconds, float delay = 0, bool show = true, int depth = 1,
                       bool stopFirst = false) override;
  void runActionFadeOut(float seconds, float delay = 0, bool hide = true, int depth = 1,
                        bool stopFirst = false) override;
  void runActionFadeTo(float seconds, uint8_t opacity, float delay = 0, bool stopFirst = false) override;
  void setEnabled(bool enabled, bool recursive = false) override;

  // --- geometry: the union of the QX children (the layer's own rectangle without any)
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectNotTransform() override;

  // Copies the layer with its QX children; with `deep` also its plain sprites.
  QXBase* clone(bool withCallbacks, bool deep) override;

  // A layer of a running scene, once its nodes follow a window that changed shape: a scene that
  // keeps screen-derived values for later builds refreshes them here.
  virtual void didRefitToScreen() {}

  // --- clipping: drawing of the layer and its children is cut to `rect`, given in the layer's
  // own space or in its parent's.
  void setClipArea(engine::Rect rect, bool inParentSpace);
  void setClipEnabled(bool enabled) { clipOn_ = enabled; }
  bool isClipAreaEnabled() const { return clipOn_; }
  // The clip in world points (of the target drawn into) as last drawn.
  engine::Rect getClipRectInWorld() const { return clipInWorld_; }

  void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
  void onEnter() override;
  void onExit() override;

 private:
  bool clipOn_ = false;
  bool clipInParentSpace_ = false;
  engine::Rect clipRect_;
  engine::Rect clipInWorld_;
};
