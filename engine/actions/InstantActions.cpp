/*
 * Applies a whole change to a node, or makes a callback, in a single update() that ignores its
 * progress argument. No action here records that it has run, so another update() repeats the
 * effect: a toggle flips back and a function is called again.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) { target_->setVisible(true); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) { target_->setVisible(!target_->isVisible()); }

Place* Place::create(Vec2 position) { return createAutoreleased<Place>(position); }
bool Place::init(Vec2 position) {
  position_ = position;
  return true;
}
void Place::update(float) { target_->setPosition(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}
// Kept as the last statement, because with cleanup the removal stops the node's actions while this
// call is still running.
void RemoveSelf::update(float) { target_->removeFromParentAndCleanup(cleanup_); }

CallFunc* CallFunc::create(Function function) { return createAutoreleased<CallFunc>(std::move(function)); }
bool CallFunc::init(Function function) {
  // Calling an empty std::function throws, so it is refused here and update() needs no test. The
  // member-function create() passes one deliberately when its target or method is null.
  if (!function) {
    QZ_LOGE("CallFunc", "no function to call");
    return false;
  }
  function_ = std::move(function);
  return true;
}
void CallFunc::update(float) { function_(); }

CallFuncN* CallFuncN::create(Function function) { return createAutoreleased<CallFuncN>(std::move(function)); }
bool CallFuncN::init(Function function) {
  if (!function) {
    QZ_LOGE("CallFuncN", "no function to call");
    return false;
  }
  function_ = std::move(function);
  return true;
}
void CallFuncN::update(float) { function_(target_); }

}  // namespace engine
