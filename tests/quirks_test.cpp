// What the terminal's description and the environment make of the capability table: the
// mouse switch from the description, the capabilities a terminal that misdescribes itself
// lacks or has beyond it, and the user's switches.
#include "console/terminal/posix/quirks.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "console/terminal/posix/terminfo.h"
#include "tests/support/terminfo_present.h"

namespace {

using namespace console::core;
using console::terminal::apply_quirks;
using console::terminal::groups_to_leave_out;
using console::terminal::load_term_caps;

// xterm's switch for reports of presses and releases (1000) in the SGR form (1006).
constexpr char kXtermOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kXtermOff[] = "\x1b[?1006l\x1b[?1000l";

// The environment a case runs with.
std::map<std::string, std::string> g_env;

const char* lookup(const char* name) {
  auto it = g_env.find(name);
  return it == g_env.end() ? nullptr : it->second.c_str();
}

TEST(TerminalQuirks, WhatTheEnvironmentLeavesOut) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    unsigned groups;
  };
  const Case cases[] = {
      {"nothing said", {}, 0},
      {"JetBrains' terminal repeats no character",
       {{"TERMINAL_EMULATOR", "JetBrains-JediTerm"}},
       kCapRepeat},
      {"another terminal emulator", {{"TERMINAL_EMULATOR", "something-else"}}, 0},
      {"the plain switch", {{"DAZIDO_PLAIN_TERMINAL", "1"}}, kCapAllOptional},
      {"the plain switch, any value", {{"DAZIDO_PLAIN_TERMINAL", "yes"}}, kCapAllOptional},
      {"the plain switch off", {{"DAZIDO_PLAIN_TERMINAL", "0"}}, 0},
      {"the plain switch empty", {{"DAZIDO_PLAIN_TERMINAL", ""}}, 0},
      {"both",
       {{"TERMINAL_EMULATOR", "JetBrains-JediTerm"}, {"DAZIDO_PLAIN_TERMINAL", "1"}},
       kCapAllOptional},
      {"the mouse off", {{"DAZIDO_MOUSE", "off"}}, kCapMouse},
      {"the mouse OFF", {{"DAZIDO_MOUSE", "OFF"}}, kCapMouse},
      {"the mouse 0", {{"DAZIDO_MOUSE", "0"}}, kCapMouse},
      {"the mouse No", {{"DAZIDO_MOUSE", "No"}}, kCapMouse},
      {"the mouse fAlSe", {{"DAZIDO_MOUSE", "fAlSe"}}, kCapMouse},
      {"the mouse on", {{"DAZIDO_MOUSE", "on"}}, 0},
      {"the mouse 1", {{"DAZIDO_MOUSE", "1"}}, 0},
      {"the mouse empty", {{"DAZIDO_MOUSE", ""}}, 0},
      {"the mouse offf", {{"DAZIDO_MOUSE", "offf"}}, 0},
      {"the mouse of", {{"DAZIDO_MOUSE", "of"}}, 0},
      {"the mouse off and JetBrains' terminal",
       {{"DAZIDO_MOUSE", "off"}, {"TERMINAL_EMULATOR", "JetBrains-JediTerm"}},
       kCapMouse | kCapRepeat},
      {"the mouse on, but the plain switch",
       {{"DAZIDO_MOUSE", "on"}, {"DAZIDO_PLAIN_TERMINAL", "1"}},
       kCapAllOptional},
  };
  ASSERT_NE(kCapAllOptional & kCapMouse, 0u) << "the plain switch leaves the mouse on";
  for (const Case& c : cases) {
    g_env = c.env;
    EXPECT_EQ(groups_to_leave_out(lookup), c.groups) << c.what;
  }
}

