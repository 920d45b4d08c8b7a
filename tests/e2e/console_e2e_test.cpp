// The console on a real pseudo-terminal: screens read back by a terminal emulator,
// endings, reports, and the hand-over from one program to the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

using testsupport::expected_screen;
using testsupport::PtySession;
using testsupport::SessionOptions;

constexpr char kHitAnyKey[] = "Hit any key to return to system";

SessionOptions probe_run(const e2e::ScratchDir& dir, std::vector<std::string> ops) {
  SessionOptions o;
  o.argv = {e2e::probe()};
  o.argv.insert(o.argv.end(), ops.begin(), ops.end());
  o.cwd = dir.str();
  return o;
}

// The exit pause drops keys typed before it starts waiting, so a key is pressed
// again until the program has ended.
std::optional<int> press_until_exit(PtySession& s, std::string_view key) {
  for (int tries = 0; tries < 50; ++tries) {
    s.send(key);
    if (auto code = s.wait_exit(200)) return code;
  }
  return std::nullopt;
}

void expect_terminal_put_back(const PtySession& s) {
  EXPECT_TRUE(testsupport::same_modes(s.modes(), s.initial_modes()))
      << "now:    " << testsupport::describe_modes(s.modes()) << "\n"
      << "before: " << testsupport::describe_modes(s.initial_modes());
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_FALSE(s.screen().altscreen());
}

TEST(ConsoleScreen, PrintsWrapScrollAndTabOnTheTerminal) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 30; ++i) ops.push_back("line=L" + std::to_string(i));
  ops.push_back("tab=25");
  ops.push_back("text=" + std::string(60, 'w'));  // 24 + 60 > 80: starts on a new row
  ops.push_back("end");
  PtySession s(probe_run(dir, ops));
  ASSERT_EQ(s.wait_exit(), 0);
  // Thirty lines on a 24-row text area: seven scrolls; the tab's blanks fit on row 24,
  // the text does not and moves to a fresh row, scrolling once more.
  std::vector<testsupport::Placement> want;
  for (int row = 1; row <= 22; ++row) want.push_back({row, 1, "L" + std::to_string(row + 8)});
  want.push_back({24, 1, std::string(60, 'w')});
  EXPECT_EQ(s.rows(), expected_screen(want));
  EXPECT_EQ(s.cursor().row, 24);
  EXPECT_EQ(s.cursor().col, 61);
  expect_terminal_put_back(s);
}

TEST(ConsoleScreen, LineOfExactlyEightyTakesOneRow) {
  e2e::ScratchDir dir;
  std::string eighty(80, 'e');
  PtySession s(probe_run(
      dir, {"clear", "line=" + eighty, "text=next", "text=" + eighty, "text=x", "text=", "end"}));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(),
            expected_screen({{1, 1, eighty}, {2, 1, "next"}, {3, 1, eighty}, {4, 1, "x"}}));
  EXPECT_EQ(s.cursor().row, 4);
  EXPECT_EQ(s.cursor().col, 2);
}

TEST(ConsoleScreen, NumbersPrintWithSignPlaceAndTrailingBlank) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "text=  ", "num=1", "text=. ", "line=BAR EQUIPMENT",
                               "num=-1", "num=0.5", "num=10000000", "text=|", "end"}));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "   1 . BAR EQUIPMENT"}, {2, 1, "-1  .5  1E+07 |"}}));
}

TEST(ConsoleScreen, CodePage437GlyphsUnderUtf8) {
  e2e::ScratchDir dir;
  SessionOptions o = probe_run(dir, {"clear", "text=\x01\xdb\xb0", "end"});
  o.env = {{"LC_ALL", "C.UTF-8"}};
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows()[0].substr(0, 9), "\u263a\u2588\u2591");
  SessionOptions plain = probe_run(dir, {"clear", "text=\x01\xdb\xb0", "end"});
  plain.env = {{"LC_ALL", "C"}};
  PtySession p(plain);
  ASSERT_EQ(p.wait_exit(), 0);
  EXPECT_EQ(p.rows()[0].substr(0, 3), "???");
}

