#pragma once
// A test binary that links qz_counting_allocator has every form of the global operator new and
// delete replaced by one that counts allocations, for the whole binary: only the binaries that
// check for allocations link it.

namespace qztest {

// Allocations through operator new since the binary started.
long allocationCount();

}  // namespace qztest
