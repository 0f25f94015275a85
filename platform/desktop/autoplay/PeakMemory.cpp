/*
 * Splits the process's peak memory by phase through /proc: a phase change reads the mark for the
 * phase that ends, then resets it for the next. After one failed reset no further phase is
 * recorded and finish returns an empty list, since later peaks could still hold an earlier one.
 */
#include "platform/desktop/autoplay/PeakMemory.h"

#include <cstdio>
#include <cstring>

namespace autoplay {
namespace {

// Writing 5 to clear_refs resets the high-water mark to the current resident size.
bool resetResidentPeak() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (!file) return false;
  bool written = std::fputs("5", file) >= 0;
  // A buffered write may fail only when it is flushed, so fclose's result counts too.
  return std::fclose(file) == 0 && written;
}

}  // namespace

double residentPeakMb() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, file))
    if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kib) == 1) break;
  std::fclose(file);
  return static_cast<double>(kib) / 1024.0;
}

void PeakMemory::enter(const std::string& phase) {
  if (phase == phase_ || !resettable_) return;
  closePhase();
  phase_ = phase;
}

void PeakMemory::closePhase() {
  if (phase_.empty()) return;
  peaks_.emplace_back(phase_, residentPeakMb());
  resettable_ = resetResidentPeak();
}

std::vector<std::pair<std::string, double>> PeakMemory::finish() {
  if (resettable_) closePhase();
  phase_.clear();
  if (!resettable_) peaks_.clear();
  return peaks_;
}

}  // namespace autoplay