TEST(ConsoleScreen, SmallerTerminalShowsWhatFitsWithoutWrapping) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 24; ++i)
    ops.push_back("text=" + std::string(79, static_cast<char>('a' + i)) + "|");
  ops.push_back("end");
  SessionOptions o = probe_run(dir, ops);
  o.rows = 20;
  o.cols = 50;
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  std::vector<std::string> want;
  for (int i = 1; i <= 20; ++i) want.push_back(std::string(50, static_cast<char>('a' + i)));
  EXPECT_EQ(s.rows(), want);
}

TEST(ConsoleScreen, FirstFrameBlanksWhatWasOnTheTerminal) {
  e2e::ScratchDir dir;
  // A shell leaves text behind and hands over to the probe in the same terminal.
  SessionOptions o;
  o.argv = {"/bin/sh", "-c", "printf 'old text\\r\\nmore old text'; exec \"$0\" clear line=new end",
            e2e::probe()};
  o.cwd = dir.str();
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "new"}}));
  EXPECT_EQ(s.cursor().row, 2);
  EXPECT_EQ(s.cursor().col, 1);
}

TEST(ConsoleEndings, NormalEndPutsTheTerminalBack) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "line=bye", "end"}));
  ASSERT_EQ(s.wait_exit(), 0);
  expect_terminal_put_back(s);
  EXPECT_EQ(s.cursor().row, 2);
  EXPECT_EQ(s.cursor().col, 1);
}

// A hand-over to a program that is not there: the report lands below the cursor,
// the pause follows, and a key ends the process with exit code 0.
TEST(ConsoleEndings, MissingProgramReportWithExitPause) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "line=", "run=D1"}));
  ASSERT_TRUE(s.wait_for_text(kHitAnyKey));
  EXPECT_EQ(s.rows(),
            expected_screen({{3, 1, "File not found in module PROBE    at address 0F5A:0042"},
                             {5, 1, kHitAnyKey}}));
  EXPECT_FALSE(s.exited());
  ASSERT_EQ(press_until_exit(s, "k"), 0);
  EXPECT_EQ(s.cursor().row, 6);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);
}

TEST(ConsoleEndings, ReportsOfTheCheckingPhase) {
  e2e::ScratchDir dir;
  dir.write("SHORT.EXE", std::string(27, 'x'), true);
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"D5*", "Bad file name"},
      {"D5;", "Bad file name"},
      {"..\\..\\..\\..\\..\\..\\D5", "Bad file name"},
      {"A:D5", "Device unavailable"},
      {"SHORT", "File not found"},
      {"D5.5", "File not found"},
  };
  for (const Case& c : cases) {
    SessionOptions o = probe_run(dir, {"clear", std::string("run=") + c.name});
    o.stdin_null = true;  // no pause: standard input is not the terminal
    PtySession s(o);
    ASSERT_EQ(s.wait_exit(), 0) << c.name;
    EXPECT_EQ(
        s.rows(),
        expected_screen({{2, 1, std::string(c.text) + " in module PROBE    at address 0F5A:0042"}}))
        << c.name;
  }
}

TEST(ConsoleEndings, RedirectedOutputGetsTheReportBytesAndNoPause) {
  e2e::ScratchDir dir;
  SessionOptions o = probe_run(dir, {"clear", "line=", "tab=3", "text=ab", "run=D1"});
  o.stdout_file = dir.file("out.txt");
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.read("out.txt"),
            "\r\n  ab\r\nFile not found in module PROBE    at address 0F5A:0042\r\n");
  expect_terminal_put_back(s);
}

TEST(ConsoleEndings, BreakShowsBreakAndPauses) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "text=Make a selection? 5", "break"}));
  ASSERT_TRUE(s.wait_for_text(kHitAnyKey));
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Make a selection? 5*Break*"}, {2, 1, kHitAnyKey}}));
  ASSERT_EQ(press_until_exit(s, "\x1b[A"), 0);  // one key, even when it is a sequence
  EXPECT_EQ(s.cursor().row, 3);
  expect_terminal_put_back(s);
}

