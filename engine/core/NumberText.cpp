/*
 * Converts float and double to and from text with the C library's own routines, run under a
 * temporary C locale. Reading takes two steps: numberLength measures by hand how much of the input
 * is a number, then read copies that part and converts it. Writing tries more and more digits
 * until the text reads back equal, derives the fixed form from the scientific one and keeps the
 * shorter. The exported functions at the end pick the template's type.
 */
#include "engine/core/NumberText.h"

#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace engine {
namespace {

// This thread reads and writes numbers in the C locale while the guard lives.
class CLocale {
 public:
  // uselocale changes the calling thread alone and returns the locale it replaces, which the
  // destructor puts back. Guards on one thread must therefore end in reverse order of their
  // creation, as locals do.
  CLocale() : previous_(uselocale(cLocale())) {}
  ~CLocale() { uselocale(previous_); }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
  }
  locale_t previous_;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `word` must be lower case, since only the input is folded. Returns 0 on a mismatch or when too
// few characters are left.
size_t wordLength(const char* p, const char* last, const char* word) {
  size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return 0;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return 0;
  return n;
}

// The length of the number at `first` in from_chars' general format; 0 when there is none.
size_t numberLength(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  // The longer word goes first, or "infinity" would end after three characters.
  if (size_t n = wordLength(p, last, "infinity"); n || (n = wordLength(p, last, "inf"))) return p + n - first;
  if (size_t n = wordLength(p, last, "nan")) {
    p += n;
    const char* q = p;
    if (q < last && *q == '(') {
      for (++q; q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_');) ++q;
      // Without the closing bracket only the word itself counts: "nan(12" has length 3.
      if (q < last && *q == ')') p = q + 1;
    }
    return p - first;
  }
  const char* digits = p;
  while (p < last && isDigit(*p)) ++p;
  size_t count = p - digits;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && isDigit(*p)) ++p;
    count += p - fraction;
  }
  // "5." and ".5" have a digit and pass; "." or "-" alone does not.
  if (count == 0) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    // An exponent counts only with a digit in it: "2e+" has length 1.
    if (q < last && isDigit(*q)) {
      while (q < last && isDigit(*q)) ++q;
      p = q;
    }
  }
  return p - first;
}

template <typename Real>
Real toReal(const char* text, char** stop) {
  if constexpr (std::is_same_v<Real, float>) return std::strtof(text, stop);
  else return std::strtod(text, stop);
}

template <typename Real>
NumberRead read(const char* first, const char* last, Real& value) {
  size_t length = first && last > first ? numberLength(first, last) : 0;
  if (length == 0) return {first, std::errc::invalid_argument};
  // strtod needs a terminating zero and accepts more than numberLength does. Of "0x1F" it sees
  // just the "0" here, not a hexadecimal number.
  const std::string text(first, length);
  CLocale c;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  char* stop = nullptr;
  Real parsed = toReal<Real>(text.c_str(), &stop);
  // strtod also says ERANGE for subnormal results, which are values like any other.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {first + length, std::errc::result_out_of_range};
  value = parsed;
  return {first + length, std::errc()};
}

// Fixed notation from printf's "%.*e" text of the same digits: "-1.25e-03" gives "-0.00125";
// "" for a whole number, whose fixed text spells out the exact value instead.
std::string fixedFrom(const std::string& scientific) {
  size_t e = scientific.find('e');
  bool negative = scientific[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string fixed = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    // For "-1.25e-03" the digits are "125" and the exponent is -3, so two zeros follow the point.
    fixed += "0." + std::string(-exponent - 1, '0') + digits;
  } else if (exponent + 1 >= count) {
    return "";  // a whole number: its fixed text is every digit of the exact value
  } else {
    fixed += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return fixed;
}

template <typename Real>
char* write(char* first, char* last, Real value) {
  constexpr int kMaxDigits = std::numeric_limits<Real>::max_digits10;
  std::string text;
  char buffer[64];
  CLocale c;
  if (!std::isfinite(value)) {
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    text = buffer;
  } else {
    // max_digits10 digits are enough to read back any finite value, so the buffer holds a right
    // text even after the last turn.
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
      if (toReal<Real>(buffer, nullptr) == value) break;
    }
    std::string scientific = buffer;
    std::string fixed = fixedFrom(scientific);
    if (fixed.empty()) {
      // A huge value is cut to 63 characters here, which is still longer than its scientific text,
      // so the cut text is not chosen below.
      std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
      fixed = buffer;
    }
    text = fixed.size() <= scientific.size() ? fixed : scientific;
  }
  // No terminating zero is written; the returned end is the only mark of the length.
  if (!first || static_cast<size_t>(last - first) < text.size()) return nullptr;
  std::memcpy(first, text.data(), text.size());
  return first + text.size();
}

}  // namespace

NumberRead readReal(const char* first, const char* last, double& value) { return read(first, last, value); }
NumberRead readReal(const char* first, const char* last, float& value) { return read(first, last, value); }
char* writeReal(char* first, char* last, double value) { return write(first, last, value); }
char* writeReal(char* first, char* last, float value) { return write(first, last, value); }

}  // namespace engine
