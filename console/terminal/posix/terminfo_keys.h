// The key strings of the terminal description, and the PC keys they stand for.
#pragma once

#include <vector>

#include "console/core/key_decoder.h"

namespace console::terminal {

// The key strings of the terminal description that setupterm has loaded, each mapped to the
// PC key word it stands for. Strings that are empty or absent are left out, and so are the
// VT220 keys F13 and up (ESC [ n ~ with no modifier): the terminals that describe them so
// send them for Shift+F3 to Shift+F10, as the decoder's own table says.
std::vector<core::KeyString> terminfo_key_strings();

}  // namespace console::terminal
