// Terminal bytes to PC key words: the decoder, and the key strings read from terminfo.
#include "console/core/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console/terminal/posix/terminfo.h"

namespace console::core {
namespace {

using namespace std::string_literals;
using Answer = KeyDecoder::Answer;

// Which terminal's key strings the decoder is given.
enum class Term : std::uint8_t {
  kAll,      // the same answer with each of the three below
  kUnknown,  // no key strings: the built-in table alone
  kXterm,
  kLinux,
};

// kT as the byte count: the answer came from timeout() after the last byte.
constexpr int kT = -1;

struct Out {
  int at;  // bytes fed when the answer came, or kT
  Answer answer;
  KeyWord key;
  std::size_t used;
  PointerEvent pointer{};
  friend bool operator==(const Out&, const Out&) = default;
};

Out X(int at, int scan, std::size_t used) {  // an extended key
  return {at, Answer::kKey, extended_word(static_cast<std::uint8_t>(scan)), used};
}
Out C(int at, int code, std::size_t used) {  // a character
  return {at, Answer::kKey, character_word(static_cast<std::uint8_t>(code)), used};
}
Out D(int at, std::size_t used) {  // no key: the bytes are dropped
  return {at, Answer::kNotKey, {}, used};
}
// A mouse report: button, press or release, row and column.
using B = PointerButton;
constexpr bool kPress = true;
constexpr bool kRelease = false;
Out P(int at, std::size_t used, B button, bool press, int row, int col, bool motion = false) {
  return {at, Answer::kPointer, {}, used, PointerEvent{button, press, motion, row, col}};
}

void PrintTo(const Out& o, std::ostream* os) {
  char buf[64];
  if (o.answer == Answer::kPointer) {
    std::snprintf(buf, sizeof buf, "[at %d pointer %d %s%s row %d col %d used %zu]", o.at,
                  static_cast<int>(o.pointer.button), o.pointer.press ? "press" : "release",
                  o.pointer.motion ? " moving" : "", o.pointer.row, o.pointer.col, o.used);
  } else {
    std::snprintf(buf, sizeof buf, "[at %d %s %02X:%02X used %zu]", o.at,
                  o.answer == Answer::kKey ? "key" : "dropped", o.key.ch, o.key.scan, o.used);
  }
  *os << buf;
}

struct Case {
  Term term;
  std::string bytes;
  std::vector<Out> expected;
  bool utf8 = true;
};

// ESC is written \033: an octal escape stops after three digits, so no letter or digit
// after it is swallowed.
const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      // Plain bytes.
      {Term::kAll, "a"s, {C(1, 'a', 1)}},
      {Term::kAll, "Az"s, {C(1, 'A', 1), C(2, 'z', 1)}},
      {Term::kAll, "\177"s, {C(1, 8, 1)}},  // Backspace as most terminals send it
      {Term::kAll, "\010"s, {C(1, 8, 1)}},  // Backspace as Ctrl+H
      {Term::kAll, "\r"s, {C(1, 13, 1)}},
      {Term::kAll, "\n"s, {C(1, 10, 1)}},
      {Term::kAll, "\t"s, {C(1, 9, 1)}},
      {Term::kAll, "\003"s, {C(1, 3, 1)}},   // Ctrl+C
      {Term::kAll, "\024"s, {C(1, 20, 1)}},  // Ctrl+T
      {Term::kAll, "\0"s, {X(1, 0x03, 1)}},  // Ctrl+Space
      {Term::kAll, "\0x"s, {X(1, 0x03, 1), C(2, 'x', 1)}},

      // UTF-8 to code page 437.
      {Term::kAll, "\xc3\xa9"s, {C(2, 0x82, 2)}},                  // e acute
      {Term::kAll, "\xe2\x94\x80"s, {C(3, 0xC4, 3)}},              // box drawing horizontal
      {Term::kAll, "\xe2\x82\xac"s, {D(3, 3)}},                    // euro sign: not on the page
      {Term::kAll, "\xf0\x9f\x98\x80"s, {D(4, 4)}},                // an emoji: not on the page
      {Term::kAll, "\xff"s, {D(1, 1)}},                            // never in UTF-8
      {Term::kAll, "\x80"s, {D(1, 1)}},                            // a continuation byte alone
      {Term::kAll, "\xc0\xaf"s, {D(1, 1), D(2, 1)}},               // overlong '/'
      {Term::kAll, "\xe0\x80\xaf"s, {D(2, 1), D(2, 1), D(3, 1)}},  // overlong, three bytes
      {Term::kAll, "\xed\xa0\x80"s, {D(2, 1), D(2, 1), D(3, 1)}},  // a surrogate
      {Term::kAll, "\xc3z"s, {D(2, 1), C(2, 'z', 1)}},             // cut short by a letter
      {Term::kAll, "\xe2\x82"s, {D(kT, 2)}},                       // cut short by silence
      {Term::kAll, "\xe9"s, {C(1, 0xE9, 1)}, false},               // no UTF-8: the code itself
      {Term::kAll, "\xc3\xa9"s, {C(1, 0xC3, 1), C(2, 0xA9, 1)}, false},

