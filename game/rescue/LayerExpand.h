#pragma once
#include <cstdint>

#include "game/framework/QXLayer.h"

class QXSkeletonAnimation;
class QXSprite;

// The layer that carries Buck: his skeleton, the hidden sprite that takes the touches on him
// and the wound. While the glove is held, a touch moving over him leaves dabs of salve.
class LayerExpand : public QXLayer {
 public:
  static LayerExpand* create();
  ~LayerExpand() override;
  bool init();

  // Puts a dab at the touch, at most one every 20 ms, while the glove is held.
  void addSalve(engine::Touch* touch);
  // The layer never moves; a touch over Buck dabs salve.
  bool onLayerWillMoveTo(engine::Node* node, QXMoveEvent* event);
  void onHideSalveCallBack(engine::Node* node);

  void setGloveHeld(bool held) { gloveHeld_ = held; }
  bool isGloveHeld() const { return gloveHeld_; }
  void setDogSprite(QXSprite* sprite);
  QXSprite* getDogSprite() const { return dogSprite_; }
  void setSkeleton(QXSkeletonAnimation* skeleton);
  QXSkeletonAnimation* getSkeleton() const { return skeleton_; }

  static constexpr const char* kSalvePicture = "game/titlesgame/buck/001.png";
  static constexpr int64_t kSalveIntervalMillis = 20;

 private:
  int64_t lastSalveTime_ = 0;
  bool gloveHeld_ = false;
  engine::RefPtr<QXSprite> dogSprite_;
  engine::RefPtr<QXSkeletonAnimation> skeleton_;
};
