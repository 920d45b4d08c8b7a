// Values of the terminal description that setupterm has loaded, as plain text.
#pragma once

#include <string>

namespace console::terminal {

// A string capability's value as text; empty when the description lacks it or cancels it.
std::string terminfo_text(const char* value);

// A string capability by its name, standard or extended (the cursor style, the modified
// keys), through tigetstr; empty as above.
std::string terminfo_string(const char* name);

// Expands a parameterised string with terminfo's own interpreter, padding included.
std::string terminfo_expand(const std::string& cap, int a, int b);

}  // namespace console::terminal
