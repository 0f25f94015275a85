#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); purge(); }

void ActionManager::Element::push(Action* action) {
  if (slots == 0) first = action;
  else more.push_back(action);
  ++slots;
}

bool ActionManager::Element::hasAny() const {
  return first || std::any_of(more.begin(), more.end(), [](Action* a) { return a; });
}

void ActionManager::Element::dropRemoved() {
  std::erase(more, nullptr);
  if (!first && !more.empty()) {
    first = more.front();
    more.erase(more.begin());
  }
  slots = static_cast<uint32_t>(more.size()) + (first ? 1 : 0);
}

ActionManager::Element* ActionManager::find(Node* target) {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(Node* target) const {
  return const_cast<ActionManager*>(this)->find(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  if (action->getTarget()) {
    QZ_LOGE("ActionManager", "action %p is already running", static_cast<void*>(action));
    return;
  }
  Element* element = find(target);
  if (!element) {
    index_[target] = elements_.size();
    element = &elements_.emplace_back();
    element->target = target;
    element->paused = paused;
  } else if (!element->hasAny()) {
    // Left over from actions that ended (or from a destroyed node at the same address).
    element->paused = paused;
  }
  action->retain();
  element->push(action);
  action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
  Action* action = element[index];
  if (!action) return;
  element[index] = nullptr;
  needsPurge_ = true;
  action->stop();
  // Released only when no step can be running it.
  if (updating_) {
    graveyard_.push_back(action);
  } else {
    action->release();
  }
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  if (Element* element = find(action->getOriginalTarget()))
    for (size_t i = 0; i < element->size(); ++i)
      if ((*element)[i] == action) {
        removeAt(*element, i);
        break;
      }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (tag == kInvalidActionTag) return;
  if (Element* element = find(target)) {
    for (size_t i = 0; i < element->size(); ++i)
      if ((*element)[i] && (*element)[i]->getTag() == tag) {
        removeAt(*element, i);
        break;
      }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target))
    for (size_t i = 0; i < element->size(); ++i) removeAt(*element, i);
}

void ActionManager::removeAllActions() {
  for (size_t e = 0; e < elements_.size(); ++e)
    for (size_t i = 0; i < elements_[e].size(); ++i) removeAt(elements_[e], i);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  if (const Element* element = find(target))
    for (size_t i = 0; i < element->size(); ++i)
      if (Action* action = (*element)[i]; action && action->getTag() == tag) return action;
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  const Element* element = find(target);
  if (!element) return 0;
  size_t count = 0;
  for (size_t i = 0; i < element->size(); ++i) count += (*element)[i] != nullptr;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

// Stepping thousands of targets is bound by memory: each target's node and the chain of actions a
// step goes down (say repeat, sequence, easing, move) are objects the cache seldom still holds,
// and each is found only through the one before it. So the chains are walked ahead of the steps,
// one level every kLevelGap targets: when a target's turn comes, its node and each level of its
// chain have been requested, and the loads of many targets overlap instead of queueing.
namespace {

constexpr size_t kLevels = 4;  // the top action and three levels of running parts below it
constexpr size_t kLevelGap = 4;
constexpr size_t kAhead = kLevels * kLevelGap;  // targets between the walk starting and the step

// Each line is wanted once, by a step a few targets on, so it is asked for with low temporal
// locality and need not push anything else out of the innermost cache.
void prefetch(const void* p) { __builtin_prefetch(p, 0, 1); }

}  // namespace

void ActionManager::update(float dt) {
  updating_ = true;
  // walked[i % kAhead] is as far as the walk has gone down target i's chain (null: its end).
  const Action* walked[kAhead] = {};
  // Indices, not references: a step may add actions or targets and grow the vectors. Actions are
  // released only after the loop, so no chain walked ahead is freed before its turn.
  for (size_t e = 0; e < elements_.size(); ++e) {
    // The slot of the target about to be stepped is free again: the one kAhead on takes it.
    size_t start = e + kAhead;
    const Action*& top = walked[start % kAhead];
    top = nullptr;
    if (start < elements_.size() && !elements_[start].paused) {
      prefetch(elements_[start].target);
      if ((top = elements_[start].first)) prefetch(top);
    }
    for (size_t level = 1; level < kLevels; ++level) {
      const Action*& part = walked[(e + (kLevels - level) * kLevelGap) % kAhead];
      if (part && (part = part->runningPart())) prefetch(part);
    }

    if (elements_[e].paused) continue;
    for (size_t i = 0; i < elements_[e].size(); ++i) {
      Action* action = elements_[e][i];
      if (!action) continue;
      action->step(dt);
      if (elements_[e][i] == action && action->isDone()) removeAt(elements_[e], i);
    }
  }
  updating_ = false;
  purge();
}

void ActionManager::purge() {
  for (Action* action : graveyard_) action->release();
  graveyard_.clear();
  if (!needsPurge_) return;
  needsPurge_ = false;
  // Compact in place; only elements that move get their index rewritten.
  size_t kept = 0;
  for (size_t i = 0; i < elements_.size(); ++i) {
    Element& element = elements_[i];
    element.dropRemoved();
    if (element.size() == 0) {
      index_.erase(element.target);
      continue;
    }
    if (kept != i) {
      elements_[kept] = std::move(element);
      index_[elements_[kept].target] = kept;
    }
    ++kept;
  }
  elements_.resize(kept);
}

}  // namespace engine
