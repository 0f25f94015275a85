#pragma once
#include <string>

#include "game/framework/QXSprite.h"

class QXSkeletonAnimation;

// A sprite that carries a skeleton at the centre of its content: it gives the skeleton a
// content rectangle to be placed, hit-tested and followed by.
class SkeletonSprite : public QXSprite {
 public:
  ~SkeletonSprite() override;
  QXSkeletonAnimation* getSkeleton() const { return skeleton_; }
  void onExit() override;

 protected:
  bool initWithSkeleton(engine::Size contentSize, const std::string& jsonFile, const std::string& atlasFile);

 private:
  engine::RefPtr<QXSkeletonAnimation> skeleton_;
};

// Rorer in his rescue, 795 × 790 around his skeleton.
class RorerSprite : public SkeletonSprite {
 public:
  static RorerSprite* create();
  bool init();
  void playSkeleton(const std::string& name, bool loop, int track);

  static constexpr const char* kSkeletonFile = "game/skeleton/piantou/Rorer/Rorer.json";
  static constexpr const char* kAtlasFile = "game/skeleton/piantou/Rorer/Rorer.atlas";
};

// One fire of Rorer's rescue: the flame skeleton in the box of its (unshown) picture.
class FireSprite : public SkeletonSprite {
 public:
  static FireSprite* create();
  bool init();

  static constexpr const char* kSizePicture = "game/titlesgame/rorer/fire.png";
  static constexpr const char* kSkeletonFile = "game/skeleton/piantou/Rorer/fire.json";
  static constexpr const char* kAtlasFile = "game/skeleton/piantou/Rorer/fire.atlas";
};
