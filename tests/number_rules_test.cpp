// Reading numbers from texts: decimal forms, significant digits, range, bases 16 and 8, suffixes.
#include "console/core/number_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace console::core {
namespace {

struct Case {
  std::string text;
  double value;
  std::size_t end;
  NumberError error;
};

Case ok(std::string text, double value, std::size_t end) {
  return {std::move(text), value, end, NumberError::kNone};
}

// The value and the end are meaningless when the number is refused.
Case refused(std::string text, NumberError error) {
  return {std::move(text), 0, 0, error};
}

constexpr NumberError kOverflow = NumberError::kOverflow;
constexpr NumberError kMismatch = NumberError::kTypeMismatch;

void check_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    const NumberScan scan = scan_number(c.text);
    EXPECT_EQ(scan.error, c.error);
    if (c.error != NumberError::kNone) continue;
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.end, c.end);
  }
}

TEST(NumberRulesTest, DocumentedTextValues) {
  check_all({
      ok("", 0, 0),
      ok("abc", 0, 0),
      ok("E5", 0, 2),  // an exponent with no digits before it: no significant digit
      ok(".", 0, 1),
      ok(" 5", 5, 2),
      ok("5abc", 5, 1),
      ok("5,6", 5, 1),
      ok("5 ", 5, 2),
      ok("1 2", 12, 3),
      ok("1 0", 10, 3),
      ok("5.6.7", 5.6, 3),
      ok("&H1F", 31, 4),
      ok("&O17", 15, 4),
      ok("&17", 15, 3),
      ok("&HFFFF", -1, 6),
      ok("&HFFFF&", 65535, 7),
      refused("1E400", kOverflow),
      refused("5.5%", kMismatch),
  });
}

TEST(NumberRulesTest, DecimalForms) {
  check_all({
      ok("+5", 5, 2),
      ok("- 5", -5, 3),
      ok(".5", 0.5, 2),
      ok("5.", 5, 2),
      ok("000123", 123, 6),
      ok("0.000123", 0.000123, 8),
      // Blanks of every kind inside the number, and space, tab, line feed before it.
      ok(" \t\n5", 5, 4),
      ok("1\r2\t3\n4", 1234, 7),
      ok("\r5", 5, 2),
      ok("1 . 5 E 1", 15, 9),
      ok("- 1 e - 1", -0.1, 9),
      // The exponent letters, and a letter with nothing after it.
      ok("1e1", 10, 3),
      ok("1D1", 10, 3),
      ok("1d-1", 0.1, 4),
      ok("12E+2", 1200, 5),
      ok("1e", 1, 2),
      ok("1e+", 1, 3),
      ok("1e-", 1, 3),
      // What ends a number: a sign not after the letter, a second point, a second letter.
      ok("+-5", 0, 1),
      ok("5-3", 5, 1),
      ok("1e5.5", 100000, 3),
      ok("1e5e5", 100000, 3),
      ok("1e+-5", 1, 3),
      ok("-", 0, 1),
      ok("+", 0, 1),
      ok("\xB0"
         "5",
         0, 0),
  });
}

TEST(NumberRulesTest, ZeroIsNeverNegative) {
  for (const char* text : {"-0", "-0.000", "-E5", "-1E-400", "- .0e-7"}) {
    SCOPED_TRACE(text);
    const NumberScan scan = scan_number(text);
    EXPECT_EQ(scan.error, NumberError::kNone);
    EXPECT_EQ(scan.value, 0.0);
    EXPECT_FALSE(std::signbit(scan.value));
  }
}

// Only 18 significant digits count. Near 2^60 doubles are 256 apart; 2^60 + 128 ends in
// ...847104. Cut to 18 digits, ...8471090 reads as 2^60 + 124 and goes down to 2^60, while all
// its digits (2^60 + 133) would give 2^60 + 256. Near 2^64 they are 4096 apart above and the
// midpoint 2^64 + 2048 ends in ...553664: ...553699 cut to ...553600 goes down to 2^64.
TEST(NumberRulesTest, EighteenSignificantDigits) {
  const double two_60 = std::ldexp(1.0, 60);
  const double two_64 = std::ldexp(1.0, 64);
  check_all({
      ok("1152921504606847100", two_60, 19),
      ok("1152921504606847109", two_60, 19),
      ok("1152921504606847109.9", two_60, 21),
      ok("18446744073709553699", two_64, 20),
      ok("18446744073709553600", two_64, 20),
      // Digits past the eighteenth still move the point.
      ok("1234567890123456789012", 123456789012345678e4, 22),
      ok("0.0000123456789012345678999", 123456789012345678e-22, 27),
      ok("123456789012345678999e-3", 123456789012345678e0, 24),
  });
}

TEST(NumberRulesTest, DoublePrecisionRange) {
  check_all({
      ok("1E39", 1e39, 4),
      ok("1.7976931348623157E308", std::numeric_limits<double>::max(), 22),
      // DBL_MAX plus half its last place is 1.79769313486231580793...E308.
      ok("1.7976931348623158E308", std::numeric_limits<double>::max(), 22),
      refused("1.7976931348623159E308", kOverflow),
      refused("-1E400", kOverflow),
      refused("1E99999999999999", kOverflow),
      refused("1E99999999999999999999999999999999", kOverflow),
      refused("1" + std::string(400, '0'), kOverflow),
      // Too small: the nearest double, down to the smallest subnormal, then 0.
      ok("5E-324", std::numeric_limits<double>::denorm_min(), 6),
      ok("3E-324", std::numeric_limits<double>::denorm_min(), 6),
      ok("2E-324", 0, 6),
      ok("1E-400", 0, 6),
      ok("1E-99999999999999999999999", 0, 26),
      // No significant digit: the exponent is never looked at.
      ok("0E999999", 0, 8),
      ok("0.0E99999999999999", 0, 18),
  });
}

