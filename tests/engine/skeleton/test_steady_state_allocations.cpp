// Playing, posing and collecting quads must not allocate once running.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "SpineFixtures.h"

namespace {
std::atomic<long> g_allocations{0};
}

// A counting replacement of every form of the global allocator; GCC mistakes its free() for a
// mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* countedAlloc(size_t size) {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* countedAlignedAlloc(size_t size, std::align_val_t align) {
  ++g_allocations;
  size_t alignment = static_cast<size_t>(align);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
}  // namespace

void* operator new(size_t size) {
  if (void* p = countedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new(size_t size, std::align_val_t align) {
  if (void* p = countedAlignedAlloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace engine {
namespace {

TEST(SteadyState, FramesDoNotAllocate) {
  RefPtr<SkeletonData> data = test::loadSpineboy();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  state.setListener([](TrackEntry&, AnimationEventType, const Event*) {});
  state.setDefaultMix(0.2f);
  state.setAnimation(0, "run", true);
  state.setAnimation(1, "shoot", true);
  std::vector<RegionQuad> quads;
  auto frame = [&] {
    state.update(1.0f / 60);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.collectRegionQuads(quads);
    (void)skeleton.getBounds();
  };
  for (int i = 0; i < 120; ++i) frame();
  long before = g_allocations.load();
  ASSERT_GT(before, 0);  // the counting allocator is the one in use
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(g_allocations.load(), before);
}

}  // namespace
}  // namespace engine
