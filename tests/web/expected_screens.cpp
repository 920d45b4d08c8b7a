// Writes the programs' screens, as the terminal tests expect them, as JSON for the page's
// tests: the same expectations in both, kept in one place.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/screen_layouts.h"

namespace {

// Puts a backslash before each quote and backslash, so `a"b` comes out as `"a\"b"`. Other bytes
// pass through unchanged, so `s` must hold no control characters: JSON forbids them raw inside a
// string.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string rows(const std::vector<std::string>& screen) {
  std::string out = "[";
  // The comma goes before every row but the first, since JSON allows none after the last; an empty
  // screen gives `[]`.
  for (std::size_t i = 0; i < screen.size(); ++i)
    out += (i ? ",\n    " : "\n    ") + quoted(screen[i]);
  return out + "]";
}

// Cards keep the order of `c.drinks`, and `promptRow` is written bare, as a JSON number.
std::string category(const e2e::ExpectedCategory& c) {
  std::string out = "{\"program\": " + quoted(c.program) +
                    ", \"promptRow\": " + std::to_string(c.prompt_row) +
                    ", \"list\": " + rows(e2e::list_screen(c)) + ", \"cards\": [";
  for (std::size_t i = 0; i < c.drinks.size(); ++i) {
    // The std::string is needed here: without it, `+` would be adding two character pointers,
    // which doesn't compile.
    out += (i ? ", " : "") + std::string("{\"name\": ") + quoted(c.drinks[i].name) +
           ", \"screen\": " + rows(e2e::card_screen(c.drinks[i])) + "}";
  }
  return out + "]}";
}

}  // namespace

int main() {
  std::string out = "{\n\"menuPrompt\": " + quoted(e2e::kMenuPrompt) +
                    ",\n\"listPrompt\": " + quoted(e2e::kListPrompt) +
                    ",\n\"menuPromptRow\": " + std::to_string(e2e::kMenuPromptRow) +
                    ",\n\"menu\": " + rows(e2e::menu_screen()) + ",\n\"categories\": {" +
                    "\n\"5\": " + category(e2e::kMartinis) +
                    ",\n\"6\": " + category(e2e::kChampagne) +
                    ",\n\"7\": " + category(e2e::kCoffee) + "}\n}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
}
