#pragma once
#include <string>
#include <utility>
#include <vector>

namespace autoplay {

// The process's peak resident memory per phase of a run (each scene visited, say): the kernel's
// high-water mark is read and reset whenever the phase changes, so each phase gets its own peak.
class PeakMemory {
 public:
  // Cheap while the phase stays the same.
  void enter(const std::string& phase);
  // Ends the current phase; the peak of each phase in MiB, in order (a phase entered again is a
  // new one). Empty where the mark cannot be reset.
  std::vector<std::pair<std::string, double>> finish();

 private:
  void closePhase();

  std::string phase_;
  bool resettable_ = true;
  std::vector<std::pair<std::string, double>> peaks_;
};

// The high-water mark of resident memory since the last reset, in MiB; 0 when unreadable.
double residentPeakMb();

}  // namespace autoplay