      // Cursor keys, normal (CSI) and application (SS3) mode.
      {Term::kAll, "\033[A"s, {X(3, 0x48, 3)}},
      {Term::kAll, "\033[B"s, {X(3, 0x50, 3)}},
      {Term::kAll, "\033[C"s, {X(3, 0x4D, 3)}},
      {Term::kAll, "\033[D"s, {X(3, 0x4B, 3)}},
      {Term::kAll, "\033[H"s, {X(3, 0x47, 3)}},
      {Term::kAll, "\033[F"s, {X(3, 0x4F, 3)}},
      {Term::kAll, "\033OA"s, {X(3, 0x48, 3)}},
      {Term::kAll, "\033OB"s, {X(3, 0x50, 3)}},
      {Term::kAll, "\033OC"s, {X(3, 0x4D, 3)}},
      {Term::kAll, "\033OD"s, {X(3, 0x4B, 3)}},
      {Term::kAll, "\033OH"s, {X(3, 0x47, 3)}},
      {Term::kAll, "\033OF"s, {X(3, 0x4F, 3)}},
      {Term::kAll, "\033[Ax"s, {X(3, 0x48, 3), C(4, 'x', 1)}},

      // xterm modifiers: m - 1 = 1 Shift, 2 Alt, 4 Ctrl, 8 Meta; Alt over Ctrl over Shift.
      {Term::kAll, "\033[1;5D"s, {X(6, 0x73, 6)}},  // Ctrl+Left
      {Term::kAll, "\033[1;5C"s, {X(6, 0x74, 6)}},  // Ctrl+Right
      {Term::kAll, "\033[1;5H"s, {X(6, 0x77, 6)}},  // Ctrl+Home
      {Term::kAll, "\033[1;5F"s, {X(6, 0x75, 6)}},  // Ctrl+End
      {Term::kAll, "\033[1;5A"s, {X(6, 0x8D, 6)}},  // Ctrl+Up
      {Term::kAll, "\033[1;2B"s, {X(6, 0x50, 6)}},  // Shift+Down
      {Term::kAll, "\033[1;3A"s, {X(6, 0x98, 6)}},  // Alt+Up
      {Term::kAll, "\033[1;6A"s, {X(6, 0x8D, 6)}},  // Ctrl+Shift+Up: Ctrl
      {Term::kAll, "\033[1;7D"s, {X(6, 0x9B, 6)}},  // Ctrl+Alt+Left: Alt
      {Term::kAll, "\033[1;9C"s, {X(6, 0x9D, 6)}},  // Meta+Right: as Alt
      {Term::kAll, "\033[5D"s, {X(4, 0x73, 4)}},    // older xterm: the modifier alone
      {Term::kAll, "\033Oa"s, {X(3, 0x8D, 3)}},     // rxvt Ctrl+Up
      {Term::kAll, "\033Od"s, {X(3, 0x73, 3)}},     // rxvt Ctrl+Left
      {Term::kAll, "\033[c"s, {X(3, 0x4D, 3)}},     // rxvt Shift+Right

      // F1-F12: xterm, VT220/rxvt and Linux console forms.
      {Term::kAll, "\033OP"s, {X(3, 0x3B, 3)}},
      {Term::kAll, "\033OQ"s, {X(3, 0x3C, 3)}},
      {Term::kAll, "\033OR"s, {X(3, 0x3D, 3)}},
      {Term::kAll, "\033OS"s, {X(3, 0x3E, 3)}},
      {Term::kAll, "\033[15~"s, {X(5, 0x3F, 5)}},
      {Term::kAll, "\033[17~"s, {X(5, 0x40, 5)}},
      {Term::kAll, "\033[18~"s, {X(5, 0x41, 5)}},
      {Term::kAll, "\033[19~"s, {X(5, 0x42, 5)}},
      {Term::kAll, "\033[20~"s, {X(5, 0x43, 5)}},
      {Term::kAll, "\033[21~"s, {X(5, 0x44, 5)}},
      {Term::kAll, "\033[23~"s, {X(5, 0x85, 5)}},
      {Term::kAll, "\033[24~"s, {X(5, 0x86, 5)}},
      {Term::kAll, "\033[11~"s, {X(5, 0x3B, 5)}},
      {Term::kAll, "\033[14~"s, {X(5, 0x3E, 5)}},
      {Term::kAll, "\033[[A"s, {X(4, 0x3B, 4)}},
      {Term::kAll, "\033[[C"s, {X(4, 0x3D, 4)}},
      {Term::kAll, "\033[[E"s, {X(4, 0x3F, 4)}},

