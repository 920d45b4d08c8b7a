// Keys from a pipe that stays empty, the screen on the terminal: the program waits for
// the pipe without spinning, a resize still draws the screen again at once, and a
// Ctrl+Break at a card is no key.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_screens.h"
#include "tests/support/proc_reader.h"

namespace {

using e2e::ProgramFolder;
using testsupport::PtySession;
using testsupport::SessionOptions;

// A waiting program takes no processor time; this only leaves room for the odd wake-up.
constexpr double kIdleCpuMs = 100;
constexpr auto kIdleWatch = std::chrono::milliseconds(1000);

// What a terminal of rows x cols shows of a 25 x 80 screen whose cursor stands at
// (cursor_row, cursor_col): from the top-left where that holds the cursor, else the part
// that just holds it; blank past the screen's edges.
struct View {
  std::vector<std::string> rows;
  int cursor_row;
  int cursor_col;
};
View shown_part(const std::vector<std::string>& screen, int rows, int cols, int cursor_row,
                int cursor_col) {
  const int top = std::max(0, cursor_row - rows);
  const int left = std::max(0, cursor_col - cols);
  View v{{}, cursor_row - top, cursor_col - left};
  for (std::size_t r = static_cast<std::size_t>(top);
       v.rows.size() < static_cast<std::size_t>(rows); ++r) {
    std::string line = r < screen.size() ? screen[r] : "";
    line.erase(0, std::min(line.size(), static_cast<std::size_t>(left)));
    line.resize(static_cast<std::size_t>(cols), ' ');
    v.rows.push_back(line);
  }
  return v;
}

double cpu_ms(pid_t pid) {
  std::optional<testsupport::CpuTime> t = testsupport::cpu_time(pid);
  return t ? t->ms : -1;
}

TEST(RedirectedInput, ResizeWhileWaitingForAnEmptyPipe) {
  ProgramFolder dir;
  SessionOptions o = dir.start("DAZIDO.EXE");
  o.stdin_pipe = true;  // held open and empty: the program waits for its next byte
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_menu(s));
  const std::vector<std::string> menu = e2e::menu_screen();
  const int cursor_col = static_cast<int>(std::string(e2e::kMenuPrompt).size()) + 1;

  struct Size {
    int rows;
    int cols;
  };
  // Smaller than the screen both ways, then larger, then as it was: only a whole redraw
  // shows each of them right.
  for (Size size : {Size{10, 40}, Size{30, 100}, Size{25, 80}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    s.resize(size.rows, size.cols);
    View want = shown_part(menu, size.rows, size.cols, e2e::kMenuPromptRow, cursor_col);
    EXPECT_TRUE(e2e::shows(s, want.rows, want.cursor_row, want.cursor_col));
  }

  const double before = cpu_ms(s.pid());
  ASSERT_GE(before, 0) << "no processor time in /proc for the program";
  std::this_thread::sleep_for(kIdleWatch);
  const double used = cpu_ms(s.pid()) - before;
  EXPECT_LT(used, kIdleCpuMs) << "processor time in ms while waiting for the pipe";

  // The pipe is still read: 8 leaves through D8.
  s.write_stdin("8\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

// Ctrl+Break neither ends a wait for a key nor the program: with standard input a pipe, a
// SIGINT while a card waits leaves the card there, and the next byte brings the list back.
TEST(RedirectedInput, BreakAtACardIsNoKey) {
  const e2e::ExpectedCategory& c = e2e::kMartinis;
  ProgramFolder dir;
  SessionOptions o = dir.start("D5.EXE");
  o.stdin_pipe = true;
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_list(s, c));
  s.write_stdin("8\r");
  ASSERT_TRUE(e2e::shows_card(s, c.drinks[8 - 1]));
  ASSERT_TRUE(e2e::waits_again_after(s, [&] { s.signal(SIGINT); }));
  EXPECT_FALSE(s.exited());
  EXPECT_EQ(s.rows(), e2e::card_screen(c.drinks[8 - 1]));

  s.write_stdin("x");
  ASSERT_TRUE(e2e::shows_list(s, c));
  s.write_stdin("99\r8\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
