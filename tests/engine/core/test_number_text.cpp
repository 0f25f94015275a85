// The stand-in for floating-point from_chars/to_chars against the real thing (this C++ library
// has it), and in a locale whose decimal mark is a comma where the machine has one.
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace engine {
namespace {

template <typename Real>
std::string written(Real value) {
  // Room for the longest shortest-form double, such as -2.2250738585072014e-308 with its 24
  // characters. The text carries no terminator, so its length comes from the returned end.
  char buffer[64];
  char* end = writeReal(buffer, buffer + sizeof buffer, value);
  return end ? std::string(buffer, end) : "<none>";
}

template <typename Real>
std::string expectedText(Real value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "<none>";
}

// Reads as readReal and std::from_chars: the same length read, error and value.
template <typename Real>
void expectReadsLikeFromChars(const std::string& text) {
  SCOPED_TRACE(text);
  // Neither number starts at a likely result. std::from_chars leaves its target alone on an error,
  // so theirs stays -7 for input such as "abc" or "1e400", and the last comparison then demands
  // that ours was left alone too.
  Real ours = -7, theirs = -7;
  const char* first = text.data();
  const char* last = first + text.size();
  NumberRead read = readReal(first, last, ours);
  auto [end, error] = std::from_chars(first, last, theirs);
  EXPECT_EQ(read.end - first, end - first);
  EXPECT_EQ(read.error, error);
  // A NaN is unequal to itself, so equality would fail even when both sides read one.
  if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours));
  else EXPECT_EQ(ours, theirs);
}

TEST(NumberText, ReadsEveryFormLikeFromChars) {
  const char* cases[] = {"0", "-0", "1", "0.5", ".5", "5.", "-12.25e3", "1E-3", "1e", "1e+", "2e-x", "7.5 apples",
                         "+1", " 1", "", "-", ".", "e5", "inf", "-Infinity", "infinit", "nan", "NaN(abc)", "nan(",
                         "0x1p3", "1e400", "-1e400", "1e-400", "4e-320", "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827", "3.4028236e38", "1e-46", "1,5"};
  for (const char* text : cases) {
    // Both widths run because the ranges differ: 3.4028236e38 and 1e-46 are ordinary doubles but
    // out of range for a float.
    expectReadsLikeFromChars<double>(text);
    expectReadsLikeFromChars<float>(text);
  }
}

TEST(NumberText, WritesTheShortestTextLikeToChars) {
  const double doubles[] = {0.0, -0.0, 1.0, 0.1, 0.5, 100.0, 100000.0, 1234567.0, 1e21, 1e22, 1.5e-5, 0.001,
                            123.456, -2.75, 5e-324, 1.7976931348623157e308, INFINITY, -INFINITY};
  // Comparing text rather than values tells -0.0 from 0.0, which compare equal as numbers.
  for (double value : doubles) EXPECT_EQ(written(value), expectedText(value)) << value;
  const float floats[] = {0.0f, 0.1f, 0.3f, 16777216.0f, 1e-45f, 3.4028235e38f, 1e10f, -0.0625f, 12.5f};
  for (float value : floats) EXPECT_EQ(written(value), expectedText(value)) << value;
  // A NaN's text may carry a sign or more after the name, so only the name is looked for.
  EXPECT_EQ(written(NAN).find("nan") != std::string::npos, true);

  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(5);
  for (int i = 0; i < 3000; ++i) {
    // Raw bits reach every exponent, tiny and huge alike, where evenly spread values would nearly
    // all be large. The low 32 bits serve as the float.
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    float f;
    uint32_t fbits = static_cast<uint32_t>(bits);
    std::memcpy(&f, &fbits, sizeof f);
    if (std::isfinite(d)) {
      ASSERT_EQ(written(d), expectedText(d));
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(written(f), expectedText(f));
    }
    // The shift leaves 53 bits, which a double holds exactly, and scaling by 2^-40 puts the result
    // below 2^13 = 8192.
    double scaled = std::ldexp(static_cast<double>(bits >> 11), -40);  // everyday sizes
    ASSERT_EQ(written(scaled), expectedText(scaled));
  }
}

TEST(NumberText, RefusesABufferTooSmall) {
  char buffer[3];
  // "0.125" needs five characters and gets null; "0.5" fills all three, so the end returned may
  // equal the end of the buffer.
  EXPECT_EQ(writeReal(buffer, buffer + sizeof buffer, 0.125), nullptr);
  EXPECT_EQ(writeReal(buffer, buffer + sizeof buffer, 0.5), buffer + 3);
}

TEST(NumberText, IgnoresAProcessLocaleWithACommaForTheDecimalMark) {
  const char* chosen = nullptr;
  // setlocale returns null for a name the machine lacks, so the first one present is used.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
    if ((chosen = std::setlocale(LC_NUMERIC, name))) break;
  if (!chosen) GTEST_SKIP() << "no locale to switch to";
  double value = 0;
  const std::string text = "2.5";
  NumberRead read = readReal(text.data(), text.data() + text.size(), value);
  std::string out = written(0.75);
  // The locale belongs to the whole process, so it is put back before the checks and no later test
  // runs with the comma.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(read.error, std::errc());
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(out, "0.75");
}

}  // namespace
}  // namespace engine
