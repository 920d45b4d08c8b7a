// The programs built for a Windows console, run under wine in a pseudo-terminal and read
// back through the same terminal emulator as the terminal's own tests: every screen whole,
// the line editor's keys, a card, 99 back, the entries with no program, the hand-over
// keeping typed-ahead keys, the chain's exit code, the process count over a long chain,
// and redirected input and output byte for byte.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/program_screens.h"

namespace {

namespace fs = std::filesystem;
using testsupport::expected_screen;
using testsupport::PtySession;
using testsupport::SessionOptions;

// A folder of the Windows programs, each under its own name; started under wine.
class WineFolder : public e2e::ScratchDir {
 public:
  explicit WineFolder(bool with_d8 = true) {
    for (const char* exe : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE"}) place(exe);
    if (with_d8) place("D8.EXE");
  }
  // A copy in place of the link, to be changed while the chain runs.
  void place(const std::string& exe, bool copy = false) const {
    const fs::path from = fs::path(DAZIDO_WINDOWS_BIN_DIR) / exe;
    std::error_code ignored;
    fs::remove(path() / exe, ignored);
    if (copy) {
      fs::copy_file(from, path() / exe);
    } else {
      fs::create_symlink(from, path() / exe);
    }
  }
  SessionOptions start(const std::string& exe) const {
    SessionOptions o;
    o.argv = {WINE_RUN, file(exe)};
    o.cwd = str();
    return o;
  }
};

// Under wine a program takes a moment to start, and the first start of each program in a
// new wine prefix on a busy machine several seconds: every screen is given longer than in
// a terminal (a failure guard only).
constexpr int kStartMs = 30000;
class WineWaits : public ::testing::Environment {
 public:
  void SetUp() override { e2e::screen_wait_ms() = kStartMs; }
};
const ::testing::Environment* const kWineWaits = ::testing::AddGlobalTestEnvironment(new WineWaits);

// The first program of a run, once its menu is shown. Wine's console, started afresh for
// the run, now and then takes keys typed in the first moments after that first screen as
// a line of its own and echoes them (seen with a new wine server, never with one that has
// run for a while, and not a thing a Windows console does): the keys wait a second.
::testing::AssertionResult started(PtySession& s) {
  s.wait_for_text("ZORVENTAL-QUIMBERASKE", kStartMs);
  ::testing::AssertionResult shown = e2e::shows_menu(s);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return shown;
}
using e2e::shows;
using e2e::shows_card;
using e2e::shows_list;
using e2e::shows_menu;

TEST(Wine, AVisitThroughEveryCategory) {
  WineFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(started(s));
  ASSERT_NO_FATAL_FAILURE(e2e::visit_every_category(s));
  s.send("8\r");
  EXPECT_EQ(s.wait_exit(kStartMs), 0);
}

// The line editor in a console: overwrite, Home, Insert, End, Backspace, Esc, then a
// selection; the cursor mark where the editor's cursor stands.
TEST(Wine, TheLineEditorsKeys) {
  WineFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(started(s));
  const int start =
      static_cast<int>(std::string(e2e::kMenuPrompt).size()) + 1;  // the entry's first column
  auto at = [&](const std::string& typed, int index) {
    return shows(s, e2e::menu_screen(typed), e2e::kMenuPromptRow, start + index);
  };
  s.send("abc\x1b[Hx");  // Home, then x over the a
  ASSERT_TRUE(at("xbc", 1));
  s.send("\x1b[H\x1b[2~y");  // Home, Insert, y before the x
  ASSERT_TRUE(at("yxbc", 1));
  s.send("\x1b[F\x7f");  // End, Backspace
  ASSERT_TRUE(at("yxb", 3));
  s.send("\x1b");  // Esc: the whole text erased
  ASSERT_TRUE(at("", 0));
  s.send("6\r");
  ASSERT_TRUE(shows_list(s, e2e::kChampagne));
}

// Keys typed before a program has started are the next program's: the console keeps them.
TEST(Wine, KeysTypedAheadReachTheNextProgram) {
  WineFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(started(s));
  s.send("5\r16\r");
  ASSERT_TRUE(shows_card(s, e2e::kMartinis.drinks[15]));
}

// The entries whose programs are not part of the guide (1 to 4, and 8 where D8 is left
// out): the report and the pause, rows 1 and 2 empty, then the exit.
TEST(Wine, AProgramThatIsNotThereIsReported) {
  for (const char* entry : {"1", "2", "3", "4", "8"}) {
    SCOPED_TRACE(entry);
    WineFolder dir(false);
    PtySession s(dir.start("DAZIDO.EXE"));
    ASSERT_TRUE(started(s));
    s.send(std::string(entry) + "\r");
    ASSERT_TRUE(
        shows(s, expected_screen({{3, 1, "File not found in module DAZIDO   at address 0F5A:01BD"},
                                  {5, 1, e2e::kHitAnyKey}})));
    EXPECT_EQ(e2e::press_until_exit(s, "x"), 0);
  }
}

// The processes of a chain's programs that are running now, by the folder they were started
// from: the first program waits while the others run, one at a time.
int running_programs(const std::string& folder) {
  int n = 0;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return -1;
  while (dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    const std::string at = std::string("/proc/") + e->d_name;
    std::ifstream cmd(at + "/cmdline", std::ios::binary);
    std::string line;
    std::getline(cmd, line, '\0');
    if (line.find(folder) == std::string::npos || line.size() < 4 ||
        line.substr(line.size() - 4) != ".EXE")
      continue;
    std::ifstream stat(at + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z') ++n;
  }
  ::closedir(proc);
  return n;
}

TEST(Wine, AtMostTwoProgramsOfALongChainRunAtOnce) {
  WineFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(started(s));
  int most = 0;
  // 1,000 hand-overs: to D7 and back, 500 times.
  for (int i = 0; i < 500; ++i) {
    s.send("7\r");
    ASSERT_TRUE(shows_list(s, e2e::kCoffee)) << i;
    most = std::max(most, running_programs(dir.str()));
    s.send("99\r");
    ASSERT_TRUE(shows_menu(s)) << i;
    most = std::max(most, running_programs(dir.str()));
  }
  EXPECT_EQ(most, 2) << "the first program, waiting, and the one running";
  s.send("8\r");
  EXPECT_EQ(s.wait_exit(kStartMs), 0);
}

// The chain's exit code is the last program's: here the first program's start of a file
// that is no program, after a later one asked for it.
TEST(Wine, TheChainsExitCodeIsTheLastPrograms) {
  WineFolder dir;
  dir.place("DAZIDO.EXE", true);
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(started(s));
  s.send("5\r");
  ASSERT_TRUE(shows_list(s, e2e::kMartinis));
  dir.write("DAZIDO.EXE", std::string(64, 'x'));  // passes the check, but cannot run
  s.send("99\r");
  EXPECT_EQ(s.wait_exit(kStartMs), 255);
  EXPECT_NE(s.screen().text().find("run-time error R6006"), std::string::npos) << s.screen().text();
  EXPECT_NE(s.screen().text().find("- bad format on exec"), std::string::npos) << s.screen().text();
}

// Redirected input and output: what the programs write, byte for byte, as in a terminal.
TEST(Wine, ARedirectedVisitByteForByte) {
  WineFolder dir;
  dir.write("in.txt", "5\r1\rx99\r8\r");
  SessionOptions o = dir.start("DAZIDO.EXE");
  o.stdin_file = dir.file("in.txt");
  o.stdout_file = dir.file("out.txt");
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(kStartMs), 0);
  EXPECT_EQ(dir.read("out.txt"), e2e::visit_transcript());
}

}  // namespace
