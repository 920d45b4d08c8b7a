// Locale names as POSIX forms them.
#include "console/core/locale_name.h"

namespace console::core {

// The chosen name is returned as a view into the caller's string, which must outlive it, and
// names_utf8 then judges its codeset.
std::string_view character_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* name : {lc_all, lc_ctype, lang}) {
    if (name != nullptr && *name != '\0') return name;
  }
  return "C";
}

bool names_utf8(std::string_view locale) {
  std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  // Without an "@" the find gives npos and the whole rest stays.
  codeset = codeset.substr(0, codeset.find('@'));
  std::string_view want = "utf8";
  std::size_t matched = 0;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The length test comes first, so "utf88" fails without reading past the end.
    if (matched == want.size() || c != want[matched]) return false;
    ++matched;
  }
  return matched == want.size();
}

}  // namespace console::core
