// The printed text of single-precision numbers.
#include "console/core/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace console::core {
namespace {

struct Case {
  float value;
  const char* text;
  const char* why;
};

void check_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(number_text(c.value), c.text) << c.why;
  }
}

TEST(NumberTextTest, DocumentedExamples) {
  check_all({
      {1.0f, " 1 ", "one"},
      {8.0f, " 8 ", "eight"},
      {10.0f, " 10 ", "trailing zero of a whole number stays"},
      {-1.0f, "-1 ", "minus takes the sign place"},
      {0.0f, " 0 ", "zero is the single digit 0"},
      {0.5f, " .5 ", "no 0 before the point"},
      // 3.1415927410...: the cut digit 7 rounds 3141592 up.
      {3.14159265f, " 3.141593 ", "seven significant digits"},
      {10000000.0f, " 1E+07 ", "ten million: k + e = 8"},
      {10000001.0f, " 1E+07 ", "ten million and one: cut digit 1"},
      // 9.99999993922...E-09: the carry runs through all seven nines.
      {0.00000001f, " 1E-08 ", "below 10^-7"},
  });
}

TEST(NumberTextTest, RoundingAndCarry) {
  check_all({
      // The literal lies halfway between 9999999 and 10000000 and becomes ten million.
      {9999999.5f, " 1E+07 ", "literal rounds to ten million"},
      // 0.99999994039...: the first cut digit is 4.
      {0.99999995f, " .9999999 ", "cut digit below 5 keeps the digits"},
      // 1.99999988079...: 1999999 carries to 2000000, zeros dropped.
      {1.9999999f, " 2 ", "carry through six nines"},
      // Exactly representable: the cut digit is exactly 5.
      {123456.75f, " 123456.8 ", "5 rounds up"},
      // 123.45600128...: the digits beyond the seventh are cut and zeros dropped.
      {123.456f, " 123.456 ", "trailing zeros of the kept digits dropped"},
      // 0.1000000014901...: only the seventh and later digits differ from 0.1.
      {0.1f, " .1 ", "exact value of 0.1"},
      // 0.0099999997764...: the carry turns 9999999 into 1 at the hundredths.
      {0.01f, " .01 ", "carry moves the first digit up a place"},
      // 99999997952: carry turns the exponent from 10 to 11.
      {1e11f, " 1E+11 ", "carry into a new exponent"},
      // 999999995904.
      {1e12f, " 1E+12 ", "carry into a new exponent"},
  });
}

TEST(NumberTextTest, PlainAndExponentBoundaries) {
  check_all({
      {1000000.0f, " 1000000 ", "k + e = 7"},
      {1234567.0f, " 1234567 ", "seven digits, e = 0"},
      {9999999.0f, " 9999999 ", "largest seven-digit whole number"},
      {12345678.0f, " 1.234568E+07 ", "eight digits rounded: k + e = 8"},
      {15000000.0f, " 1.5E+07 ", "k = 2, e = 6"},
      {100000000.0f, " 1E+08 ", "one hundred million"},
      // 0.1234567016...: k = 7, e = -7.
      {0.1234567f, " .1234567 ", "e = -7 stays plain"},
      // 0.0123456697...: k = 7, e = -8.
      {0.01234567f, " 1.234567E-02 ", "e = -8 takes the exponent form"},
      // 1.00000001168...E-07: k = 1, e = -7.
      {0.0000001f, " .0000001 ", "six zeros after the point"},
      // 1.50000005305...E-07: k = 2, e = -8.
      {0.00000015f, " 1.5E-07 ", "k + e <= 0 but |e| = 8"},
      // 0.000123399993753...: 1233999|9 carries to 1234000.
      {0.0001234f, " .0001234 ", "zeros after the point"},
      // 0.0000123399995572...: carries to 1234000, e = -8.
      {0.00001234f, " 1.234E-05 ", "one place further down"},
      {2.5f, " 2.5 ", "point inside the digits"},
      {0.125f, " .125 ", "exact binary fraction"},
  });
}

TEST(NumberTextTest, NegativeNumbers) {
  check_all({
      {-0.5f, "-.5 ", "negative below 1"},
      {-123456.75f, "-123456.8 ", "negative with carry"},
      {-12345678.0f, "-1.234568E+07 ", "negative in exponent form"},
      {-0.00000001f, "-1E-08 ", "negative with negative exponent"},
      {-0.0f, " 0 ", "minus zero is not negative"},
  });
}

TEST(NumberTextTest, ExtremesOfTheSingleFormat) {
  check_all({
      // 2^-149 = 1.4012984643...E-45.
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 ", "smallest subnormal"},
      // 2^-126 = 1.1754943508...E-38.
      {std::numeric_limits<float>::min(), " 1.175494E-38 ", "smallest normal"},
      // (2 - 2^-23) x 2^127 = 340282346638528859811704183484516925440.
      {std::numeric_limits<float>::max(), " 3.402823E+38 ", "largest single"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38 ", "most negative single"},
  });
}

TEST(NumberTextTest, ValuesThatCannotArise) {
  // Infinities and NaN never come from the programs; they only must not break anything.
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    const std::string text = number_text(v);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), ' ');
  }
  EXPECT_EQ(number_text(-std::numeric_limits<float>::infinity()).front(), '-');
}

}  // namespace
}  // namespace console::core