      // Modified F keys.
      {Term::kAll, "\033[1;2P"s, {X(6, 0x54, 6)}},   // Shift+F1
      {Term::kAll, "\033[1;5Q"s, {X(6, 0x5F, 6)}},   // Ctrl+F2
      {Term::kAll, "\033[1;6P"s, {X(6, 0x5E, 6)}},   // Ctrl+Shift+F1: Ctrl
      {Term::kAll, "\033[1;3S"s, {X(6, 0x6B, 6)}},   // Alt+F4
      {Term::kAll, "\033[1;4P"s, {X(6, 0x68, 6)}},   // Shift+Alt+F1: Alt
      {Term::kAll, "\033O5P"s, {X(4, 0x5E, 4)}},     // older xterm Ctrl+F1
      {Term::kAll, "\033[15;3~"s, {X(7, 0x6C, 7)}},  // Alt+F5
      {Term::kAll, "\033[21;2~"s, {X(7, 0x5D, 7)}},  // Shift+F10
      {Term::kAll, "\033[23;2~"s, {X(7, 0x87, 7)}},  // Shift+F11
      {Term::kAll, "\033[24;5~"s, {X(7, 0x8A, 7)}},  // Ctrl+F12
      {Term::kAll, "\033[24;3~"s, {X(7, 0x8C, 7)}},  // Alt+F12
      {Term::kAll, "\033[25~"s, {X(5, 0x56, 5)}},    // Linux/rxvt Shift+F3
      {Term::kAll, "\033[34~"s, {X(5, 0x5D, 5)}},    // Linux/rxvt Shift+F10
      {Term::kAll, "\033[25;5~"s, {X(7, 0x60, 7)}},  // that with Ctrl: Ctrl+F3
      {Term::kAll, "\033[11^"s, {X(5, 0x5E, 5)}},    // rxvt Ctrl+F1
      {Term::kAll, "\033[23$"s, {X(5, 0x87, 5)}},    // rxvt Shift+F11
      {Term::kAll, "\033[24@"s, {X(5, 0x8A, 5)}},    // rxvt Ctrl+Shift+F12: Ctrl

      // The editing keypad.
      {Term::kAll, "\033[1~"s, {X(4, 0x47, 4)}},
      {Term::kAll, "\033[2~"s, {X(4, 0x52, 4)}},
      {Term::kAll, "\033[3~"s, {X(4, 0x53, 4)}},
      {Term::kAll, "\033[4~"s, {X(4, 0x4F, 4)}},
      {Term::kAll, "\033[5~"s, {X(4, 0x49, 4)}},
      {Term::kAll, "\033[6~"s, {X(4, 0x51, 4)}},
      {Term::kAll, "\033[7~"s, {X(4, 0x47, 4)}},
      {Term::kAll, "\033[8~"s, {X(4, 0x4F, 4)}},
      {Term::kAll, "\033[3;5~"s, {X(6, 0x93, 6)}},  // Ctrl+Del
      {Term::kAll, "\033[3;2~"s, {X(6, 0x53, 6)}},  // Shift+Del
      {Term::kAll, "\033[2;3~"s, {X(6, 0xA2, 6)}},  // Alt+Ins
      {Term::kAll, "\033[5;5~"s, {X(6, 0x84, 6)}},  // Ctrl+PgUp
      {Term::kAll, "\033[6;5~"s, {X(6, 0x76, 6)}},  // Ctrl+PgDn
      {Term::kAll, "\033[5^"s, {X(4, 0x84, 4)}},    // rxvt Ctrl+PgUp
      {Term::kAll, "\033[Z"s, {X(3, 0x0F, 3)}},     // Shift+Tab

      // Keypad in application mode.
      {Term::kAll, "\033Op"s, {C(3, '0', 3)}},
      {Term::kAll, "\033Oy"s, {C(3, '9', 3)}},
      {Term::kAll, "\033Oj"s, {C(3, '*', 3)}},
      {Term::kAll, "\033Ok"s, {C(3, '+', 3)}},
      {Term::kAll, "\033Ol"s, {C(3, ',', 3)}},
      {Term::kAll, "\033Om"s, {C(3, '-', 3)}},
      {Term::kAll, "\033On"s, {C(3, '.', 3)}},
      {Term::kAll, "\033Oo"s, {C(3, '/', 3)}},
      {Term::kAll, "\033OX"s, {C(3, '=', 3)}},
      {Term::kAll, "\033OM"s, {C(3, 13, 3)}},
      {Term::kAll, "\033OE"s, {D(3, 3)}},  // keypad 5, NumLock off
      {Term::kAll, "\033[E"s, {D(3, 3)}},
      {Term::kAll, "\033[G"s, {D(3, 3)}},

