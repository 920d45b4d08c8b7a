// Whether the locale the environment names uses UTF-8, read from its name alone:
// asking the C library to load the locale costs more than all the rest of a start.
#pragma once

#include <string_view>

namespace console::core {

// The locale name that governs characters: LC_ALL, else LC_CTYPE, else LANG, the
// first that is set and not empty; "C" when none is. Null pointers count as unset.
std::string_view character_locale(const char* lc_all, const char* lc_ctype, const char* lang);

// True when the name's codeset ("language_TERRITORY.codeset@modifier") is UTF-8,
// however it is spelt (UTF-8, utf8, UTF8, ...).
bool names_utf8(std::string_view locale);

}  // namespace console::core
