// Terminals whose description promises more than they do: a known one that says who it is
// in the environment, and the switch a user sets when the terminal misdraws. Runs of one
// character (the dots under a title, a key held down) are then sent without repeat, and
// the screen is still right.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::ProgramFolder;
using testsupport::PtySession;
using testsupport::SessionOptions;

// The final bytes of the control sequences (ESC [ ... final) in `bytes`.
std::multiset<char> csi_finals(const std::string& bytes) {
  std::multiset<char> finals;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    std::size_t j = i + 2;
    while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
    if (j < bytes.size()) finals.insert(bytes[j]);
    i = j;
  }
  return finals;
}

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> env;
  bool repeat_sent;  // rep (ESC [ n b) is used for the runs
  bool plain;        // absolute moves and text alone
  bool mouse;        // mouse reports asked for
};

// The martinis' list (its title is underlined by a run of 23 dots) and twenty 7s typed in
// one go, on xterm-256color.
TEST(TerminalQuirks, RunsOfOneCharacterWithAndWithoutRepeat) {
  const Case cases[] = {
      {"a terminal that does what its description says", {}, true, false, true},
      {"JetBrains' terminal", {{"TERMINAL_EMULATOR", "JetBrains-JediTerm"}}, false, false, true},
      {"the plain switch", {{"DAZIDO_PLAIN_TERMINAL", "1"}}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder dir;
    SessionOptions o = dir.start("D5.EXE");
    o.term = "xterm-256color";
    o.unset_env = {"TERMINAL_EMULATOR", "DAZIDO_PLAIN_TERMINAL"};
    o.env = c.env;
    PtySession s(o);
    ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
    const std::string typed(20, '7');
    s.send(typed);
    ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis, typed));
    EXPECT_EQ(s.screen().mouse_reporting(),
              c.mouse ? testsupport::MouseReports::kPresses : testsupport::MouseReports::kNone);

    const std::multiset<char> finals = csi_finals(s.output());
    EXPECT_EQ(finals.count('b') > 0, c.repeat_sent);
    if (c.plain) {
      for (char f : finals) {
        // cup and home (H), clear (J), erase to the end of the line (K), attributes (m),
        // and the modes for the keypad and the cursor's visibility (h, l).
        EXPECT_NE(std::string("HJKmhl").find(f), std::string::npos)
            << "ESC [ ... " << f << " in a plain frame";
      }
      EXPECT_EQ(s.output().find('\t'), std::string::npos) << "a tab used as a move";
    }
    s.send("\x03");
    ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
    ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);
    e2e::expect_terminal_put_back(s);
  }
}

}  // namespace