// Halfway between two doubles goes to the even one; just past halfway, up.
TEST(NumberRulesTest, NearestDoubleTiesToEven) {
  const double two_53 = std::ldexp(1.0, 53);
  check_all({
      ok("9007199254740993", two_53, 16),
      ok("9007199254740995", two_53 + 4, 16),
      ok("9007199254740993.01", two_53 + 2, 19),
      // Past the eighteenth digit nothing counts: this is the tie again.
      ok("9007199254740993.00000001", two_53, 25),
      ok("0.1", 0.1, 3),
      ok("2.2250738585072012E-308", std::numeric_limits<double>::min(), 23),
      ok("2.2250738585072011E-308", 2.2250738585072011E-308, 23),
      ok("4.9406564584124654E-324", std::numeric_limits<double>::denorm_min(), 23),
  });
}

TEST(NumberRulesTest, BasedNumbers) {
  check_all({
      ok("&HFFFF", -1, 6),
      ok("&H8000", -32768, 6),
      ok("&H7FFF", 32767, 6),
      ok("&H10000", 65536, 7),
      ok("&HFFFF&", 65535, 7),
      ok("&H8000&", 32768, 7),
      ok("&H7FFFFFFF", 2147483647, 10),
      ok("&H80000000", -2147483648.0, 10),
      ok("&HFFFFFFFF", -1, 10),
      ok("&H000000000001", 1, 14),
      refused("&H100000000", kOverflow),
      refused("&O40000000000", kOverflow),
      // The sign negates the 32 bits before the 16-bit reading.
      ok("&H-1", -1, 4),
      ok("&H-8000", -32768, 7),
      ok("&H-FFFF", -65535, 7),
      ok("&H+7f", 127, 5),
      ok("&hff", 255, 4),
      // No digit gives 0; the digits stop at the first character not of the base.
      ok("&", 0, 1),
      ok("&H", 0, 2),
      ok("&O", 0, 2),
      ok("&H 10", 0, 2),
      ok("&O8", 0, 2),
      ok("&18", 1, 2),
      ok("&HG", 0, 2),
      ok("&O17", 15, 4),
      ok("&o777", 511, 5),
      ok("&17", 15, 3),
      ok("&177777", -1, 7),
      ok("&O37777777777", -1, 13),
      ok("  &H10", 16, 6),
  });
}

TEST(NumberRulesTest, TypeSuffixes) {
  check_all({
      ok("5!", 5, 2),
      ok("5#", 5, 2),
      ok("5.5!", 5.5, 4),
      ok("1E1#", 10, 4),
      ok("5 %", 5, 3),
      ok("%", 0, 1),
      ok("5%%", 5, 2),
      ok("5%x", 5, 2),
      // "%": a whole number written plainly, from -32768 to 32767.
      ok("32767%", 32767, 6),
      ok("-32768%", -32768, 7),
      refused("32768%", kMismatch),
      refused("-32769%", kMismatch),
      refused("5.%", kMismatch),
      refused("1E1%", kMismatch),
      refused("E%", kMismatch),
      // "&": the same, in the signed 32-bit range.
      ok("2147483647&", 2147483647, 11),
      ok("-2147483648&", -2147483648.0, 12),
      refused("2147483648&", kMismatch),
      refused("5.0&", kMismatch),
      refused("1D2&", kMismatch),
      // Type mismatch is decided before overflow.
      refused("1E400%", kMismatch),
      refused("1E400&", kMismatch),
      refused("1" + std::string(400, '0') + "%", kMismatch),
      refused("1E400!", kOverflow),
      refused("1E400#", kOverflow),
      // Based numbers: "%" tests the value after the 16-bit reading; no blanks before it.
      ok("&HFFFF%", -1, 7),
      ok("&H8000%", -32768, 7),
      ok("&HFFFFFFFF%", -1, 11),
      refused("&H10000%", kMismatch),
      ok("&H10#", 16, 5),
      ok("&H1F %", 31, 4),
      refused("&H100000000%", kMismatch),
      refused("&H100000000&", kMismatch),
      refused("&H100000000!", kOverflow),
  });
}

TEST(NumberRulesTest, LongTexts) {
  // 300 digits before the point and 9,700 after it: only the first 18 count.
  std::string digits;
  while (digits.size() < 10000) digits += "1234567890";
  std::string long_number = digits.substr(0, 300) + "." + digits.substr(300);
  std::string zeros(10000, '0');
  check_all({
      ok(long_number, 123456789012345678e282, 10001),
      ok(zeros + "5", 5, 10001),
      ok("." + zeros + "1E10005", 10000, 10008),
      ok("0." + std::string(300, '0') + "25", 25e-302, 304),
      ok(zeros, 0, 10000),
  });
}

}  // namespace
}  // namespace console::core
