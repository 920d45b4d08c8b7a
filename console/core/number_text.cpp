// The printed text of a single-precision number, built from the exact decimal value.
#include "console/core/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console::core {
namespace {

constexpr int kMaxDigits = 7;
constexpr int kPlainLimit = 7;  // plain form while the kept digits stay within 10^7 and 10^-7

// Multiplies a whole number, held as decimal digits most significant first, by a factor
// below 2^31.
void multiply(std::string& digits, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    std::uint64_t v = static_cast<std::uint64_t>(*it - '0') * factor + carry;
    *it = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  std::string high;
  for (; carry > 0; carry /= 10) high.push_back(static_cast<char>('0' + carry % 10));
  digits.insert(digits.begin(), high.rbegin(), high.rend());
}

// Multiplies by base^n, as few times as the largest power that fits allows.
void multiply_by_power(std::string& digits, std::uint64_t base, int n) {
  std::uint64_t factor = 1;
  for (; n > 0; --n) {
    if (factor * base >= (std::uint64_t{1} << 31)) {
      multiply(digits, factor);
      factor = 1;
    }
    factor *= base;
  }
  if (factor > 1) multiply(digits, factor);
}

// The exact value of a finite, non-zero |x| as a digit string N and the power of
// ten of its last digit: |x| = N x 10^power. Every float is m x 2^q, and for q < 0
// that is m x 5^-q x 10^q, so no digit is ever lost, whatever the locale.
void exact_digits(float x, std::string& digits, int& power) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof x);
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  int q = 0;
  if (biased == 0) {
    q = -149;  // subnormal
  } else {
    mantissa |= 0x800000u;
    q = biased - 150;
  }
  digits = std::to_string(mantissa);
  if (q >= 0) {
    multiply_by_power(digits, 2, q);
    power = 0;
  } else {
    multiply_by_power(digits, 5, -q);
    power = q;
  }
}

}  // namespace

std::string number_text(float x) {
  if (std::isnan(x)) return " NAN ";
  std::string text = std::signbit(x) && x != 0.0f ? "-" : " ";
  if (std::isinf(x)) return text + "INF ";
  if (x == 0.0f) return " 0 ";

  std::string digits;
  int e = 0;
  exact_digits(x, digits, e);

  const int length = static_cast<int>(digits.size());
  if (length > kMaxDigits) {
    const bool round_up = digits[kMaxDigits] >= '5';
    e += length - kMaxDigits;
    digits.resize(kMaxDigits);
    if (round_up) {
      int i = kMaxDigits - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');  // 9999999 became 10000000
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++e;
  }

  const int k = static_cast<int>(digits.size());
  if (std::abs(e) <= kPlainLimit && k + e <= kPlainLimit) {
    if (k + e <= 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-(k + e)), '0');
      text += digits;
    } else if (e >= 0) {
      text += digits;
      text.append(static_cast<std::size_t>(e), '0');
    } else {
      const auto point = static_cast<std::size_t>(k + e);
      text += digits.substr(0, point);
      text += '.';
      text += digits.substr(point);
    }
  } else {
    text += digits[0];
    if (k > 1) {
      text += '.';
      text += digits.substr(1);
    }
    const int exponent = e + k - 1;
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) text += '0';
    text += magnitude;
  }
  text += ' ';
  return text;
}

}  // namespace console::core
