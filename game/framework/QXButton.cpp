/*
 * Turns a sprite into a button by layering effects on the click and enter events of QXSprite. A
 * click passes the bounce check, may play a sound and start a bounce, and then goes on to the base
 * class. Entering the scene starts the idle effect, chosen from the value idleEffectType has at
 * that moment. The title label is made by whichever title setter runs first.
 */
#include "game/framework/QXButton.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "game/framework/QXUtils.h"

namespace {

// Lets a button entering the scene again replace its idle effect instead of running two.
constexpr int kIdleTag = 6388;

// Out to `factor` times the scale the button rests at, and back.
engine::Sequence* pulse(float seconds, float factor) {
  return engine::Sequence::create(engine::ScaleBy::create(seconds, factor), engine::ScaleBy::create(seconds, 1 / factor));
}

// The bounce steps, 0.1 s each, about the button's own scale: buttons scaled with the screen
// come back to it.
engine::Sequence* bounce() { return engine::Sequence::create(pulse(0.1f, 1.2f), pulse(0.1f, 1.15f), pulse(0.1f, 1.1f)); }

}  // namespace

int QXButton::s_clickEffectDefault = 0;
std::string QXButton::s_clickSoundName = "button";

QXButton* QXButton::create() { return engine::createAutoreleased<QXButton>(); }

QXButton* QXButton::create(const std::string& file) {
  return engine::createAutoreleasedWith<QXButton>(
      static_cast<bool (QXSprite::*)(const std::string&)>(&QXSprite::initWithFile), file);
}

void QXButton::setClickEffectDefault(int effect) { s_clickEffectDefault = effect; }
void QXButton::setClickButtonSoundName(const std::string& name) { s_clickSoundName = name; }

QXButton::QXButton() : clickEffectType(s_clickEffectDefault), clickSoundName(s_clickSoundName) {}

// --- title

void QXButton::checkLabelControl() {
  // The label is centred once, from the content size at this first call: 200 by 80 gives (100,
  // 40). It stays hidden until setTitle passes text, so setting a font or colour first shows
  // nothing.
  if (title_) return;
  title_ = engine::Label::create("", "Arial", 20);
  if (!title_) return;
  title_->setAnchorPoint({0.5f, 0.5f});
  title_->setPosition({getContentSize().width * 0.5f, getContentSize().height * 0.5f});
  title_->setVisible(false);
  addChild(title_);
}

void QXButton::setTitle(const std::string& text) {
  checkLabelControl();
  if (!title_) return;
  title_->setString(text);
  title_->setVisible(!text.empty());
}

void QXButton::setTitleFont(const std::string& name) {
  checkLabelControl();
  if (title_) title_->setFontName(name);
}

void QXButton::setTitleColor(engine::Color3B colour) {
  checkLabelControl();
  if (title_) title_->setColor(colour);
}

void QXButton::setTitleFontSize(float size) {
  checkLabelControl();
  if (title_) title_->setFontSize(size);
}

// --- effects

void QXButton::playEffectScale() {
  stopActionByTag(kBounceTag);
  engine::Action* action = bounce();
  action->setTag(kBounceTag);
  runAction(action);
}

void QXButton::doEventClick(engine::Node* node, engine::Touch* touch) {
  if (clickEffectType != 0) {
    // Tested before the sound and the base call, so a dropped click is silent and never reaches
    // QXSprite. With effect type 0 this test is skipped.
    if (getActionByTag(kBounceTag)) return;
    if (!clickSoundName.empty()) QXUtils::playEffect(clickSoundName, false);
    if (clickEffectType == 1) playEffectScale();
  }
  QXSprite::doEventClick(node, touch);
}

void QXButton::onEnter() {
  QXSprite::onEnter();
  startIdleEffect();
}

void QXButton::startIdleEffect() {
  engine::ActionInterval* round = nullptr;
  if (idleEffectType == 1) {
    // One round lasts 5.6 s: the 5 s wait, then six steps of 0.1 s.
    round = engine::Sequence::create(engine::DelayTime::create(5.0f), bounce());
  } else if (idleEffectType == 2) {
    // Shrinks to 0.8 in one second, then grows by 1 / 0.8 = 1.25 in the next, ending at the
    // starting scale.
    round = pulse(1.0f, 0.8f);
  }
  if (!round) return;
  stopActionByTag(kIdleTag);
  engine::Action* action = engine::RepeatForever::create(round);
  // Its own tag keeps the idle bounce from counting as a click bounce, so clicks still work during
  // it.
  action->setTag(kIdleTag);
  runAction(action);
}
