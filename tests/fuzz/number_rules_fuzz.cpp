// Fuzz target: scan_number and take_number_item on arbitrary text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/core/line_items.h"
#include "console/core/number_rules.h"

namespace {

using console::core::NumberError;
using console::core::NumberScan;
using console::core::Refusal;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

bool same_scan(const NumberScan& a, const NumberScan& b) {
  if (a.end != b.end || a.error != b.error) return false;
  // The value is meaningless after an error, so only a clean one is compared.
  if (a.error != NumberError::kNone) return true;
  return std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

// Double to single with IEEE rounding: beyond the largest single it gives an infinity.
float to_single(double v) {
  return static_cast<float>(v);
}

bool has_any_digit(std::string_view text) {
  for (const char c : text) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hex = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (decimal || hex) return true;
  }
  return false;
}

std::string_view first_nonblank(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

void check_scan(std::string_view text) {
  const NumberScan scan = console::core::scan_number(text);
  // `end` is an index into the text, just past what was read.
  require(scan.end <= text.size());
  if (scan.error == NumberError::kNone) {
    // A clean value is the nearest double: a number, never an infinity.
    require(std::isfinite(scan.value));
    // A text without a single digit of any base holds no number, which reads as 0.
    if (!has_any_digit(text)) require(scan.value == 0);
    // Numbers in base 16 and base 8 are whole numbers.
    if (first_nonblank(text).starts_with('&')) require(std::trunc(scan.value) == scan.value);
  }
  // Whatever follows the number is left alone: the text cut at `end` reads the same.
  require(same_scan(scan, console::core::scan_number(text.substr(0, scan.end))));
}

void check_item(std::string_view line) {
  // A marker value that no refusal may overwrite.
  constexpr float kUntouched = -12345.678f;
  float value = kUntouched;
  const Refusal refusal = console::core::take_number_item(line, value);
  const NumberScan scan = console::core::scan_number(line);
  if (refusal != Refusal::kNone) {
    require(std::memcmp(&value, &kUntouched, sizeof value) == 0);
    // A number read cleanly overflows only where single precision cannot hold it.
    if (refusal == Refusal::kOverflow && scan.error == NumberError::kNone) {
      require(std::isinf(to_single(scan.value)));
    }
    return;
  }
  require(std::isfinite(value));
  // The item is the line's number, in single precision.
  require(scan.error == NumberError::kNone);
  require(value == to_single(scan.value));
  // The line holds one item: nothing but blanks may follow the number.
  for (std::size_t i = scan.end; i < line.size(); ++i) {
    require(std::strchr(" \t\n\r\v\f", line[i]) != nullptr && line[i] != '\0');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_scan(text);
  check_item(text);
  return 0;
}
