// Frames from the renderer, read back by a real terminal emulator, must show the
// cell model exactly, however the frame chose to get there.
#include "console/core/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/core/key_event.h"
#include "console/core/line_editor.h"
#include "console/core/screen.h"
#include "console/core/term_caps.h"
#include "console/core/text_output.h"
#include "console/terminal/posix/terminfo.h"
#include "tests/support/terminfo_present.h"
#include "tests/support/vterm_screen.h"

namespace {

using console::core::CursorShape;
using console::core::KeyEvent;
using console::core::KeyKind;
using console::core::LineEditor;
using console::core::Renderer;
using console::core::Screen;
using console::core::TermCaps;
using testsupport::VtermScreen;

// The model's text as a terminal of rows x cols shows it: from the top-left, or where the
// terminal is too small for that, the part that holds the cursor, as near the top-left as
// that allows.
std::vector<std::string> model_rows(const Screen& screen, int rows, int cols) {
  const int top = std::max(0, screen.row() - rows);
  const int left = std::max(0, std::min(screen.col(), console::core::kWidth) - cols);
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int c = 1; c <= cols; ++c) {
      const int mr = r + top;
      const int mc = c + left;
      line.push_back(mr <= console::core::kRows && mc <= console::core::kWidth
                         ? static_cast<char>(screen.cell(mr, mc).ch)
                         : ' ');
    }
    out.push_back(line);
  }
  return out;
}

struct Terminal {
  const char* name;  // terminfo entry, or nullptr for the built-in ANSI set
  bool raw;          // output processing off: line feeds and tabs reach the terminal as they are
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << (t.name ? t.name : "ANSI fallback") << (t.raw ? ", raw output" : "");
}

TermCaps caps_for(const Terminal& t) {
  return t.name ? console::terminal::load_term_caps(t.name, -1) : console::core::vt100_caps();
}

class RendererTest : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    if (GetParam().name != nullptr && !testsupport::terminfo_present(GetParam().name)) {
      GTEST_SKIP() << "no terminal description for " << GetParam().name << " on this machine";
    }
    caps_ = caps_for(GetParam());
  }

  // Draws the model into the emulator and checks every visible cell.
  void frame_and_check(Renderer& renderer, VtermScreen& vt, const Screen& screen) {
    std::string bytes;
    renderer.draw(screen, bytes);
    vt.feed(through_tty(bytes));
    ASSERT_EQ(vt.rows(), model_rows(screen, vt.row_count(), vt.col_count()));
  }

  // What reaches the terminal: with output processing on, the tty turns every line
  // feed into a carriage return and a line feed.
  std::string through_tty(const std::string& bytes) const {
    if (GetParam().raw) return bytes;
    std::string out;
    for (char c : bytes) {
      if (c == '\n') out.push_back('\r');
      out.push_back(c);
    }
    return out;
  }

  // A frame as the display sends it while a key is awaited: the cursor is hidden around
  // it, unless it is glyphs and plain steps alone (no ESC byte), which go out as a
  // terminal's echo would, with the cursor shown; then the cursor is placed and shown.
  static std::string prompt_frame(Renderer& renderer, const Screen& screen, CursorShape shape) {
    std::string body;
    std::string place;
    std::string frame;
    renderer.draw(screen, body);
    renderer.place_cursor(screen.row(), screen.col(), place);
    bool plain = renderer.cursor_shown(shape) && body.find('\x1b') == std::string::npos &&
                 place.find('\x1b') == std::string::npos;
    if (!plain && !body.empty()) renderer.hide_cursor(frame);
    frame += body;
    frame += place;
    renderer.show_cursor(shape, frame);
    return frame;
  }

  Renderer make_renderer(bool utf8 = false) {
    Renderer renderer(caps_, utf8);
    renderer.set_raw_output(GetParam().raw);
    return renderer;
  }

  TermCaps caps_;
};

