/*
 * Delivers named events synchronously to registered callbacks, in the order they were added. Each
 * add path ends in one Entry appended to entries_; removal only flags entries, and a post skips
 * the flagged ones. postDepth_ counts nested posts, and flagged entries are erased once it is
 * zero. mutex_ stays held while callbacks run, so other threads wait until a whole post has
 * finished.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(Ref* observer, Selector selector, std::string_view name, Ref* filter) {
  if (!observer || !selector) return;
  addObserver(static_cast<const Ref*>(observer), [observer, selector](Ref* object) { (observer->*selector)(object); },
              name, filter);
}

// There is no duplicate check: adding the same owner and name twice gives two calls per post, and
// one removal clears both. An empty callback is dropped because calling it would throw.
void NotificationCenter::addObserver(const void* owner, Callback callback, std::string_view name, Ref* filter) {
  if (!callback) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  entries_.push_back({owner, std::string(name), filter, std::move(callback), false});
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name) {
  removeWhere([&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
  removeWhere([&](const Entry& e) { return e.owner == owner; });
}

template <typename Predicate>
void NotificationCenter::removeWhere(Predicate matches) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Only mark here: a post further up this thread's stack may be walking the entries.
  for (Entry& e : entries_) {
    if (matches(e)) e.removed = true;
  }
  // Inside a post, flagged entries stay until the outermost post ends, so a callback that removes
  // itself is not destroyed while it runs.
  if (postDepth_ == 0) compact();
}

void NotificationCenter::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ++postDepth_;
  // Up to the size seen at the start: observers added meanwhile wait for the next post.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    if (e.removed || e.name != name || (e.filter && e.filter != object)) continue;
    e.callback(object);
  }
  if (--postDepth_ == 0) compact();
}

size_t NotificationCenter::observerCount() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

}  // namespace engine
