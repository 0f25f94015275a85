// Not part of qz_testkit: replacing operator new changes every test of a binary (see the header).
#include "tests/testkit/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because threads may allocate at the same time. It is initialised at compile time, so
// allocations made by static constructors are counted too.
std::atomic<long> g_allocations{0};

}  // namespace

long qztest::allocationCount() { return g_allocations.load(); }

// GCC mistakes the free() of these replacements for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* countedAlloc(size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which operator new would take for a failure and throw.
  return std::malloc(size ? size : 1);
}
void* countedAlignedAlloc(size_t size, std::align_val_t align) {
  ++g_allocations;
  size_t alignment = static_cast<size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc asks for: 20 bytes at
  // alignment 16 become (20 + 15) / 16 * 16 = 32.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
}  // namespace

void* operator new(size_t size) {
  if (void* p = countedAlloc(size)) return p;
  throw std::bad_alloc();
}
// Passing the call on to the single-object form counts an array once.
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new(size_t size, std::align_val_t align) {
  if (void* p = countedAlignedAlloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and from aligned_alloc is both released by free, so the delete forms can
// ignore size and alignment.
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
