/*
 * Sets up a mouth treatment that is finished in a close-up pop-up, where brush moves do two jobs:
 * every fifth one in the mouth fades the stain, and a touch on a tartar piece drops it. Moves
 * arrive at onBrushWillMoveTo, pass through brush, and lead to checkCompleted either from
 * makeBubble or at the end of a piece's fall. The user tags on the pieces and the opacity of the
 * stain are the shared progress. playFindDiseaseAni has to come first, because it opens the
 * pop-up, sets those tags and hooks up the brush.
 */
#include "game/clinic/treatments/P008.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kLayoutZ = 120;
// Above kBubbleZ, so the closing particles draw over bubbles that are still on the pop-up.
constexpr int kMagicZ = 100;
constexpr int kBubbleZ = 29;
constexpr float kMoveDelay = 0.7f;
constexpr float kBrushTurn = -20;
constexpr float kBrushSeconds = 0.1f;
constexpr int64_t kSoundEveryMs = 1000;
constexpr float kTartarFallSeconds = 1.5f;
constexpr float kTartarFallRate = 1.5f;
// Taken off the stain's opacity with each bubble. From a full 255, thirteen bubbles leave 60 and
// the fourteenth gives 45, which is under kStainGone and is cleared to 0; at five moves a bubble
// that is 70 moves.
constexpr uint8_t kBubbleStain = 15;
constexpr uint8_t kStainGone = 50;
constexpr float kCloseDelay = 1.5f;
constexpr float kTrayDelay = 0.5f;
constexpr const char* kBubblePicture = "game/treat/fangdajing/bubble_mouth.png";
// The brush's head sits this far from the finger that holds its handle.
const engine::Vec2 kBrushGrip{-30, 160};
const engine::Vec2 kMagicOffset{50, 0};

std::string tartarKey(int i) { return QXUtils::stringAddInt("dreg", i, 3); }
}  // namespace

P008* P008::create() { return engine::createAutoreleased<P008>(); }

// The sound clock starts here, so the first brushing sound needs more than kSoundEveryMs to have
// passed since the disease was loaded.
void P008::initDisease(PetModel*) {
  loadDisease("game/json/P008.json", kLayoutZ);
  replaceByParticles("disease_001", "particles/green.plist");
  lastBrushSound_ = QXUtils::millisecond();
}

// The point is given in the space of the scene layout, not in screen coordinates. On false it is
// left unwritten, so the caller must not read it.
bool P008::zoomPoint(QXMoveEvent* event, engine::Vec2& point) {
  QXLayerJsonEx* scene = cure_ ? cure_->getSceneJson() : nullptr;
  if (!scene || !event || !event->touch) return false;
  point = scene->convertToNodeSpace(event->touch->getLocation());
  return true;
}

// When the pop-up can't be made this returns with no new brush or particles set up. The tartar
// tags are set before the pop-up is shown, since brush, toolTouch and checkCompleted recognise a
// piece still on the tooth only by kTartarTag.
void P008::playFindDiseaseAni() {
  PLensBase::playFindDiseaseAni();
  brushing_ = 0;
  const std::string puppy = model_ ? model_->getModelName() : std::string();
  if (!createPopup("game/json/P008_POP.json", "tooth_good", "game/treat/fangdajing/Oral/" + puppy + "/Oral_01.png"))
    return;
  brush_ = popup_->getSubSpriteByKey("tool");
  if (brush_) {
    brush_->setName("brush");
    makePopupTool(brush_);
    // Saves the resting angle before any touch tilts the brush; onBrushTouchEnded turns back to
    // it.
    brush_->saveCurrentRotate();
    brush_->moveAble = true;
    brush_->setOnTouchAble(this, &P008::onBrushTouchAble);
    brush_->setOnWillMoveTo(this, &P008::onBrushWillMoveTo);
    brush_->setOnTouchEnded(this, &P008::onBrushTouchEnded);
  }
  magic_ = engine::ParticleSystem::create("particles/magic.plist");
  if (magic_) {
    // Held still from the start and placed by the first tartar piece; checkCompleted sets it going
    // with resetSystem.
    magic_->stopSystem();
    engine::Node* first = popup_->getSubNodeByKey(tartarKey(1));
    if (first) magic_->setPosition(popup_->convertToNodeSpace(worldOf(first)) + kMagicOffset);
    popup_->addChild(magic_, kMagicZ);
  }
  for (int i = 1; i <= kTartarPieces; ++i)
    if (QXBase* piece = QXBase::convertToQXBase(popup_->getSubNodeByKey(tartarKey(i)))) piece->setUserTag(kTartarTag);
  showPopup(kMoveDelay, engine::CallFunc::create(this, &P008::playMove));
}

