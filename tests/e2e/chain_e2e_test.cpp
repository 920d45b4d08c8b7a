// The whole chain of programs: a visit through every category in a terminal,
// and a visit with standard input and output redirected, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::ProgramFolder;
using testsupport::expected_screen;
using testsupport::PtySession;

TEST(Chain, AVisitThroughEveryCategory) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  ASSERT_NO_FATAL_FAILURE(e2e::visit_every_category(s));
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({}));
  e2e::expect_terminal_put_back(s);
}

TEST(Chain, RedirectedVisitWritesTheExactTranscript) {
  ProgramFolder dir;
  dir.write("in.txt", "5\r1\rx99\r8\r");
  testsupport::SessionOptions o = dir.start("DAZIDO.EXE");
  o.stdin_file = dir.file("in.txt");
  o.stdout_file = dir.file("out.txt");
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.read("out.txt"), e2e::visit_transcript());
  // The terminal itself only saw the clears.
  EXPECT_EQ(s.rows(), expected_screen({}));
  e2e::expect_terminal_put_back(s);
}

// With no terminal at all and no D8, the chain ends with the report of the
// missing program and no pause.
TEST(Chain, RedirectedVisitWithoutATerminalOrD8) {
  ProgramFolder dir(false);
  dir.write("in.txt", "5\r1\rx99\r8\r");
  int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  int status = e2e::run_detached({dir.file("DAZIDO.EXE")}, out, dir.str(), dir.file("in.txt"));
  ::close(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string want = e2e::visit_transcript();
  want.erase(want.size() - 2);  // no hand-over's line end: the check fails first
  want += "\r\nFile not found in module DAZIDO   at address 0F5A:01BD\r\n";
  EXPECT_EQ(dir.read("out.txt"), want);
}

// A redirected input that runs out ends the program with its report.
TEST(Chain, RedirectedInputThatRunsOut) {
  struct Case {
    std::string program;
    std::string input;
    std::string report;  // empty: the program just ends
  };
  const Case cases[] = {
      {"DAZIDO.EXE", "", "Input past end of file in module DAZIDO   at address 0F5A:0143"},
      {"DAZIDO.EXE", "0\r5", "Input past end of file in module DAZIDO   at address 0F5A:0143"},
      {"D5.EXE", "", "Input past end of file in module D5       at address 0F5A:0203"},
      {"D6.EXE", "", "Input past end of file in module D6       at address 0F5A:0185"},
      {"D7.EXE", "2", "Input past end of file in module D7       at address 0F5A:01B4"},
      {"D7.EXE", "2\r", ""},  // the card's key wait ends the program
  };
  for (const Case& k : cases) {
    ProgramFolder dir;
    dir.write("in.txt", k.input);
    int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    int status = e2e::run_detached({dir.file(k.program)}, out, dir.str(), dir.file("in.txt"));
    ::close(out);
    ASSERT_TRUE(WIFEXITED(status)) << k.program << " " << k.input;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string got = dir.read("out.txt");
    if (k.report.empty()) {
      EXPECT_TRUE(got.ends_with("Press a key to continue...\r\n")) << got;
    } else {
      EXPECT_TRUE(got.ends_with("\r\n" + k.report + "\r\n")) << k.program << " " << k.input << "\n"
                                                             << got;
    }
  }
}

}  // namespace
