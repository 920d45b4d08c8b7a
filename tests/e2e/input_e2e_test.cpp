// Line input, poll_key and wait_for_key in a real terminal, and with redirected handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr char kReportPlace[] = " in module PROBE    at address 0F5A:0042";

// Refused lines typed ahead in one burst: each is answered below itself with an
// empty row, the message if any, "Redo from start" and the prompt again.
TEST(LineInput, RefusedLinesAreAskedAgain) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "number=Pick", "end"}));
  ASSERT_TRUE(s.wait_for_text("Pick? "));
  s.send("abc\r1E39\r5.5%\r 7 \r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Pick? abc"},
                                       {3, 1, "Redo from start"},
                                       {4, 1, "Pick? 1E39"},
                                       {6, 1, "Overflow"},
                                       {7, 1, "Redo from start"},
                                       {8, 1, "Pick? 5.5%"},
                                       {10, 1, "Type mismatch"},
                                       {11, 1, "Redo from start"},
                                       {12, 1, "Pick?  7"},
                                       {13, 1, "[ 7 ]"}}));
  EXPECT_EQ(s.cursor().row, 14);
  expect_terminal_put_back(s);
}

// While a line is edited the cursor mark stands at the cursor index: an underline
// in overwrite mode, a block in insert mode.
TEST(LineInput, EditingKeysAndTheCursorMark) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "input=Name", "end"}));
  ASSERT_TRUE(s.wait_for_text("Name? "));
  s.send("abc\x1bOH");  // Home, as xterm sends it with keypad transmit on
  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.cursor().visible && v.cursor().col == 7 && v.cursor().shape == 2;
  }));
  s.send("\x1b[2~");  // Ins
  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.cursor().visible && v.cursor().shape == 1;
  }));
  s.send("x\x1b[F");  // End
  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.cursor().col == 11 && v.cursor().shape == 2;
  }));
  s.send("\x1b[1;5D\x1b[3~\r");  // Ctrl+Left to the word's start, Del
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Name? abc"}, {2, 1, "[abc]"}}));
  expect_terminal_put_back(s);
  EXPECT_EQ(s.cursor().shape, 1);  // the terminal's own style again
}

TEST(LineInput, KeyLabelRowComesAndGoes) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "input=Go", "end"}));
  ASSERT_TRUE(s.wait_for_text("Go? "));
  s.send("\x14");
  std::string labels;
  for (int key = 1; key <= 10; ++key) {
    std::string slot = std::to_string(key);
    labels += slot + std::string(8 - slot.size(), ' ');
  }
  ASSERT_TRUE(
      s.wait_for([&](const testsupport::VtermScreen& v) { return v.rows()[24] == labels; }));
  EXPECT_EQ(s.cursor().col, 5);  // the cursor did not move
  s.send("1\r");
  ASSERT_EQ(s.wait_exit(), 0);
  // The ending switches the row off again.
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Go? 1"}, {2, 1, "[1]"}}));
}

// A line of 255 characters is the longest: one more rings the bell and is not taken.
TEST(LineInput, TheLongestLineAndTheBell) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "input=Go", "end"}));
  ASSERT_TRUE(s.wait_for_text("Go? "));
  s.send(std::string(255, 'x'));
  ASSERT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.cursor().row == 4 && v.cursor().col == 20;
  }));
  EXPECT_EQ(s.output().find('\a'), std::string::npos);
  s.send("y");
  ASSERT_TRUE(s.wait_for(
      [&](const testsupport::VtermScreen&) { return s.output().find('\a') != std::string::npos; }));
  s.send("\r");
  ASSERT_EQ(s.wait_exit(), 0);
  // The entry fills row 1 from column 5, rows 2 and 3, and row 4 to column 19; the
  // bracketed result (257 characters) starts on a fresh row and wraps the same way.
  const std::string x80(80, 'x');
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Go? " + std::string(76, 'x')},
                                       {2, 1, x80},
                                       {3, 1, x80},
                                       {4, 1, std::string(19, 'x')},
                                       {5, 1, "[" + std::string(79, 'x')},
                                       {6, 1, x80},
                                       {7, 1, x80},
                                       {8, 1, std::string(16, 'x') + "]"}}));
  EXPECT_EQ(s.cursor().row, 9);
}

