// The print operations and their rules (fit rule, tab_to, number items), writing
// either into the cell model or, when standard output was redirected at start,
// into a byte buffer destined for standard output. It owns that choice, made once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/core/screen.h"

namespace console::core {

// Whether standard output was the console at start.
enum class StandardOutput : std::uint8_t { kConsole, kRedirected };

class TextOutput {
 public:
  explicit TextOutput(Screen& screen, StandardOutput stdout_is = StandardOutput::kConsole)
      : screen_(screen), to_stdout_(stdout_is == StandardOutput::kRedirected) {}

  void clear_screen();
  void print_text(std::string_view s);
  void print_line(std::string_view s);
  void tab_to(std::int16_t n);
  void print_number(float x);

  // Inner steps shared with line input and the hand-over.
  void put_char(std::uint8_t c);
  void end_line();
  // The line end after a typed line. A redirected standard output gets the text itself
  // first, as the console would have echoed it; the model's cursor moves down as well,
  // below the line the editor drew there.
  void end_typed_line(std::string_view text);

  // Standard output is the console: prints go into the cell model.
  bool stdout_console() const { return !to_stdout_; }
  // The column the fit rule and tab_to read: the cursor's, or the output column.
  int column() const { return to_stdout_ ? out_column_ : screen_.col(); }
  // Bytes produced for standard output and not yet handed to it.
  std::string& stdout_bytes() { return stdout_bytes_; }

 private:
  void fit(std::size_t length);

  Screen& screen_;
  bool to_stdout_;
  int out_column_ = 1;
  std::string stdout_bytes_;
};

}  // namespace console::core
