// Terminals that misdescribe themselves: which capabilities go unused, from what the
// environment says.
#include "console/terminal/posix/quirks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace console::core;
using console::terminal::groups_to_leave_out;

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
  };
  for (const Case& c : cases) {
    g_env = c.env;
    EXPECT_EQ(groups_to_leave_out(lookup), c.groups) << c.what;
  }
}

}  // namespace
