// Micro-benchmarks of the pure core: number text, number rules, the line editor and frame
// building. Nothing here touches the terminal or terminfo; the only I/O is the report.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "console/core/key_event.h"
#include "console/core/line_editor.h"
#include "console/core/line_items.h"
#include "console/core/number_rules.h"
#include "console/core/number_text.h"
#include "console/core/renderer.h"
#include "console/core/screen.h"
#include "console/core/term_caps.h"
#include "console/core/text_output.h"

namespace {

using console::core::KeyEvent;
using console::core::KeyKind;

// ---- Number text ---------------------------------------------------------------------------

// Small integers, a fraction, the 7-digit limit and both ends of the exponent form.
constexpr std::array<float, 6> kNumbers = {1.0f, 16.0f, -0.5f, 1234567.0f, 1e-20f, 3.4e38f};

void BM_NumberText(benchmark::State& state) {
  const float x = kNumbers[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(console::core::number_text(x));
  for (auto _ : state) {
    std::string text = console::core::number_text(x);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberText)->DenseRange(0, static_cast<int>(kNumbers.size()) - 1);

// ---- Number rules --------------------------------------------------------------------------

// 125 digits each followed by a blank (250 characters) and a 5-character exponent: 255 in all,
// the longest entry. The exponent cancels the digits, so "E-124" gives about 1.2345.
std::string long_number_line(const char* exponent) {
  std::string line;
  for (int i = 0; i < 125; ++i) {
    line.push_back(static_cast<char>('0' + (i + 1) % 10));
    line.push_back(' ');
  }
  return line + exponent;
}

// What take_number_item is given: 0 "16", 1 the long line that parses, 2 the long line that is
// refused only after the whole of it is read (1.2E+248 is too large for single precision).
std::string number_input(std::int64_t which) {
  if (which == 0) return "16";
  return long_number_line(which == 1 ? "E-124" : "E+124");
}

void BM_ScanNumber(benchmark::State& state) {
  const std::string line = number_input(state.range(0));
  for (auto _ : state) {
    console::core::NumberScan scan = console::core::scan_number(line);
    benchmark::DoNotOptimize(scan);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ScanNumber)->Arg(0)->Arg(1);

void BM_TakeNumberItem(benchmark::State& state) {
  const std::string line = number_input(state.range(0));
  const console::core::Refusal expected =
      state.range(0) == 2 ? console::core::Refusal::kOverflow : console::core::Refusal::kNone;
  float value = 0;
  if (console::core::take_number_item(line, value) != expected) {
    state.SkipWithError("input not taken as expected");
    return;
  }
  state.SetLabel(std::to_string(line.size()) + " chars");
  for (auto _ : state) {
    console::core::Refusal refusal = console::core::take_number_item(line, value);
    benchmark::DoNotOptimize(refusal);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_TakeNumberItem)->Arg(0)->Arg(1)->Arg(2);

// ---- Line editor ---------------------------------------------------------------------------

constexpr KeyEvent kTypeX{KeyKind::kCharacter, 'x'};
constexpr KeyEvent kBackspace{KeyKind::kCharacter, 0x08};
constexpr KeyEvent kLeft{KeyKind::kExtended, 0x4B};
constexpr KeyEvent kRight{KeyKind::kExtended, 0x4D};
constexpr KeyEvent kHome{KeyKind::kExtended, 0x47};
constexpr KeyEvent kEnd{KeyKind::kExtended, 0x4F};
constexpr KeyEvent kIns{KeyKind::kExtended, 0x52};

// An entry of 60 characters after a prompt, so that it runs onto a second row.
void type_entry(console::core::LineEditor& editor) {
  for (int i = 0; i < 60; ++i) {
    editor.feed(KeyEvent{KeyKind::kCharacter, static_cast<std::uint8_t>('A' + i % 26)}, false);
  }
}

// Each iteration feeds a pair of keys that undo each other, so the state stays the same
// without any reset; the figure per key is items/s. Arg 0: type at the end then Backspace;
// 1: the same in insert mode in the middle (the tail is drawn again each time);
// 2: Left then Right; 3: Home then End.
void BM_LineEditorKeys(benchmark::State& state) {
  console::core::Screen screen;
  console::core::TextOutput out(screen);
  out.print_text("Which entry? ");
  console::core::LineEditor editor(screen);
  type_entry(editor);
  KeyEvent first = kTypeX;
  KeyEvent second = kBackspace;
  switch (state.range(0)) {
    case 1:
      for (int i = 0; i < 30; ++i) editor.feed(kLeft, false);
      editor.feed(kIns, false);  // after the moves, which switch insert mode off
      if (!editor.insert()) state.SkipWithError("insert mode is not on");
      break;
    case 2:
      first = kLeft;
      second = kRight;
      break;
    case 3:
      first = kHome;
      second = kEnd;
      break;
    default:
      break;
  }
  const std::size_t length = editor.text().size();
  for (auto _ : state) {
    editor.feed(first, false);
    editor.feed(second, false);
    benchmark::DoNotOptimize(editor.index());
  }
  if (editor.text().size() != length) state.SkipWithError("the entry changed length");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LineEditorKeys)->DenseRange(0, 3);

// ---- Frame building ------------------------------------------------------------------------

// A row of text that differs from its neighbours, so that no row repeats another.
std::string filler(int row) {
  std::string s;
  for (int c = 0; c < console::core::kWidth; ++c) {
    s.push_back(static_cast<char>('A' + (row * 7 + c) % 26));
  }
  return s;
}

// A full screen: all 24 text rows (the last without its line end, so nothing scrolls yet)
// and the key-label row.
void fill_screen(console::core::Screen& screen, console::core::TextOutput& out) {
  for (int r = 1; r < console::core::kTextRows; ++r) out.print_line(filler(r));
  out.print_text(filler(console::core::kTextRows).substr(0, console::core::kWidth - 1));
  screen.set_label_row(true);
}

// The built-in ANSI set with UTF-8 output, as on an unknown modern terminal.
struct FrameFixture {
  console::core::TermCaps caps = console::core::vt100_caps();
  console::core::Screen screen;
  console::core::TextOutput out{screen};
  console::core::Renderer renderer{caps, true};
  std::string bytes;

  FrameFixture() { fill_screen(screen, out); }
};

void report_frame(benchmark::State& state, std::size_t bytes_per_frame) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes_per_frame));
  state.counters["frame_bytes"] = static_cast<double>(bytes_per_frame);
}

// (a) Nothing known of the terminal: clear it and write every cell.
void BM_FrameFirst(benchmark::State& state) {
  FrameFixture f;
  for (auto _ : state) {
    f.renderer.invalidate();
    f.bytes.clear();
    f.renderer.draw(f.screen, f.bytes);
    benchmark::DoNotOptimize(f.bytes.data());
  }
  report_frame(state, f.bytes.size());
}
BENCHMARK(BM_FrameFirst);

// (b) One cell changes between frames: the diff alone, a full redraw being out of the question.
void BM_FrameOneCell(benchmark::State& state) {
  FrameFixture f;
  f.renderer.draw(f.screen, f.bytes);
  bool flip = false;
  for (auto _ : state) {
    f.screen.set_cursor(12, 40);
    f.screen.put_glyph(flip ? 'x' : 'y');  // alternate so every frame has a change
    flip = !flip;
    f.bytes.clear();
    f.renderer.draw(f.screen, f.bytes);
    benchmark::DoNotOptimize(f.bytes.data());
  }
  report_frame(state, f.bytes.size());
}
BENCHMARK(BM_FrameOneCell);

// (c) A new line at the bottom scrolls the text area by one row; the frame may replay the
// scroll on the terminal. The scroll of the model (a 1920-cell copy) is inside the timing.
void BM_FrameScrolled(benchmark::State& state) {
  FrameFixture f;
  std::array<std::string, 26> lines;  // made up front, so no allocation is timed
  for (int i = 0; i < 26; ++i) lines[static_cast<std::size_t>(i)] = filler(i);
  f.screen.set_cursor(console::core::kTextRows, 1);
  f.renderer.draw(f.screen, f.bytes);
  std::size_t next = 0;
  for (auto _ : state) {
    f.out.print_line(lines[next]);  // leaves the cursor on row 24, one scroll each time
    next = (next + 1) % lines.size();
    f.bytes.clear();
    f.renderer.draw(f.screen, f.bytes);
    benchmark::DoNotOptimize(f.bytes.data());
  }
  report_frame(state, f.bytes.size());
}
BENCHMARK(BM_FrameScrolled);

}  // namespace

BENCHMARK_MAIN();
