#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  // Never destroyed, like the director: objects still waiting at exit stay reachable instead of
  // being released while other process-wide services are already gone.
  static AutoreleasePool* pool = new AutoreleasePool();
  return *pool;
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease again; those wait for the next
  // drain so this loop never sees a vector that changes under it.
  draining_.swap(objects_);
  for (Ref* object : draining_) object->release();
  draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
