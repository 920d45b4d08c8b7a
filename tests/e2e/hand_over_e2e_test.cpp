// The hand-over from one program to the next, and its failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::probe_run;
using testsupport::expected_screen;
using testsupport::PtySession;
using testsupport::SessionOptions;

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
  ASSERT_TRUE(s.wait_for_text("MARTINIS and MANHATTANS"));
  std::vector<std::string> rows = s.rows();
  EXPECT_EQ(rows[0], std::string(25, ' ') + "MARTINIS and MANHATTANS" + std::string(32, ' '));
  EXPECT_EQ(rows[1], std::string(25, ' ') + std::string(23, '.') + std::string(32, ' '));
  s.signal(SIGINT);  // Ctrl+Break at D5's prompt ends the chain
  ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
  EXPECT_EQ(e2e::press_until_exit(s, "x"), 0);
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

// The system refuses arguments and environment larger than a quarter of the stack limit
// (and at least 128 KiB). Started with a large environment under the usual limit, the
// program has its limit lowered before it hands over, and the exec is refused.
TEST(ConsoleHandOver, EnvironmentTooLargeForTheExecEndsWithR6007) {
  e2e::ScratchDir dir;
  dir.write("NEXT.EXE", "#!/bin/sh\n# never started: the exec is refused\n", true);
  SessionOptions o = probe_run(dir, {"clear", "line=x", "wait", "run=NEXT"});
  for (int i = 0; i < 10; ++i) {
    o.env.emplace_back("DAZIDO_BULK" + std::to_string(i), std::string(30000, 'e'));
  }
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text("x"));
  rlimit stack{};
  ASSERT_EQ(::prlimit(s.pid(), RLIMIT_STACK, nullptr, &stack), 0);
  stack.rlim_cur = 256 * 1024;  // room for 64 KiB of arguments and environment: the minimum holds
  ASSERT_EQ(::prlimit(s.pid(), RLIMIT_STACK, &stack, nullptr), 0);
  s.send("k");
  ASSERT_EQ(s.wait_exit(), 255);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "x"},
                                       {4, 1, "run-time error R6007"},
                                       {5, 1, "- bad environment on exec"}}));
  expect_terminal_put_back(s);
}

// With no terminal anywhere, a chain of programs still writes its exact bytes.
TEST(ConsoleHandOver, ChainWithoutAnyTerminalWritesExactBytes) {
  e2e::ScratchDir dir;
  dir.link_program("D6.EXE");
  dir.write("in.txt", "");
  int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  int status = e2e::run_without_terminal({"clear", "tab=3", "text=", "line=menu", "run=D6"}, out,
                                         dir.str(), dir.file("in.txt"));
  ::close(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string d6 = std::string(26, ' ') + "CHAMPAGNE and WINE DAZIDO\r\n" + std::string(26, ' ') +
                   std::string(25, '.') + "\r\n\r\n\r\n";
  for (const char* drink :
       {" 1) CHAMPAGNE COCKTAIL", " 2) CHAMPAGNE ROYALE", " 3) KIR", " 4) MIMOSA", " 5) POINSETTA",
        " 6) SPRITZER", " 7) WINE COOLER", "99) Return To Main Menu"}) {
    d6 += std::string(drink) + "\r\n";
  }
  d6 += "\r\n\r\nMake a selection and press ENTER for ingredients? ";
  EXPECT_EQ(dir.read("out.txt"),
            "  menu\r\n"  // the probe
            "\r\n"        // the hand-over's line end
                + d6      // D6, until its input runs out
                + "\r\nInput past end of file in module D6       at address 0F5A:0185\r\n");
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
