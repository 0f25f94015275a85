/*
 * Lays a content node over a dark mask and animates both in and out. show() enables the content,
 * makes the dialog visible and starts the mask fade and the content's animation; close() disables
 * the content, turns the fade round and leaves the hiding to a delayed action. Two states must be
 * kept apart: the enabled content means "showing", while visibility lasts until the close is over.
 * The touch scope follows visibility, so touches stay fenced in during the closing animation too.
 */
#include "game/menukit/ZQModalDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXActionRemove.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr float kMaskFadeInterval = 0.01f;
// At 300 per second the mask reaches its 150 in half a second.
constexpr float kMaskOpacityPerSecond = 300;
// Longer than either close animation (0.4 s for pop, 0.5 s for zoom), so hiding the dialog cuts
// neither short. Removal comes 0.1 s after that.
constexpr float kHideAfterCloseSeconds = 0.6f;
constexpr float kRemoveAfterCloseSeconds = 0.7f;
}  // namespace

ZQModalDialog* ZQModalDialog::create(QXBase* content) {
  return engine::createAutoreleased<ZQModalDialog>(content);
}

// The dispatcher must not be left with a scope pointing to a destroyed dialog.
ZQModalDialog::~ZQModalDialog() { engine::Director::getInstance()->getTouchDispatcher()->closeScope(this); }

bool ZQModalDialog::init(QXBase* content) {
  if (!content || !QXLayer::init()) return false;
  setVisible(false);
  clickAble = true;
  noClickMoveEffect();
  swallowsTouches = true;
  touchPriority = kTouchPriority;
  // A finger already held elsewhere must not let a second one slip past the mask.
  exclusiveTouch = false;
  screenHold = ScreenHold::Children;  // the mask covers the screen, the content follows the layout

  mask_ = engine::LayerColor::create({0, 0, 0, 0});
  addChild(mask_);

  content_ = content;
  contentNode_ = content->nodeInstance();
  // Both animations scale relative to this saved scale, so content that is not at scale 1 returns
  // to its own size.
  content->saveCurrentScale();
  contentOpacity_ = contentNode_->getOpacity();
  content->clickAble = true;
  content->noClickMoveEffect();
  content->swallowsTouches = true;
  content->touchPriority = kContentTouchPriority;
  // The content's enabled flag is what isShowing() and close() go by, so it stays off until
  // show().
  content->setEnabled(false);
  addChild(contentNode_);
  return true;
}

bool ZQModalDialog::containsTouchLocation(engine::Touch* touch) {
  // Touches the content would accept are left to it; the dialog claims all others. While closing,
  // the content is disabled, so the dialog claims touches on it as well.
  bool contentTakesIt = content_->isEnabled() && QXUtils::isVisibleInParent(contentNode_) &&
                        content_->containsTouchLocation(touch);
  return !contentTakesIt;
}

// --- the touch fence

void ZQModalDialog::setVisible(bool visible) {
  QXLayer::setVisible(visible);
  updateTouchScope();
}

void ZQModalDialog::onEnter() {
  QXLayer::onEnter();
  updateTouchScope();
}

void ZQModalDialog::onExit() {
  QXLayer::onExit();
  updateTouchScope();
}

void ZQModalDialog::updateTouchScope() {
  engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
  // Both conditions are needed: a visible dialog outside the running scene must not block touches.
  // The callers run the base class first, so the state read here is the new one.
  if (isVisible() && isRunning()) touches->openScope(this);
  else touches->closeScope(this);
}

// --- showing and closing

void ZQModalDialog::show(int type) {
  // Still true for 0.6 s after a close, so a show() in that time is ignored.
  if (isVisible()) return;
  animationType_ = type;
  // Stays hidden until the animation's Show action, which runs after the starting scale is set;
  // otherwise the full-sized content could flash up. An override of doShowAnimation has to make
  // the content visible itself.
  contentNode_->setVisible(false);
  contentNode_->setOpacity(contentOpacity_);  // a zoom close faded it out
  content_->setEnabled(true);
  setVisible(true);
  coverWindowWithMask();
  startMaskFade(kMaskOpacityPerSecond);
  doShowAnimation(type);
}

