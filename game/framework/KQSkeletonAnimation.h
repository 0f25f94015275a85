#pragma once
#include <string>

#include "game/framework/QXSkeletonAnimation.h"

class KQSkeletonAnimation;

using KQPositionChangeHandler = void (engine::Ref::*)(KQSkeletonAnimation* node, engine::Vec2 position);

// A skeleton node that tells a listener every time its position changes (also while an action
// moves it), and can remember a position of its own.
class KQSkeletonAnimation : public QXSkeletonAnimation {
 public:
  // An autoreleased node, or null (with a log line) when the files cannot be read.
  static KQSkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);

  // Called after each change with the new position; a null target removes the listener.
  void setOnSkeletonPositionChange(engine::Ref* target, KQPositionChangeHandler handler);
  template <typename T>
  void setOnSkeletonPositionChange(T* target, void (T::*handler)(KQSkeletonAnimation*, engine::Vec2)) {
    setOnSkeletonPositionChange(static_cast<engine::Ref*>(target), static_cast<KQPositionChangeHandler>(handler));
  }

  using QXSkeletonAnimation::setPosition;
  void setPosition(engine::Vec2 position) override;

  // This node's own saved position, apart from QXBase's.
  void savedCurrentPosition();
  engine::Vec2 getSavedPosition() const { return savedPosition_; }
  void setSavedPosition(engine::Vec2 position) { savedPosition_ = position; }
  bool isPositionSaved() const { return positionSaved_; }

 private:
  engine::Ref* positionTarget_ = nullptr;
  KQPositionChangeHandler positionHandler_ = nullptr;
  engine::Vec2 savedPosition_;
  bool positionSaved_ = false;
};
