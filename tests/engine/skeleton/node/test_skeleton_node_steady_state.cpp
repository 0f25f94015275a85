// A running, drawn skeleton node must not allocate once its animations are under way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SkeletonNodeTestSupport.h"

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

namespace qztest {
namespace {

TEST_F(SkeletonNodeTest, FramesDoNotAllocate) {
  engine::SkeletonNode* node = addSpineboy({400, 60});
  ASSERT_NE(node, nullptr);
  node->setDefaultMix(0.2f);
  node->setListener([](engine::TrackEntry&, engine::AnimationEventType, const engine::Event*) {});
  node->setTrackListener(0, [](engine::TrackEntry&, engine::AnimationEventType, const engine::Event*) {});
  node->setAnimation(0, "run", true);
  node->setAnimation(1, "shoot", true);
  harness_->step(120);
  long before = g_allocations.load();
  ASSERT_GT(before, 0);  // the counting allocator is the one in use
  harness_->step(300);
  EXPECT_EQ(g_allocations.load(), before);
  EXPECT_GT(stats().quads, 10u) << "the frames did draw";
}

}  // namespace
}  // namespace qztest
