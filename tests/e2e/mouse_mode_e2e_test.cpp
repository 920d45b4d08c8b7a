// Mouse reports: asked of the terminal while a program waits, where the terminal can report
// presses and the keyboard and the screen are both the terminal; never motion; left off by
// the switches; given back at every ending and hand-over.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/program_screens.h"
#include "tests/support/proc_reader.h"

namespace {

using e2e::eventually;
using e2e::mouse_switches;
using e2e::ProgramFolder;
using testsupport::MouseReports;
using testsupport::PtySession;
using testsupport::SessionOptions;

constexpr char kUnknownTerm[] = "dazido-no-such-terminal";

// Switched on and off in turn, starting on and ending off.
bool on_then_off(const std::string& switches) {
  if (switches.empty() || switches.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < switches.size(); ++i) {
    if (switches[i] != (i % 2 == 0 ? '+' : '-')) return false;
  }
  return true;
}

SessionOptions menu_session(const ProgramFolder& dir, const std::string& term) {
  SessionOptions o = dir.start("DAZIDO.EXE");
  o.term = term;
  // Set where the tests run, they would change what is asked; the cases set them.
  o.unset_env = {"TERMINAL_EMULATOR", "DAZIDO_PLAIN_TERMINAL"};
  return o;
}

// Waits until the program that drew `shown` sleeps waiting for input, and takes in all it
// wrote before that.
::testing::AssertionResult waiting(PtySession& s, ::testing::AssertionResult shown) {
  if (!shown) return shown;
  if (!eventually([&] { return testsupport::sleeps_waiting_for_input(s.pid()); })) {
    return ::testing::AssertionFailure() << "the program does not wait for input";
  }
  s.pump();
  return ::testing::AssertionSuccess();
}

// A click on the menu's first entry as the terminal sends it: in the SGR form, the press
// and the release of button 0 at column 4, row 6.
constexpr char kSgrClick[] = "\x1b[<0;4;6M\x1b[<0;4;6m";

// At the main menu's prompt, in each terminal and environment: on where the terminal can
// report presses, the keyboard is the terminal and no switch says otherwise.
TEST(MouseReports, AtTheMenuWhereTheTerminalCanReportPresses) {
  enum class Redirected { kNothing, kInputPipe, kOutputFile };
  struct Case {
    const char* what;
    std::string term;
    std::vector<std::pair<std::string, std::string>> env;
    Redirected redirected;
    bool reports;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color", {}, Redirected::kNothing, true},
      {"DAZIDO_MOUSE=on", "xterm-256color", {{"DAZIDO_MOUSE", "on"}}, Redirected::kNothing, true},
      {"DAZIDO_MOUSE=off",
       "xterm-256color",
       {{"DAZIDO_MOUSE", "off"}},
       Redirected::kNothing,
       false},
      {"DAZIDO_MOUSE=No", "xterm-256color", {{"DAZIDO_MOUSE", "No"}}, Redirected::kNothing, false},
      {"the plain switch",
       "xterm-256color",
       {{"DAZIDO_PLAIN_TERMINAL", "1"}},
       Redirected::kNothing,
       false},
      {"standard input a pipe", "xterm-256color", {}, Redirected::kInputPipe, false},
      {"standard output a file", "xterm-256color", {}, Redirected::kOutputFile, false},
      // Its description names the reports' prefix (kmous) without a switch of its own.
      {"linux", "linux", {}, Redirected::kNothing, true},
      {"vt100, which has no mouse", "vt100", {}, Redirected::kNothing, false},
      {"vt100 in a VTE terminal", "vt100", {{"VTE_VERSION", "7000"}}, Redirected::kNothing, true},
      {"vt100 in xterm", "vt100", {{"XTERM_VERSION", "XTerm(390)"}}, Redirected::kNothing, true},
      {"vt100 in a VTE terminal, DAZIDO_MOUSE=off",
       "vt100",
       {{"VTE_VERSION", "7000"}, {"DAZIDO_MOUSE", "off"}},
       Redirected::kNothing,
       false},
      {"vt100 in a VTE terminal, the plain switch",
       "vt100",
       {{"VTE_VERSION", "7000"}, {"DAZIDO_PLAIN_TERMINAL", "1"}},
       Redirected::kNothing,
       false},
      {"an unknown terminal type", kUnknownTerm, {}, Redirected::kNothing, false},
      // kitty numbers its windows from 1; in any of them the mouse is kitty's.
      {"an unknown terminal type in kitty's window 1",
       kUnknownTerm,
       {{"KITTY_WINDOW_ID", "1"}},
       Redirected::kNothing,
       true},
      {"an unknown terminal type in kitty's window 2",
       kUnknownTerm,
       {{"KITTY_WINDOW_ID", "2"}},
       Redirected::kNothing,
       true},
      {"vt100 in kitty's window 37", "vt100", {{"KITTY_WINDOW_ID", "37"}}, Redirected::kNothing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder dir;
    SessionOptions o = menu_session(dir, c.term);
    o.env = c.env;
    o.stdin_pipe = c.redirected == Redirected::kInputPipe;
    if (c.redirected == Redirected::kOutputFile) o.stdout_file = dir.file("out.txt");
    PtySession s(o);
    if (c.redirected == Redirected::kOutputFile) {
      ASSERT_TRUE(waiting(s, ::testing::AssertionResult(s.wait_for([&](const auto&) {
                            return dir.read("out.txt").ends_with(e2e::kMenuPrompt);
                          }))));
    } else {
      ASSERT_TRUE(waiting(s, e2e::shows_menu(s)));
    }

    EXPECT_EQ(s.screen().mouse_reporting(),
              c.reports ? MouseReports::kPresses : MouseReports::kNone);
    EXPECT_EQ(mouse_switches(s.output()), c.reports ? "+" : "");
    EXPECT_EQ(s.screen().click(6, 4), c.reports ? kSgrClick : "");

    if (c.redirected == Redirected::kInputPipe) {
      s.write_stdin("8\r");
    } else {
      s.send("8\r");
    }
    ASSERT_EQ(s.wait_exit(), 0);
    e2e::expect_terminal_put_back(s);
    if (c.reports) {
      EXPECT_TRUE(on_then_off(mouse_switches(s.output()))) << mouse_switches(s.output());
    } else {
      EXPECT_EQ(mouse_switches(s.output()), "");
    }
  }
}

// Input that runs out at once: the program ends without a wait, and the mouse is never
// asked for.
TEST(MouseReports, NeverWithInputFromNothing) {
  ProgramFolder dir;
  SessionOptions o = menu_session(dir, "xterm-256color");
  o.stdin_null = true;
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(mouse_switches(s.output()), "");
  e2e::expect_terminal_put_back(s);
}

// Given back at each hand-over and taken again by the next program: on at the list, and
// again at the menu the list goes back to.
TEST(MouseReports, GivenBackAndTakenAgainAcrossHandOvers) {
  ProgramFolder dir;
  PtySession s(menu_session(dir, "xterm-256color"));
  ASSERT_TRUE(waiting(s, e2e::shows_menu(s)));
  EXPECT_EQ(mouse_switches(s.output()), "+");
  s.send("5\r");
  ASSERT_TRUE(waiting(s, e2e::shows_list(s, e2e::kMartinis)));
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  EXPECT_EQ(mouse_switches(s.output()), "+-+");
  s.send("99\r");
  ASSERT_TRUE(waiting(s, e2e::shows_menu(s)));
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  EXPECT_EQ(mouse_switches(s.output()), "+-+-+");
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  e2e::expect_terminal_put_back(s);
  EXPECT_TRUE(on_then_off(mouse_switches(s.output()))) << mouse_switches(s.output());
}

// Sets variables in this process's environment for a while, and puts them back.
class ThisProcessEnvironment {
 public:
  explicit ThisProcessEnvironment(std::vector<std::pair<std::string, std::string>> vars) {
    for (auto& [name, value] : vars) {
      const char* old = ::getenv(name.c_str());
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~ThisProcessEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  ThisProcessEnvironment(const ThisProcessEnvironment&) = delete;
  ThisProcessEnvironment& operator=(const ThisProcessEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The variables of the terminal the tests themselves run in reach no program unless a test
// sets them: a VTE terminal's and the others give vt100 no mouse, and DAZIDO_MOUSE=off
// leaves xterm's on.
TEST(MouseReports, NotSwayedByTheTerminalTheTestsRunIn) {
  ThisProcessEnvironment env({{"VTE_VERSION", "7000"},
                              {"XTERM_VERSION", "XTerm(390)"},
                              {"KONSOLE_VERSION", "230804"},
                              {"WT_SESSION", "1"},
                              {"KITTY_WINDOW_ID", "1"},
                              {"DAZIDO_MOUSE", "off"}});
  for (const auto& [term, reports] : {std::pair{"vt100", MouseReports::kNone},
                                      std::pair{"xterm-256color", MouseReports::kPresses}}) {
    SCOPED_TRACE(term);
    ProgramFolder dir;
    PtySession s(menu_session(dir, term));
    ASSERT_TRUE(waiting(s, e2e::shows_menu(s)));
    EXPECT_EQ(s.screen().mouse_reporting(), reports);
    s.send("8\r");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
