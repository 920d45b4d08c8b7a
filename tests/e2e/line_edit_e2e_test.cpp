// Editing keys at D5's prompt, on each terminal type the renderer is tuned for: the prompt
// line shows the edited entry with the cursor at the cursor index, and removing a character
// or erasing a few is drawn as a terminal echoes, with the cursor shown all along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::kMartinis;
using e2e::ProgramFolder;
using testsupport::PtySession;

// Keys both terminals send alike: the editor's control-key names for Left and erase to
// the end, and Del as both descriptions give it.
constexpr char kLeft[] = "\x1d";        // Ctrl+]
constexpr char kEraseToEnd[] = "\x05";  // Ctrl+E, as Ctrl+End
constexpr char kDel[] = "\x1b[3~";
constexpr char kBackspace[] = "\x7f";
constexpr char kEsc[] = "\x1b";

// Keys sent at once, then the entry the prompt line shows and the cursor index.
struct Step {
  std::string keys;
  std::string entry;
  int index;
};

TEST(LineEdits, RemovingCharactersKeepsTheCursorShown) {
  struct Case {
    const char* name;
    std::vector<Step> steps;  // the last one is the edit
  };
  const std::vector<Step> typed = {{"1", "1", 1}, {"2", "12", 2}, {"3", "123", 3}};
  auto after = [&](std::vector<Step> more) {
    std::vector<Step> steps = typed;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  auto eight = [](std::vector<Step> more) {
    std::vector<Step> steps;
    std::string entry;
    for (char c = '1'; c <= '8'; ++c) {
      entry += c;
      steps.push_back({std::string(1, c), entry, static_cast<int>(entry.size())});
    }
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const Case cases[] = {
      {"Backspace after one character", {{"1", "1", 1}, {kBackspace, "", 0}}},
      {"Backspace at the end", after({{kBackspace, "12", 2}})},
      {"Backspace in the middle", after({{kLeft, "123", 2}, {kBackspace, "13", 1}})},
      {"Del in the middle", after({{kLeft, "123", 2}, {kLeft, "123", 1}, {kDel, "13", 1}})},
      {"erase to the end in the middle",
       after({{kLeft, "123", 2}, {kLeft, "123", 1}, {kEraseToEnd, "1", 1}})},
      {"Esc", after({{kEsc, "", 0}})},
      // Erasing more: the echo is the cheaper only with the cursor's hiding counted.
      {"Esc on an 8-character line", eight({{kEsc, "", 0}})},
      {"Backspace in the middle of an 8-character line", eight({{kLeft, "12345678", 7},
                                                                {kLeft, "12345678", 6},
                                                                {kLeft, "12345678", 5},
                                                                {kLeft, "12345678", 4},
                                                                {kBackspace, "1235678", 3}})},
  };
  const int prompt_length = static_cast<int>(std::string(e2e::kListPrompt).size());
  for (const char* term : {"xterm-256color", "linux"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(term) + ": " + c.name);
      ProgramFolder dir;
      testsupport::SessionOptions options = dir.start("D5.EXE");
      options.term = term;
      PtySession s(options);
      ASSERT_TRUE(e2e::shows_list(s, kMartinis));
      std::size_t before = 0;
      for (const Step& step : c.steps) {
        before = s.output_size();
        s.send(step.keys);
        ASSERT_TRUE(e2e::shows(s, e2e::list_screen(kMartinis, step.entry), kMartinis.prompt_row,
                               prompt_length + step.index + 1));
      }
      EXPECT_EQ(s.output().find('\x1b', before), std::string::npos)
          << "the cursor was hidden and shown again around the edit";
    }
  }
}

}  // namespace
