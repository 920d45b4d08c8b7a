// The bell at a prompt: a key that means nothing rings it once, with the next frame, and
// the frames after that ring no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::ProgramFolder;
using testsupport::PtySession;

// Keys as xterm sends them with keypad transmit on.
constexpr char kUp[] = "\x1bOA";
constexpr char kPageUp[] = "\x1b[5~";
constexpr char kCtrlL[] = "\x0c";
constexpr char kAltX[] = "\x1bx";
constexpr char kBackspace[] = "\x7f";

long bells_in(const std::string& output) {
  return std::count(output.begin(), output.end(), '\a');
}

// Keys sent at once, then what the menu's prompt line shows and how many bells the program
// has sent in all.
struct Step {
  std::string keys;
  std::string typed;
  long bells;
};

TEST(Bell, RingsOnceForEachKeyThatMeansNothing) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one key rings once; the frames after it ring no more",
       {{kCtrlL, "", 1},
        {"1", "1", 1},
        {"2", "12", 1},
        {kBackspace, "1", 1},
        {"\x15", "", 1},  // Ctrl+U erases the text
        {"0", "0", 1},
        {"\r", "", 1}}},
      {"four keys one by one, then Enter",
       {{kUp, "", 1},
        {kPageUp, "", 2},
        {kCtrlL, "", 3},
        {kAltX, "", 4},
        {"0", "0", 4},
        {"\r", "", 4}}},
      {"four keys typed ahead at once: their bells go out once",
       {{std::string(kUp) + kPageUp + kCtrlL + kAltX + "0", "0", 4}, {"\r", "", 4}, {"3", "3", 4}}},
      {"Backspace on an empty line does nothing, and rings nothing",
       {{std::string(4, kBackspace[0]) + "0", "0", 0}, {"\r", "", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder dir;
    PtySession s(dir.start("DAZIDO.EXE"));
    ASSERT_TRUE(e2e::shows_menu(s));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("after step " + std::to_string(i + 1));
      s.send(step.keys);
      // Each step but a lone bell changes the prompt line (Enter comes after "0", since the
      // menu drawn again looks as it did), so the screen says when the keys have been taken;
      // a lone bell changes nothing there, so its count is waited for.
      s.wait_for(
          [&](const testsupport::VtermScreen&) { return bells_in(s.output()) >= step.bells; });
      ASSERT_TRUE(e2e::shows_menu(s, step.typed));
      EXPECT_EQ(bells_in(s.output()), step.bells);
    }
  }
}

}  // namespace
