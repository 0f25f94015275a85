#pragma once
#include <charconv>
#include <system_error>
#include <type_traits>

namespace engine {

// Floating-point numbers as text, the same on every target: some C++ libraries have no
// floating-point std::from_chars/std::to_chars, so these stand in with their contract.
// The notation is always the C locale's, whatever locale the process runs in.

struct NumberRead {
  const char* end;  // just past what was read; `first` when nothing was
  std::errc error;  // invalid_argument: no number; result_out_of_range: beyond the type
};

// Reads the longest number at `first` as std::from_chars does (general format): an optional
// '-', digits with an optional '.' and exponent, or inf, infinity, nan; no leading '+' or space.
// `value` is left alone on an error.
NumberRead readReal(const char* first, const char* last, double& value);
NumberRead readReal(const char* first, const char* last, float& value);

// The shortest text that reads back as exactly `value`, fixed or scientific, whichever is shorter
// (fixed on a tie), as std::to_chars writes it. Returns the end of the text, or nullptr when it
// does not fit.
char* writeReal(char* first, char* last, double value);
char* writeReal(char* first, char* last, float value);

// Any number type: integers go to std::from_chars/std::to_chars, which every library has.
template <typename Number>
NumberRead readNumber(const char* first, const char* last, Number& value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return readReal(first, last, value);
  } else {
    auto [end, error] = std::from_chars(first, last, value);
    return {end, error};
  }
}

template <typename Number>
char* writeNumber(char* first, char* last, Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    return writeReal(first, last, value);
  } else {
    auto [end, error] = std::to_chars(first, last, value);
    return error == std::errc() ? end : nullptr;
  }
}

}  // namespace engine
