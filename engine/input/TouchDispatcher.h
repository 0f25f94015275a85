#pragma once
#include <map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

using TouchList = std::vector<Touch*>;

// Sees touches one at a time; a touch it claims in began is delivered to it until it ends.
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch* touch) { (void)touch; }
  virtual void onTouchEnded(Touch* touch) { (void)touch; }
  virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

// Sees every touch that no swallowing claimant hid, as sets.
class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate() = default;
  virtual void onTouchesBegan(const TouchList& touches) { (void)touches; }
  virtual void onTouchesMoved(const TouchList& touches) { (void)touches; }
  virtual void onTouchesEnded(const TouchList& touches) { (void)touches; }
  virtual void onTouchesCancelled(const TouchList& touches) { (void)touches; }
};

// Fences new touches in: while one is open, a touch that begins is offered only to the delegates
// it admits (a modal dialog admits its own nodes), however low their priority.
class TouchScope {
 public:
  virtual ~TouchScope() = default;
  virtual bool admits(const TargetedTouchDelegate* delegate) const = 0;
  virtual bool admits(const StandardTouchDelegate* delegate) const = 0;
};

struct TouchPoint {
  int id;
  Vec2 location;  // design points
};

// Targeted delegates first in ascending priority (equal priorities in registration order), then
// standard delegates the same way. Changes made while a dispatch runs take effect after it.
// The newest open scope decides who sees a touch that begins; a touch keeps the audience it began
// with until it ends, whatever opens or closes meanwhile.
class TouchDispatcher {
 public:
  ~TouchDispatcher();

  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  // A removed delegate gets no further calls, even later in a dispatch that is running.
  void removeDelegate(TargetedTouchDelegate* delegate) { remove(delegate); }
  void removeDelegate(StandardTouchDelegate* delegate) { remove(delegate); }
  void removeAllDelegates();
  void setPriority(TargetedTouchDelegate* delegate, int priority) { changePriority(delegate, priority); }
  void setPriority(StandardTouchDelegate* delegate, int priority) { changePriority(delegate, priority); }
  bool isRegistered(const TargetedTouchDelegate* delegate) const { return findHandler(delegate); }
  bool isRegistered(const StandardTouchDelegate* delegate) const { return findHandler(delegate); }

  // Opening an open scope does nothing; closing one that is not open does nothing.
  void openScope(const TouchScope* scope);
  void closeScope(const TouchScope* scope) { std::erase(scopes_, scope); }
  bool isScopeOpen(const TouchScope* scope) const;

  void setDispatchEnabled(bool enabled) { enabled_ = enabled; }
  bool isDispatchEnabled() const { return enabled_; }

  void touchesBegan(const std::vector<TouchPoint>& points);
  void touchesMoved(const std::vector<TouchPoint>& points);
  void touchesEnded(const std::vector<TouchPoint>& points);
  void touchesCancelled(const std::vector<TouchPoint>& points);

  // Touches currently down, in arrival order.
  std::vector<Touch*> activeTouches() const;

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Handler {
    const void* key;
    TargetedTouchDelegate* targeted;
    StandardTouchDelegate* standard;
    int priority;
    bool swallows;
    std::vector<Touch*> claimed;  // targeted only
    std::vector<Touch*> fencedOff;  // standard only: touches that began outside its scope
    bool removed = false;
  };
  struct Change {
    enum Kind { Add, Remove, Priority, RemoveAll } kind;
    Handler handler;
  };

  void remove(const void* key);
  void changePriority(const void* key, int priority);
  void dispatch(Phase phase, const std::vector<TouchPoint>& points);
  void dispatchTargeted(Phase phase, TouchList& touches);
  void dispatchStandard(Phase phase, const TouchList& touches);
  template <typename Delegate>
  bool admitted(const Delegate* delegate) const {
    return scopes_.empty() || scopes_.back()->admits(delegate);
  }
  void insertSorted(std::vector<Handler>& list, Handler handler);
  void apply(const Change& change);
  void applyPendingChanges();
  Handler* findHandler(const void* key);
  const Handler* findHandler(const void* key) const;

  std::vector<Handler> targeted_;
  std::vector<Handler> standard_;
  std::vector<Change> pending_;
  std::vector<const TouchScope*> scopes_;  // the newest last
  std::map<int, Touch*> touches_;  // by id, retained
  std::vector<int> arrival_;
  bool dispatching_ = false;
  bool enabled_ = true;
};

}  // namespace engine
