// Signals from outside: the terminal is put back, handed over and taken again, mouse
// reports included.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::probe_run;
using testsupport::expected_screen;
using testsupport::MouseReports;
using testsupport::PtySession;
using testsupport::SessionOptions;

TEST(ConsoleSignals, FatalSignalsPutTheTerminalBackFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
    e2e::ScratchDir dir;
    PtySession s(probe_run(dir, {"clear", "line=waiting", "wait"}));
    ASSERT_TRUE(s.wait_for_text("waiting"));
    ASSERT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
    s.signal(sig);
    ASSERT_EQ(s.wait_exit(), 128 + sig);
    expect_terminal_put_back(s);
    EXPECT_EQ(s.cursor().row, 2);  // at the console's cursor, below the text
    EXPECT_EQ(s.cursor().col, 1);
  }
}

// Under a job-control shell: Ctrl+Z from outside hands the terminal back to the
// shell, and fg takes it over again with the screen drawn whole.
TEST(ConsoleSignals, SuspendHandsTheTerminalBackAndResumeRedraws) {
  e2e::ScratchDir dir;
  SessionOptions o;
  o.argv = {"/bin/sh", "-c",
            "set -m; \"$0\" clear line=waiting pid=p.txt wait end; echo \"status $?\"; "
            "read line; fg >/dev/null; echo \"after $?\"",
            e2e::probe()};
  o.cwd = dir.str();
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text("waiting"));
  ASSERT_TRUE(
      s.wait_for([&](const testsupport::VtermScreen&) { return !dir.read("p.txt").empty(); }));
  pid_t probe_pid = std::stoi(dir.read("p.txt"));
  ::kill(probe_pid, SIGTSTP);
  ASSERT_TRUE(s.wait_for_text("status 148"));  // stopped, and the shell has the terminal
  EXPECT_TRUE(testsupport::same_modes(s.modes(), s.initial_modes()));
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kNone);
  s.send("\n");  // the shell's read, then fg: the probe takes the terminal back and redraws

  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == expected_screen({{1, 1, "waiting"}});
  })) << s.screen().text();
  EXPECT_FALSE(testsupport::same_modes(s.modes(), s.initial_modes()));
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  s.send("x");
  ASSERT_TRUE(s.wait_for_text("after 0"));
  ASSERT_EQ(s.wait_exit(), 0);
  expect_terminal_put_back(s);
}

// Without a job-control shell the stop never happens; the program carries on.
TEST(ConsoleSignals, SuspendInAnOrphanedGroupCarriesOn) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "line=waiting", "wait", "line=done", "end"}));
  ASSERT_TRUE(s.wait_for_text("waiting"));
  ASSERT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  s.signal(SIGTSTP);
  // The terminal was handed back and taken again: the cursor was shown, then hidden.
  ASSERT_TRUE(s.wait_for([&](const testsupport::VtermScreen&) {
    const std::string& out = s.output();
    std::size_t shown = out.find("\x1b[?25h");
    return shown != std::string::npos && out.find("\x1b[?25l", shown) != std::string::npos;
  }));
  EXPECT_FALSE(testsupport::same_modes(s.modes(), s.initial_modes()));
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  EXPECT_EQ(e2e::mouse_switches(s.output()), "+-+");
  s.send("x");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "waiting"}, {2, 1, "done"}}));
  expect_terminal_put_back(s);
}

// Signals that end a program, sent while it is drawing frame after frame (each of a
// stream of keys draws one): whatever frame was cut short, the terminal comes back whole.
TEST(ConsoleSignals, FatalSignalsWhileDrawing) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
    SCOPED_TRACE(strsignal(sig));
    e2e::ScratchDir dir;
    PtySession s(probe_run(dir, {"clear", "churn"}));
    s.send(std::string(3000, 'k'));
    // Some forty frames in (each frame may scroll many lines by, so any line will do).
    ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
      for (const std::string& row : v.rows()) {
        if (row.starts_with("churn ") && std::atoi(row.c_str() + 6) >= 40) return true;
      }
      return false;
    }));
    ASSERT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
    s.signal(sig);
    ASSERT_EQ(s.wait_exit(), 128 + sig);
    expect_terminal_put_back(s);
    EXPECT_EQ(s.cursor().shape, 1);  // the terminal's own block
    e2e::expect_whole_terminal_scrolls(s);
  }
}

// The same signals at a real program's prompt, with a line half typed in insert mode
// (the cursor mark then has the block shape, set through the terminal's cursor style).
TEST(ConsoleSignals, FatalSignalsAtAProgramsPrompt) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
    SCOPED_TRACE(strsignal(sig));
    e2e::ScratchDir dir;
    dir.link_program("D5.EXE");
    SessionOptions o;
    o.argv = {dir.file("D5.EXE")};
    o.cwd = dir.str();
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text("MARTINIS and MANHATTANS"));
    s.send("1\x1b[2~2");  // 1, Ins, 2
    ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
      return v.rows()[23].find("? 12") != std::string::npos;
    }));
    ASSERT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
    s.signal(sig);
    ASSERT_EQ(s.wait_exit(), 128 + sig);
    expect_terminal_put_back(s);
    EXPECT_EQ(s.cursor().shape, 1);
    EXPECT_EQ(s.cursor().row, 24);
    e2e::expect_whole_terminal_scrolls(s);
  }
}

// Signals that do not end a program, sent while it draws frame after frame: a resize,
// Ctrl+Break (no key while waiting for any key), and a stop with its continuation (in an
// orphaned group the stop is dropped and the program carries on). Once every key is
// taken, the screen is whole: the last 23 lines in order, drawn at the new size.
TEST(ConsoleSignals, OtherSignalsWhileDrawing) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "churn"}));
  auto line = [](int n) { return "churn " + std::to_string(n) + std::string(60, '='); };
  ASSERT_TRUE(s.wait_for_text(line(0)));  // started: its handlers are in place
  constexpr int kKeys = 3000;
  s.send(std::string(kKeys / 2, 'k'));
  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    for (const std::string& row : v.rows()) {
      if (row.starts_with("churn ") && std::atoi(row.c_str() + 6) >= 40) return true;
    }
    return false;
  }));
  s.resize(30, 100);
  s.signal(SIGINT);
  s.signal(SIGTSTP);
  s.signal(SIGCONT);
  s.send(std::string(kKeys - kKeys / 2, 'k'));
  s.signal(SIGWINCH);
  ASSERT_TRUE(s.wait_for([&](const testsupport::VtermScreen& v) {
    return v.rows()[22].starts_with(line(kKeys));
  })) << s.screen().text();
  std::vector<std::string> rows = s.rows();
  for (int r = 0; r < 30; ++r) {
    std::string want = r < 23 ? line(kKeys - 22 + r) : "";
    want.resize(100, ' ');
    EXPECT_EQ(rows[r], want) << "row " << r + 1;
  }
  EXPECT_EQ(s.screen().mouse_reporting(), MouseReports::kPresses);
  s.signal(SIGTERM);
  ASSERT_EQ(s.wait_exit(), 128 + SIGTERM);
  expect_terminal_put_back(s);
}

}  // namespace
