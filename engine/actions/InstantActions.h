#pragma once
#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Happens at once: the first step applies it and the action is done.
class ActionInstant : public FiniteTimeAction {
 public:
  void step(float dt) override { (void)dt; update(1); }
  ActionInstant* clone() const override = 0;
};

class Show final : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

class Hide final : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

class ToggleVisibility final : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float t) override;
  ToggleVisibility* clone() const override { return create(); }
  ToggleVisibility* reverse() const override { return create(); }
};

class Place final : public ActionInstant {
 public:
  static Place* create(Vec2 position);
  bool init(Vec2 position);
  void update(float t) override;
  Place* clone() const override { return create(position_); }

 private:
  Vec2 position_;
};

// Takes the node out of its parent (cleaning it up when asked, which stops its actions).
class RemoveSelf final : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  void update(float t) override;
  RemoveSelf* clone() const override { return create(cleanup_); }

 private:
  bool cleanup_ = true;
};

// Calls a function. The member-function forms keep a reference-counted target alive for as long
// as the action exists, so a callback never reaches a destroyed object.
class CallFunc final : public ActionInstant {
 public:
  using Function = std::function<void()>;
  static CallFunc* create(Function function);
  template <typename T>
  static CallFunc* create(T* target, void (T::*method)()) {
    if (!target || !method) return create(Function());
    return create([keep = Keeper<T>(target), method] { (keep.get()->*method)(); });
  }
  bool init(Function function);
  void update(float t) override;
  CallFunc* clone() const override { return create(function_); }
  // Running the calls backwards still makes the same call.
  CallFunc* reverse() const override { return clone(); }

  // Holds a Ref-derived target with a reference, any other target as a plain pointer.
  template <typename T>
  class Keeper {
   public:
    explicit Keeper(T* object) : object_(object) { if constexpr (kCounted) object_->retain(); }
    Keeper(const Keeper& other) : Keeper(other.object_) {}
    Keeper& operator=(const Keeper&) = delete;
    ~Keeper() { if constexpr (kCounted) object_->release(); }
    T* get() const { return object_; }

   private:
    static constexpr bool kCounted = std::is_base_of_v<Ref, T>;
    T* object_;
  };

 private:
  Function function_;
};

// Calls a function with the node the action runs on.
class CallFuncN final : public ActionInstant {
 public:
  using Function = std::function<void(Node*)>;
  static CallFuncN* create(Function function);
  template <typename T>
  static CallFuncN* create(T* target, void (T::*method)(Node*)) {
    if (!target || !method) return create(Function());
    return create([keep = CallFunc::Keeper<T>(target), method](Node* node) { (keep.get()->*method)(node); });
  }
  bool init(Function function);
  void update(float t) override;
  CallFuncN* clone() const override { return create(function_); }
  CallFuncN* reverse() const override { return clone(); }

 private:
  Function function_;
};

}  // namespace engine