TEST(ConsoleHandOver, NextProgramStartsInPlaceWithTheArguments) {
  e2e::ScratchDir dir;
  dir.write("NEXT.EXE",
            "#!/bin/sh\n"
            "for a in \"$0\" \"$@\"; do printf '[%s]' \"$a\"; done > args.txt\n"
            "stty -g > modes.txt\n",
            true);
  PtySession s(probe_run(dir, {"clear", "line=hello", "run=next", "two words", ""}));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.read("args.txt"),
            "[" + dir.file("NEXT.EXE") + "][clear][line=hello][run=next][two words][]");
  // The terminal was put back before the next program started.
  SessionOptions plain;
  plain.argv = {"/bin/sh", "-c", "stty -g > plain.txt"};
  plain.cwd = dir.str();
  PtySession baseline(plain);
  ASSERT_EQ(baseline.wait_exit(), 0);
  EXPECT_EQ(dir.read("modes.txt"), dir.read("plain.txt"));
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "hello"}}));
  EXPECT_EQ(s.cursor().row, 3);  // the hand-over's line end
  EXPECT_TRUE(s.cursor().visible);
}

TEST(ConsoleHandOver, ChainsIntoARealProgram) {
  e2e::ScratchDir dir;
  dir.link_program("D5.EXE");
  PtySession s(probe_run(dir, {"clear", "line=menu", "run=D5"}));
  ASSERT_EQ(s.wait_exit(), 0);
  std::vector<std::string> rows = s.rows();
  EXPECT_EQ(rows[0], std::string(25, ' ') + "MARTINIS and MANHATTANS" + std::string(32, ' '));
  EXPECT_EQ(rows[1], std::string(25, ' ') + std::string(23, '.') + std::string(32, ' '));
  expect_terminal_put_back(s);
}

TEST(ConsoleHandOver, FilesThatCannotRunEndWithTheLoaderMessage) {
  e2e::ScratchDir dir;
  dir.write("NOEXEC.EXE", std::string(100, 'M'), false);      // no execute permission
  dir.write("TEXT.EXE", std::string(100, 'x') + "\n", true);  // no interpreter line
  for (const char* name : {"NOEXEC", "TEXT"}) {
    SessionOptions o = probe_run(dir, {"clear", "line=x", std::string("run=") + name});
    PtySession s(o);
    ASSERT_EQ(s.wait_exit(), 255) << name;
    EXPECT_EQ(s.rows(),
              expected_screen(
                  {{1, 1, "x"}, {4, 1, "run-time error R6006"}, {5, 1, "- bad format on exec"}}))
        << name;
    expect_terminal_put_back(s);
  }
}

// Runs the probe with no terminal at all: a new session, standard input from
// /dev/null, standard output into `out_fd`. Returns the wait status.
int run_without_terminal(const std::vector<std::string>& ops, int out_fd, const std::string& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<std::string> args = {e2e::probe()};
  args.insert(args.end(), ops.begin(), ops.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ) == 0) {
    ::waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return status;
}

// A reader that has gone away must not end the program.
TEST(ConsoleEndings, ClosedPipeOnStandardOutputIsIgnored) {
  e2e::ScratchDir dir;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  int status =
      run_without_terminal({"clear", "line=first", "line=second", "end"}, fds[1], dir.str());
  ::close(fds[1]);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// With no terminal anywhere, a chain of programs still writes its exact bytes.
TEST(ConsoleHandOver, ChainWithoutAnyTerminalWritesExactBytes) {
  e2e::ScratchDir dir;
  dir.link_program("D5.EXE");
  int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  int status =
      run_without_terminal({"clear", "tab=3", "text=", "line=menu", "run=D5"}, out, dir.str());
  ::close(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("out.txt"),
            "  menu\r\n"                                                // the probe
            "\r\n"                                                      // the hand-over's line end
                + std::string(25, ' ') + "MARTINIS and MANHATTANS\r\n"  // D5
                + std::string(25, ' ') + std::string(23, '.') + "\r\n");
}

std::vector<std::string> filled_ops() {
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 24; ++i) {
    ops.push_back("text=" + std::string(79, static_cast<char>('a' + i)) + std::to_string(i % 10));
  }
  return ops;
}

// The model as a terminal of rows x cols shows it after the filled_ops screen.
std::vector<std::string> filled_rows(int rows, int cols) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) {
    std::string line = r <= 24
                           ? std::string(79, static_cast<char>('a' + r)) + std::to_string(r % 10)
                           : std::string(80, ' ');
    line.resize(static_cast<std::size_t>(cols), ' ');
    out.push_back(line);
  }
  return out;
}

