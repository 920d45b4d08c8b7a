// Reading one number from the start of a text: decimal, base 16 and base 8, type suffixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console::core {

enum class NumberError : std::uint8_t { kNone, kOverflow, kTypeMismatch };

struct NumberScan {
  double value = 0;     // nearest double; meaningless when error != kNone
  std::size_t end = 0;  // index just past the number and its suffix (blanks after a decimal
                        // number passed over)
  NumberError error = NumberError::kNone;
};

// The blanks that may stand before a number and after it: space, tab and line feed.
bool is_number_blank(unsigned char c);

// Reads a number from the start of `text`, blanks first passed over. A text that holds no
// number gives value 0 with `end` where reading stopped. Whatever follows is left alone.
NumberScan scan_number(std::string_view text);

}  // namespace console::core
