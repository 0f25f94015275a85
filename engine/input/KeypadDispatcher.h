#pragma once
#include <vector>

namespace engine {

// The device's back and menu keys (desktop: Escape/Backspace and F1/Menu).
class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

// Delivers each key to every registered delegate in registration order. Delegates added during a
// delivery wait for the next key; removed ones are skipped at once.
class KeypadDispatcher {
 public:
  enum class Key { Back, Menu };
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  bool isRegistered(const KeypadDelegate* delegate) const;
  void dispatch(Key key);

 private:
  std::vector<KeypadDelegate*> delegates_;  // null marks one removed during a delivery
  std::vector<KeypadDelegate*> added_;
  bool dispatching_ = false;
};

}  // namespace engine
