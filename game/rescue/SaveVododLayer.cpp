/*
 * Builds the two layers that stand in for layout placeholders and carry a skeleton. Each create()
 * leads to an init() that passes a layout key and a skeleton path to initOnPlaceholder; the ladder
 * then shifts its skeleton from the centre to near the top.
 */
#include "game/rescue/SaveVododLayer.h"

#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"

namespace {
constexpr const char* kFolder = "game/skeleton/piantou/vodod/";
constexpr float kLadderHangBelowTop = 44;
}  // namespace

SaveSkeletonLayer::~SaveSkeletonLayer() = default;

bool SaveSkeletonLayer::initOnPlaceholder(QXLayerJson* layout, const std::string& key,
                                          const std::string& skeletonPath) {
  if (!QXLayer::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  ignoreAnchorPointForPosition(false);
  if (engine::Node* place = layout ? layout->getSubNodeByKey(key) : nullptr) {
    setContentSize(place->boundingBox().size);
    setPosition(place->getPosition());
    setZOrder(place->getZOrder());
  }
  skeleton_ = QXSkeletonAnimation::createWithFile(skeletonPath + ".json", skeletonPath + ".atlas", 1);
  // Still a success: create() then yields a layer without a skeleton, so callers must expect null
  // from getSkeleton().
  if (!skeleton_) return true;
  engine::Size size = getContentSize();
  skeleton_->setContentSize(size);
  skeleton_->setPosition({size.width / 2, size.height / 2});
  addChild(skeleton_);
  return true;
}

SaveVododLayer* SaveVododLayer::create(QXLayerJson* layout) {
  return engine::createAutoreleased<SaveVododLayer>(layout);
}

bool SaveVododLayer::init(QXLayerJson* layout) {
  return initOnPlaceholder(layout, "vodod", std::string(kFolder) + "piantouVodod");
}

SaveLadderLayer* SaveLadderLayer::create(QXLayerJson* layout) {
  return engine::createAutoreleased<SaveLadderLayer>(layout);
}

bool SaveLadderLayer::init(QXLayerJson* layout) {
  if (!initOnPlaceholder(layout, "ladder", std::string(kFolder) + "tizi")) return false;
  engine::Size size = getContentSize();
  // Measured from the top so that the ladder hangs alike in a placeholder of another height: a
  // layer 300 high puts it at y = 256.
  if (QXSkeletonAnimation* ladder = getSkeleton()) ladder->setPosition({size.width / 2, size.height - kLadderHangBelowTop});
  return true;
}
