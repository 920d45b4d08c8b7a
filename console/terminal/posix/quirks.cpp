// The table of known terminal quirks, and the switches.
#include "console/terminal/posix/quirks.h"

#include <cstdlib>
#include <cstring>

#include "console/terminal/posix/terminfo.h"

namespace console::terminal {

namespace {

// One terminal whose description is not the whole truth: the environment variable and
// value by which it makes itself known, the capabilities it lacks, and whether it reports
// the mouse as xterm does.
struct Quirk {
  const char* variable;
  const char* value;     // nullptr: any value but empty
  const char* emulator;  // for the reader: which terminal this is
  unsigned lacks;
  bool xterm_mouse;
};

constexpr Quirk kQuirks[] = {
    // Takes TERM=xterm-256color, but repeats no character: a run sent with rep shows once,
    // and since only changed cells are sent again, it never heals.
    {"TERMINAL_EMULATOR", "JetBrains-JediTerm", "the terminal of JetBrains' IDEs", core::kCapRepeat,
     false},
    // These set their variable in every shell they start and report the mouse in xterm's
    // forms, whatever TERM they were given (vt100, say, or an old xterm entry).
    {"XTERM_VERSION", nullptr, "xterm itself", 0, true},
    {"VTE_VERSION", nullptr, "GNOME Terminal and the other terminals built on VTE", 0, true},
    {"KONSOLE_VERSION", nullptr, "KDE's Konsole", 0, true},
    {"WT_SESSION", nullptr, "Windows Terminal", 0, true},
    {"KITTY_WINDOW_ID", nullptr, "kitty", 0, true},
};

bool is_set(const char* value) {
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool matches(const Quirk& q, EnvLookup lookup) {
  const char* value = lookup(q.variable);
  if (value == nullptr || *value == '\0') return false;
  return q.value == nullptr || std::strcmp(value, q.value) == 0;
}

// ASCII letters alike in either case; the locale plays no part in a switch's value.
bool same_word(const char* value, const char* word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *value != '\0' && *word != '\0'; ++value, ++word) {
    if (lower(*value) != *word) return false;
  }
  return *value == *word;
}

bool mouse_switched_off(const char* value) {
  if (value == nullptr) return false;
  for (const char* off : {"off", "0", "no", "false"}) {
    if (same_word(value, off)) return true;
  }
  return false;
}

}  // namespace

const char* process_environment(const char* name) {
  return std::getenv(name);
}

unsigned groups_to_leave_out(EnvLookup lookup) {
  if (is_set(lookup(kPlainTerminalVariable))) return core::kCapAllOptional;
  unsigned groups = 0;
  for (const Quirk& q : kQuirks) {
    if (matches(q, lookup)) groups |= q.lacks;
  }
  if (mouse_switched_off(lookup(kMouseVariable))) groups |= core::kCapMouse;
  return groups;
}

void apply_quirks(core::TermCaps& caps, EnvLookup lookup) {
  if (caps.mouse_on.empty()) {
    for (const Quirk& q : kQuirks) {
      if (!q.xterm_mouse || !matches(q, lookup)) continue;
      caps.mouse_on = kXtermMouseOn;
      caps.mouse_off = kXtermMouseOff;
      break;
    }
  }
  core::leave_out(caps, groups_to_leave_out(lookup));
}

}  // namespace console::terminal
