// Reading one number from the start of a text, shared by number items and text values.
#include "console/core/number_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace console::core {
namespace {

constexpr int kMaxSignificant = 18;
// An exponent this large already puts any value far outside double precision; capping it
// there keeps every sum of exponents well inside 64 bits, however many digits are typed.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// Decimal magnitudes (the power of ten just above the value) that are surely out of range:
// DBL_MAX is below 10^309 and half the smallest subnormal is above 10^-324.
constexpr std::int64_t kSurelyTooLarge = 310;
constexpr std::int64_t kSurelyTooSmall = -330;
constexpr std::uint64_t kMax32Bits = 0xFFFFFFFFu;

// Blanks passed over anywhere inside a decimal number.
bool is_inner_blank(unsigned char c) {
  return is_number_blank(c) || c == '\r';
}

bool is_decimal_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// The end of the text reads as code 0, which no rule takes as part of a number.
unsigned char at(std::string_view text, std::size_t pos) {
  return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
}

// The digit's value in `base`, or -1 when it is no digit of that base.
int digit_value(unsigned char c, unsigned base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

bool fits_16(double v) {
  return v >= -32768.0 && v <= 32767.0;
}

bool fits_32(double v) {
  return v >= -2147483648.0 && v <= 2147483647.0;
}

// The type suffix after the number: consumes it and decides the error. `plain` says the
// number was written without point or exponent. Type mismatch is decided before overflow.
void apply_suffix(std::string_view text, bool plain, bool overflow, NumberScan& scan) {
  const unsigned char suffix = at(text, scan.end);
  bool mismatch = false;
  switch (suffix) {
    case '!':
    case '#':
      break;
    case '%':
      mismatch = !plain || overflow || !fits_16(scan.value);
      break;
    case '&':
      mismatch = !plain || overflow || !fits_32(scan.value);
      break;
    default:
      if (overflow) scan.error = NumberError::kOverflow;
      return;
  }
  ++scan.end;
  if (mismatch) {
    scan.error = NumberError::kTypeMismatch;
  } else if (overflow) {
    scan.error = NumberError::kOverflow;
  }
}

// A number in base 16 or base 8; `pos` stands on the "&". No blanks inside it.
NumberScan scan_based(std::string_view text, std::size_t pos) {
  ++pos;
  unsigned base = 8;
  const unsigned char letter = at(text, pos);
  if (letter == 'H' || letter == 'h') {
    base = 16;
    ++pos;
  } else if (letter == 'O' || letter == 'o') {
    ++pos;
  }
  bool negative = false;
  if (at(text, pos) == '+' || at(text, pos) == '-') {
    negative = at(text, pos) == '-';
    ++pos;
  }
  std::uint64_t digits = 0;
  bool overflow = false;  // the digits passed 32 bits
  for (int d = digit_value(at(text, pos), base); d >= 0; d = digit_value(at(text, pos), base)) {
    if (!overflow) {
      digits = digits * base + static_cast<unsigned>(d);
      overflow = digits > kMax32Bits;
    }
    ++pos;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(digits);
  if (negative) bits = 0u - bits;

  NumberScan scan;
  scan.end = pos;
  // The "&" suffix keeps all 32 bits; otherwise a value with its upper half clear is 16-bit.
  if (at(text, pos) != '&' && (bits >> 16) == 0) {
    scan.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  } else {
    scan.value = static_cast<std::int32_t>(bits);
  }
  apply_suffix(text, /*plain=*/true, overflow, scan);
  return scan;
}

// The nearest double of digits x 10^power, where `digits` has `count` significant digits.
// Sets `overflow` when the magnitude is beyond double precision; too small gives 0.
double nearest_double(std::uint64_t digits, int count, std::int64_t power, bool& overflow) {
  const std::int64_t magnitude = count + power;  // 10^(magnitude-1) <= value < 10^magnitude
  if (magnitude > kSurelyTooLarge) {
    overflow = true;
    return 0;
  }
  if (magnitude < kSurelyTooSmall) return 0;
  // strtod is correctly rounded in every C library the programs are built with, and
  // without a decimal point in the text the locale has nothing to change. Zero from
  // non-zero digits, or infinity, is out of range.
  // Room for the 18 digits, the letter, any 64-bit exponent and the terminating zero.
  std::array<char, 48> buffer{};
  char* letter = std::to_chars(buffer.data(), buffer.data() + 24, digits).ptr;
  *letter = 'e';
  std::to_chars(letter + 1, buffer.data() + buffer.size() - 1, power);
  const double value = std::strtod(buffer.data(), nullptr);
  if ((value == 0 && digits != 0) || value > std::numeric_limits<double>::max()) {
    if (magnitude > 0) overflow = true;
    return 0;
  }
  return value;
}

// A decimal number; from here on blanks of every kind are passed over wherever they stand.
NumberScan scan_decimal(std::string_view text, std::size_t pos) {
  auto pass_blanks = [&] {
    while (is_inner_blank(at(text, pos))) ++pos;
  };
  pass_blanks();
  bool negative = false;
  if (at(text, pos) == '+' || at(text, pos) == '-') {
    negative = at(text, pos) == '-';
    ++pos;
    pass_blanks();
  }

  // The value is digits x 10^power. Only the first 18 significant digits are kept; later
  // ones before the point still scale the value, and leading zeros after it shrink it.
  std::uint64_t digits = 0;
  int count = 0;
  std::int64_t power = 0;
  bool point = false;
  for (unsigned char c = at(text, pos);; c = at(text, pos)) {
    if (is_decimal_digit(c)) {
      if (count == 0 && c == '0') {
        if (point) --power;
      } else if (count < kMaxSignificant) {
        digits = digits * 10 + (c - '0');
        ++count;
        if (point) --power;
      } else if (!point) {
        ++power;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++pos;
    pass_blanks();
  }

  bool exponent = false;
  const unsigned char letter = at(text, pos);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    exponent = true;
    ++pos;
    pass_blanks();
    bool exponent_negative = false;
    if (at(text, pos) == '+' || at(text, pos) == '-') {
      exponent_negative = at(text, pos) == '-';
      ++pos;
      pass_blanks();
    }
    std::int64_t written = 0;
    while (is_decimal_digit(at(text, pos))) {
      written = std::min(written * 10 + (at(text, pos) - '0'), kExponentCap);
      ++pos;
      pass_blanks();
    }
    power += exponent_negative ? -written : written;
  }

  NumberScan scan;
  scan.end = pos;  // blanks after the number are already passed over
  bool overflow = false;
  if (count > 0) {
    const double magnitude = nearest_double(digits, count, power, overflow);
    // A value too small for double precision is plain 0, never a negative zero.
    scan.value = negative && magnitude != 0 ? -magnitude : magnitude;
  }
  apply_suffix(text, /*plain=*/!point && !exponent, overflow, scan);
  return scan;
}

}  // namespace

NumberScan scan_number(std::string_view text) {
  std::size_t pos = 0;
  while (is_number_blank(at(text, pos))) ++pos;
  return at(text, pos) == '&' ? scan_based(text, pos) : scan_decimal(text, pos);
}

bool is_number_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace console::core