std::string filler(int row) {
  std::string s;
  for (int c = 0; c < console::core::kWidth; ++c)
    s.push_back(static_cast<char>('A' + (row * 7 + c) % 26));
  return s;
}

TEST_P(RendererTest, FirstFrameShowsEveryCellIncludingLastColumnAndRow25) {
  Screen screen;
  console::core::TextOutput out(screen);
  for (int r = 1; r <= console::core::kTextRows - 1; ++r) out.print_line(filler(r));
  out.print_text(filler(24));  // ends past the right edge of row 24
  screen.set_label_row(true);
  Renderer renderer = make_renderer();
  VtermScreen vt;
  frame_and_check(renderer, vt, screen);
}

TEST_P(RendererTest, ScrollingTheTextAreaKeepsRow25) {
  Screen screen;
  console::core::TextOutput out(screen);
  screen.set_label_row(true);
  for (int r = 1; r <= console::core::kTextRows - 1; ++r) out.print_line(filler(r));
  out.print_text("prompt? ");
  Renderer renderer = make_renderer();
  VtermScreen vt;
  frame_and_check(renderer, vt, screen);
  for (int scrolls : {1, 3, 23, 24, 30}) {
    for (int i = 0; i < scrolls; ++i) out.print_line("line " + std::to_string(i));
    frame_and_check(renderer, vt, screen);
  }
}

// The terminal's own scrolling moves the rows it shows; the renderer must know where each
// row went, or a row that moved and changed in the same frame is drawn against the wrong
// picture of it. Rows that all look alike make a wrong picture cheap, so it would be kept.
TEST_P(RendererTest, RowThatScrolledAndChangedInOneFrame) {
  enum class Blank { kBeforeTheScroll, kAfterTheScroll };
  for (bool alike : {false, true}) {
    for (Blank when : {Blank::kBeforeTheScroll, Blank::kAfterTheScroll}) {
      SCOPED_TRACE(
          std::string(alike ? "rows alike, " : "rows differ, ") +
          (when == Blank::kBeforeTheScroll ? "blanked, then scrolled" : "scrolled, then blanked"));
      Screen screen;
      console::core::TextOutput out(screen);
      for (int r = 1; r < console::core::kTextRows; ++r) out.print_line(filler(alike ? 1 : r));
      out.print_text(
          filler(alike ? 1 : console::core::kTextRows));  // the text area full, no scroll
      Renderer renderer = make_renderer();
      VtermScreen vt;
      frame_and_check(renderer, vt, screen);
      if (when == Blank::kBeforeTheScroll) {
        screen.set_cursor(console::core::kTextRows, 1);
        out.tab_to(console::core::kWidth);  // row 24 blanked but for its last cell...
        out.end_line();                     // ...then moved up to row 23
      } else {
        out.end_line();  // row 24 moves up to row 23...
        screen.set_cursor(console::core::kTextRows - 1, 1);
        out.tab_to(console::core::kWidth);  // ...and is blanked there
      }
      frame_and_check(renderer, vt, screen);
    }
  }
}

TEST_P(RendererTest, PartialChangesAndErasedTails) {
  Screen screen;
  console::core::TextOutput out(screen);
  for (int r = 1; r <= 10; ++r) out.print_line(filler(r));
  Renderer renderer = make_renderer();
  VtermScreen vt;
  frame_and_check(renderer, vt, screen);
  screen.set_cursor(3, 40);
  out.print_text("x");  // one cell in the middle of a row
  screen.set_cursor(4, 5);
  out.print_text("abc   def");  // a run with unchanged cells inside it
  for (int c = 20; c <= console::core::kWidth; ++c) {
    screen.set_cursor(6, c);
    out.print_text(" ");  // the tail of a row blanked
  }
  frame_and_check(renderer, vt, screen);
  out.clear_screen();
  out.tab_to(27);
  out.print_line("TITLE");
  frame_and_check(renderer, vt, screen);
}

