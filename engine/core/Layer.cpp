/*
 * Keeps a layer's registration with the touch and keypad dispatchers in step with its flags and
 * with whether it is running. The setters record a value and touch the dispatchers only on a
 * running layer; onEnter registers from the recorded flags and onExit takes the registration back.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  // The transform then uses a zero anchor, so the layer turns and scales about its bottom left
  // corner; the centre anchor still counts in the anchor-relative conversions.
  ignoreAnchor_ = true;
  anchorPoint_ = {0.5f, 0.5f};
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Layer::registerWithTouchDispatcher() {
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  if (touchMode_ == TouchMode::OneByOne)
    dispatcher->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
  else
    dispatcher->addStandardDelegate(this, touchPriority_);
}

// Both roles are removed whatever the mode, because setTouchMode stores the new mode before
// re-registering and the old one is no longer known here.
void Layer::unregisterWithTouchDispatcher() {
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  dispatcher->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
  dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::reregister() {
  if (!running_ || !touchEnabled_) return;
  unregisterWithTouchDispatcher();
  registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!running_) return;
  if (enabled) registerWithTouchDispatcher();
  else unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  touchMode_ = mode;
  reregister();
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  if (!running_ || !touchEnabled_) return;
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  // The registration stays in place and just its priority changes; the cast picks the base under
  // which the layer was added.
  if (touchMode_ == TouchMode::OneByOne) dispatcher->setPriority(static_cast<TargetedTouchDelegate*>(this), priority);
  else dispatcher->setPriority(static_cast<StandardTouchDelegate*>(this), priority);
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallowsTouches_ == swallows) return;
  swallowsTouches_ = swallows;
  // The swallow flag is handed over only when a targeted delegate is added, so a change needs a
  // new registration.
  reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!running_) return;
  KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
  if (enabled) keypad->addDelegate(this);
  else keypad->removeDelegate(this);
}

void Layer::onEnter() {
  // Registration precedes the base call, which sets running_. In the other order, a child that
  // enabled touches on this layer from its own onEnter would get it registered twice.
  if (touchEnabled_) registerWithTouchDispatcher();
  if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
  Node::onEnter();
}

void Layer::onExit() {
  if (touchEnabled_) unregisterWithTouchDispatcher();
  if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
  Node::onExit();
}

}  // namespace engine
