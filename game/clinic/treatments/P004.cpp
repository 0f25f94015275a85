#include "game/clinic/treatments/P004.h"

#include "engine/actions/Actions.h"
#include "game/clinic/Cure.h"
#include "game/app/GameApplication.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr const char* kNeedlePicture = "game/treat/shoutao/needle.png";
constexpr float kNeedleSeconds = 0.2f;
constexpr float kSpinSeconds = 0.3f;
constexpr float kSpinDegrees = 720;
constexpr float kHomeDelay = 0.1f;
// The zones a stroke starts and ends in: strips along the guide's ends.
constexpr float kZoneLeft = 60;
constexpr float kZoneWidth = 150;
constexpr float kZoneHeight = 5;
constexpr float kMiddleStitchRise = 50;
constexpr float kTipInset = 10;
}  // namespace

P004* P004::create() { return engine::createAutoreleased<P004>(); }

void P004::buildDisease() {
  takeWound();
  makeCotton();
  makeNeedle();
}

void P004::makeNeedle() {
  needle_ = makeTool(kNeedlePicture, "needle", kToolZ, true);
  if (!needle_) return;
  if (QXSprite* guide = line(1)) needle_->setRotation(guide->getRotation());
  needle_->setOnWillMoveTo(this, &P004::onNeedleMoving);
  needle_->setOnTouchEnded(this, &P004::onNeedleEnded);
}

void P004::onDisinfected() {
  QXUtils::playEffect("sfx_general_09");
  stitch_ = 1;
  progress_ = kProgressReady;
  if (QXSprite* guide = line(1)) guide->setVisible(true);
  QXSprite* pos = linePos(1);
  if (!needle_ || !pos) return;
  needle_->setVisible(true);
  needle_->runAction(engine::Spawn::create(engine::MoveTo::create(kNeedleSeconds, clinicPoint(worldOf(pos))),
                                           engine::RotateBy::create(kSpinSeconds, kSpinDegrees)));
  aimStroke();
}

bool P004::onNeedleMoving(engine::Node*, QXMoveEvent*) { return sew(); }

// Where the needle is now: the stroke starts in its start zone and sews at its end.
bool P004::sew() {
  QXSprite* guide = line(stitch_);
  if (!needle_ || !needleReady_ || !guide || isCompleted()) return false;
  engine::Rect body = needle_->getContentRectInWorld();
  const float inset = scaled(kTipInset);
  engine::Rect tip(body.getMinX() - inset, body.getMaxY(), body.size.width + 2 * inset, scaled(kZoneHeight));
  engine::Rect start = zone(guide, true), end = zone(guide, false);
  if (tip.intersectsRect(start) && progress_ <= kProgressReady) progress_ = kProgressStarted;
  // The end counts once reached or passed: a quick finger can step over its thin strip in a frame.
  bool downward = stitch_ == 2;
  bool level = end.getMinX() <= tip.getMaxX() && tip.getMinX() <= end.getMaxX();
  bool reached = downward ? tip.getMinY() <= end.getMaxY() : tip.getMaxY() >= end.getMinY();
  if (level && reached && progress_ == kProgressStarted) finishStitch();
  QXSprite* current = line(stitch_);
  if (current && !current->isVisible() && !isRemoved(wound_)) finishStitches();
  return true;
}

// The strips along the guide's ends that the needle's top edge crosses, from the start to the end.
engine::Rect P004::zone(QXSprite* guide, bool start) const {
  engine::Rect r = guide->getContentRectInWorld();
  bool downward = stitch_ == 2;
  float y = downward == start ? r.getMaxY() : r.getMinY();
  if (downward) y += scaled(kMiddleStitchRise);
  return {r.getMinX() - scaled(kZoneLeft), y, scaled(kZoneWidth), scaled(kZoneHeight)};
}

// The idle hand slides the needle along the whole stroke: its mark is where the needle's middle
// is once its top edge is over the end zone.
void P004::aimStroke() {
  QXSprite* guide = line(stitch_);
  if (!guide || !needle_ || !cure_) return;
  if (!strokeEnd_) {
    strokeEnd_ = engine::Node::create();
    strokeEnd_->setName("strokeend");
  }
  if (!strokeEnd_->getParent()) cure_->addChild(strokeEnd_);
  engine::Rect end = zone(guide, false);
  float halfHeight = needle_->getContentRectInWorld().size.height / 2;
  strokeEnd_->setPosition(clinicPoint({guide->getContentRectInWorld().getMidX(), end.getMidY() - halfHeight}));
}

void P004::finishStitch() {
  progress_ = kProgressStitched;
  needleReady_ = false;
  QXUtils::playEffect("sfx_glove_3");
  if (QXSprite* done = line(stitch_ + 3)) done->setVisible(true);
  if (QXSprite* guide = line(stitch_)) guide->setVisible(false);
  // The cut closes a little with every stitch; the stitches themselves stay as they were sewn.
  if (wound_) wound_->setScaleY(kDiseaseSclae[static_cast<size_t>(stitch_)]);
  if (stitch_ == kStitches) {
    if (sanitizer_) sanitizer_->setVisible(false);
    return;
  }
  ++stitch_;
  if (QXSprite* next = line(stitch_)) next->setVisible(true);
  aimStroke();
  QXSprite* pos = linePos(stitch_);
  if (!pos) return;
  needle_->stopAllActions();
  needle_->runAction(engine::Sequence::create(engine::RotateTo::create(kNeedleSeconds, pos->getRotation()),
                                              engine::MoveTo::create(kNeedleSeconds, restPoint(pos))));
}

// Where the needle waits for a stitch. Pointing down for the middle one, it waits with its top
// edge on that stroke's start zone, just above the cut: at the layout's mark it would hang
// from the puppy's mouth.
engine::Vec2 P004::restPoint(QXSprite* pos) const {
  QXSprite* guide = line(stitch_);
  if (stitch_ != 2 || !guide || !needle_) return clinicPoint(worldOf(pos));
  float halfHeight = needle_->getContentRectInWorld().size.height / 2;
  return clinicPoint({guide->getContentRectInWorld().getMidX(), zone(guide, true).getMinY() - halfHeight});
}

void P004::finishStitches() {
  if (wound_) wound_->setUserTag(1);
  if (strokeEnd_) strokeEnd_->removeFromParent();
  needle_->stopAllActions();
  needle_->runAction(engine::Sequence::create(engine::DelayTime::create(kHomeDelay),
                                              engine::MoveTo::create(kNeedleSeconds, needle_->getSavedPosition()),
                                              engine::Hide::create()));
  finishTreatment();
  onRestoreCotton();
}

NextTouch P004::toolTouch() const {
  if (!cottonDone_) return PGloveBase::toolTouch();
  if (!needleReady_) return {};
  return {needle_, strokeEnd_};
}

void P004::onNeedleEnded(engine::Node*, QXMoveEvent*) {
  sew();  // moves are heard before the needle follows them: the last one lands only now
  if (needleReady_) {
    if (!isCompleted()) missed();  // the stroke did not sew
    return;
  }
  needleReady_ = true;
  progress_ = kProgressReady;
}