// A terminal smaller than the screen follows the cursor: down the rows as the text grows,
// across the columns as a line runs past the terminal's width, and onto row 25 when the
// console output writes there; given its size back, it shows the whole screen again.
TEST_P(RendererTest, TerminalSmallerThanTheScreenShowsThePartThatHoldsTheCursor) {
  Screen screen;
  console::core::TextOutput out(screen);
  Renderer renderer = make_renderer();
  renderer.resize(20, 60);
  VtermScreen vt(20, 60);
  auto step = [&](const char* what) {
    SCOPED_TRACE(what);
    std::string bytes;
    renderer.draw(screen, bytes);
    renderer.place_cursor(screen.row(), screen.col(), bytes);
    vt.feed(through_tty(bytes));
    ASSERT_EQ(vt.rows(), model_rows(screen, vt.row_count(), vt.col_count()));
    const int top = std::max(0, screen.row() - vt.row_count());
    const int left = std::max(0, std::min(screen.col(), console::core::kWidth) - vt.col_count());
    EXPECT_EQ(vt.cursor().row, screen.row() - top);
    EXPECT_EQ(vt.cursor().col, std::min(screen.col(), console::core::kWidth) - left);
  };
  for (int r = 1; r <= 15; ++r) out.print_line(filler(r));
  step("the top-left while the cursor is in it");
  for (int r = 16; r <= console::core::kTextRows; ++r) out.print_line(filler(r));
  step("rows follow the cursor down, through a scroll");
  out.print_line("after a scroll");
  step("a scroll with the view kept");
  out.print_text(std::string(70, '>'));
  step("columns follow the cursor right");
  out.print_text("<");
  step("the cursor past the right edge");
  out.end_line();
  step("back to column 1");
  for (char ch : std::string("\r\nreport line\r\n"))
    screen.console_put(static_cast<std::uint8_t>(ch));
  step("console output on row 25, then the whole screen moved up");
  renderer.resize(25, 80);
  renderer.invalidate();
  vt.resize(25, 80);
  step("the whole screen again");
}

TEST_P(RendererTest, TerminalLargerThanTheScreenKeepsItTopLeft) {
  Screen screen;
  console::core::TextOutput out(screen);
  for (int r = 1; r <= console::core::kTextRows; ++r) out.print_line(filler(r));
  Renderer renderer = make_renderer();
  renderer.resize(40, 120);
  VtermScreen vt(40, 120);
  vt.feed("junk left by an earlier program\r\n\x1b[35;100Hmore junk");
  frame_and_check(renderer, vt, screen);
  out.print_line("after a scroll");
  frame_and_check(renderer, vt, screen);
}

TEST_P(RendererTest, ResizeAndInvalidateRedrawWhole) {
  Screen screen;
  console::core::TextOutput out(screen);
  for (int r = 1; r <= 12; ++r) out.print_line(filler(r));
  Renderer renderer = make_renderer();
  VtermScreen vt;
  frame_and_check(renderer, vt, screen);
  vt.feed("\x1b[H\x1b[2Jsomething else drew here");
  renderer.invalidate();
  frame_and_check(renderer, vt, screen);
}