NextTouch P008::toolTouch() const {
  if (!popup_ || !brush_) return {};
  // The search begins at the first piece on each call, and a piece loses its tag as it starts to
  // fall. With pieces 1 and 2 knocked off, the hint points at 3 even while 2 is still in the air.
  for (int i = 1; i <= kTartarPieces; ++i)
    if (QXBase* piece = QXBase::convertToQXBase(popup_->getSubNodeByKey(tartarKey(i))))
      if (piece->getUserTag() == kTartarTag) return {brush_, popup_->getSubNodeByKey(tartarKey(i))};
  return {brush_, popup_->getSubSpriteByKey("tooth_bad")};
}

void P008::playMove() {
  if (popup_) popup_->playAnimation("move", false);
}

// Positions are relative to the parent, so the touch is converted before the grip is added: a
// finger at (100, 100) in the parent's space puts the brush at (70, 260).
void P008::putBrushAt(engine::Touch* touch) {
  if (brush_ && brush_->getParent() && touch)
    brush_->setPosition(brush_->getParent()->convertToNodeSpace(touch->getLocation()) + kBrushGrip);
}

// Tilts the brush while gliding it to the same grip point that putBrushAt uses, so it doesn't jump
// when the finger first lands on it.
void P008::onBrushTouchAble(engine::Node*, engine::Touch* touch) {
  if (!brush_ || !brush_->getParent() || !touch) return;
  engine::Vec2 to = brush_->getParent()->convertToNodeSpace(touch->getLocation()) + kBrushGrip;
  brush_->runAction(engine::Spawn::create(engine::RotateBy::create(kBrushSeconds, kBrushTurn),
                                          engine::MoveTo::create(kBrushSeconds, to)));
}

bool P008::onBrushWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (!brush_ || !event) return false;
  // Brushing comes before the brush is moved, so the brush point tested is where the last move
  // left it, while the finger point is the current one.
  brush(worldOf(brush_), event->touch ? event->touch->getLocation() : worldOf(brush_));
  putBrushAt(event->touch);
  return false;  // the brush keeps its grip offset rather than following the finger
}

// The head brushes; a bit of tartar also comes off under the finger, where the hand showed it.
void P008::brush(engine::Vec2 world, engine::Vec2 finger) {
  QXLayer* mouth = popup_ ? popup_->getSubLayerByKey("layer") : nullptr;
  if (!mouth || isCompleted()) return;
  engine::Size size = mouth->getContentSize();
  auto inMouth = [&](engine::Vec2 p) {
    return engine::Rect{0, 0, size.width, size.height}.containsPoint(mouth->convertToNodeSpace(p));
  };
  if (!inMouth(world) && !inMouth(finger)) return;
  const int64_t now = QXUtils::millisecond();
  if (now - lastBrushSound_ > kSoundEveryMs) {
    lastBrushSound_ = now;
    brushSoundId_ = QXUtils::playEffect("sfx_magnifying_5");
  }
  // Counts only moves that passed the mouth test, so the 5th, 10th and 15th of them make bubbles.
  if (++brushing_ % kMovesPerBubble == 0) makeBubble();
  for (int i = 1; i <= kTartarPieces; ++i) {
    auto* piece = dynamic_cast<QXSprite*>(popup_->getSubNodeByKey(tartarKey(i)));
    if (!piece || piece->getUserTag() != kTartarTag) continue;
    engine::Size own = piece->getContentSize();
    engine::Rect area{0, 0, own.width, own.height};
    if (!area.containsPoint(piece->convertToNodeSpace(world)) && !area.containsPoint(piece->convertToNodeSpace(finger)))
      continue;
    // Retagging before the fall starts keeps later moves from dropping the same piece twice, and
    // makes checkCompleted count it as off at once.
    piece->setUserTag(kFallenTag);
    piece->runAction(engine::Sequence::create(fallTo(piece, kFallY, kTartarFallSeconds, kTartarFallRate),
                                              engine::CallFunc::create(this, &P008::checkCompleted)));
  }
}

