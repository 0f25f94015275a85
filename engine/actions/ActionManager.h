#pragma once
#include <cstdint>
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
  // A target's actions: retained; null marks a removed one until the next compaction. The first
  // is held inline, since most targets run one action and stepping it then reads no other buffer.
  struct Element {
    Node* target = nullptr;
    Action* first = nullptr;    // slot 0
    std::vector<Action*> more;  // slots 1 and on
    uint32_t slots = 0;
    bool paused = false;

    size_t size() const { return slots; }
    Action*& operator[](size_t i) { return i == 0 ? first : more[i - 1]; }
    Action* operator[](size_t i) const { return i == 0 ? first : more[i - 1]; }
    void push(Action* action);
    bool hasAny() const;
    void dropRemoved();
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