// Random prints, line ends, scrolls and clears, framed after each step.
TEST_P(RendererTest, RandomEditsStayInStep) {
  std::mt19937 rng(20261213);
  Screen screen;
  console::core::TextOutput out(screen);
  Renderer renderer = make_renderer();
  VtermScreen vt;
  for (int step = 0; step < 300; ++step) {
    int ops = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < ops; ++k) {
      switch (rng() % 8) {
        case 0:
          out.clear_screen();
          break;
        case 1:
          out.end_line();
          break;
        case 2:
          screen.set_cursor(1 + static_cast<int>(rng() % 24), 1 + static_cast<int>(rng() % 81));
          break;
        case 3:
          out.tab_to(static_cast<std::int16_t>(rng() % 90));
          break;
        case 4:
          screen.set_label_row(!screen.label_row());
          break;
        case 5:
          out.print_text(std::string(rng() % 40, static_cast<char>(33 + rng() % 3)));
          break;
        default: {
          std::string s(rng() % 100, ' ');
          for (char& ch : s) ch = static_cast<char>(32 + rng() % 95);
          if (rng() % 3 == 0) s.assign(s.size(), ' ');
          out.print_text(s);
        }
      }
    }
    // The cursor goes where the next entry would be typed; the next frame starts from it.
    // Some frames are drawn as at a prompt, with the cursor shown.
    int row = std::min(screen.row(), console::core::kRows);
    int col = std::min(screen.col(), console::core::kWidth);
    bool shown = rng() % 2 == 0;
    std::string bytes;
    if (shown) {
      bytes = prompt_frame(renderer, screen, CursorShape::kUnderline);
    } else {
      renderer.hide_cursor(bytes);
      renderer.draw(screen, bytes);
      renderer.place_cursor(row, col, bytes);
    }
    vt.feed(through_tty(bytes));
    ASSERT_EQ(vt.rows(), model_rows(screen, 25, 80)) << "step " << step;
    ASSERT_EQ(vt.cursor().row, row) << "step " << step;
    ASSERT_EQ(vt.cursor().col, col) << "step " << step;
    ASSERT_EQ(vt.cursor().visible, shown || caps_.civis.empty()) << "step " << step;
  }
}

// Runs of one character (dots under a title, rules) are sent short where the terminal
// repeats characters; whatever way is taken, the screen shows them exactly.
TEST_P(RendererTest, RunsOfOneCharacter) {
  Screen screen;
  console::core::TextOutput out(screen);
  Renderer renderer = make_renderer();
  VtermScreen vt;
  for (int len : {1, 5, 6, 7, 23, 77, 78, 79, 80}) {
    out.clear_screen();
    out.tab_to(static_cast<std::int16_t>(81 - len > 26 ? 27 : 1));
    out.print_line(std::string(static_cast<std::size_t>(len), '.'));
    out.print_line(std::string(static_cast<std::size_t>(len), '='));
    out.print_text("x" + std::string(static_cast<std::size_t>(len - 1), ' ') + "y");
    frame_and_check(renderer, vt, screen);
    out.print_text(std::string(static_cast<std::size_t>(len), '-'));  // over text already shown
    frame_and_check(renderer, vt, screen);
  }
}

