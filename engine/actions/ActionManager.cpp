#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); purge(); }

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
    elements_.push_back(Element{target, {}, paused});
    element = &elements_.back();
  } else if (std::none_of(element->actions.begin(), element->actions.end(), [](Action* a) { return a; })) {
    // Left over from actions that ended (or from a destroyed node at the same address).
    element->paused = paused;
  }
  action->retain();
  element->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
  Action* action = element.actions[index];
  if (!action) return;
  element.actions[index] = nullptr;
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
  if (Element* element = find(action->getOriginalTarget())) {
    auto& list = element->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) removeAt(*element, static_cast<size_t>(it - list.begin()));
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (tag == kInvalidActionTag) return;
  if (Element* element = find(target)) {
    for (size_t i = 0; i < element->actions.size(); ++i)
      if (element->actions[i] && element->actions[i]->getTag() == tag) {
        removeAt(*element, i);
        break;
      }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target))
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
}

void ActionManager::removeAllActions() {
  for (size_t e = 0; e < elements_.size(); ++e)
    for (size_t i = 0; i < elements_[e].actions.size(); ++i) removeAt(elements_[e], i);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  if (const Element* element = find(target))
    for (Action* action : element->actions)
      if (action && action->getTag() == tag) return action;
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  const Element* element = find(target);
  if (!element) return 0;
  return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                           [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Indices, not references: a step may add actions or targets and grow the vectors.
  for (size_t e = 0; e < elements_.size(); ++e) {
    if (elements_[e].paused) continue;
    for (size_t i = 0; i < elements_[e].actions.size(); ++i) {
      Action* action = elements_[e].actions[i];
      if (!action) continue;
      action->step(dt);
      if (elements_[e].actions[i] == action && action->isDone()) removeAt(elements_[e], i);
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
    std::erase(element.actions, nullptr);
    if (element.actions.empty()) {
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
