// Checks of the pseudo-terminal driver itself, using the shell and coreutils as children.
#include "tests/support/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// The script is one argument to `sh -c`, so `$$` in it is the pid of the session's own child.
// Whatever `argv` the caller put in `options` is replaced, while the other fields, such as
// redirections and environment, go through as given.
PtySession shell(const std::string& script, SessionOptions options = {}) {
  options.argv = {"/bin/sh", "-c", script};
  return PtySession(options);
}

// The pid keeps test processes running side by side apart, but within one process each caller must
// pick its own name, and must unlink the file itself.
std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "pty_session_" + std::to_string(getpid()) + "_" + name;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// rather than throws.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream is closed at the end of the statement, so the bytes are in the file before a
// child is started to read it.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each row is searched by itself, so text that wraps from one row to the next is not found.
bool any_row_has(const PtySession& s, const std::string& text) {
  for (const auto& row : s.rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(PtySession, TextLandsWhereTheCursorWasMoved) {
  // The doubled backslashes leave the escapes for printf to interpret. The last move takes the
  // cursor away from the bottom right cell, where Z was written, to a place that can be checked
  // exactly.
  PtySession s({.argv = {"/usr/bin/printf",
                         "\\033[2J\\033[5;10Hhello\\033[12;40Hworld\\033[25;80HZ"
                         "\\033[20;3H"}});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{5, 10, "hello"}, {12, 40, "world"}, {25, 80, "Z"}}));
  EXPECT_EQ(s.cursor().row, 20);
  EXPECT_EQ(s.cursor().col, 3);
  EXPECT_TRUE(s.cursor().visible);
}

TEST(PtySession, CursorVisibilityIsReadBackWhileTheChildRuns) {
  // The `read` holds the child between hiding and showing the cursor, so the hidden state can be
  // observed. The x written at column 7 leaves the cursor at column 8.
  PtySession s = shell("printf '\\033[?25l\\033[3;7Hx'; read line; printf '\\033[?25h'");
  ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return !v.cursor().visible; }));
  EXPECT_EQ(s.cursor().row, 3);
  EXPECT_EQ(s.cursor().col, 8);
  s.send("\n");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.cursor().visible);
}

TEST(PtySession, ReportsExitCodes) {
  EXPECT_EQ(shell("exit 0").wait_exit(), 0);
  EXPECT_EQ(shell("exit 42").wait_exit(), 42);
}

TEST(PtySession, ReportsDeathBySignalAsOneHundredTwentyEightPlusTheSignal) {
  EXPECT_EQ(shell("kill -TERM $$").wait_exit(), 128 + SIGTERM);

  // With `exec`, cat takes over the shell's pid, so the signal hits the process being waited for
  // and not a parent shell. Neither program handles SIGUSR1, so its default action ends the child.
  PtySession s = shell("echo ready; exec cat");
  ASSERT_TRUE(s.wait_for_text("ready"));
  s.signal(SIGUSR1);
  EXPECT_EQ(s.wait_exit(), 128 + SIGUSR1);
}

TEST(PtySession, ExecFailureExitsWith127) {
  PtySession s({.argv = {"/nonexistent/program"}});
  EXPECT_EQ(s.wait_exit(), 127);
  EXPECT_TRUE(any_row_has(s, "cannot exec /nonexistent/program"));
}

TEST(PtySession, WaitExitTimesOutOnARunningChild) {
  PtySession s = shell("echo ready; exec cat");
  ASSERT_TRUE(s.wait_for_text("ready"));
  // cat goes on reading the terminal, so only the time limit can end this wait; an empty result
  // must not be taken for an exit.
  EXPECT_EQ(s.wait_exit(50), std::nullopt);
  EXPECT_FALSE(s.exited());
}