// A line refused at the prompt on row 24: the text area scrolls up under it and brings
// in an empty row, the message if there is one, "Redo from start" and the prompt again,
// with the cursor after the prompt; row 25 stays where it is.
TEST_P(RendererTest, RefusedLineAtTheBottomOfTheTextArea) {
  constexpr int kBottom = console::core::kTextRows;
  const std::string prompt = "Make a selection and press ENTER for ingredients? ";
  struct Case {
    const char* name;
    const char* message;  // or nullptr
    bool label_row;
    bool typed_shown;  // the typed line had a frame of its own before Enter
  };
  const Case cases[] = {
      {"no message", nullptr, false, true},
      {"a message", "Overflow", false, true},
      {"with the key-label row", nullptr, true, true},
      {"typed ahead: the line and its answer in one frame", "Type mismatch", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    console::core::TextOutput out(screen);
    screen.set_label_row(c.label_row);
    for (int r = 1; r < kBottom; ++r) out.print_line(filler(r));
    out.print_text(prompt);
    Renderer renderer = make_renderer();
    VtermScreen vt;
    auto frame = [&] {
      std::string bytes;
      renderer.draw(screen, bytes);
      renderer.place_cursor(screen.row(), screen.col(), bytes);
      vt.feed(through_tty(bytes));
    };
    frame();
    out.print_text("abc");
    if (c.typed_shown) frame();
    out.end_line();
    if (c.message != nullptr) {
      out.end_line();
      out.print_text(c.message);
    }
    out.end_line();
    out.print_text("Redo from start");
    out.end_line();
    out.print_text(prompt);
    frame();

    std::vector<std::string> answer = {"", "Redo from start", prompt};
    if (c.message != nullptr) answer.insert(answer.begin() + 1, c.message);
    const int scrolled = static_cast<int>(answer.size());
    std::vector<std::string> want;
    for (int r = 1; r + scrolled < kBottom; ++r) want.push_back(filler(r + scrolled));
    want.push_back(prompt + "abc");
    want.insert(want.end(), answer.begin(), answer.end());
    std::string row25;
    for (int key = 1; c.label_row && key <= 10; ++key) {
      row25 += std::to_string(key);
      row25.resize(static_cast<std::size_t>(key) * 8, ' ');
    }
    want.push_back(row25);
    for (std::string& row : want) row.resize(console::core::kWidth, ' ');
    EXPECT_EQ(vt.rows(), want);
    EXPECT_EQ(vt.cursor().row, kBottom);
    EXPECT_EQ(vt.cursor().col, static_cast<int>(prompt.size()) + 1);
  }
}

// Editing keys at a prompt on row 24, each key framed as the display frames it: the prompt
// rows show the prompt and the edited entry, the rest of the screen is untouched, and the
// cursor stands at the cursor index. Removing a character sends its picture as a terminal
// echoes, with the cursor shown throughout; so does erasing a few characters, where the
// cursor would otherwise be hidden and shown around the frame, also where the echo is
// only the cheaper for that.
TEST_P(RendererTest, LineEditsAtAPrompt) {
  constexpr int kBottom = console::core::kTextRows;
  const std::string prompt = "Make a selection and press ENTER for ingredients? ";
  auto ch = [](char c) { return KeyEvent{KeyKind::kCharacter, static_cast<std::uint8_t>(c)}; };
  const KeyEvent kBackspace = ch('\b');
  const KeyEvent kLeft = ch('\x1d');  // Ctrl+]
  const KeyEvent kHome = ch('\x0b');  // Ctrl+K
  const KeyEvent kEsc = ch('\x1b');
  const KeyEvent kDel{KeyKind::kExtended, 0x53};
  const KeyEvent kCtrlEnd{KeyKind::kExtended, 0x75};
  using Keys = std::vector<KeyEvent>;
  auto typed = [&](const std::string& text, Keys then = {}) {
    Keys keys;
    for (char c : text) keys.push_back(ch(c));
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  };
  enum class Echo { kAlways, kWhereTheCursorHides, kNotAsked };
  struct Case {
    const char* name;
    Keys before;  // each key framed on its own
    Keys edit;    // framed together
    std::string entry;
    std::size_t index;
    Echo echo;
    std::size_t echo_bytes = 0;  // where given, the most the edit may send: its echo's size
  };
  const std::string eight = "12345678";
  const std::string twenty = "12345678901234567890";
  const std::string wraps = "abcdefghijklmnopqrstuvwxyz0123456789";  // past column 80
  const Case cases[] = {
      {"Backspace after one character", typed("1"), {kBackspace}, "", 0, Echo::kAlways},
      {"Backspace at the end", typed("123"), {kBackspace}, "12", 2, Echo::kAlways},
      {"Backspace in the middle: the rest moves left",
       typed("123", {kLeft}),
       {kBackspace},
       "13",
       1,
       Echo::kAlways},
      {"Del in the middle", typed("123", {kLeft, kLeft}), {kDel}, "13", 1, Echo::kAlways},
      {"Backspace in the middle of a longer line",
       typed(twenty, Keys(10, kLeft)),
       {kBackspace},
       "1234567891234567890",
       9,
       Echo::kNotAsked},
      {"Del at the start of a longer line",
       typed(twenty, {kHome}),
       {kDel},
       "2345678901234567890",
       0,
       Echo::kNotAsked},
      {"Ctrl+End in the middle",
       typed("123", {kLeft, kLeft}),
       {kCtrlEnd},
       "1",
       1,
       Echo::kWhereTheCursorHides},
      {"Esc", typed("123"), {kEsc}, "", 0, Echo::kWhereTheCursorHides},
      // Longer erases, where a frame of escape sequences is shorter by itself, and only
      // hiding and showing the cursor around it can make the echo the cheaper: what is
      // sent, cursor steps included, is never more than the echo.
      {"Esc on an 8-character line",
       typed(eight),
       {kEsc},
       "",
       0,
       Echo::kNotAsked,
       8 + 8 + 8},  // back over the text, blanks over it, back again
      {"Ctrl+End at the start of an 8-character line",
       typed(eight, {kHome}),
       {kCtrlEnd},
       "",
       0,
       Echo::kNotAsked,
       8 + 8},
      {"Backspace in the middle of an 8-character line",
       typed(eight, Keys(4, kLeft)),
       {kBackspace},
       "1235678",
       3,
       Echo::kNotAsked,
       1 + 4 + 1 + 5},  // back one, the rest of the text and a blank, back to the cursor
      {"Ctrl+End at the start of a longer line",
       typed(twenty, {kHome}),
       {kCtrlEnd},
       "",
       0,
       Echo::kNotAsked},
      {"Esc on a longer line", typed(twenty), {kEsc}, "", 0, Echo::kNotAsked},
      {"Backspace at the end, then typing again",
       typed("12"),
       {kBackspace, ch('3')},
       "13",
       2,
       Echo::kAlways},
      {"Backspace near the row's end: the next row's text moves up onto it",
       typed(wraps, Keys(7, kLeft)),
       {kBackspace},
       "abcdefghijklmnopqrstuvwxyz013456789",
       28,
       Echo::kNotAsked},
      {"Backspace on the next row",
       typed(wraps, Keys(3, kLeft)),
       {kBackspace},
       "abcdefghijklmnopqrstuvwxyz012345789",
       32,
       Echo::kNotAsked},
      {"Esc on a line that ran onto the next row", typed(wraps), {kEsc}, "", 0, Echo::kNotAsked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    console::core::TextOutput out(screen);
    for (int r = 1; r < kBottom; ++r) out.print_line(filler(r));
    out.print_text(prompt);
    Renderer renderer = make_renderer();
    VtermScreen vt;
    LineEditor editor(screen);
    auto frame = [&] {
      std::string bytes = prompt_frame(renderer, screen, CursorShape::kUnderline);
      vt.feed(through_tty(bytes));
      return bytes;
    };
    frame();
    for (KeyEvent key : c.before) {
      editor.feed(key, false);
      frame();
    }
    for (KeyEvent key : c.edit) editor.feed(key, false);
    const std::string bytes = frame();

    // An entry that ran past column 80 scrolled the text area up a row.
    const int prompt_row =
        prompt.size() + c.before.size() > console::core::kWidth ? kBottom - 1 : kBottom;
    std::string shown = prompt + c.entry;
    shown.resize(console::core::kWidth * static_cast<std::size_t>(kBottom - prompt_row + 1), ' ');
    const std::vector<std::string> rows = vt.rows();
    for (int r = prompt_row; r <= kBottom; ++r) {
      const auto at = static_cast<std::size_t>(r - prompt_row) * console::core::kWidth;
      EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], shown.substr(at, console::core::kWidth))
          << "row " << r;
    }
    EXPECT_EQ(rows, model_rows(screen, 25, 80));
    const std::size_t offset = prompt.size() + c.index;
    EXPECT_EQ(vt.cursor().row, prompt_row + static_cast<int>(offset / console::core::kWidth));
    EXPECT_EQ(vt.cursor().col, static_cast<int>(offset % console::core::kWidth) + 1);
    EXPECT_TRUE(vt.cursor().visible);
    const bool echo =
        c.echo == Echo::kAlways || (c.echo == Echo::kWhereTheCursorHides && !caps_.civis.empty());
    if (echo) {
      EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << "the cursor was hidden";
    }
    if (c.echo_bytes != 0) {
      EXPECT_LE(bytes.size(), c.echo_bytes)
          << "more than the plain echo: " << testing::PrintToString(bytes);
    }
  }
}

