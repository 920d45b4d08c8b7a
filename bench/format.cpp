// Text from printf patterns, and numbers written the way the report writes them.
#include "bench/format.h"

#include <cstdarg>
#include <cstdio>

namespace bench {

// Formats twice, first only to learn the length, so no result is cut. The first pass uses up args,
// hence the copy.
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  // A formatting error gives a negative length and so an empty string.
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

std::string count_text(double value) {
  if (value == static_cast<double>(static_cast<long long>(value))) {
    return format("%lld", static_cast<long long>(value));
  }
  return format("%.1f", value);
}

std::string counted_text(double n, const char* what) {
  return count_text(n) + " " + what + (n == 1 ? "" : "s");
}

std::string with_commas(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace bench
