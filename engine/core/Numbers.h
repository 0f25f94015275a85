#pragma once
#include <climits>
#include <cmath>

namespace engine {

// A number from data as an int: NaN is 0 and what lies past either end of the range stops there,
// where a plain conversion would be undefined.
inline int saturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace engine
