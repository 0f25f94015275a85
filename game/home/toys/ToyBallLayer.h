#pragma once
#include <memory>

#include "game/home/toys/ToyBaseLayer.h"

class b2Body;
class b2Fixture;
class b2MouseJoint;
class b2World;

// The ball: it falls and bounces under physics inside the screen's walls, and the child drags it
// about. The puppy follows it with its eyes and jumps at it when it comes to its mouth.
class ToyBallLayer : public ToyBaseLayer {
 public:
  static ToyBallLayer* create(LivingRoom* room, QXSprite* sprite);
  ToyBallLayer();
  ~ToyBallLayer() override;
  bool initWith(LivingRoom* room, QXSprite* sprite) override;
  void update(float dt) override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override { onTouchEnded(touch); }

  static constexpr float kPointsPerMetre = 32;
  static constexpr int kCalmFrames = 300;

 private:
  void initWalls();
  void moveSpritesToBodies();
  void listenForBounce();
  void puppyWatchesBall() const;

  std::unique_ptr<b2World> world_;
  b2Body* ball_ = nullptr;   // owned by the world
  b2Body* walls_ = nullptr;
  b2Fixture* floor_ = nullptr;
  b2MouseJoint* mouseJoint_ = nullptr;
  bool excitable_ = true;
  int countdown_ = 0;
  bool onFloor_ = false;
};
