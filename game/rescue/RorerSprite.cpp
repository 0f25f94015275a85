/*
 * Sprites whose content box carries a skeleton as a child. The shared base builds the skeleton at
 * the centre of the box and drops it when the sprite leaves the stage; the two derived sprites
 * just supply a size and their files.
 */
#include "game/rescue/RorerSprite.h"

#include "engine/render/TextureCache.h"
#include "game/framework/QXSkeletonAnimation.h"

namespace {
constexpr engine::Size kRorerSize{795, 790};
}  // namespace

SkeletonSprite::~SkeletonSprite() = default;

// Without its skeleton the sprite still stands in its place: the scene carries on.
bool SkeletonSprite::initWithSkeleton(engine::Size contentSize, const std::string& jsonFile,
                                      const std::string& atlasFile) {
  if (!QXSprite::init()) return false;
  setContentSize(contentSize);
  skeleton_ = QXSkeletonAnimation::createWithFile(jsonFile, atlasFile, 1);
  if (!skeleton_) return true;
  // A child's position counts from the lower left corner of the content box, so a 795 × 790 box
  // puts the skeleton at (397.5, 395).
  skeleton_->setPosition({contentSize.width / 2, contentSize.height / 2});
  addChild(skeleton_);
  return true;
}

void SkeletonSprite::onExit() {
  QXSprite::onExit();
  if (!skeleton_) return;
  // The skeleton goes for good: getSkeleton() returns null from here on, and entering the stage
  // again does not rebuild it.
  skeleton_->removeFromParent();
  skeleton_ = nullptr;
}

RorerSprite* RorerSprite::create() { return engine::createAutoreleased<RorerSprite>(); }

bool RorerSprite::init() { return initWithSkeleton(kRorerSize, kSkeletonFile, kAtlasFile); }

void RorerSprite::playSkeleton(const std::string& name, bool loop, int track) {
  // Does nothing when the skeleton failed to load or the sprite has already left the stage.
  if (QXSkeletonAnimation* skeleton = getSkeleton()) skeleton->playAnimation(name, loop, track);
}

FireSprite* FireSprite::create() { return engine::createAutoreleased<FireSprite>(); }

bool FireSprite::init() {
  engine::Texture2D* picture = engine::TextureCache::instance().addImage(kSizePicture);
  // The picture is loaded just to measure the box; without it a default Size is used and the flame
  // is still created.
  return initWithSkeleton(picture ? picture->getContentSize() : engine::Size{}, kSkeletonFile, kAtlasFile);
}