// Needs an open pop-up, which brush has already made sure of. The bubble lives about 2.6 seconds
// (0.3 in, 1.5 still, 0.3 out, 0.5 hidden) and then removes itself. The stain fades even if no
// bubble picture could be created.
void P008::makeBubble() {
  QXSprite* bubble = QXSprite::create(kBubblePicture);
  if (bubble && brush_ && brush_->getParent()) {
    bubble->setPosition(popup_->convertToNodeSpace(worldOf(brush_)));
    bubble->setScale(0.2f);
    bubble->setRotation(static_cast<float>(QXUtils::randomInt(360)));
    bubble->setVisible(false);
    bubble->setOpacity(0);
    popup_->addChild(bubble, kBubbleZ);
    bubble->runAction(engine::Sequence::create(
        engine::Show::create(), engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1)),
        engine::DelayTime::create(1.5f),
        engine::Spawn::create(engine::FadeOut::create(0.3f), engine::ScaleTo::create(0.3f, 0.01f)),
        engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
  }
  QXSprite* stain = popup_->getSubSpriteByKey("tooth_bad");
  // Stops at a stain that is already cleared, and keeps the subtraction below from wrapping: at
  // least 50 less 15 stays positive.
  if (!stain || stain->getOpacity() < kStainGone) return;
  stain->setOpacity(static_cast<uint8_t>(stain->getOpacity() - kBubbleStain));
  if (stain->getOpacity() <= kStainGone) {
    stain->setOpacity(0);
    checkCompleted();
  }
}

// Reached from both kinds of progress, because either the stain or the tartar may be finished
// last. Pieces still falling count as off, so the callback of a late fall can arrive after
// completion; the isCompleted test keeps it from closing the pop-up a second time.
void P008::checkCompleted() {
  QXSprite* stain = popup_ ? popup_->getSubSpriteByKey("tooth_bad") : nullptr;
  if (isCompleted() || !stain || stain->getOpacity() != 0) return;
  for (int i = 1; i <= kTartarPieces; ++i)
    if (QXBase* piece = QXBase::convertToQXBase(popup_->getSubNodeByKey(tartarKey(i))))
      if (piece->getUserTag() == kTartarTag) return;
  stopBrushingSound();
  setCompleted(true);
  if (magic_) magic_->resetSystem();
  // The pop-up stays up for 1.5 seconds so the particles can be seen, and the tools follow half a
  // second after closing begins. PLensBase is spelled out because &P008::closePopup is a pointer
  // to a member of that base, which doesn't match the type of this.
  popup_->runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                             engine::CallFunc::create<PLensBase>(this, &P008::closePopup)));
  moveToolsInAfter(kCloseDelay + kTrayDelay);
}

void P008::onBrushTouchEnded(engine::Node*, QXMoveEvent*) {
  if (brush_) brush_->runAction(engine::RotateTo::create(kBrushSeconds, brush_->getSavedRotate()));
  stopBrushingSound();
}

// The id is reset to -1 so that a later stop doesn't refer to a sound that was already stopped.
void P008::stopBrushingSound() {
  QXUtils::stopEffect(brushSoundId_);
  brushSoundId_ = -1;
}
