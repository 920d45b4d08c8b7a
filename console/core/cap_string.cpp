// Expanding the common, simple terminfo strings without the general interpreter.
#include "console/core/cap_string.h"

#include <cstring>

namespace console::core {

namespace {
// Parses a terminfo string once into literal and parameter pieces, so that later expansions only
// copy text and print decimals. The constructor fills the pieces, the literal length and the use
// counts; append() walks the pieces, and length() gets the same size from the stored totals
// without building a string. Strings outside the simple forms go to the handed-in interpreter on
// each call.
std::size_t decimal_length(int v) {
  std::size_t n = v < 0 ? 2 : 1;
  for (unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v); u >= 10;
       u /= 10) {
    ++n;
  }
  return n;
}

void append_decimal(std::string& out, int v) {
  char buf[16];
  char* end = buf + sizeof buf;
  char* p = end;
  // Negating as unsigned keeps the smallest int defined, where -v would overflow.
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--p = '-';
  out.append(p, end);
}
}  // namespace

std::string without_padding(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      // Without a closing '>' the "$<" stays as ordinary text.
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

CapString::CapString(std::string cap, CapExpander general)
    : cap_(std::move(cap)), general_(general) {
  std::string text = without_padding(cap_.c_str());
  simple_ = true;
  Piece literal;
  for (std::size_t i = 0; i < text.size() && simple_; ++i) {
    if (text[i] != '%') {
      literal.text.push_back(text[i]);
      continue;
    }
    std::string_view rest = std::string_view(text).substr(i + 1);
    if (rest.starts_with("%")) {
      literal.text.push_back('%');
      i += 1;
    } else if (rest.starts_with("i")) {
      increment_ = true;
      i += 1;
    } else if (rest.size() >= 4 && rest[0] == 'p' && (rest[1] == '1' || rest[1] == '2') &&
               rest.substr(2, 2) == "%d") {
      if (!literal.text.empty()) pieces_.push_back(std::move(literal));
      literal = Piece{};
      pieces_.push_back(Piece{{}, rest[1] - '1'});
      // Steps over "p1%d"; the loop's own ++i then passes the '%' that led here.
      i += 4;
    } else {
      simple_ = false;
    }
  }
  if (!literal.text.empty()) pieces_.push_back(std::move(literal));
  // Pieces gathered before the unsupported form are dropped, so the totals below stay zero.
  if (!simple_) pieces_.clear();
  for (const Piece& p : pieces_) {
    if (p.param < 0) {
      literal_length_ += p.text.size();
    } else {
      ++uses_[p.param];
    }
  }
}

void CapString::append(std::string& out, int a, int b) const {
  if (cap_.empty()) return;
  if (!simple_) {
    if (general_ != nullptr) out += without_padding(general_(cap_, a, b).c_str());
    return;
  }
  // %i raises both parameters wherever it stands: "\x1b[%i%p1%d;%p2%dH" with 4 and 9 ends in
  // "5;10H".
  const int params[2] = {increment_ ? a + 1 : a, increment_ ? b + 1 : b};
  for (const Piece& p : pieces_) {
    if (p.param < 0) {
      out += p.text;
    } else {
      append_decimal(out, params[p.param]);
    }
  }
}

std::string CapString::operator()(int a, int b) const {
  std::string out;
  append(out, a, b);
  return out;
}

std::size_t CapString::length(int a, int b) const {
  if (cap_.empty()) return 0;
  if (!simple_) return (*this)(a, b).size();
  if (increment_) ++a, ++b;
  // Must agree with append(): in that example 4 literal characters plus 1 and 2 digits make 7.
  std::size_t n = literal_length_;
  if (uses_[0] != 0) n += static_cast<std::size_t>(uses_[0]) * decimal_length(a);
  if (uses_[1] != 0) n += static_cast<std::size_t>(uses_[1]) * decimal_length(b);
  return n;
}

}  // namespace console::core