// The scroll region kept for the text area is given back whole: a line feed on the
// last row then scrolls the whole terminal, row 25 with it.
TEST_P(RendererTest, ScrollRegionIsGivenBackWhole) {
  Screen screen;
  console::core::TextOutput out(screen);
  for (int r = 1; r <= console::core::kTextRows; ++r) out.print_line(filler(r));
  screen.set_label_row(true);
  Renderer renderer = make_renderer();
  VtermScreen vt;
  frame_and_check(renderer, vt, screen);
  out.print_line("scrolled");
  frame_and_check(renderer, vt, screen);
  std::string bytes = renderer.region_give_back_bytes();
  renderer.note_region_given_back();
  renderer.place_cursor(25, 1, bytes);
  bytes += "\n";
  vt.feed(through_tty(bytes));
  std::vector<std::string> want = model_rows(screen, 25, 80);
  want.erase(want.begin());
  want.emplace_back(80, ' ');
  EXPECT_EQ(vt.rows(), want);
}

TEST_P(RendererTest, CursorPlacementAndVisibility) {
  Screen screen;
  console::core::TextOutput out(screen);
  out.print_text(std::string(80, 'x'));  // cursor past the right edge of row 1
  Renderer renderer = make_renderer();
  VtermScreen vt;
  std::string bytes;
  renderer.hide_cursor(bytes);
  renderer.draw(screen, bytes);
  renderer.place_cursor(screen.row(), screen.col(), bytes);
  vt.feed(through_tty(bytes));
  // A plain VT100 cannot hide its cursor at all.
  EXPECT_EQ(vt.cursor().visible, caps_.civis.empty());
  EXPECT_EQ(vt.cursor().row, 1);
  EXPECT_EQ(vt.cursor().col, 80);
  bytes.clear();
  renderer.place_cursor(24, 1, bytes);
  renderer.show_cursor(console::core::CursorShape::kNormal, bytes);
  vt.feed(through_tty(bytes));
  EXPECT_TRUE(vt.cursor().visible);
  EXPECT_EQ(vt.cursor().row, 24);
  EXPECT_EQ(vt.cursor().col, 1);
  EXPECT_FALSE(vt.any_styled_cell());
  EXPECT_FALSE(vt.altscreen());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RendererTest,
    ::testing::Values(Terminal{"xterm-256color", false}, Terminal{"xterm-256color", true},
                      Terminal{"linux", false}, Terminal{"linux", true}, Terminal{"vt100", false},
                      Terminal{"vt100", true}, Terminal{nullptr, false}, Terminal{nullptr, true}),
    [](const auto& param_info) {
      std::string n = param_info.param.name ? param_info.param.name : "ansi_fallback";
      if (param_info.param.raw) n += "_raw";
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(RendererGlyphs, CodePage437UnderUtf8AndQuestionMarksElsewhere) {
  Screen screen;
  console::core::TextOutput out(screen);
  out.print_text(std::string("\x01\xb0\xdb\x7f\xe1", 5));
  out.print_text("ok");
  TermCaps caps = console::core::vt100_caps();
  {
    Renderer renderer(caps, true);
    VtermScreen vt;
    std::string bytes;
    renderer.draw(screen, bytes);
    vt.feed(bytes);
    EXPECT_EQ(vt.rows()[0].substr(0, 16), "\u263a\u2591\u2588\u2302\u00dfok");
  }
  {
    Renderer renderer(caps, false);
    VtermScreen vt;
    std::string bytes;
    renderer.draw(screen, bytes);
    vt.feed(bytes);
    EXPECT_EQ(vt.rows()[0].substr(0, 7), "?????ok");
  }
}

}  // namespace
