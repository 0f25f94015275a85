#pragma once
// Benchmarks report medians: one slow run on a shared machine moves a mean but not a median.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace bench {

// The middle value; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values) {
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The median of what `run` returns over `runs` calls.
template <typename F>
double medianOfRuns(int runs, F&& run) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) values.push_back(run());
  return median(std::move(values));
}

}  // namespace bench
