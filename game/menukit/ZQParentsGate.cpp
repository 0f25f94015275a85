/*
 * Builds a card inside a modal dialog on the running scene and measures how long enough fingers
 * rest on it. The touch methods only keep a set of finger ids; the scheduled onHold turns that set
 * into held time, redraws the rings and decides when the gate is passed. Passing and clicking
 * outside both end in closeGate, but only passing runs the callback.
 */
#include "game/menukit/ZQParentsGate.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"

namespace {
constexpr const char* kCardPicture = "infoDialog/gate.png";
constexpr engine::Size kCardSize{480, 300};
// The spots' centres in the card (they match the picture).
constexpr engine::Vec2 kSpots[] = {{150, 150}, {330, 150}};
constexpr float kRingRadius = 86;
constexpr int kRingDots = 24;
constexpr engine::Color4F kRingEmpty{0.88f, 0.66f, 0.34f, 0.35f};
constexpr engine::Color4F kRingFull{0.34f, 0.76f, 0.42f, 1};

ZQModalDialog* gateDialogIn(engine::Node* scene) {
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren()) {
    auto* dialog = dynamic_cast<ZQModalDialog*>(child);
    // A closing dialog stays in the scene until its delayed removal. It no longer counts here, so
    // a new gate can open meanwhile.
    if (dialog && dialog->isShowing() && dynamic_cast<ZQParentsGate*>(dialog->getContent())) return dialog;
  }
  return nullptr;
}
}  // namespace

ZQParentsGate* ZQParentsGate::showing() {
  ZQModalDialog* dialog = gateDialogIn(engine::Director::getInstance()->getRunningScene());
  return dialog ? static_cast<ZQParentsGate*>(dialog->getContent()) : nullptr;
}

void ZQParentsGate::ask(std::function<void()> pass) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  if (!scene || showing()) return;
  auto* card = engine::createAutoreleased<ZQParentsGate>(std::move(pass));
  ZQModalDialog* dialog = card ? ZQModalDialog::create(card) : nullptr;
  if (!dialog) {
    QZ_LOGE("ZQParentsGate", "the parents' gate could not be built");
    return;
  }
  card->dialog_ = dialog;
  dialog->setOnClickOutside(card, &ZQParentsGate::onClickOutside);
  // The dialog has to be in the scene before show(), which converts the window's corners into the
  // dialog's space to size the mask.
  scene->addChild(dialog, kZOrder);
  dialog->show(ZQModalDialogAnimationPop);
}

bool ZQParentsGate::init(std::function<void()> pass) {
  if (!QXLayer::init()) return false;
  pass_ = std::move(pass);
  // The position set below is meant for the card's centre, so the anchor must count and lie in the
  // middle.
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(kCardSize);
  engine::Director* director = engine::Director::getInstance();
  engine::Vec2 origin = director->getVisibleOrigin();
  engine::Size visible = director->getVisibleSize();
  setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  if (engine::Sprite* card = engine::Sprite::create(kCardPicture)) {
    card->setPosition(kCardSize.width / 2, kCardSize.height / 2);
    addChild(card);
  }
  progress_ = engine::DrawNode::create();
  addChild(progress_, 1);
  drawProgress();
  schedule(&ZQParentsGate::onHold, 0);
  return true;
}

bool ZQParentsGate::touchBegan(engine::Touch* touch) {
  // A refused touch is left to the dialog, which treats it as a click outside.
  if (!isEnabled() || !containsTouchLocation(touch)) return false;
  fingers_.insert(touch->getID());
  return true;
}

// Every finger must stay down the whole time: one lifting starts the count again.
void ZQParentsGate::onHold(float dt) {
  if (!isEnabled()) return;
  held_ = static_cast<int>(fingers_.size()) >= kFingers ? held_ + dt : 0;
  drawProgress();
  if (held_ < kHoldSeconds) return;
  // The callback is taken out of the member first, so it can run only once. It is called last,
  // from a local copy: by then the gate no longer counts as showing, and the callback may itself
  // ask for a new one.
  std::function<void()> pass = std::move(pass_);
  pass_ = nullptr;
  closeGate();
  if (pass) pass();
}

void ZQParentsGate::drawProgress() {
  progress_->clear();
  // After 1.5 of the 3 seconds, 1.5 / 3 * 24 = 12 dots are full, half of each ring. Rounding down
  // means the last dot fills only when the time is complete.
  int full = static_cast<int>(std::floor(held_ / kHoldSeconds * kRingDots));
  for (engine::Vec2 spot : kSpots)
    for (int i = 0; i < kRingDots; ++i) {
      // Dot 0 is at the top; dot 6 gives π/2 - π/2 = 0, the right-hand side.
      float angle = static_cast<float>(M_PI / 2 - 2 * M_PI * i / kRingDots);  // clockwise from the top
      engine::Vec2 at{spot.x + kRingRadius * std::cos(angle), spot.y + kRingRadius * std::sin(angle)};
      progress_->drawDot(at, 7, i < full ? kRingFull : kRingEmpty);
    }
}

void ZQParentsGate::onClickOutside(engine::Node*, engine::Touch*) {
  QXUtils::playEffect("close");
  closeGate();
}

void ZQParentsGate::closeGate() {
  fingers_.clear();
  held_ = 0;
  // Stops the count for good; a gate is not reused, since close(true) also takes its dialog out of
  // the scene.
  unschedule(&ZQParentsGate::onHold);
  if (dialog_) dialog_->close(true);
}