TEST(ConsoleScreen, ResizedTerminalIsRedrawnWhole) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = filled_ops();
  ops.insert(ops.end(), {"wait", "end"});
  PtySession s(probe_run(dir, ops));
  ASSERT_TRUE(s.wait_for(
      [](const testsupport::VtermScreen& v) { return v.rows() == filled_rows(25, 80); }));
  s.resize(20, 60);
  EXPECT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == filled_rows(20, 60);
  })) << s.screen().text();
  s.resize(30, 100);
  EXPECT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == filled_rows(30, 100);
  })) << s.screen().text();
  s.send("x");
  ASSERT_EQ(s.wait_exit(), 0);
  expect_terminal_put_back(s);
}

TEST(ConsoleEndings, FatalSignalsPutTheTerminalBackFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
    e2e::ScratchDir dir;
    PtySession s(probe_run(dir, {"clear", "line=waiting", "wait"}));
    ASSERT_TRUE(s.wait_for_text("waiting"));
    s.signal(sig);
    ASSERT_EQ(s.wait_exit(), 128 + sig);
    expect_terminal_put_back(s);
    EXPECT_EQ(s.cursor().row, 2);  // at the console's cursor, below the text
    EXPECT_EQ(s.cursor().col, 1);
  }
}

// Any terminal type draws the same screen: from its terminfo entry, or with ANSI
// sequences when the type is unknown.
class ConsoleTerminals : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleTerminals, SameScreenOnEveryTerminalType) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear",
                                  "tab=27",
                                  "text=",
                                  "line=ZORVENTAL-QUIMBERASKE",
                                  "tab=27",
                                  "text=",
                                  "line=....................."};
  for (int i = 0; i < 30; ++i) ops.push_back("line=row " + std::to_string(i));
  ops.push_back("text=" + std::string(80, '#'));
  ops.push_back("end");
  SessionOptions o = probe_run(dir, ops);
  o.term = GetParam();
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  std::vector<testsupport::Placement> want;
  for (int row = 1; row <= 23; ++row) want.push_back({row, 1, "row " + std::to_string(row + 6)});
  want.push_back({24, 1, std::string(80, '#')});
  EXPECT_EQ(s.rows(), expected_screen(want)) << GetParam();
  EXPECT_EQ(s.cursor().row, 24);
  expect_terminal_put_back(s);
}

INSTANTIATE_TEST_SUITE_P(Types, ConsoleTerminals,
                         ::testing::Values("xterm-256color", "xterm", "linux", "vt100", "vt220",
                                           "screen", "dumb", "no-such-terminal", ""));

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
  s.send("\n");  // the shell's read, then fg: the probe takes the terminal back and redraws

  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == expected_screen({{1, 1, "waiting"}});
  })) << s.screen().text();
  EXPECT_FALSE(testsupport::same_modes(s.modes(), s.initial_modes()));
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
  s.signal(SIGTSTP);
  // The terminal was handed back and taken again: the cursor was shown, then hidden.
  ASSERT_TRUE(s.wait_for([&](const testsupport::VtermScreen&) {
    const std::string& out = s.output();
    std::size_t shown = out.find("\x1b[?25h");
    return shown != std::string::npos && out.find("\x1b[?25l", shown) != std::string::npos;
  }));
  EXPECT_FALSE(testsupport::same_modes(s.modes(), s.initial_modes()));
  s.send("x");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "waiting"}, {2, 1, "done"}}));
  expect_terminal_put_back(s);
}

// Whatever the name, the hand-over ends with a report, never with a crash.
TEST(ConsoleHandOver, AnyNameEndsWithAReport) {
  e2e::ScratchDir dir;
  const std::string names[] = {
      "",    std::string(300, 'A'), "\x01\x02", "\xe9\xff", "....", "////", "\\\\\\", "..", "C:",
      "c:\\"};
  for (const std::string& name : names) {
    SessionOptions o = probe_run(dir, {"clear", "run=" + name});
    o.stdin_null = true;
    PtySession s(o);
    ASSERT_EQ(s.wait_exit(), 0) << name;
    EXPECT_NE(s.rows()[1].find(" in module PROBE    at address 0F5A:0042"), std::string::npos)
        << name << "\n"
        << s.screen().text();
  }
}

}  // namespace
