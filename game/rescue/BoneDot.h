#pragma once
#include <string>

#include "game/framework/QXSprite.h"

// A sprite that rides on one bone of a skeleton it is a child of: it follows the bone's
// position, and its scale and rotation when allowed (SaveDogs moves it every frame).
class BoneDot : public QXSprite {
 public:
  // Null when the picture cannot be loaded.
  static BoneDot* create(const std::string& picture, const std::string& boneName);
  bool initWith(const std::string& picture, const std::string& boneName);

  virtual const std::string& getBoneName() const { return boneName_; }
  virtual void setBoneName(const std::string& name) { boneName_ = name; }
  virtual bool getAllowScale() const { return allowScale_; }
  virtual void setAllowScale(bool allow) { allowScale_ = allow; }
  virtual bool getAllowRotate() const { return allowRotate_; }
  virtual void setAllowRotate(bool allow) { allowRotate_ = allow; }
  virtual bool getAllowMoveWithBone() const { return allowMove_; }
  virtual void setAllowMoveWithBone(bool allow) { allowMove_ = allow; }

 private:
  // A copy: the caller's text may not outlive the dot.
  std::string boneName_;
  bool allowScale_ = true;
  bool allowRotate_ = true;
  bool allowMove_ = true;
};