TEST(PtySession, OutputWrittenJustBeforeExitIsNeverLost) {
  // At 80 columns, 20000 characters fill exactly 250 rows, so END starts a row of its own. The
  // 25-row screen has scrolled by then: index 23 holds the last full row of x and index 24 holds
  // END. The rounds are repeated because a race between exit and the last read would show only now
  // and then.
  const std::string burst = std::string(20000, 'x') + "END";
  for (int round = 0; round < 20; ++round) {
    PtySession s({.argv = {"/usr/bin/printf", "%s", burst}});
    ASSERT_EQ(s.wait_exit(), 0) << "round " << round;
    ASSERT_EQ(s.output(), burst) << "round " << round;
    ASSERT_EQ(s.rows()[23], std::string(80, 'x'));
    ASSERT_EQ(s.rows()[24], "END" + std::string(77, ' '));
  }
}

TEST(PtySession, LineOutputGetsTheTerminalsCarriageReturns) {
  // printf sends bare line feeds; the terminal's ONLCR mode adds the carriage returns. Without
  // them "two" would start at column 4, below the end of "one".
  PtySession s({.argv = {"/usr/bin/printf", "one\\ntwo\\n"}});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.output(), "one\r\ntwo\r\n");
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "one"}, {2, 1, "two"}}));
}

TEST(PtySession, StdoutFileCapturesBytesExactlyAndTheScreenStaysEmpty) {
  const std::string path = temp_path("stdout");
  // The clear sequence is among the bytes to show that it lands in the file as data and is not
  // acted on by the screen.
  PtySession s({.argv = {"/usr/bin/printf", "a\\tb\\001\\r\\nc\\033[2J"}, .stdout_file = path});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(read_file(path), "a\tb\001\r\nc\033[2J");
  EXPECT_EQ(s.output(), "");
  EXPECT_EQ(s.rows(), expected_screen({}));
  unlink(path.c_str());
}

TEST(PtySession, StderrStaysOnTheTerminalWhenStdoutIsAFile) {
  const std::string path = temp_path("stdout_err");
  PtySession s = shell("printf out; printf err >&2", {.stdout_file = path});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(read_file(path), "out");
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "err"}}));
  unlink(path.c_str());
}

TEST(PtySession, StdinFileFeedsBytesExactly) {
  const std::string in = temp_path("stdin");
  const std::string out = temp_path("stdin_copy");
  // The length is passed because the literal contains a NUL, where construction from a plain C
  // string would stop. Bytes such as 0x03 and 0x7f would be acted on by a terminal in cooked mode,
  // but from a file they must arrive untouched.
  const std::string bytes = std::string("line one\r\n\0\x7f\x03\x1b[A", 15) + "end";
  write_file(in, bytes);
  PtySession s({.argv = {"/bin/cat"}, .stdin_file = in, .stdout_file = out});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(read_file(out), bytes);
  unlink(in.c_str());
  unlink(out.c_str());
}

TEST(PtySession, StdinFileCanDriveAShellOnTheScreen) {
  const std::string in = temp_path("stdin_lines");
  write_file(in, "first line\nsecond\n");
  PtySession s = shell("read a; read b; printf '[%s|%s]' \"$a\" \"$b\"", {.stdin_file = in});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "[first line|second]"}}));
  unlink(in.c_str());
}

TEST(PtySession, StdinNullGivesEndOfFile) {
  PtySession s = shell("if read x; then echo got; else echo eof; fi", {.stdin_null = true});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "eof"}}));
}

TEST(PtySession, KeysSentReachTheChild) {
  PtySession s = shell("echo ready; read a; echo \"<$a>\"");
  // Waiting first fixes the order on the screen: the echo of the typed line then falls on row 2,
  // after "ready".
  ASSERT_TRUE(s.wait_for_text("ready"));
  s.send("typed\n");
  ASSERT_EQ(s.wait_exit(), 0);
  // A fresh pty echoes in cooked mode, as a real terminal would.
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "ready"}, {2, 1, "typed"}, {3, 1, "<typed>"}}));
}

