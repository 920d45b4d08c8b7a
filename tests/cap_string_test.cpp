// Prepared terminfo strings expand exactly as terminfo's own interpreter does.
#include "console/core/cap_string.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

#include "console/terminal/posix/terminfo_value.h"
#include "tests/support/terminfo_present.h"

namespace {

using console::core::CapString;

// Checks that a prepared CapString gives the same bytes and the same length as expanding the
// string with tiparm. by_tiparm produces the reference text with the padding marks removed, and
// expect_same_as_tiparm compares the two over a grid of parameter pairs. The strings come first
// from the terminal descriptions installed here, then from a hand-written list that also has
// padding, arithmetic and reversed parameters.
std::string by_tiparm(const std::string& cap, int a, int b) {
  return console::core::without_padding(tiparm(cap.c_str(), a, b));
}

void expect_same_as_tiparm(const std::string& cap, const std::string& where) {
  CapString prepared(cap, console::terminal::terminfo_expand);
  // The values sit where the number of digits changes: with %i, 9 is written as 10 and 99 as 100,
  // while 998 becomes 999 and keeps three digits. One prepared object serves every pair, so
  // anything left over from an earlier call would show up.
  for (int a : {0, 1, 7, 9, 10, 23, 24, 79, 99, 100, 998}) {
    for (int b : {0, 8, 9, 79}) {
      std::string want = by_tiparm(cap, a, b);
      EXPECT_EQ(prepared(a, b), want) << where << " (" << a << ", " << b << ")";
      EXPECT_EQ(prepared.length(a, b), want.size()) << where << " (" << a << ", " << b << ")";
    }
  }
}

// Every cursor-moving and scrolling string of the terminal descriptions on this machine.
class CapStringOfTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(CapStringOfTerminal, MovesAsTiparmExpandsThem) {
  const char* term = GetParam();
  if (!testsupport::terminfo_present(term)) {
    GTEST_SKIP() << "no terminal description for " << term << " on this machine";
  }
  int status = 0;
  // With a status pointer given, setupterm returns an error instead of ending the whole test
  // process.
  ASSERT_EQ(setupterm(term, -1, &status), OK);
  for (const char* name :
       {"cup", "csr", "hpa", "vpa", "cuf", "cub", "cuu", "cud", "indn", "ech", "rin", "Ss"}) {
    char* cap = tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) continue;
    expect_same_as_tiparm(cap, std::string(term) + " " + name);
  }
  // Comes after the loop because tigetstr's pointers refer to the terminal data released here.
  del_curterm(cur_term);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CapStringOfTerminal,
                         ::testing::Values("xterm-256color", "linux", "vt100", "screen-256color",
                                           "tmux-256color", "rxvt-unicode", "ansi", "vt220"),
                         [](const auto& param_info) {
                           std::string n = param_info.param;
                           for (char& ch : n) {
                             // Test names may hold only letters, digits and underscores, so
                             // "xterm-256color" becomes "xterm_256color".
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST(CapString, ArithmeticAndPaddingAndOddForms) {
  for (const char* cap : {
           "\x1b[%i%p1%d;%p2%dH",          // the usual cup
           "\x1b[%p1%dC$<5>",              // padding is dropped
           "\x1b[%i%p2%d;%p1%dH",          // parameters the other way round
           "%p1%d%%",                      // a literal percent sign
           "\x1b=%p1%' '%+%c%p2%' '%+%c",  // character arithmetic: left to tiparm
           "\x1b[%p1%{1}%+%dX",            // arithmetic: left to tiparm
           "plain",                        // no parameters at all
       }) {
    expect_same_as_tiparm(cap, cap);
  }
  EXPECT_TRUE(CapString().empty());
  EXPECT_EQ(CapString()(3, 4), "");
  EXPECT_EQ(CapString().length(3, 4), 0u);
}

}  // namespace
