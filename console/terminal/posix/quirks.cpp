// The table of known terminal quirks, and the plain switch.
#include "console/terminal/posix/quirks.h"

#include <cstdlib>
#include <cstring>

namespace console::terminal {

namespace {

// One terminal that misdescribes itself: the environment variable and value by which it
// makes itself known, and the capabilities it lacks.
struct Quirk {
  const char* variable;
  const char* value;
  const char* emulator;  // for the reader: which terminal this is
  unsigned lacks;
};

constexpr Quirk kQuirks[] = {
    // Takes TERM=xterm-256color, but repeats no character: a run sent with rep shows once,
    // and since only changed cells are sent again, it never heals.
    {"TERMINAL_EMULATOR", "JetBrains-JediTerm", "the terminal of JetBrains' IDEs",
     core::kCapRepeat},
};

bool is_set(const char* value) {
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

const char* process_environment(const char* name) {
  return std::getenv(name);
}

unsigned groups_to_leave_out(EnvLookup lookup) {
  if (is_set(lookup(kPlainTerminalVariable))) return core::kCapAllOptional;
  unsigned groups = 0;
  for (const Quirk& q : kQuirks) {
    const char* value = lookup(q.variable);
    if (value != nullptr && std::strcmp(value, q.value) == 0) groups |= q.lacks;
  }
  return groups;
}

void apply_quirks(core::TermCaps& caps, EnvLookup lookup) {
  core::leave_out(caps, groups_to_leave_out(lookup));
}

}  // namespace console::terminal