      // Esc alone, and Esc with what follows it at once.
      {Term::kAll, "\033"s, {C(kT, 27, 1)}},
      {Term::kAll, "\033a"s, {X(2, 0x1E, 2)}},       // Alt+A
      {Term::kAll, "\033Q"s, {X(2, 0x10, 2)}},       // Alt+Q, either case
      {Term::kAll, "\033p"s, {X(2, 0x19, 2)}},       // Alt+P
      {Term::kAll, "\033l"s, {X(2, 0x26, 2)}},       // Alt+L
      {Term::kAll, "\033z"s, {X(2, 0x2C, 2)}},       // Alt+Z
      {Term::kAll, "\033m"s, {X(2, 0x32, 2)}},       // Alt+M
      {Term::kAll, "\0331"s, {X(2, 0x78, 2)}},       // Alt+1
      {Term::kAll, "\0339"s, {X(2, 0x80, 2)}},       // Alt+9
      {Term::kAll, "\0330"s, {X(2, 0x81, 2)}},       // Alt+0
      {Term::kAll, "\033-"s, {X(2, 0x82, 2)}},       // Alt+-
      {Term::kAll, "\033="s, {X(2, 0x83, 2)}},       // Alt+=
      {Term::kAll, "\033!"s, {X(2, 0x78, 2)}},       // Alt+Shift+1: Alt+1
      {Term::kAll, "\033;"s, {X(2, 0x27, 2)}},       // Alt+;
      {Term::kAll, "\033/"s, {X(2, 0x35, 2)}},       // Alt+/
      {Term::kAll, "\033\177"s, {X(2, 0x0E, 2)}},    // Alt+Backspace
      {Term::kAll, "\033\010"s, {X(2, 0x0E, 2)}},    // Alt+Backspace
      {Term::kAll, "\033\r"s, {X(2, 0x1C, 2)}},      // Alt+Enter
      {Term::kAll, "\033 "s, {C(2, ' ', 2)}},        // Alt+Space: a blank
      {Term::kUnknown, "\033\t"s, {X(2, 0xA5, 2)}},  // Alt+Tab
      {Term::kXterm, "\033\t"s, {X(2, 0xA5, 2)}},
      {Term::kLinux, "\033\t"s, {X(2, 0x0F, 2)}},  // the Linux console's Shift+Tab
      {Term::kAll, "\033["s, {X(kT, 0x1A, 2)}},    // Alt+[
      {Term::kAll, "\033O"s, {X(kT, 0x18, 2)}},    // Alt+O
      {Term::kAll, "\033\001"s, {C(2, 27, 1), C(2, 1, 1)}},
      {Term::kAll, "\033\n"s, {C(2, 27, 1), C(2, 10, 1)}},
      {Term::kAll, "\033\0"s, {C(2, 27, 1), X(2, 0x03, 1)}},
      {Term::kAll, "\033\xc3\xa9"s, {C(2, 27, 1), C(3, 0x82, 2)}},
      {Term::kAll, "\033\x80"s, {C(2, 27, 1), C(2, 0x80, 1)}, false},
      {Term::kAll, "\033[\001"s, {X(3, 0x1A, 2), C(3, 1, 1)}},  // Alt+[, Ctrl+A
      {Term::kAll, "\033O\001"s, {X(3, 0x18, 2), C(3, 1, 1)}},  // Alt+O, Ctrl+A

      // Esc before Esc.
      {Term::kAll, "\033\033"s, {C(kT, 27, 1), C(kT, 27, 1)}},
      {Term::kAll, "\033\033a"s, {C(3, 27, 1), X(3, 0x1E, 2)}},
      {Term::kAll, "\033\033[A"s, {X(4, 0x98, 4)}},     // rxvt Alt+Up
      {Term::kAll, "\033\033OP"s, {X(4, 0x68, 4)}},     // rxvt Alt+F1
      {Term::kAll, "\033\033[[B"s, {X(5, 0x69, 5)}},    // Alt+F2, Linux form
      {Term::kAll, "\033\033[1;5D"s, {X(7, 0x9B, 7)}},  // Alt and Ctrl+Left: Alt
      {Term::kAll, "\033\033[99~"s, {D(6, 6)}},
      {Term::kAll, "\033\033["s, {C(kT, 27, 1), X(kT, 0x1A, 2)}},
      {Term::kAll, "\033\033[1"s, {D(kT, 4)}},
      {Term::kAll, "\033\033\033"s, {C(3, 27, 1), C(kT, 27, 1), C(kT, 27, 1)}},

