/*
 * Turns batches of touch points into Touch objects and delivers them to targeted delegates first,
 * then hands standard delegates whatever was not swallowed. The four entry points share dispatch,
 * which looks up or creates each Touch, runs the two delivery passes and finally forgets touches
 * that ended or were cancelled. While the passes run, dispatching_ diverts registration changes to
 * pending_, so the handler lists keep their size and order until applyPendingChanges. Removal also
 * sets a flag at once, which both passes check before calling a handler.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher::~TouchDispatcher() {
  for (auto& [id, touch] : touches_) touch->release();
}

void TouchDispatcher::insertSorted(std::vector<Handler>& list, Handler handler) {
  // upper_bound lands after equal priorities, which keeps registration order: adding 0 to {0, 0,
  // 5} inserts at index 2.
  auto at = std::upper_bound(list.begin(), list.end(), handler.priority,
                             [](int p, const Handler& h) { return p < h.priority; });
  list.insert(at, std::move(handler));
}

TouchDispatcher::Handler* TouchDispatcher::findHandler(const void* key) {
  for (auto* list : {&targeted_, &standard_})
    for (Handler& h : *list)
      if (h.key == key && !h.removed) return &h;
  // A delegate added during this dispatch exists only as a queued Add, yet it must count as
  // registered so that it is not queued twice and can still be removed.
  for (Change& c : pending_)
    if (c.kind == Change::Add && c.handler.key == key && !c.handler.removed) return &c.handler;
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::findHandler(const void* key) const {
  return const_cast<TouchDispatcher*>(this)->findHandler(key);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows) {
  if (!delegate || findHandler(delegate)) return;
  Change change{Change::Add, Handler{delegate, delegate, nullptr, priority, swallows, {}, {}}};
  if (dispatching_) pending_.push_back(std::move(change));
  else apply(change);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate || findHandler(delegate)) return;
  Change change{Change::Add, Handler{delegate, nullptr, delegate, priority, false, {}, {}}};
  if (dispatching_) pending_.push_back(std::move(change));
  else apply(change);
}

void TouchDispatcher::remove(const void* key) {
  Handler* handler = findHandler(key);
  if (!handler) return;
  // The flag silences the handler immediately; the entry itself has to stay in its list while a
  // pass is indexing it. On a queued Add the same flag makes apply skip the insertion.
  handler->removed = true;
  if (dispatching_) pending_.push_back(Change{Change::Remove, Handler{key, nullptr, nullptr, 0, false, {}, {}}});
  else apply(Change{Change::Remove, Handler{key, nullptr, nullptr, 0, false, {}, {}}});
}

void TouchDispatcher::removeAllDelegates() {
  for (auto* list : {&targeted_, &standard_})
    for (Handler& h : *list) h.removed = true;
  // This cancels additions queued so far. One queued after the RemoveAll is applied after it and
  // survives.
  for (Change& c : pending_) c.handler.removed = true;
  if (dispatching_) pending_.push_back(Change{Change::RemoveAll, Handler{}});
  else apply(Change{Change::RemoveAll, Handler{}});
}

void TouchDispatcher::changePriority(const void* key, int priority) {
  Change change{Change::Priority, Handler{key, nullptr, nullptr, priority, false, {}, {}}};
  if (dispatching_) pending_.push_back(std::move(change));
  else apply(change);
}

void TouchDispatcher::apply(const Change& change) {
  switch (change.kind) {
    case Change::Add:
      if (!change.handler.removed)
        insertSorted(change.handler.targeted ? targeted_ : standard_, change.handler);
      break;
    case Change::Remove:
      for (auto* list : {&targeted_, &standard_})
        std::erase_if(*list, [&](const Handler& h) { return h.key == change.handler.key; });
      break;
    case Change::RemoveAll:
      targeted_.clear();
      standard_.clear();
      break;
    case Change::Priority:
      for (auto* list : {&targeted_, &standard_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const Handler& h) { return h.key == change.handler.key && !h.removed; });
        // An unchanged priority keeps the handler's place among its equals; reinserting would move
        // it behind them.
        if (it == list->end() || it->priority == change.handler.priority) continue;
        // The whole handler moves, including claimed and fencedOff, so touches in progress stay
        // tied to it.
        Handler moved = std::move(*it);
        list->erase(it);
        moved.priority = change.handler.priority;
        insertSorted(*list, std::move(moved));
      }
      break;
  }
}

void TouchDispatcher::applyPendingChanges() {
  // Changes are applied in the order they were requested, so a delegate removed and then added
  // again in one dispatch ends up registered, with a fresh handler.
  std::vector<Change> changes;
  changes.swap(pending_);
  for (const Change& change : changes) apply(change);
}

void TouchDispatcher::openScope(const TouchScope* scope) {
  // Reopening an open scope does not move it to the back, so it does not become the deciding one
  // again.
  if (scope && !isScopeOpen(scope)) scopes_.push_back(scope);
}

bool TouchDispatcher::isScopeOpen(const TouchScope* scope) const {
  return std::find(scopes_.begin(), scopes_.end(), scope) != scopes_.end();
}

std::vector<Touch*> TouchDispatcher::activeTouches() const {
  std::vector<Touch*> list;
  // touches_ is ordered by id, so arrival_ supplies the order. Both must hold the same ids, or
  // at() throws.
  for (int id : arrival_) list.push_back(touches_.at(id));
  return list;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) { dispatch(Phase::Began, points); }
void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) { dispatch(Phase::Moved, points); }
void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) { dispatch(Phase::Ended, points); }
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
  dispatch(Phase::Cancelled, points);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchPoint>& points) {
  TouchList touches;
  for (const TouchPoint& p : points) {
    auto it = touches_.find(p.id);
    if (phase == Phase::Began) {
      if (it != touches_.end()) continue;  // a finger cannot go down twice
      Touch* touch = new Touch(p.id, p.location);
      touches_[p.id] = touch;
      arrival_.push_back(p.id);
      touches.push_back(touch);
    } else if (it != touches_.end()) {
      // An id that is not being tracked is ignored in the moved, ended and cancelled phases.
      it->second->moveTo(p.location);
      touches.push_back(it->second);
    }
  }
  if (touches.empty()) return;

  // Disabling stops delivery only: touches are still created, moved and forgotten, so
  // activeTouches stays current.
  if (enabled_) {
    dispatching_ = true;
    // Swallowing erases from this copy; the full list is still needed below to clean up every
    // finished touch.
    TouchList unswallowed = touches;
    dispatchTargeted(phase, unswallowed);
    if (!unswallowed.empty()) dispatchStandard(phase, unswallowed);
    dispatching_ = false;
    applyPendingChanges();
  }

  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (Touch* touch : touches) {
      // Handlers hold plain Touch pointers, so these must go before the release, which may destroy
      // the touch. This also covers claims left over because delivery was disabled.
      for (auto* list : {&targeted_, &standard_})
        for (Handler& h : *list) {
          std::erase(h.claimed, touch);
          std::erase(h.fencedOff, touch);
        }
      touches_.erase(touch->getID());
      std::erase(arrival_, touch->getID());
      touch->release();
    }
  }
}

void TouchDispatcher::dispatchTargeted(Phase phase, TouchList& touches) {
  for (auto touchIt = touches.begin(); touchIt != touches.end();) {
    Touch* touch = *touchIt;
    bool swallowed = false;
    // Index loop: handlers added during the dispatch wait in pending_, so the vector is stable.
    for (size_t i = 0; i < targeted_.size() && !swallowed; ++i) {
      Handler& h = targeted_[i];
      if (h.removed) continue;
      if (phase == Phase::Began) {
        if (!admitted(h.targeted)) continue;
        // The callback may remove its own delegate; it then neither claims nor swallows the touch,
        // which goes on to the next handler. A claim without swallowing also lets later handlers
        // claim the same touch.
        if (h.targeted->onTouchBegan(touch) && !targeted_[i].removed) {
          targeted_[i].claimed.push_back(touch);
          swallowed = targeted_[i].swallows;
        }
        continue;
      }
      // After began, a targeted handler hears only of touches it claimed. Scopes are not consulted
      // again.
      auto claimed = std::find(h.claimed.begin(), h.claimed.end(), touch);
      if (claimed == h.claimed.end()) continue;
      if (phase == Phase::Ended || phase == Phase::Cancelled) h.claimed.erase(claimed);
      bool swallows = h.swallows;
      if (phase == Phase::Moved) h.targeted->onTouchMoved(touch);
      else if (phase == Phase::Ended) h.targeted->onTouchEnded(touch);
      else h.targeted->onTouchCancelled(touch);
      swallowed = swallows;
    }
    // A swallowed touch leaves the list, so with touches A and B and a swallowing claim on A, the
    // standard pass gets just B.
    touchIt = swallowed ? touches.erase(touchIt) : touchIt + 1;
  }
}

void TouchDispatcher::dispatchStandard(Phase phase, const TouchList& touches) {
  TouchList seen;
  for (size_t i = 0; i < standard_.size(); ++i) {
    Handler& h = standard_[i];
    if (h.removed) continue;
    // The fence is recorded when the touch begins and outlasts the scope. If finger 1 begins while
    // a scope shuts this handler out, and finger 2 begins after that scope closes, a move of both
    // is shown here as finger 2 alone.
    if (phase == Phase::Began && !admitted(h.standard))
      h.fencedOff.insert(h.fencedOff.end(), touches.begin(), touches.end());
    const TouchList* shown = &touches;
    if (!h.fencedOff.empty()) {
      seen.clear();
      for (Touch* touch : touches)
        if (std::find(h.fencedOff.begin(), h.fencedOff.end(), touch) == h.fencedOff.end()) seen.push_back(touch);
      if (seen.empty()) continue;
      shown = &seen;
    }
    StandardTouchDelegate* d = h.standard;
    switch (phase) {
      case Phase::Began: d->onTouchesBegan(*shown); break;
      case Phase::Moved: d->onTouchesMoved(*shown); break;
      case Phase::Ended: d->onTouchesEnded(*shown); break;
      case Phase::Cancelled: d->onTouchesCancelled(*shown); break;
    }
  }
}

}  // namespace engine
