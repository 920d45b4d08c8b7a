// How programs end: normal end, error reports, break, and the exit pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/program_screens.h"
#include "tests/support/pty_session.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::probe_run;
using testsupport::expected_screen;
using testsupport::PtySession;
using testsupport::SessionOptions;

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
  ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
  EXPECT_EQ(s.rows(),
            expected_screen({{3, 1, "File not found in module PROBE    at address 0F5A:0042"},
                             {5, 1, e2e::kHitAnyKey}}));
  EXPECT_FALSE(s.exited());
  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);
  EXPECT_EQ(s.cursor().row, 6);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);
}

// Names the rules refuse, and program files that cannot be read as one: each ends with
// its report and the terminal put back.
TEST(ConsoleEndings, ReportsOfTheCheckingPhase) {
  e2e::ScratchDir dir;
  dir.write("SHORT.EXE", std::string(27, 'x'), true);
  dir.write("EMPTY.EXE", "", true);
  std::filesystem::create_directory(dir.file("FOLDER.EXE"));
  std::filesystem::create_symlink(dir.file("NOWHERE.EXE"), dir.file("DANGLING.EXE"));
  std::filesystem::create_symlink(dir.file("LOOP2.EXE"), dir.file("LOOP1.EXE"));
  std::filesystem::create_symlink(dir.file("LOOP1.EXE"), dir.file("LOOP2.EXE"));
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"D5*", "Bad file name"},
      {"D5;", "Bad file name"},
      {"..\\..\\..\\..\\..\\..\\D5", "Bad file name"},
      {"A:D5", "Device unavailable"},
      {"SHORT", "File not found"},   // fewer than 28 bytes
      {"EMPTY", "File not found"},   // none at all
      {"D5.5", "File not found"},    // missing
      {"FOLDER", "File not found"},  // a directory
      {"DANGLING", "File not found"},
      {"LOOP1", "File not found"},  // a loop of symbolic links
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
    expect_terminal_put_back(s);
  }
}

// Root reads any file, so the program runs as an ordinary user here, from a copy in a
// folder that user may search.
TEST(ConsoleEndings, UnreadableProgramFileIsAnAccessError) {
  e2e::ScratchDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
  std::filesystem::copy_file(e2e::probe(), dir.file("PROBE"));
  dir.write("NOREAD.EXE", std::string(100, 'M'), true);
  std::filesystem::permissions(dir.file("NOREAD.EXE"), std::filesystem::perms::owner_exec);
  SessionOptions o = probe_run(dir, {"clear", "run=NOREAD"});
  o.argv[0] = dir.file("PROBE");
  o.stdin_null = true;
  o.unprivileged = true;
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(
      s.rows(),
      expected_screen({{2, 1, "Path/File access error in module PROBE    at address 0F5A:0042"}}));
  expect_terminal_put_back(s);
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
  ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
  EXPECT_EQ(s.rows(),
            expected_screen({{1, 1, "Make a selection? 5*Break*"}, {2, 1, e2e::kHitAnyKey}}));
  ASSERT_EQ(e2e::press_until_exit(s, "\x1b[A"), 0);  // one key, even when it is a sequence
  EXPECT_EQ(s.cursor().row, 3);
  expect_terminal_put_back(s);
}

// Keys typed before the report do not answer the pause: it throws them away and waits
// for a new one.
TEST(ConsoleEndings, ExitPauseWaitsForAKeyTypedAfterIt) {
  e2e::ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  ASSERT_EQ(s.screen().mouse_reporting(), testsupport::MouseReports::kPresses);
  s.send("1\rab");  // no D1: the report comes with two keys already typed behind the Enter
  ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
  EXPECT_EQ(s.wait_exit(1000), std::nullopt) << "a key typed before the pause ended it";
  s.send("k");
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_put_back(s);
}

// A reader that has gone away must not end the program.
TEST(ConsoleEndings, ClosedPipeOnStandardOutputIsIgnored) {
  e2e::ScratchDir dir;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  int status =
      e2e::run_without_terminal({"clear", "line=first", "line=second", "end"}, fds[1], dir.str());
  ::close(fds[1]);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
