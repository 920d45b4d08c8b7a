// Print rules: every item is measured against the line before any of it is written.
#include "console/core/text_output.h"

#include <algorithm>

#include "console/core/number_text.h"

namespace console::core {

namespace {
constexpr std::size_t kLongestItem = 255;

bool all_glyphs(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char ch) { return static_cast<std::uint8_t>(ch) >= 32; });
}
}  // namespace

void TextOutput::clear_screen() {
  screen_.clear();
}

void TextOutput::put_char(std::uint8_t c) {
  if (!to_stdout_) {
    screen_.put_char(c);
    return;
  }
  if (c == 10 || c == 13) {
    end_line();
    return;
  }
  stdout_bytes_.push_back(static_cast<char>(c));
  ++out_column_;
}

void TextOutput::end_line() {
  if (!to_stdout_) {
    screen_.end_line();
    return;
  }
  stdout_bytes_ += "\r\n";
  out_column_ = 1;
}

void TextOutput::end_typed_line(std::string_view text) {
  if (to_stdout_) {
    stdout_bytes_ += text;
    screen_.end_line();
  }
  end_line();
}

// An item that would run past the last column starts on a fresh line, unless the
// line is fresh already; the empty item always fits.
void TextOutput::fit(std::size_t length) {
  if (length == 0) return;
  int c = column();
  bool fits = length <= kLongestItem && c - 1 + static_cast<int>(length) <= kWidth;
  if (!fits && c > 1) end_line();
}

void TextOutput::print_text(std::string_view s) {
  if (s.empty()) return;
  fit(s.size());
  if (!to_stdout_ && screen_.col() - 1 + static_cast<int>(s.size()) <= kWidth && all_glyphs(s)) {
    screen_.put_run(s);
    return;
  }
  for (char ch : s) put_char(static_cast<std::uint8_t>(ch));
}

void TextOutput::print_line(std::string_view s) {
  print_text(s);
  end_line();
}

void TextOutput::tab_to(std::int16_t n) {
  int target = n >= 1 ? n - 1 : 0;
  target %= kWidth;
  int position = column() - 1;
  if (target < position) {
    end_line();
    position = 0;
  }
  for (; position < target; ++position) put_char(' ');
}

void TextOutput::print_number(float x) {
  print_text(number_text(x));
}

}  // namespace console::core