      // Mouse reports, xterm's SGR form: ESC [ < button ; column ; row, M pressed, m let go.
      {Term::kAll, "\033[<0;10;5M"s, {P(10, 10, B::kPrimary, kPress, 5, 10)}},
      {Term::kAll, "\033[<0;10;5mq"s, {P(10, 10, B::kPrimary, kRelease, 5, 10), C(11, 'q', 1)}},
      {Term::kAll, "\033[<1;1;1M"s, {P(9, 9, B::kMiddle, kPress, 1, 1)}},
      {Term::kAll, "\033[<2;80;25M"s, {P(11, 11, B::kSecondary, kPress, 25, 80)}},
      {Term::kAll, "\033[<64;3;4M"s, {P(10, 10, B::kWheelUp, kPress, 4, 3)}},
      {Term::kAll, "\033[<65;3;4M"s, {P(10, 10, B::kWheelDown, kPress, 4, 3)}},
      {Term::kAll, "\033[<66;3;4M"s, {P(10, 10, B::kOther, kPress, 4, 3)}},          // wheel left
      {Term::kAll, "\033[<128;3;4M"s, {P(11, 11, B::kOther, kPress, 4, 3)}},         // button 8
      {Term::kAll, "\033[<32;3;4M"s, {P(10, 10, B::kPrimary, kPress, 4, 3, true)}},  // drag
      {Term::kAll, "\033[<35;3;4M"s, {P(10, 10, B::kUnknown, kPress, 4, 3, true)}},  // move
      // Shift, Alt and Ctrl held (4, 8, 16) change nothing of what is reported.
      {Term::kAll, "\033[<28;7;9M"s, {P(10, 10, B::kPrimary, kPress, 9, 7)}},
      // Coordinates past any screen are still a report; a huge one is kept huge.
      {Term::kAll, "\033[<0;300;200M"s, {P(13, 13, B::kPrimary, kPress, 200, 300)}},
      {Term::kAll, "\033[<0;1;123456789M"s, {P(17, 17, B::kPrimary, kPress, 99999, 1)}},
      // Malformed: dropped whole, nothing of it typed.
      {Term::kAll, "\033[<0;10M"s, {D(8, 8)}},        // two fields
      {Term::kAll, "\033[<0;10;5;1M"s, {D(12, 12)}},  // four
      {Term::kAll, "\033[<0;;5M"s, {D(8, 8)}},        // an empty field
      {Term::kAll, "\033[<;1;5M"s, {D(8, 8)}},
      {Term::kAll, "\033[<0;0;5M"s, {D(9, 9)}},      // column 0
      {Term::kAll, "\033[<0;5;0M"s, {D(9, 9)}},      // row 0
      {Term::kAll, "\033[<0:1;5;5M"s, {D(11, 11)}},  // a sub-parameter
      {Term::kAll, "\033[<0;5;5<M"s, {D(10, 10)}},
      {Term::kAll, "\033[<0;5;5Xq"s, {D(9, 9), C(10, 'q', 1)}},  // another final byte
      {Term::kAll, "\033[<0;5 M"s, {D(8, 8)}},                   // an intermediate byte
      {Term::kAll, "\033[<0;5;5\001"s, {D(9, 8), C(9, 1, 1)}},   // a stray byte: typed next
      {Term::kAll, "\033[<0;5"s, {D(kT, 6)}},                    // cut short
      // The X10 form: ESC [ M and three bytes, each the value plus 32; button 3 is a release.
      {Term::kAll, "\033[M !!"s, {P(6, 6, B::kPrimary, kPress, 1, 1)}},
      {Term::kAll, "\033[M#!!"s, {P(6, 6, B::kUnknown, kRelease, 1, 1)}},
      {Term::kAll, "\033[M\"%)"s, {P(6, 6, B::kSecondary, kPress, 9, 5)}},
      {Term::kAll, "\033[M`**"s, {P(6, 6, B::kWheelUp, kPress, 10, 10)}},
      {Term::kAll, "\033[M@**"s, {P(6, 6, B::kPrimary, kPress, 10, 10, true)}},  // drag
      {Term::kAll,
       "\033[M\xa0\xc0\xffx"s,
       {P(6, 6, B::kOther, kPress, 223, 160), C(7, 'x', 1)}},   // button 8; bytes past 127, raw
      {Term::kAll, "\033[M  !"s, {D(6, 6)}},                    // column 0
      {Term::kAll, "\033[M\x1f!!x"s, {D(6, 6), C(7, 'x', 1)}},  // a button byte below 32
      {Term::kAll, "\033[M !"s, {D(kT, 5)}},                    // cut short