// A resize or a stop from outside while a line is edited: the screen comes back whole
// and the cursor mark where it was.
TEST(LineInput, ResizeAndStopWhileEditing) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "input=Go", "end"}));
  ASSERT_TRUE(s.wait_for_text("Go? "));
  s.send("abc\x1b[D");
  auto mark_on_c = [](const testsupport::VtermScreen& v) {
    return v.rows()[0].starts_with("Go? abc") && v.cursor().visible && v.cursor().row == 1 &&
           v.cursor().col == 7 && v.cursor().shape == 2;
  };
  ASSERT_TRUE(s.wait_for(mark_on_c));
  // Narrower than the text: only a whole redraw brings "abc" and the mark back.
  s.resize(10, 5);
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for(mark_on_c)) << s.screen().text();
  // No job control here: the program hands the terminal over and takes it back at once,
  // then draws the screen whole again.
  const std::size_t before = s.output_size();
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_for([&](const testsupport::VtermScreen& v) {
    return s.output().find("Go? abc", before) != std::string::npos && mark_on_c(v);
  }));
  s.send("d\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Go? abd"}, {2, 1, "[abd]"}}));
  expect_terminal_put_back(s);
}

// Ctrl+C, or Ctrl+Break (a SIGINT here), stops the program: "*Break*" where the
// cursor mark stood, the exit pause on the next row, exit code 0.
TEST(LineInput, BreakStopsTheProgram) {
  struct Case {
    const char* name;
    const char* typed;
    bool interrupt;
    const char* row;
  };
  const Case cases[] = {
      {"ctrl-c after 5", "5\x03", false, "Choice? 5*Break*"},
      {"sigint after 5", "5", true, "Choice? 5*Break*"},
      {"ctrl-c inside the text", "123\x1b[D\x1b[D\x03", false, "Choice? 1*Break*"},
  };
  for (const Case& c : cases) {
    e2e::ScratchDir dir;
    PtySession s(probe_run(dir, {"clear", "input=Choice", "end"}));
    ASSERT_TRUE(s.wait_for_text("Choice? ")) << c.name;
    s.send(c.typed);
    if (c.interrupt) {
      ASSERT_TRUE(s.wait_for_text("Choice? 5")) << c.name;
      s.signal(SIGINT);
    }
    ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey)) << c.name;
    EXPECT_EQ(s.rows(), expected_screen({{1, 1, c.row}, {2, 1, e2e::kHitAnyKey}})) << c.name;
    ASSERT_EQ(e2e::press_until_exit(s, "k"), 0) << c.name;
    expect_terminal_put_back(s);
  }
}

// What is typed in one burst is read one key at a time: the keys after the first
// line reach the next program.
TEST(LineInput, KeysTypedBeforeAHandOverReachTheNextProgram) {
  e2e::ScratchDir dir;
  dir.write("NEXT.EXE", "#!/bin/sh\nexec '" + e2e::probe() + "' clear input=Second end\n", true);
  PtySession s(probe_run(dir, {"clear", "input=First", "run=NEXT"}));
  ASSERT_TRUE(s.wait_for_text("First? "));
  s.send("5\r78\x1b[D9\r");  // 78, Left, 9
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Second? 79"}, {2, 1, "[79]"}}));
  expect_terminal_put_back(s);
}

TEST(PollKey, KeysComeOneCallAtATime) {
  e2e::ScratchDir dir;
  PtySession s(
      probe_run(dir, {"clear", "line=ready", "waitkey", "poll", "poll", "poll", "poll", "end"}));
  ASSERT_TRUE(s.wait_for_text("ready"));
  // The first key ends the wait; then F1 in xterm's form, a letter, Enter, and nothing.
  s.send("z\x1bOPa\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(),
            expected_screen(
                {{1, 1, "ready"}, {2, 1, "<0,59>"}, {3, 1, "<97>"}, {4, 1, "<13>"}, {5, 1, "<>"}}));
}

// Ctrl+Break does not end wait_for_key and does not stop the program.
TEST(WaitForKey, BreakDoesNotEndTheWait) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "line=card", "waitkey", "line=after", "end"}));
  ASSERT_TRUE(s.wait_for_text("card"));
  s.signal(SIGINT);
  EXPECT_FALSE(s.wait_exit(300).has_value());
  s.send("\x1b[21~");  // F10 ends it
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "card"}, {2, 1, "after"}}));
}