void ZQModalDialog::close(bool remove) {
  // A repeated close must not restart the timers. It also means that close(true) after
  // close(false) does not add the removal.
  if (!content_->isEnabled()) return;
  content_->setEnabled(false);
  stopAllActions();
  runAction(engine::Sequence::create(engine::DelayTime::create(kHideAfterCloseSeconds), engine::Hide::create()));
  if (remove)
    runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveAfterCloseSeconds), QXActionRemove::create()));
  startMaskFade(-kMaskOpacityPerSecond);
  doCloseAnimation(animationType_);
}

void ZQModalDialog::doShowAnimation(int type) {
  float sx = content_->getSavedScaleX(), sy = content_->getSavedScaleY();
  engine::Node* node = contentNode_;
  node->stopAllActions();
  node->setScaleX(sx * 0.5f);
  node->setScaleY(sy * 0.5f);
  // With a saved scale of 0.8 the content goes from 0.4 to 0.96, down to 0.64 and back to 0.8, in
  // 0.4 s.
  if (type == ZQModalDialogAnimationPop) {
    node->runAction(engine::Sequence::create(engine::Show::create(), engine::ScaleTo::create(0.2f, sx * 1.2f, sy * 1.2f),
                                             engine::ScaleTo::create(0.1f, sx * 0.8f, sy * 0.8f),
                                             engine::ScaleTo::create(0.1f, sx, sy)));
  } else if (type == ZQModalDialogAnimationZoom) {
    node->runAction(
        engine::Sequence::create(engine::Show::create(), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy))));
  }
}

void ZQModalDialog::doCloseAnimation(int type) {
  float sx = content_->getSavedScaleX(), sy = content_->getSavedScaleY();
  engine::Node* node = contentNode_;
  node->stopAllActions();
  if (type == ZQModalDialogAnimationPop) {
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, sx * 1.3f, sy * 1.3f),
                                             engine::ScaleTo::create(0.2f, sx * 0.1f, sy * 0.1f), engine::Hide::create()));
  } else if (type == ZQModalDialogAnimationZoom) {
    node->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.5f), engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.5f))),
        engine::Hide::create()));
  }
}

// --- the mask

void ZQModalDialog::coverWindowWithMask() {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  // The mask lives in the dialog's space, so the window's corners are converted into it: in a
  // dialog scaled to 0.5, a window 1000 wide needs a mask 2000 wide. The min and abs below keep
  // the rectangle valid if the conversion swaps the corners.
  engine::Vec2 a = convertToNodeSpace({0, 0}), b = convertToNodeSpace({window.width, window.height});
  mask_->setPosition(std::min(a.x, b.x), std::min(a.y, b.y));
  mask_->setContentSize({std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

// One timer serves both directions, so a close during the fade in simply turns it round.
void ZQModalDialog::startMaskFade(float perSecond) {
  unschedule(&ZQModalDialog::onMaskFade);
  // Starting from the present opacity avoids a jump: a close at opacity 60 fades for 60 / 300 =
  // 0.2 s.
  maskOpacity_ = mask_->getOpacity();
  maskSpeed_ = perSecond;
  schedule(&ZQModalDialog::onMaskFade, kMaskFadeInterval);
}

void ZQModalDialog::onMaskFade(float dt) {
  // By elapsed time, so the fade takes the same half second at any frame rate.
  maskOpacity_ = std::clamp(maskOpacity_ + maskSpeed_ * dt, 0.0f, static_cast<float>(kMaskOpacity));
  mask_->setOpacity(static_cast<uint8_t>(std::lround(maskOpacity_)));
  bool done = maskSpeed_ > 0 ? maskOpacity_ >= kMaskOpacity : maskOpacity_ <= 0;
  if (done) unschedule(&ZQModalDialog::onMaskFade);
}
