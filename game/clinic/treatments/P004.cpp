/*
 * Sews the cut with strokes of a dragged needle. onDisinfected brings the needle to the first
 * guide; onNeedleMoving then watches its tip pass from a start zone to an end zone, and
 * finishStitch shows the sewn stitch and sends the needle to the next guide. progress_ follows one
 * stroke, stitch_ picks the guide, and needleReady_ demands that the finger lifts between two
 * stitches.
 */
#include "game/clinic/treatments/P004.h"

#include "engine/actions/Actions.h"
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
  // The spin is two full turns, so the needle ends at the angle of the first guide that makeNeedle
  // gave it.
  needle_->runAction(engine::Spawn::create(engine::MoveTo::create(kNeedleSeconds, clinicPoint(worldOf(pos))),
                                           engine::RotateBy::create(kSpinSeconds, kSpinDegrees)));
}

bool P004::onNeedleMoving(engine::Node*, QXMoveEvent*) {
  QXSprite* guide = line(stitch_);
  if (!needle_ || !needleReady_ || !guide || isCompleted()) return false;
  engine::Rect body = needle_->getContentRectInWorld();
  const float inset = scaled(kTipInset), zoneHeight = scaled(kZoneHeight), rise = scaled(kMiddleStitchRise);
  // The tip is a thin strip along the top of the needle's box, wider by the inset on both sides:
  // at scale 1 a box 40 wide gives a strip 60 wide.
  engine::Rect tip(body.getMinX() - inset, body.getMaxY(), body.size.width + 2 * inset, zoneHeight);
  engine::Rect r = guide->getContentRectInWorld();
  // The second stitch runs the other way and 50 higher. With a guide from y 200 to 300 at scale 1,
  // stitches 1 and 3 go from 200 to 300, and stitch 2 from 350 to 250.
  bool downward = stitch_ == 2;
  float startY = downward ? r.getMaxY() + rise : r.getMinY();
  float endY = downward ? r.getMinY() + rise : r.getMaxY();
  engine::Rect start(r.getMinX() - scaled(kZoneLeft), startY, scaled(kZoneWidth), zoneHeight);
  engine::Rect end(r.getMinX() - scaled(kZoneLeft), endY, scaled(kZoneWidth), zoneHeight);
  if (tip.intersectsRect(start) && progress_ <= kProgressReady) progress_ = kProgressStarted;
  // The end zone counts just for a stroke that has touched its start zone.
  if (tip.intersectsRect(end) && progress_ == kProgressStarted) finishStitch();
  // Read again because finishStitch may have moved on to the next guide, which is visible. After
  // the last stitch stitch_ stays at 3 and its guide is hidden, and that is the sign to finish.
  QXSprite* current = line(stitch_);
  if (current && !current->isVisible() && !isRemoved(wound_)) finishStitches();
  return true;
}

void P004::finishStitch() {
  progress_ = kProgressStitched;
  needleReady_ = false;
  QXUtils::playEffect("sfx_glove_3");
  // The sewn stitches are line_4 to line_6: stitch 1 hides line_1 and shows line_4.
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
  QXSprite* pos = linePos(stitch_);
  if (!pos) return;
  // Stops a glide or spin still running. Further moves are refused until the finger lifts, so the
  // drag doesn't pull against this glide.
  needle_->stopAllActions();
  needle_->runAction(engine::Sequence::create(engine::RotateTo::create(kNeedleSeconds, pos->getRotation()),
                                              engine::MoveTo::create(kNeedleSeconds, clinicPoint(worldOf(pos)))));
}

void P004::finishStitches() {
  if (wound_) wound_->setUserTag(1);
  needle_->stopAllActions();
  needle_->runAction(engine::Sequence::create(engine::DelayTime::create(kHomeDelay),
                                              engine::MoveTo::create(kNeedleSeconds, needle_->getSavedPosition()),
                                              engine::Hide::create()));
  finishTreatment();
  onRestoreCotton();
}

void P004::onNeedleEnded(engine::Node*, QXMoveEvent*) {
  // A release in mid-stroke changes nothing: progress_ is kept, and the next drag can go straight
  // on to the end zone. After a finished stitch the release arms the needle for a new stroke.
  if (needleReady_) return;
  needleReady_ = true;
  progress_ = kProgressReady;
}