// Standard input from a file, the screen on the terminal: bytes act as keys, CR
// accepts, LF does nothing; the input ending inside a line is reported with no pause.
TEST(RedirectedInput, BytesActAsKeys) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<testsupport::Placement> screen;
  };
  const Case cases[] = {
      {"refused, then accepted",
       "5,6\r\n7\r\n",
       {{1, 1, "Go? 5,6"}, {3, 1, "Redo from start"}, {4, 1, "Go? 7"}, {5, 1, "[7]"}}},
      {"the end inside a line",
       "12",
       {{1, 1, "Go? 12"}, {2, 1, std::string("Input past end of file") + kReportPlace}}},
  };
  for (const Case& c : cases) {
    e2e::ScratchDir dir;
    dir.write("in.txt", c.in);
    SessionOptions o = probe_run(dir, {"clear", "input=Go", "end"});
    o.stdin_file = dir.file("in.txt");
    PtySession s(o);
    ASSERT_EQ(s.wait_exit(), 0) << c.name;
    EXPECT_EQ(s.rows(), expected_screen(c.screen)) << c.name;
    expect_terminal_put_back(s);
  }
}

// A pipe that stays empty: the program waits for it, and Ctrl+Break still stops it.
TEST(RedirectedInput, BreakWhileWaitingForAPipe) {
  e2e::ScratchDir dir;
  const std::string fifo = dir.file("in.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // holds the pipe open, writes nothing
  ASSERT_GE(writer, 0);
  SessionOptions o = probe_run(dir, {"clear", "input=Go", "end"});
  o.stdin_file = fifo;
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text("Go? "));
  ASSERT_EQ(::write(writer, "12", 2), 2);
  ASSERT_TRUE(s.wait_for_text("Go? 12"));
  s.signal(SIGINT);
  ASSERT_EQ(s.wait_exit(), 0);
  ::close(writer);
  // No exit pause: the keyboard is not the terminal.
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "Go? 12*Break*"}}));
  expect_terminal_put_back(s);
}

// Standard output to a file: the prompt and the accepted text go there; the
// editing is still shown on the terminal.
TEST(RedirectedOutput, AcceptedTextGoesToTheFile) {
  e2e::ScratchDir dir;
  SessionOptions o = probe_run(dir, {"clear", "input=Go", "end"});
  o.stdout_file = dir.file("out.txt");
  PtySession s(o);
  // Any output at all means the keyboard is already in raw mode.
  ASSERT_TRUE(s.wait_for([&](const testsupport::VtermScreen&) { return s.output_size() > 0; }));
  s.send("12\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.read("out.txt"), "Go? 12\r\n[12]\r\n");
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "12"}}));
  expect_terminal_put_back(s);
}

// No terminal at all: both handles redirected, compared byte for byte.
TEST(RedirectedInput, WithoutAnyTerminal) {
  struct Case {
    const char* name;
    std::vector<std::string> ops;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"refused then accepted",
       {"input=Go", "end"},
       "5,6\r\n7\r\n",
       "Go? 5,6\r\n\r\nRedo from start\r\nGo? 7\r\n[7]\r\n"},
      {"overflow, then the end",
       {"number=N", "end"},
       "1E400\r",
       std::string("N? 1E400\r\n\r\nOverflow\r\nRedo from start\r\nN? \r\n") +
           "Input past end of file" + kReportPlace + "\r\n"},
      {"poll_key reads bytes and ends with the input",
       {"poll", "poll", "poll", "line=never"},
       "a\n",
       "<97>\r\n<10>\r\n"},
      {"the end inside a line",
       {"input=Go", "end"},
       "12",
       std::string("Go? \r\nInput past end of file") + kReportPlace + "\r\n"},
      {"ctrl-c", {"input=Go", "end"}, "5\x03", "Go? *Break*"},
      {"the bell goes where the output goes",
       {"input=Go", "end"},
       "a\x07"
       "b\r",
       "Go? \aab\r\n[ab]\r\n"},
  };
  for (const Case& c : cases) {
    e2e::ScratchDir dir;
    dir.write("in.txt", c.in);
    int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    int status = e2e::run_without_terminal(c.ops, out, dir.str(), dir.file("in.txt"));
    ::close(out);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    EXPECT_EQ(dir.read("out.txt"), c.out) << c.name;
  }
}

}  // namespace
