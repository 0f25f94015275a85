// Peak memory per phase of a run: each phase gets its own high-water mark.
#include "platform/desktop/autoplay/PeakMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

namespace autoplay {
namespace {

// Mapped and unmapped directly, so that no allocator keeps the pages resident afterwards.
void touchAndRelease(size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  std::memset(block, 1, bytes);
  munmap(block, bytes);
}

TEST(PeakMemoryTest, EachPhaseHasItsOwnPeak) {
  constexpr size_t kBlock = 64u << 20;
  PeakMemory memory;
  memory.enter("big");
  touchAndRelease(kBlock);
  memory.enter("small");
  memory.enter("small");  // staying in a phase changes nothing
  memory.enter("big");  // again: a phase of its own
  auto peaks = memory.finish();
  ASSERT_EQ(peaks.size(), 3u) << "the kernel's mark could not be reset here";
  EXPECT_EQ(peaks[0].first, "big");
  EXPECT_EQ(peaks[1].first, "small");
  EXPECT_EQ(peaks[2].first, "big");
  EXPECT_GT(peaks[0].second - peaks[1].second, 48.0) << "the block counts only where it was touched";
  EXPECT_LT(peaks[2].second - peaks[1].second, 16.0);
  EXPECT_GT(residentPeakMb(), 0);
}

}  // namespace
}  // namespace autoplay
