#pragma once
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

// Shows a part of a sprite that grows with a percentage (0 to 100): a bar growing from the
// midpoint along the axes whose change rate is 1, or a radial sweep clockwise from twelve
// o'clock around the midpoint. Midpoint and rates are fractions of the sprite's content; a
// bar axis with rate 0 is always shown whole. Reverse direction sweeps counter-clockwise, or
// grows a bar from the opposite side. The sprite is drawn as its quad shows it (its own
// position and transform do not matter), tinted by its colour and opacity and the timer's.
class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  static ProgressTimer* create(Sprite* sprite);
  bool init(Sprite* sprite);

  Sprite* getSprite() const { return sprite_; }
  void setSprite(Sprite* sprite);
  Type getType() const { return type_; }
  void setType(Type type) { type_ = type; }
  float getPercentage() const { return percentage_; }
  // Clamped to 0–100.
  void setPercentage(float percentage);
  Vec2 getMidpoint() const { return midpoint_; }
  void setMidpoint(Vec2 midpoint);
  Vec2 getBarChangeRate() const { return barChangeRate_; }
  void setBarChangeRate(Vec2 rate);
  bool isReverseDirection() const { return reverse_; }
  void setReverseDirection(bool reverse) { reverse_ = reverse; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 private:
  // A point of the sprite's quad at fractions (u, v) of it, in world space.
  Vertex pointAt(Vec2 uv, const AffineTransform& toWorld, Color4B color) const;
  Color4B tint() const;
  void drawBar(Renderer* renderer, const AffineTransform& toWorld);
  void drawRadial(Renderer* renderer, const AffineTransform& toWorld);

  RefPtr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
};

}  // namespace engine
