/*
 * Adds a gauze step to the glove treatment. buildDisease hangs the sore's three pictures on one
 * bone and makes cotton and gauze; when the cotton is done, onDisinfected brings the gauze in, and
 * onGauzeMoving ends the treatment as soon as gauze and wound overlap, without waiting for the
 * finger to lift.
 */
#include "game/clinic/treatments/P003.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr const char* kBone = "Tumor01";
constexpr const char* kGaugePicture = "game/treat/shoutao/gauze_01.png";
constexpr float kGauzeScale = 1.5f;
constexpr float kGauzeSeconds = 0.2f;
constexpr float kGauzeHideDelay = 0.1f;
}  // namespace

P003* P003::create() { return engine::createAutoreleased<P003>(); }

void P003::buildDisease() {
  takeWound();
  for (const char* key : {"disease_1", "sanitizer_1", "gauze_1"}) followBoneWhole(layoutSprite(key), kBone);
  makeCotton();
  makeGauze();
}

void P003::makeGauze() {
  gauze_ = makeTool(kGaugePicture, "gauze", kToolZ, true, kGauzeScale);
  if (!gauze_) return;
  gauze_->setOnTouchAble(this, &P003::onGauzeTouchAble);
  gauze_->setOnWillMoveTo(this, &P003::onGauzeMoving);
  gauze_->setOnTouchEnded(this, &P003::onGauzeEnded);
}

void P003::onDisinfected() {
  if (!gauze_) return;
  gauze_->setVisible(true);
  // The width already includes the gauze's scale: a scaled width of 120 puts it at x 180, halfway
  // up the window.
  float width = scaledSize(gauze_).width;
  gauze_->runAction(engine::MoveTo::create(
      kGauzeSeconds, {kGauzeScale * width, engine::Director::getInstance()->getWinSize().height / 2}));
  QXUtils::playEffect("sfx_general_09");
}

NextTouch P003::toolTouch() const {
  if (cottonDone_) return {gauze_, wound_};
  return PGloveBase::toolTouch();
}

void P003::onGauzeTouchAble(engine::Node*, engine::Touch*) { QXUtils::playEffect("sfx_glove_6"); }

bool P003::onGauzeMoving(engine::Node*, QXMoveEvent*) {
  // Until the cotton is done the gauze refuses to move, and so it does after completion.
  if (!gauze_ || !cottonDone_ || isCompleted()) return false;
  if (wound_ && !isRemoved(wound_) && gauze_->getContentRectInWorld().intersectsRect(wound_->getContentRectInWorld())) {
    QXUtils::playEffect("sfx_glove_7");
    wound_->setUserTag(1);
    // The dragged gauze hides before it travels home, so the trip isn't seen; the layout's own
    // gauze_1 takes its place on the sore.
    gauze_->runAction(engine::Sequence::create(engine::DelayTime::create(kGauzeHideDelay), engine::Hide::create(),
                                               engine::MoveTo::create(kGauzeSeconds, gauze_->getSavedPosition())));
    if (QXSprite* laid = layoutSprite("gauze_1")) laid->setVisible(true);
    finishTreatment();
    onRestoreCotton();
    return false;
  }
  return true;
}

void P003::onGauzeEnded(engine::Node*, QXMoveEvent*) {
  // Covering the sore completes the treatment during the drag, so the release that follows isn't
  // counted as a miss.
  if (!isCompleted()) missed();
}
