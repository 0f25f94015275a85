/*
 * Shows a nurse inside a layout and switches her between coming in and leaving. The layer's saved
 * position is where she walks back to, so the layer must stand away from it before she can leave.
 * Without the layout, the speech and font calls do nothing, while leaving still moves the layer.
 */
#include "game/rescue/Doctor.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"

namespace {
constexpr float kWidth = 1363, kHeight = 768;
constexpr float kNurseScale = 0.7f;
constexpr float kNurseShift = -100;
constexpr float kWaitSeconds = 0.3f;
constexpr float kWalkSeconds = 0.3f;
constexpr float kWalkEaseRate = 2;
}  // namespace

Doctor* Doctor::create() { return engine::createAutoreleased<Doctor>(); }

Doctor::~Doctor() = default;

bool Doctor::init() {
  if (!QXLayer::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  ignoreAnchorPointForPosition(false);
  setContentSize({kWidth, kHeight});
  layout_ = QXLayerJson::create(kLayoutFile);
  // A missing layout still counts as success: the layer stays empty and the methods below check
  // for it.
  if (!layout_) return true;
  layout_->setAnchorPoint({0.5f, 0.5f});
  layout_->ignoreAnchorPointForPosition(false);
  layout_->setPosition({kWidth / 2, kHeight / 2});
  addChild(layout_);
  nurse_ = QXSkeletonAnimation::createWithFile("game/skeleton/hushi/hushi.json", "game/skeleton/hushi/hushi.atlas",
                                               kNurseScale);
  if (nurse_) {
    layout_->replaceSubNode("doctor", nurse_, true);
    // Shifted after the replacement, so the offset counts from the position she has then.
    nurse_->setPosition(nurse_->getPosition() + engine::Vec2{kNurseShift, 0});
  }
  return true;
}

void Doctor::setFontTexture(const std::string& picture) {
  if (!layout_) return;
  if (QXSprite* font = layout_->getSubSpriteByKey("font")) font->loadSpriteTexture(picture, false);
}

void Doctor::onPlayMoveIn(int speech) {
  if (!layout_) return;
  layout_->playAnimation("movein", false);
  if (nurse_) nurse_->playAnimation("aniIdle", false, 0);
  if (speech <= 0) return;
  char key[24];
  // Speech 4 looks for the node SaveText04; a layout without it simply shows no text.
  std::snprintf(key, sizeof key, "SaveText%02d", speech);
  if (engine::Node* text = layout_->getSubNodeByKey(key)) text->setVisible(true);
}

void Doctor::onPlayMoveOut() {
  if (movedOut_ || getPosition() == getSavedPosition()) return;
  movedOut_ = true;
  if (layout_) layout_->playAnimation("moveout", false);
  if (nurse_) {
    nurse_->clearAllAnimation();
    nurse_->setToSetupPose();
  }
  // The layer waits 0.3 s, then covers the way back in another 0.3 s, slow at first.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(kWaitSeconds),
      engine::EaseIn::create(engine::MoveTo::create(kWalkSeconds, getSavedPosition()), kWalkEaseRate)));
}
