#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

// Process-wide broadcast of named events. Observers are not retained: an observer removes itself
// (removeAllObservers) before it dies. Observers may be added or removed from inside a post;
// one removed there is not called again, one added there is first called by the next post.
// Posts may come from any thread; observers run on the posting thread.
//
// Observers are keyed by owner for removal. A Ref is always keyed by its Ref part, so
// `removeAllObservers(this)` from any class in its hierarchy finds what was added for it.
class NotificationCenter {
 public:
  using Selector = void (Ref::*)(Ref*);
  using Callback = std::function<void(Ref*)>;

  static NotificationCenter& instance();

  // Calls `observer->*selector(object)` for every post of `name`. With a non-null `filter` only
  // posts whose object is `filter` reach it.
  void addObserver(Ref* observer, Selector selector, std::string_view name, Ref* filter = nullptr);

  // Lets callers write `addObserver(this, &MyLayer::onPause, "pausegame")`.
  template <typename T, typename Owner>
  void addObserver(T* observer, void (Owner::*method)(Ref*), std::string_view name, Ref* filter = nullptr) {
    static_assert(std::is_base_of_v<Ref, Owner> && std::is_base_of_v<Owner, T>,
                  "the observer must be a Ref that has the method");
    if (!observer || !method) return;
    addObserver(static_cast<const Ref*>(observer), [observer, method](Ref* object) { (observer->*method)(object); },
                name, filter);
  }

  // The same with a callable; `owner` is only the key for the removal calls.
  void addObserver(const void* owner, Callback callback, std::string_view name, Ref* filter = nullptr);
  void addObserver(const Ref* owner, Callback callback, std::string_view name, Ref* filter = nullptr) {
    addObserver(static_cast<const void*>(owner), std::move(callback), name, filter);
  }

  void removeObserver(const void* owner, std::string_view name);
  void removeObserver(const Ref* owner, std::string_view name) { removeObserver(static_cast<const void*>(owner), name); }
  void removeAllObservers(const void* owner);
  void removeAllObservers(const Ref* owner) { removeAllObservers(static_cast<const void*>(owner)); }

  void postNotification(std::string_view name, Ref* object = nullptr);

  size_t observerCount() const;

 private:
  struct Entry {
    const void* owner;
    std::string name;
    Ref* filter;
    Callback callback;
    bool removed;
  };

  template <typename Predicate>
  void removeWhere(Predicate matches);
  void compact();

  // Recursive so an observer may add, remove or post from inside a post on the same thread.
  mutable std::recursive_mutex mutex_;
  // A deque keeps entries in place while observers added during a post are appended, so the
  // callable being run is never moved under itself.
  std::deque<Entry> entries_;
  int postDepth_ = 0;  // entries_ is compacted only when no post is walking it
};

}  // namespace engine