TEST(PtySession, ModesShowWhatTheChildSetAndWhetherItPutThemBack) {
  // `stty -g` prints the modes in a form that stty accepts back. The two reads stop the child once
  // in raw mode and once after the restore, so each state can be inspected while it holds.
  PtySession s = shell(
      "saved=$(stty -g); stty raw -echo; echo ready; read x;"
      " stty \"$saved\"; echo restored; read y");
  const termios initial = s.initial_modes();
  EXPECT_TRUE(initial.c_lflag & ICANON);
  EXPECT_TRUE(initial.c_lflag & ECHO);
  EXPECT_TRUE(initial.c_lflag & ISIG);
  EXPECT_TRUE(initial.c_oflag & ONLCR);

  ASSERT_TRUE(s.wait_for_text("ready"));
  const termios raw = s.modes();
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_FALSE(same_modes(raw, initial)) << describe_modes(raw);

  s.send("\n");
  ASSERT_TRUE(s.wait_for_text("restored"));
  EXPECT_TRUE(same_modes(s.modes(), initial))
      << "now:     " << describe_modes(s.modes()) << "\ninitial: " << describe_modes(initial);

  s.send("\n");
  ASSERT_EQ(s.wait_exit(), 0);
  // Still readable after the child is gone.
  EXPECT_TRUE(same_modes(s.modes(), initial));
}

TEST(PtySession, ModesLeftChangedAreStillVisibleAfterExit) {
  // Modes belong to the terminal and not to the process, so what a child leaves behind outlives
  // it. VMIN and VTIME take effect only with ICANON off.
  PtySession s = shell("stty -echo -icanon min 0 time 3");
  ASSERT_EQ(s.wait_exit(), 0);
  const termios after = s.modes();
  EXPECT_FALSE(same_modes(after, s.initial_modes()));
  EXPECT_EQ(after.c_cc[VMIN], 0);
  EXPECT_EQ(after.c_cc[VTIME], 3);
}

TEST(PtySession, DescribeModesNamesTheFlags) {
  PtySession s = shell("exit 0");
  const std::string text = describe_modes(s.initial_modes());
  EXPECT_NE(text.find("ICANON"), std::string::npos) << text;
  EXPECT_NE(text.find("ECHO"), std::string::npos) << text;
  EXPECT_NE(text.find("VINTR=^C"), std::string::npos) << text;
  EXPECT_NE(text.find("CS8"), std::string::npos) << text;
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(PtySession, ResizeDeliversSigwinchAndTheNewSize) {
  // "ready" is printed after the trap is set, so the resize cannot come too early. The loop starts
  // `read` again if the signal cuts it short, and a sent newline ends it. `stty size` prints rows
  // before columns.
  PtySession s = shell(
      "trap 'echo winch $(stty size)' WINCH; echo \"ready $(stty size)\";"
      " while :; do read x && break; done");
  ASSERT_TRUE(s.wait_for_text("ready 25 80"));
  s.resize(30, 100);
  ASSERT_TRUE(s.wait_for_text("winch 30 100"));
  EXPECT_EQ(s.rows().size(), 30u);
  EXPECT_EQ(s.rows()[0].size(), 100u);
  s.send("\n");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(PtySession, ShrinkingKeepsTheCursorOnTheScreen) {
  PtySession s = shell("printf '\\033[25;1Hbottom\\033[3;4Hx'; read x");
  ASSERT_TRUE(s.wait_for_text("bottom"));
  // "bottom" can be on the screen before the second move has been processed, so the cursor is
  // awaited separately; otherwise the resize could come while it is still on row 25.
  ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return v.cursor().row == 3; }));
  s.resize(20, 60);
  EXPECT_GE(s.cursor().row, 1);
  EXPECT_LE(s.cursor().row, 20);
  s.send("\n");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(PtySession, AWideGlyphFillsTwoCellsAndIsReadBackOnce) {
  // Here the compiler turns the octal escapes into bytes, the UTF-8 form of U+4E2D. The glyph
  // covers columns 2 and 3, so b is at column 4, five blanks follow, and the bar at column 10
  // leaves the cursor at 11.
  PtySession s({.argv = {"/usr/bin/printf", "a\344\270\255b\033[1;10H|"}});
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows()[0], std::string("a\u4e2d") + "b     |" + std::string(70, ' '));
  EXPECT_EQ(s.cursor().col, 11);
}

