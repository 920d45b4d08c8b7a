// A parameterised terminfo string, prepared once so that its expansions (and their
// lengths, which the renderer compares many times per frame) cost a few instructions.
// The uncommon forms are left to the terminfo library's interpreter, handed in by
// whoever loads the description.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace console::core {

// Expands any terminfo string with two parameters, padding included.
using CapExpander = std::string (*)(const std::string& cap, int a, int b);

class CapString {
 public:
  CapString() = default;
  // `cap` in terminfo form ("\x1b[%i%p1%d;%p2%dH"). Padding is dropped. Strings that use
  // more than literal text, %i, %% and decimal parameters go through `general`; without
  // one they expand to nothing.
  explicit CapString(std::string cap, CapExpander general = nullptr);

  bool empty() const { return cap_.empty(); }
  void append(std::string& out, int a, int b = 0) const;
  std::string operator()(int a, int b = 0) const;
  std::size_t length(int a, int b = 0) const;

 private:
  // A piece is literal text, or parameter `param` (0 or 1) printed in decimal.
  struct Piece {
    std::string text;
    int param = -1;
  };

  std::string cap_;
  CapExpander general_ = nullptr;
  bool simple_ = false;
  bool increment_ = false;  // %i: both parameters count from 1
  std::vector<Piece> pieces_;
  std::size_t literal_length_ = 0;  // the literal pieces together
  int uses_[2] = {0, 0};            // how often each parameter is printed
};

// `s` without terminfo padding ("$<5>"), which is for terminals at serial speeds.
std::string without_padding(const char* s);

}  // namespace console::core
