#pragma once
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

// Runs every node's actions once per frame. Targets are not retained: a node removes its actions
// when it is cleaned up or destroyed. Actions are retained while they run and stopped when they
// finish or are removed. Removed slots are compacted once per frame, so stopping the actions of
// many nodes costs no more than stepping them.
class ActionManager {
 public:
  ~ActionManager();

  // Starts `action` on `target`; `paused` applies when the target has no running actions yet.
  // An action that is already running is refused.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null marks a removed one until the next compaction
    bool paused = false;
  };
  Element* find(Node* target);
  const Element* find(Node* target) const;
  void removeAt(Element& element, size_t index);
  void purge();

  std::vector<Element> elements_;  // in the order targets first got an action
  std::unordered_map<Node*, size_t> index_;
  std::vector<Action*> graveyard_;  // removed during update, released after it
  bool updating_ = false;
  bool needsPurge_ = false;
};

}  // namespace engine