TEST(PtySession, TheEmulatorAnswersCursorPositionQueries) {
  // Raw mode without echo lets the reply through with no line end and keeps it off the screen. For
  // row 3, column 5 the reply is ESC [ 3 ; 5 R, exactly the six bytes `head` takes; od prints them
  // as hex.
  PtySession s = shell(
      "stty raw -echo; printf '\\033[3;5H\\033[6n'; r=$(head -c 6); stty sane;"
      " printf '%s' \"$r\" | od -An -tx1");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(any_row_has(s, "1b 5b 33 3b 35 52")) << s.screen().text();
}

TEST(PtySession, TheChildHasThePtyAsControllingTerminalAndItsOwnSession) {
  // Opening /dev/tty works only with a controlling terminal. In the stat line, field 1 is the pid
  // and field 6 the session id; equal values show that the child leads its own session.
  PtySession s = shell(
      "echo hi > /dev/tty && [ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo ok;"
      " set -- $(cat /proc/$$/stat); echo \"pid=$1 sid=$6\"");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(any_row_has(s, "ok")) << s.screen().text();
  const std::string id = std::to_string(s.pid());
  EXPECT_TRUE(any_row_has(s, "pid=" + id + " sid=" + id)) << s.screen().text();
}

TEST(PtySession, TheChildGetsOnlyTheStandardDescriptors) {
  // Another live session's descriptors must not leak into this child either.
  PtySession other = shell("echo ready; exec cat");
  ASSERT_TRUE(other.wait_for_text("ready"));
  // The glob's own directory descriptor is gone by the time each entry is tested.
  PtySession s = shell(
      "printf fds:; for f in /proc/$$/fd/*; do [ -e \"$f\" ] && printf ' %s' \"${f##*/}\"; done; "
      "echo");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows()[0], "fds: 0 1 2" + std::string(70, ' ')) << s.screen().text();
}

TEST(PtySession, EnvironmentGetsTermAndExtrasAndNoInheritedSize) {
  // LINES is set in the test process, where a child would normally inherit it. `${LINES-none}`
  // prints "none" only when the variable is unset, not when it is merely empty.
  setenv("LINES", "99", 1);
  PtySession s = shell("printf '%s|%s|%s|%s' \"$TERM\" \"$EXTRA\" \"${LINES-none}\" \"$PWD\"",
                       {.cwd = "/usr", .term = "vt100", .env = {{"EXTRA", "a b"}}});
  unsetenv("LINES");
  ASSERT_EQ(s.wait_exit(), 0);
  // The expected text is 19 characters long; the two blanks after it prove that the directory ends
  // at "/usr".
  EXPECT_EQ(s.rows()[0].substr(0, 21), "vt100|a b|none|/usr  ");
}

TEST(PtySession, WorksWhenTheTestProcessHasNoStandardInput) {
  const std::string in = temp_path("stdin_when_closed");
  write_file(in, "fed\n");
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  // With 0 free, the next descriptor opened in this process gets that number, so the session must
  // cope with its own descriptors overlapping the child's standard ones.
  close(0);
  std::optional<int> code;
  std::vector<std::string> rows;
  {
    // The results are copied out so that the session is destroyed before `dup2` puts the old
    // standard input back; otherwise that call could close a descriptor the session still holds at
    // 0.
    PtySession s = shell("read a; echo \"<$a>\"", {.stdin_file = in});
    code = s.wait_exit();
    rows = s.rows();
  }
  dup2(saved, 0);
  close(saved);
  unlink(in.c_str());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(rows, expected_screen({{1, 1, "<fed>"}}));
}

TEST(PtySession, DestructorKillsARunningChild) {
  pid_t pid;
  {
    PtySession s = shell("echo ready; exec cat");
    ASSERT_TRUE(s.wait_for_text("ready"));
    // The pid is saved while the session exists, since it is needed after the destructor has run.
    pid = s.pid();
  }
  // Reaped: the id no longer names our child.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace testsupport
