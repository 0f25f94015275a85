#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. A new object holds one reference owned by whoever called `new`;
// `autorelease` hands that reference to the pool, which drops it after the current frame.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refCount_; }
  void release();
  Ref* autorelease();
  uint32_t getReferenceCount() const { return refCount_; }

 protected:
  Ref() = default;

 private:
  uint32_t refCount_ = 1;
};

// Holds the references handed over by `autorelease` until `drain`, which the director calls
// after every frame (tests call it directly).
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* object) { objects_.push_back(object); }
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
  std::vector<Ref*> draining_;
};

// Owning pointer for members: retains what it holds, releases on reset or destruction.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : ptr_(object) { if (ptr_) ptr_->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
  RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ~RefPtr() { if (ptr_) ptr_->release(); }

  RefPtr& operator=(T* object) {
    if (object) object->retain();
    if (ptr_) ptr_->release();
    ptr_ = object;
    return *this;
  }
  RefPtr& operator=(const RefPtr& other) { return *this = other.ptr_; }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      if (ptr_) ptr_->release();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }

  void reset() { *this = nullptr; }
  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  operator T*() const { return ptr_; }  // NOLINT: lets members be passed where T* is wanted

 private:
  T* ptr_ = nullptr;
};

// The `create()` pattern: construct, run `init(args...)`, autorelease; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// The same with a named initialiser: createAutoreleasedWith(&Sprite::initWithFile, path).
template <typename T, typename Init, typename... Args>
T* createAutoreleasedWith(Init init, Args&&... args) {
  T* object = new T();
  if (!(object->*init)(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
