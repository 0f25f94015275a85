/*
 * Runs the cutting of six fur tufts in a fixed order, 1 to 6. Once the lens has found them, the
 * scene zooms in, the tufts fade in and the clipper enters on a timed chain of actions. A pinch
 * closes the clipper and lifting the fingers makes the cut, after which the tuft falls and the
 * clipper slides to the next. busy_ spans the entrance and each cut, so cuts are taken one at a
 * time.
 */
#include "game/clinic/treatments/P006.h"

#include "engine/actions/Actions.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {
constexpr int kLayoutZ = 115;
constexpr int kHandZ = 100;
constexpr float kFadeInSeconds = 0.35f;
constexpr float kClipperDelay = 0.7f;
constexpr float kRemoveDelay = 1;
const engine::Vec2 kHandOffset{100, 0};
}  // namespace

P006* P006::create() { return engine::createAutoreleased<P006>(); }

void P006::initDisease(PetModel*) {
  loadDisease(initWithSelectModelDisease("game/json/P006"), kLayoutZ);
  clipper_ = disease_ ? disease_->getSubSpriteByKey("tool") : nullptr;
  if (clipper_) {
    clipper_->setName("clipper");
    clipper_->setInvisibleTouchAble(true);
    clipper_->noClickMoveEffect();
  }
  setWholeDiseaseVisible(false);
  busy_ = true;
}

engine::Node* P006::tuft(int number) const {
  return disease_ ? disease_->getSubNodeByKey(QXUtils::stringAddInt("disease", number, 3)) : nullptr;
}

bool P006::zoomPoint(QXMoveEvent*, engine::Vec2& point) {
  // Tuft 3 stands for the middle of the group, so the zoom centre is the same wherever the lens
  // found the fur.
  engine::Node* middle = tuft(3);
  QXLayerJsonEx* scene = cure_ ? cure_->getSceneJson() : nullptr;
  if (!middle || !scene) return false;
  point = scene->convertToNodeSpace(worldOf(middle));
  return true;
}

void P006::playFindDiseaseAni() {
  PLensBase::playFindDiseaseAni();
  if (cure_) cure_->zoomInScene(true);
  for (engine::Node* node : diseaseNodes())
    if (QXBase* tuftNode = QXBase::convertToQXBase(node)) tuftNode->runActionFadeIn(kFadeInSeconds);
  if (cure_)
    cure_->runAction(engine::Sequence::create(engine::DelayTime::create(kClipperDelay),
                                              engine::CallFunc::create(this, &P006::bringClipperIn)));
}

void P006::bringClipperIn() {
  if (!disease_ || !clipper_) return;
  clipper_->setVisible(true);
  disease_->playAnimation("move", false);
  clipper_->runAction(engine::Sequence::create(engine::DelayTime::create(kHandSeconds),
                                               engine::CallFunc::create(this, &P006::onClipperIn)));
}

void P006::onClipperIn() {
  busy_ = false;
  if (cuts_ == 0 && disease_ && clipper_)
    showHand(disease_, disease_->convertToNodeSpace(worldOf(clipper_)) + kHandOffset, 0, kHandZ);
}

void P006::multiTouchesMoved(const engine::TouchList& touches) {
  if (touches.size() < 2 || !clipper_ || isCompleted()) return;
  if (!squeeze_.follow(touches, clipper_->getContentRectInWorld())) return;
  // Any closing at all shuts the clipper: from a start of 200, a distance of 199 is enough.
  // closed_ keeps later moves from swapping the picture again.
  if (!closed_ && Squeeze::distance(touches) < squeeze_.startDistance()) {
    closed_ = true;
    clipper_->loadSpriteTextureAddSuffix("_", "02", false);
  }
}

void P006::multiTouchesEnded(const engine::TouchList&) {
  // The cut comes on release, and only if the pinch did shut the clipper. While busy_ is set the
  // picture still opens, but cut() ignores the squeeze.
  if (closed_ && clipper_) {
    closed_ = false;
    clipper_->loadSpriteTextureRemoveSuffix("_", false);
    cut();
  }
  squeeze_.reset();
}

void P006::cut() {
  if (busy_ || !clipper_) return;
  QXUtils::playEffect("sfx_magnifying_1");
  removeHand();
  busy_ = true;
  clipper_->runAction(engine::Sequence::create(engine::DelayTime::create(kCutDelay),
                                               engine::CallFunc::create(this, &P006::onCut)));
}

void P006::onCut() {
  // Counting first makes cuts_ the number of the tuft that falls: the first cut takes tuft 1.
  engine::Node* fallen = tuft(++cuts_);
  if (fallen) fallen->runAction(fallTo(fallen, kFallY, kFallSeconds, 1));
  if (cuts_ >= kTufts) {
    setCompleted(true);
    if (cure_) {
      cure_->zoomOutScene();
      cure_->moveToolsIntoScene();
    }
    clipper_->runAction(fallTo(clipper_, kFallY, kFallSeconds, 1));
    clipper_->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create()));
    // busy_ stays set here, so no cut can follow the sixth.
    return;
  }
  engine::Node* next = tuft(cuts_ + 1);
  // The gap between two tufts, not a target, so the clipper keeps its offset from the fur. If
  // either tuft is missing the step is zero, yet the move still runs because its end clears busy_.
  engine::Vec2 step = next && fallen ? next->getPosition() - fallen->getPosition() : engine::Vec2{};
  clipper_->runAction(engine::Sequence::create(engine::MoveBy::create(kNextTuftSeconds, step),
                                               engine::CallFunc::create(this, &P006::onClipperMoved)));
}
