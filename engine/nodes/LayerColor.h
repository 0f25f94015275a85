#pragma once
#include "engine/core/Layer.h"
#include "engine/render/Renderer.h"

namespace engine {

// A layer filled with one colour at its opacity (the window size unless given).
class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);

  bool init();
  bool initWithColor(Color4B color);
  bool initWithColor(Color4B color, float width, float height);

  void changeWidth(float width) { setContentSize({width, contentSize_.height}); }
  void changeHeight(float height) { setContentSize({contentSize_.width, height}); }
  void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  // Premultiplied colours of the corners, in the order bl, br, tl, tr.
  virtual void cornerColors(Color4B colors[4]) const;

  BlendFunc blend_;
};

// A layer whose colour and opacity run from a start to an end value along a direction: the
// start at the corner furthest against `vector`, the end at the corner furthest along it.
// The default vector (0, −1) runs from the top down.
class LayerGradient : public LayerColor {
 public:
  static LayerGradient* create(Color4B start, Color4B end);
  static LayerGradient* create(Color4B start, Color4B end, Vec2 vector);

  bool initWithColor(Color4B start, Color4B end, Vec2 vector);

  void setStartColor(Color3B color) { start_ = color; }
  void setEndColor(Color3B color) { end_ = color; }
  void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
  void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
  void setVector(Vec2 vector) { vector_ = vector; }
  Color3B getStartColor() const { return start_; }
  Color3B getEndColor() const { return end_; }
  uint8_t getStartOpacity() const { return startOpacity_; }
  uint8_t getEndOpacity() const { return endOpacity_; }
  Vec2 getVector() const { return vector_; }

 protected:
  void cornerColors(Color4B colors[4]) const override;

 private:
  Color3B start_, end_;
  uint8_t startOpacity_ = 255, endOpacity_ = 255;
  Vec2 vector_{0, -1};
};

}  // namespace engine