// The mouse switch a table ends with, from a description that has none and from one that
// has its own, in each environment.
TEST(TerminalQuirks, MouseSwitchFromTheEnvironment) {
  const std::pair<std::string, std::string> kNone = {"", ""};
  const std::pair<std::string, std::string> kXterm = {kXtermOn, kXtermOff};
  const std::pair<std::string, std::string> kOwn = {"own on", "own off"};
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::pair<std::string, std::string> without;  // from a description with no switch
    std::pair<std::string, std::string> with;     // from one with its own switch
  };
  const Case cases[] = {
      {"nothing said", {}, kNone, kOwn},
      {"xterm", {{"XTERM_VERSION", "XTerm(390)"}}, kXterm, kOwn},
      {"a VTE terminal", {{"VTE_VERSION", "7000"}}, kXterm, kOwn},
      {"Konsole", {{"KONSOLE_VERSION", "230804"}}, kXterm, kOwn},
      {"Windows Terminal", {{"WT_SESSION", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"}}, kXterm, kOwn},
      // kitty numbers its windows from 1: any number is kitty.
      {"kitty, window 1", {{"KITTY_WINDOW_ID", "1"}}, kXterm, kOwn},
      {"kitty, window 2", {{"KITTY_WINDOW_ID", "2"}}, kXterm, kOwn},
      {"kitty, window 10", {{"KITTY_WINDOW_ID", "10"}}, kXterm, kOwn},
      {"kitty, window 4096", {{"KITTY_WINDOW_ID", "4096"}}, kXterm, kOwn},
      {"kitty's variable empty", {{"KITTY_WINDOW_ID", ""}}, kNone, kOwn},
      {"a VTE terminal's variable empty", {{"VTE_VERSION", ""}}, kNone, kOwn},
      {"JetBrains' terminal", {{"TERMINAL_EMULATOR", "JetBrains-JediTerm"}}, kNone, kOwn},
      {"the mouse on", {{"DAZIDO_MOUSE", "on"}}, kNone, kOwn},
      {"the mouse off", {{"DAZIDO_MOUSE", "off"}}, kNone, kNone},
      {"a VTE terminal, the mouse off",
       {{"VTE_VERSION", "7000"}, {"DAZIDO_MOUSE", "Off"}},
       kNone,
       kNone},
      {"kitty, the mouse on", {{"KITTY_WINDOW_ID", "3"}, {"DAZIDO_MOUSE", "yes"}}, kXterm, kOwn},
      {"kitty, the mouse off", {{"KITTY_WINDOW_ID", "7"}, {"DAZIDO_MOUSE", "off"}}, kNone, kNone},
      {"xterm, the plain switch",
       {{"XTERM_VERSION", "XTerm(390)"}, {"DAZIDO_PLAIN_TERMINAL", "1"}},
       kNone,
       kNone},
      {"the plain switch", {{"DAZIDO_PLAIN_TERMINAL", "1"}}, kNone, kNone},
  };
  for (const Case& c : cases) {
    g_env = c.env;
    TermCaps without = vt100_caps();
    apply_quirks(without, lookup);
    EXPECT_EQ(std::pair(without.mouse_on, without.mouse_off), c.without) << c.what;
    TermCaps with = vt100_caps();
    with.mouse_on = kOwn.first;
    with.mouse_off = kOwn.second;
    apply_quirks(with, lookup);
    EXPECT_EQ(std::pair(with.mouse_on, with.mouse_off), c.with) << c.what;
  }
}

// The switch from real descriptions: the description's own (XM) with 1 and 0, xterm's
// where it names only the reports' prefix (kmous), none where it says nothing of a mouse.
TEST(TerminalMouse, SwitchFromTheDescription) {
  struct Case {
    const char* term;  // nullptr: a type terminfo does not know
    std::string on, off;
  };
  const Case cases[] = {
      // XM=\E[?1006;1000%?%p1%{1}%=%th%el%;
      {"xterm-256color", "\x1b[?1006;1000h", "\x1b[?1006;1000l"},
      // XM=\E[?1000%?%p1%{1}%=%th%el%;
      {"screen.xterm-256color", "\x1b[?1000h", "\x1b[?1000l"},
      {"linux", kXtermOn, kXtermOff},  // kmous=\E[M alone
      {"tmux-256color", kXtermOn, kXtermOff},
      {"vt100", "", ""},
      {"ansi", "", ""},
      {nullptr, "", ""},
  };
  std::string missing;
  for (const Case& c : cases) {
    const char* term = c.term != nullptr ? c.term : "dazido-no-such-terminal";
    SCOPED_TRACE(term);
    if (c.term != nullptr && !testsupport::terminfo_present(c.term)) {
      missing += std::string(" ") + c.term;
      continue;
    }
    const TermCaps caps = load_term_caps(term, -1);
    EXPECT_EQ(caps.mouse_on, c.on);
    EXPECT_EQ(caps.mouse_off, c.off);
    // The mouse's prefix is no key: the decoder reads the reports by their form, and a key
    // string would make a report the key it names.
    for (const KeyString& k : caps.keys) {
      EXPECT_NE(k.bytes, "\x1b[M");
      EXPECT_NE(k.bytes, "\x1b[<");
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description on this machine for" << missing;
}

// A folder of terminal descriptions compiled from source, which terminfo reads in place
// of the system's while it is set as TERMINFO.
class OwnDescriptions {
 public:
  explicit OwnDescriptions(const std::string& source) {
    char pattern[] = "/tmp/dazido-terminfo-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    { std::ofstream(dir_ + "/src") << source; }
    const std::string tic = "tic -x -o '" + dir_ + "' '" + dir_ + "/src' 2>&1";
    compiled_ = std::system(tic.c_str()) == 0;
    if (const char* old = std::getenv("TERMINFO")) saved_ = old;
    ::setenv("TERMINFO", dir_.c_str(), 1);
  }
  ~OwnDescriptions() {
    if (saved_) {
      ::setenv("TERMINFO", saved_->c_str(), 1);
    } else {
      ::unsetenv("TERMINFO");
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  bool compiled() const { return compiled_; }

 private:
  std::string dir_;
  std::optional<std::string> saved_;
  bool compiled_ = false;
};

// Descriptions no system ships: a switch that would report motion is never used, and a
// kmous in the SGR form alone is enough.
TEST(TerminalMouse, SwitchFromOwnDescriptions) {
  OwnDescriptions own(
      "dz-drags|reports moves with a button held,\n"
      "\tcup=\\E[%i%p1%d;%p2%dH, kmous=\\E[<,\n"
      "\tXM=\\E[?1006;1002%?%p1%{1}%=%th%el%;,\n"
      "dz-moves|reports every move,\n"
      "\tcup=\\E[%i%p1%d;%p2%dH,\n"
      "\tXM=%?%p1%{1}%=%t\\E[?1003h\\E[?1006h%e\\E[?1006l\\E[?1003l%;,\n"
      "dz-sgr|names the SGR reports only,\n"
      "\tcup=\\E[%i%p1%d;%p2%dH, kmous=\\E[<,\n"
      "dz-none|says nothing of a mouse,\n"
      "\tcup=\\E[%i%p1%d;%p2%dH,\n");
  if (!own.compiled()) GTEST_SKIP() << "tic cannot compile descriptions on this machine";
  struct Case {
    const char* term;
    std::string on, off;
  };
  const Case cases[] = {
      {"dz-drags", kXtermOn, kXtermOff},
      {"dz-moves", kXtermOn, kXtermOff},
      {"dz-sgr", kXtermOn, kXtermOff},
      {"dz-none", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ASSERT_TRUE(testsupport::terminfo_present(c.term));
    const TermCaps caps = load_term_caps(c.term, -1);
    EXPECT_EQ(caps.mouse_on, c.on);
    EXPECT_EQ(caps.mouse_off, c.off);
  }
}

}  // namespace
