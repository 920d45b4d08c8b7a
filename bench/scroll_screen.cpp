// A dense screen that scrolls once: 23 full rows and 79 characters on row 24, then one
// line end that scrolls the text area up a row. The benchmark measures the bytes of
// that scroll, the costliest case for a renderer that sends only changed cells.
#include <string>
#include <string_view>

#include "console/console.h"

namespace {
constexpr console::ProgramInfo kProgram{"SCROLL  ", 0x0F5A};

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kFullRows = 23;
constexpr int kWidth = 80;

// Text that differs on every row and never repeats a character next to itself (the
// step 7 is prime to the alphabet's size), so no row or run can be drawn cheaply.
std::string row_text(int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text.push_back(kAlphabet[static_cast<std::size_t>(row * 11 + i * 7) % kAlphabet.size()]);
  }
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  console::start_up(kProgram, argc, argv);
  console::clear_screen();
  for (int row = 0; row < kFullRows; ++row) console::print_line(row_text(row, kWidth));
  // Row 24 stops one short of the last column, so the cursor stays on it.
  console::print_text(row_text(kFullRows, kWidth - 1));
  console::wait_for_key();
  console::print_line("");  // ends row 24 and scrolls the text area up one row
  console::wait_for_key();
  console::end_program();
}