      // Sequences that name no key, dropped whole; unfinished ones at the time-out.
      {Term::kAll, "\033[99~"s, {D(5, 5)}},
      {Term::kAll, "\033[99~x"s, {D(5, 5), C(6, 'x', 1)}},
      {Term::kAll, "\033[200~"s, {D(6, 6)}},        // bracketed paste start
      {Term::kAll, "\033[1;5X"s, {D(6, 6)}},        // unknown final
      {Term::kAll, "\033[3;5;7~"s, {D(8, 8)}},      // too many parameters
      {Term::kAll, "\033[2;5^"s, {D(6, 6)}},        // rxvt forms take no modifier
      {Term::kAll, "\033[5;2A"s, {D(6, 6)}},        // a letter key numbered other than 1
      {Term::kAll, "\033[I"s, {D(3, 3)}},           // focus in
      {Term::kAll, "\033[O"s, {D(3, 3)}},           // focus out
      {Term::kAll, "\033[?1;2c"s, {D(7, 7)}},       // a terminal's reply
      {Term::kAll, "\033[1 q"s, {D(5, 5)}},         // an intermediate byte
      {Term::kAll, "\033[32;10;5M"s, {D(10, 10)}},  // urxvt mouse report: never asked for
      {Term::kAll, "\033[[x"s, {D(4, 4)}},
      {Term::kAll, "\033OZ"s, {D(3, 3)}},
      {Term::kAll, "\033[1\001"s, {D(4, 3), C(4, 1, 1)}},
      {Term::kAll, "\033[1\033[A"s, {D(4, 3), X(6, 0x48, 3)}},
      {Term::kAll, "\033[1;5"s, {D(kT, 5)}},
      {Term::kAll, "\033[["s, {D(kT, 3)}},
      {Term::kAll, "\033O5"s, {D(kT, 3)}},
  };
  return kCases;
}

std::vector<Term> terms_of(Term t) {
  if (t == Term::kAll) return {Term::kUnknown, Term::kXterm, Term::kLinux};
  return {t};
}

const char* term_name(Term t) {
  switch (t) {
    case Term::kXterm:
      return "xterm";
    case Term::kLinux:
      return "linux";
    default:
      return "no terminal keys";
  }
}

// Each description is loaded once: setupterm keeps what it loads for the whole process.
const std::vector<KeyString>& keys_of(Term t) {
  static const std::vector<KeyString> kNoKeys;
  static const std::vector<KeyString> kXtermKeys = terminal::load_term_caps("xterm", -1).keys;
  static const std::vector<KeyString> kLinuxKeys = terminal::load_term_caps("linux", -1).keys;
  switch (t) {
    case Term::kXterm:
      return kXtermKeys;
    case Term::kLinux:
      return kLinuxKeys;
    default:
      return kNoKeys;
  }
}

// After the last byte the gap passes: time-outs until nothing is pending.
void settle_rest(KeyDecoder& d, std::vector<Out>& got) {
  for (int guard = 0; d.pending() && guard < 100; ++guard) {
    for (KeyDecoder::Result r = d.timeout(); r.answer != Answer::kNeedMore; r = d.decode()) {
      got.push_back({kT, r.answer, r.key, r.used, r.pointer});
    }
  }
}

// The caller's way: each byte fed as it comes, and what is left decoded before the next.
std::vector<Out> run_draining(KeyDecoder& d, const std::string& bytes) {
  std::vector<Out> got;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int at = static_cast<int>(i + 1);
    KeyDecoder::Result r = d.feed(static_cast<std::uint8_t>(bytes[i]));
    for (; r.answer != Answer::kNeedMore; r = d.decode())
      got.push_back({at, r.answer, r.key, r.used, r.pointer});
  }
  settle_rest(d, got);
  return got;
}

// All the bytes fed in one go, with only feed()'s own answers taken; leftovers wait.
std::vector<Out> run_in_one_go(KeyDecoder& d, const std::string& bytes) {
  std::vector<Out> got;
  for (char b : bytes) {
    KeyDecoder::Result r = d.feed(static_cast<std::uint8_t>(b));
    if (r.answer != Answer::kNeedMore) got.push_back({kT, r.answer, r.key, r.used, r.pointer});
  }
  for (KeyDecoder::Result r = d.decode(); r.answer != Answer::kNeedMore; r = d.decode()) {
    got.push_back({kT, r.answer, r.key, r.used, r.pointer});
  }
  settle_rest(d, got);
  return got;
}

