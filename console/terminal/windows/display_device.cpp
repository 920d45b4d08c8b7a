// The display is the console's screen buffer, written through its cell calls: the
// renderer's frames, in the console's own capabilities, are read back into cells
// (cell_frame.cpp), and each frame's changed rows go out in one WriteConsoleOutputW per run
// of them, at the top-left of the window's visible area, in the attributes found at start;
// then the cursor's place, visibility and size. The window's and the buffer's sizes are
// never changed, and the text stays in the buffer at the end.
#include "console/terminal/display_device.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "console/terminal/windows/cell_frame.h"
#include "console/terminal/windows/console_state.h"

namespace console::terminal {

namespace windows = terminal::windows;

namespace {

// The one console a program draws on.
struct Console {
  HANDLE out = INVALID_HANDLE_VALUE;
  WORD attributes = 0x07;   // light grey on black: the attributes found at start
  DWORD found_cursor = 25;  // the cursor's size found at start
  COORD origin{0, 0};       // the window's top-left in the buffer
  std::optional<windows::CellFrame> frame;
  std::optional<windows::CellFrame> exit_cursor;  // reads where the console's cursor is
  std::vector<std::string> undos;                 // the modes' undo bytes, oldest first
  std::vector<CHAR_INFO> cells;                   // a run of rows on its way out
};
Console g_console;

bool console_handle(HANDLE h) {
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetFileType(h) == FILE_TYPE_CHAR &&
         GetConsoleMode(h, &mode) != FALSE;
}

WindowSize window_of(HANDLE out, COORD* origin) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out, &info)) return {};
  if (origin != nullptr) *origin = COORD{info.srWindow.Left, info.srWindow.Top};
  return WindowSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                    info.srWindow.Right - info.srWindow.Left + 1};
}

// The cursor's size for a shape: a block over the lower half of the cell, or an underline.
DWORD cursor_size(windows::CursorStyle style) {
  switch (style) {
    case windows::CursorStyle::kBlock:
      return 50;
    case windows::CursorStyle::kUnderline:
      return 15;
    case windows::CursorStyle::kFound:
      break;
  }
  return g_console.found_cursor;
}

// The rows a frame changed, and the cursor as it leaves it.
void flush() {
  Console& c = g_console;
  windows::CellFrame& f = *c.frame;
  for (windows::CellFrame::Run run : f.take_changed()) {
    const int rows = run.last_row - run.first_row + 1;
    c.cells.resize(static_cast<std::size_t>(rows * f.cols()));
    for (int r = 0; r < rows; ++r) {
      for (int col = 0; col < f.cols(); ++col) {
        CHAR_INFO& cell = c.cells[static_cast<std::size_t>(r * f.cols() + col)];
        cell.Char.UnicodeChar = static_cast<WCHAR>(f.cell(run.first_row + r, col));
        cell.Attributes = c.attributes;
      }
    }
    SMALL_RECT to{c.origin.X, static_cast<SHORT>(c.origin.Y + run.first_row),
                  static_cast<SHORT>(c.origin.X + f.cols() - 1),
                  static_cast<SHORT>(c.origin.Y + run.last_row)};
    WriteConsoleOutputW(c.out, c.cells.data(),
                        COORD{static_cast<SHORT>(f.cols()), static_cast<SHORT>(rows)}, COORD{0, 0},
                        &to);
  }
  for (int n = f.take_bells(); n > 0; --n) {
    DWORD wrote = 0;
    WriteConsoleW(c.out, L"\a", 1, &wrote, nullptr);
  }
  SetConsoleCursorPosition(c.out, COORD{static_cast<SHORT>(c.origin.X + f.cursor_col()),
                                        static_cast<SHORT>(c.origin.Y + f.cursor_row())});
  CONSOLE_CURSOR_INFO cursor{cursor_size(f.cursor_style()), f.cursor_visible() ? TRUE : FALSE};
  SetConsoleCursorInfo(c.out, &cursor);
}

}  // namespace

DisplayDevice::DisplayDevice(bool stdout_is_terminal) {
  Console& c = g_console;
  HANDLE out = stdout_is_terminal ? GetStdHandle(STD_OUTPUT_HANDLE) : INVALID_HANDLE_VALUE;
  if (!console_handle(out)) {
    // Standard output redirected: the console, where there is one, all the same.
    out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    opened_ = true;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out, &info)) {
    if (opened_) CloseHandle(out);
    opened_ = false;
    return;
  }
  c.out = out;
  c.attributes = info.wAttributes;
  CONSOLE_CURSOR_INFO cursor{};
  if (GetConsoleCursorInfo(out, &cursor)) c.found_cursor = cursor.dwSize;
  windows::keep_output_state(out);
  WindowSize s = window_of(out, &c.origin);
  c.frame.emplace(s.rows, s.cols);
  c.exit_cursor.emplace(s.rows, s.cols);
  handle_ = 0;
}

DisplayDevice::~DisplayDevice() {
  if (opened_) CloseHandle(g_console.out);
}

core::TermCaps DisplayDevice::capabilities() const {
  return windows::console_caps();
}

bool DisplayDevice::output_raw() const {
  return true;
}

WindowSize DisplayDevice::size() const {
  if (!exists()) return {};
  WindowSize s = window_of(g_console.out, &g_console.origin);
  if (s.rows > 0 && (s.rows != g_console.frame->rows() || s.cols != g_console.frame->cols())) {
    g_console.frame->resize(s.rows, s.cols);
    g_console.exit_cursor->resize(s.rows, s.cols);
  }
  return s;
}

void DisplayDevice::write(std::string_view bytes) const {
  if (!exists()) return;
  g_console.frame->feed(bytes);
  flush();
}

int DisplayDevice::push_mode(std::string_view undo, std::string_view) {
  g_console.undos.emplace_back(undo);
  return static_cast<int>(g_console.undos.size()) - 1;
}

void DisplayDevice::set_mode(int step, std::string_view undo, std::string_view) {
  if (step >= 0 && step < static_cast<int>(g_console.undos.size())) g_console.undos[step] = undo;
}

void DisplayDevice::set_exit_cursor(std::string_view move) {
  if (!exists()) return;
  windows::CellFrame& at = *g_console.exit_cursor;
  at.feed(move);
  windows::set_exit_cursor(g_console.out,
                           COORD{static_cast<SHORT>(g_console.origin.X + at.cursor_col()),
                                 static_cast<SHORT>(g_console.origin.Y + at.cursor_row())});
}

void DisplayDevice::give_back(std::string last) {
  if (exists()) {
    for (auto it = g_console.undos.rbegin(); it != g_console.undos.rend(); ++it) last += *it;
    write(last);
  }
  g_console.undos.clear();
  windows::give_back_console();
  if (opened_) CloseHandle(g_console.out);
  opened_ = false;
  handle_ = -1;
}

}  // namespace console::terminal
