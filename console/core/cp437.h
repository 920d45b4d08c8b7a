// Code page 437: the PC's character set, and its Unicode glyphs.
#pragma once

#include <cstdint>

namespace console::core {

// The Unicode character that shows code `c` (0 shows as a blank, 1 as U+263A, ...).
char32_t cp437_to_unicode(std::uint8_t c);

// The code for a Unicode character, or -1 where the code page has none.
int unicode_to_cp437(char32_t u);

}  // namespace console::core