std::vector<Out> without_times(std::vector<Out> outs) {
  for (Out& o : outs) o.at = kT;
  return outs;
}

TEST(KeyDecoderTest, TerminfoDescriptionsLoad) {
  EXPECT_FALSE(keys_of(Term::kXterm).empty());
  EXPECT_FALSE(keys_of(Term::kLinux).empty());
}

TEST(KeyDecoderTest, BytesToKeyWords) {
  for (const Case& c : cases()) {
    for (Term t : terms_of(c.term)) {
      SCOPED_TRACE(testing::Message() << term_name(t) << (c.utf8 ? "" : ", no UTF-8") << ", bytes "
                                      << testing::PrintToString(c.bytes));
      const std::vector<KeyString>& k = keys_of(t);
      KeyDecoder one_at_a_time(k, c.utf8);
      std::vector<Out> got = run_draining(one_at_a_time, c.bytes);
      EXPECT_EQ(got, c.expected);
      EXPECT_FALSE(one_at_a_time.pending());
      KeyDecoder in_one_go(k, c.utf8);
      got = run_in_one_go(in_one_go, c.bytes);
      EXPECT_EQ(got, without_times(c.expected)) << "in one go";
    }
  }
}

TEST(KeyDecoderTest, TerminalKeysComeFirstAndTheLongestWins) {
  const std::vector<KeyString> keys = {
      {"\033[99~"s, extended_word(0x3B)},   // a key the built-in table does not know
      {"\033[A"s, extended_word(0x50)},     // a key the table knows otherwise
      {"\033[Bx"s, extended_word(0x3C)},    // a key that runs past a known sequence
      {"\033\033q"s, extended_word(0x3D)},  // a key that begins like Esc before Esc
  };
  struct {
    std::string bytes;
    std::vector<Out> expected;
  } const kCases[] = {
      {"\033[99~"s, {X(5, 0x3B, 5)}},  {"\033[A"s, {X(3, 0x50, 3)}},
      {"\033[Bx"s, {X(4, 0x3C, 4)}},   {"\033[By"s, {X(4, 0x50, 3), C(4, 'y', 1)}},  // Down, then y
      {"\033[B"s, {X(kT, 0x50, 3)}},  // Down once the gap has passed
      {"\033\033q"s, {X(3, 0x3D, 3)}}, {"\033\033a"s, {C(3, 27, 1), X(3, 0x1E, 2)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder d(keys, true);
    std::vector<Out> got = run_draining(d, c.bytes);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(KeyDecoderTest, TerminfoKeyStrings) {
  struct Expected {
    const char* bytes;
    KeyWord key;
  };
  const struct {
    Term term;
    std::vector<Expected> present;
    std::vector<const char*> absent;
  } kTerms[] = {
      {Term::kXterm,
       {
           {"\033OA", extended_word(0x48)},      // kcuu1
           {"\033OH", extended_word(0x47)},      // khome
           {"\033[3~", extended_word(0x53)},     // kdch1
           {"\033[Z", extended_word(0x0F)},      // kcbt
           {"\177", character_word(8)},          // kbs
           {"\033OM", character_word(13)},       // kent
           {"\033OP", extended_word(0x3B)},      // kf1
           {"\033[24~", extended_word(0x86)},    // kf12
           {"\033[1;2P", extended_word(0x54)},   // kf13: Shift+F1
           {"\033[1;5P", extended_word(0x5E)},   // kf25: Ctrl+F1
           {"\033[1;6P", extended_word(0x5E)},   // kf37: Ctrl+Shift+F1
           {"\033[1;3P", extended_word(0x68)},   // kf49: Alt+F1
           {"\033[24;3~", extended_word(0x8C)},  // kf60: Alt+F12
           {"\033[1;2D", extended_word(0x4B)},   // kLFT
           {"\033[1;5C", extended_word(0x74)},   // kRIT5
           {"\033[1;3A", extended_word(0x98)},   // kUP3
           {"\033[6;5~", extended_word(0x76)},   // kNXT5
       },
       {"\033[1;4P"}},  // kf61 is past kf60
      {Term::kLinux,
       {
           {"\033[A", extended_word(0x48)},    // kcuu1
           {"\033[1~", extended_word(0x47)},   // khome
           {"\033[4~", extended_word(0x4F)},   // kend
           {"\033\t", extended_word(0x0F)},    // kcbt
           {"\033[[A", extended_word(0x3B)},   // kf1
           {"\033[[E", extended_word(0x3F)},   // kf5
           {"\033[23~", extended_word(0x85)},  // kf11
       },
       {"\033[25~", "\033[34~"}},  // kf13, kf20: VT220 F13 and F20, left to the table
  };
  for (const auto& t : kTerms) {
    SCOPED_TRACE(term_name(t.term));
    const std::vector<KeyString>& keys = keys_of(t.term);
    auto find = [&](const std::string& bytes) -> const KeyString* {
      for (const KeyString& k : keys) {
        if (k.bytes == bytes) return &k;
      }
      return nullptr;
    };
    for (const Expected& e : t.present) {
      const KeyString* k = find(e.bytes);
      ASSERT_NE(k, nullptr) << testing::PrintToString(std::string(e.bytes));
      EXPECT_EQ(k->key, e.key) << testing::PrintToString(std::string(e.bytes));
    }
    for (const char* bytes : t.absent) {
      EXPECT_EQ(find(bytes), nullptr) << testing::PrintToString(std::string(bytes));
    }
  }
}

TEST(KeyDecoderTest, AskingWithNothingPending) {
  KeyDecoder d({}, true);
  EXPECT_FALSE(d.pending());
  KeyDecoder::Result r = d.decode();
  EXPECT_EQ(r.answer, Answer::kNeedMore);
  EXPECT_EQ(r.used, 0u);
  r = d.timeout();
  EXPECT_EQ(r.answer, Answer::kNeedMore);
  EXPECT_EQ(r.used, 0u);
}

TEST(KeyDecoderTest, PendingWhileASequenceIsUnderWay) {
  KeyDecoder d({}, true);
  EXPECT_EQ(d.feed(0x1B).answer, Answer::kNeedMore);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.feed('[').answer, Answer::kNeedMore);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.decode().answer, Answer::kNeedMore);  // nothing new: still waiting
  KeyDecoder::Result r = d.feed('D');
  EXPECT_EQ(r.answer, Answer::kKey);
  EXPECT_EQ(r.key, extended_word(0x4B));
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoderTest, ClearDiscardsWhatIsPending) {
  KeyDecoder d({}, true);
  d.feed(0x1B);
  d.feed('[');
  d.feed('1');
  d.clear();
  EXPECT_FALSE(d.pending());
  KeyDecoder::Result r = d.feed('D');  // a letter now, no longer the end of Ctrl+Left
  EXPECT_EQ(r.answer, Answer::kKey);
  EXPECT_EQ(r.key, character_word('D'));
}

TEST(KeyDecoderTest, AnOverlongSequenceIsDroppedUpToItsFinalByte) {
  const std::string digits(300, '1');
  const std::string bytes = "\033[" + digits + ";5D" + "x";
  KeyDecoder d({}, true);
  std::vector<Out> got = run_draining(d, bytes);
  ASSERT_FALSE(got.empty());
  // Every byte up to the final D is dropped; x is the only key.
  EXPECT_EQ(got.back(), C(static_cast<int>(bytes.size()), 'x', 1));
  std::size_t dropped = 0;
  for (std::size_t i = 0; i + 1 < got.size(); ++i) {
    EXPECT_EQ(got[i].answer, Answer::kNotKey);
    dropped += got[i].used;
  }
  EXPECT_EQ(dropped, bytes.size() - 1);
}

// Whatever comes, every byte is accounted for exactly once and nothing stays behind.
void check_accounts_for(const std::string& bytes, bool utf8) {
  KeyDecoder d({}, utf8);
  std::size_t used = 0;
  std::vector<Out> got = run_draining(d, bytes);
  for (const Out& o : got) {
    ASSERT_GE(o.used, 1u);
    used += o.used;
  }
  ASSERT_EQ(used, bytes.size()) << testing::PrintToString(bytes);
  ASSERT_FALSE(d.pending());
}

TEST(KeyDecoderTest, AnyBytesWhatsoever) {
  // Every pair of bytes, after Esc and after Esc [.
  for (const std::string& head : {""s, "\033"s, "\033["s, "\033\033"s}) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        std::string bytes = head;
        bytes.push_back(static_cast<char>(a));
        bytes.push_back(static_cast<char>(b));
        check_accounts_for(bytes, (a + b) % 2 == 0);
      }
    }
  }
  // A long stream, heavy in the bytes sequences are made of.
  const std::string alphabet = "\033\033\033[[[OO;;0123456789~^$@ABCDHFPZMqa\x80\xc3\xe2\xff\x01"s;
  std::uint32_t state = 12345;
  std::string stream;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1103515245u + 12345u;
    stream.push_back(alphabet[(state >> 16) % alphabet.size()]);
  }
  check_accounts_for(stream, true);
  check_accounts_for(stream, false);
}

}  // namespace
}  // namespace console::core
