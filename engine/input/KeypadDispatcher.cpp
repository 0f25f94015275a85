/*
 * Hands a back or menu key to the registered delegates and lets them register or unregister from
 * inside their own callbacks. The dispatching_ flag routes such changes: additions gather in
 * added_, removals leave a null in delegates_, and dispatch tidies up both when its loop ends.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  if (!delegate || isRegistered(delegate)) return;
  (dispatching_ ? added_ : delegates_).push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  std::erase(added_, delegate);
  // Overwriting the slot instead of erasing it keeps the indices steady for the running loop.
  if (dispatching_) std::replace(delegates_.begin(), delegates_.end(), delegate, static_cast<KeypadDelegate*>(nullptr));
  else std::erase(delegates_, delegate);
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end() ||
         std::find(added_.begin(), added_.end(), delegate) != added_.end();
}

void KeypadDispatcher::dispatch(Key key) {
  dispatching_ = true;
  for (size_t i = 0; i < delegates_.size(); ++i) {
    KeypadDelegate* d = delegates_[i];
    if (!d) continue;
    if (key == Key::Back) d->keyBackClicked();
    else d->keyMenuClicked();
  }
  dispatching_ = false;
  std::erase(delegates_, nullptr);
  delegates_.insert(delegates_.end(), added_.begin(), added_.end());
  added_.clear();
}

}  // namespace engine
